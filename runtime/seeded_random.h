#pragma once
// A reproducible random stream: a ChaCha20 stream (libsodium) from a 256-bit
// seed. Each stop of a draw takes its choices from the stream of its own key
// (see key_chain.h); records of the first version used one seed, from the
// operating system, for a whole opening. Given the seed, anyone can
// recompute every choice.
#include "runtime/random.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace xl {

inline constexpr int kSeedBytes = 32;

// 32 bytes from the operating system's entropy.
QByteArray NewSeed();
// SHA-256 of `bytes` as 64 lower-case hex digits.
QString Sha256Hex(const QByteArray& bytes);
// The commitment to a seed: SHA-256 of the seed, in hex.
inline QString SeedCommitment(const QByteArray& seed)
{
    return Sha256Hex(seed);
}

// One choice taken from a source: the bounds asked for and the value given.
struct RandomDraw {
    int low = 0;
    int high = 0;
    int value = 0;
    bool operator==(const RandomDraw&) const = default;
};

class SeededRandom final : public RandomSource {
public:
    // `seed` must hold kSeedBytes bytes.
    explicit SeededRandom(const QByteArray& seed);
    // The bounds rules and the unbiased reduction of RandomInt, over 64-bit
    // little-endian words of the stream. Every call is kept (see TakeDraws).
    int Int(int low, int high) override;
    // The choices made since the last call, in order.
    std::vector<RandomDraw> TakeDraws();
    // Starts over on the stream of another seed; the choices not yet taken
    // are kept.
    void Rekey(const QByteArray& seed);

private:
    std::uint64_t NextWord();

    QByteArray seed_;
    // The stream in blocks: block k is ChaCha20 output keyed with
    // SHA-256(seed || k as 8 little-endian bytes).
    unsigned char block_[4096];
    int used_ = sizeof block_;
    std::uint64_t blockIndex_ = 0;
    std::vector<RandomDraw> draws_;
};

} // namespace xl
