/*
 * Turns a seed into 64-bit words and logs the choices made from them. Int reduces words from
 * NextWord, which derives a new block when the old one is spent, and keeps each result for
 * TakeDraws. The same seed and the same calls give the same values.
 */
#include "runtime/seeded_random.h"

#include "runtime/key_chain.h"

#include <sodium.h>

#include <cstring>

namespace xl {

namespace {
bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

QByteArray NewSeed()
{
    QByteArray seed(kSeedBytes, '\0');
    if (!SodiumReady())
        qFatal("libsodium could not be initialised");
    randombytes_buf(seed.data(), size_t(seed.size()));
    return seed;
}

QString Sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(Sha256(bytes).toHex());
}

SeededRandom::SeededRandom(const QByteArray& seed) : seed_(seed)
{
    SodiumReady();
}

std::uint64_t SeededRandom::NextWord()
{
    // A block yields 512 words; used_ starts at the block's size, so the first call fills it.
    if (used_ + 8 > int(sizeof block_)) {
        QByteArray material = seed_;
        for (int i = 0; i < 8; ++i)
            material.append(char((blockIndex_ >> (8 * i)) & 0xFF));
        const QByteArray key = Sha256(material);
        static_assert(randombytes_SEEDBYTES == 32);
        randombytes_buf_deterministic(block_, sizeof block_, reinterpret_cast<const unsigned char*>(key.constData()));
        ++blockIndex_;
        used_ = 0;
    }
    std::uint64_t word = 0;
    for (int i = 7; i >= 0; --i)
        word = (word << 8) | block_[used_ + i];
    used_ += 8;
    return word;
}

int SeededRandom::Int(int low, int high)
{
    const int value = BoundedInt(low, high, [this] { return NextWord(); });
    // Bounds are logged as asked, before clamping or swapping: Int(9, 3) is kept with low 9 and
    // high 3.
    draws_.push_back({low, high, value});
    return value;
}

void SeededRandom::Rekey(const QByteArray& seed)
{
    seed_ = seed;
    // Marks the block as spent, or words of the old seed would still be handed out.
    used_ = sizeof block_;
    blockIndex_ = 0;
}

std::vector<RandomDraw> SeededRandom::TakeDraws()
{
    std::vector<RandomDraw> taken;
    taken.swap(draws_);
    return taken;
}

} // namespace xl
