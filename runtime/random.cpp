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

// Uniform in [0, range) without bias (Lemire's multiply-and-reject).
std::uint64_t Below(std::uint64_t range)
{
    auto& engine = Generator();
    std::uint64_t x = engine();
    unsigned __int128 m = static_cast<unsigned __int128>(x) * range;
    std::uint64_t low = static_cast<std::uint64_t>(m);
    if (low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            x = engine();
            m = static_cast<unsigned __int128>(x) * range;
            low = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::uint64_t>(m >> 64);
}
} // namespace

void SeedRandom(std::uint64_t seed) { Generator().seed(seed); }

void SeedRandom()
{
    const std::uint64_t s = static_cast<std::uint64_t>(UptimeMs()) + g_seedCounter;
    g_seedCounter += (s & 0xFF) + 100;
    std::seed_seq seq{static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(s >> 32),
                      QRandomGenerator::system()->generate(), QRandomGenerator::system()->generate(),
                      QRandomGenerator::system()->generate(), QRandomGenerator::system()->generate()};
    Generator().seed(seq);
}

int RandomInt(int low, int high)
{
    if (low < 0)
        low = 0;
    if (high < 0)
        high = 0;
    if (low > high)
        std::swap(low, high);
    if (low == high)
        return low;
    const std::uint64_t range = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1;
    return static_cast<int>(static_cast<std::uint64_t>(low) + Below(range));
}

} // namespace xl
