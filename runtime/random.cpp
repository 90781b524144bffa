/*
 * Keeps one engine that both forms of SeedRandom reset and that RandomInt and FairRandom draw
 * from, so reseeding restarts the sequence for both; until a first SeedRandom call the sequence is
 * the same in each run.
 */
#include "runtime/random.h"

#include "runtime/timetext.h"

#include <QRandomGenerator>

#include <random>

namespace xl {

namespace {
// One generator for the whole program, a 64-bit Mersenne Twister.
std::mt19937_64& Generator()
{
    static std::mt19937_64 engine(0x5EED5EEDull);
    return engine;
}
std::uint64_t g_seedCounter = 0;

} // namespace

void SeedRandom(std::uint64_t seed)
{
    Generator().seed(seed);
}

void SeedRandom()
{
    const std::uint64_t s = static_cast<std::uint64_t>(UptimeMs()) + g_seedCounter;
    // The step is 100 to 355, so a second call within the same millisecond starts from another
    // value: s = 1000 adds 232 + 100, and the next s is 1332.
    g_seedCounter += (s & 0xFF) + 100;
    std::seed_seq seq{static_cast<std::uint32_t>(s),          static_cast<std::uint32_t>(s >> 32),
                      QRandomGenerator::system()->generate(), QRandomGenerator::system()->generate(),
                      QRandomGenerator::system()->generate(), QRandomGenerator::system()->generate()};
    Generator().seed(seq);
}

int RandomInt(int low, int high)
{
    return BoundedInt(low, high, [] { return Generator()(); });
}

namespace {
class ProgramRandom final : public RandomSource {
public:
    int Int(int low, int high) override { return RandomInt(low, high); }
};
} // namespace

RandomSource& FairRandom()
{
    static ProgramRandom source;
    return source;
}

} // namespace xl
