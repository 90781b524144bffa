/*
 * Derives a chain of SHA-256 keys from one secret root and draws each stop's random numbers from a
 * stream keyed by that stop's chain key. The root is the last key and every lower key is the hash
 * of the one above, so key 0 can be given out first as the commitment. Stops then use keys 1, 2
 * and so on upwards. EndStop hands out the key just used: hashed as many times as its stop number
 * it gives the commitment, yet it does not give the later keys. A secret and hall digits can be
 * mixed into the stream key, but only before a stop's first draw.
 */
#include "runtime/key_chain.h"

#include <nettle/sha2.h>
#include <sodium.h>

#include <QMessageAuthenticationCode>

#include <algorithm>

namespace xl {

// The chain is hashed with nettle, which uses the processor's SHA
// instructions where there are any: a whole chain costs a few milliseconds
// instead of some twenty with libsodium's portable SHA-256.
namespace {
// Each digest is the input of the next hash, so both must have one size.
static_assert(SHA256_DIGEST_SIZE == kKeyBytes);

void Hash(unsigned char* out, const unsigned char* in, size_t size)
{
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, size, in);
    sha256_digest(&context, SHA256_DIGEST_SIZE, out);
    sodium_memzero(&context, sizeof context); // it held the key
}

template <typename Out>
void HashInto(Out& out, const unsigned char* in)
{
    Hash(out.data(), in, kKeyBytes);
}
} // namespace

QByteArray Sha256(const QByteArray& bytes)
{
    QByteArray digest(SHA256_DIGEST_SIZE, '\0');
    Hash(reinterpret_cast<unsigned char*>(digest.data()), reinterpret_cast<const unsigned char*>(bytes.constData()),
         size_t(bytes.size()));
    return digest;
}

KeyChain::KeyChain(const QByteArray& root, int length, int spacing)
    : length_(std::max(1, length)), spacing_(std::max(1, spacing))
{
    if (root.size() != kKeyBytes)
        qFatal("a key chain needs a root of %d bytes", kKeyBytes);
    std::copy(root.begin(), root.end(), root_.begin());
    // Key k sits at index k / spacing_: length 10 with spacing 4 keeps keys 0, 4 and 8 in three
    // slots.
    kept_.resize(size_t(length_ / spacing_) + 1);
    stretch_.resize(size_t(spacing_ - 1));
    Link key = root_;
    // The loop starts one below the root, so a root that falls on a multiple of the spacing has to
    // be stored here.
    if (length_ % spacing_ == 0)
        kept_.back() = key;
    for (int k = length_ - 1; k >= 0; --k) {
        // Hashing in place works because Hash reads all its input before it writes the digest.
        HashInto(key, key.data());
        if (k % spacing_ == 0)
            kept_[size_t(k / spacing_)] = key;
    }
    sodium_memzero(key.data(), key.size());
}

KeyChain::~KeyChain()
{
    sodium_memzero(root_.data(), root_.size());
    sodium_memzero(kept_.data(), kept_.size() * sizeof(Link));
    sodium_memzero(stretch_.data(), stretch_.size() * sizeof(Link));
}

// `k` must be a multiple of spacing_ or length_ itself; another value would silently give the kept
// key below it.
const KeyChain::Link& KeyChain::Kept(int k) const
{
    return k == length_ ? root_ : kept_[size_t(k / spacing_)];
}

QByteArray KeyChain::Key(int k)
{
    k = std::clamp(k, 0, length_);
    const Link* key = nullptr;
    if (k % spacing_ == 0 || k == length_) {
        key = &Kept(k);
    } else {
        // With length 10 and spacing 4, Key(6) has bottom 4 and top 8: keys 7, 6 and 5 go into
        // slots 2, 1 and 0, and slot 1 is the answer. Further keys of that stretch need no
        // hashing.
        const int bottom = k - k % spacing_;
        if (bottom != stretchBottom_) {
            // The keys between the kept keys `bottom` and `top`, hashed
            // down from `top`.
            const int top = std::min(length_, bottom + spacing_);
            const Link* above = &Kept(top);
            for (int i = top - 1; i > bottom; --i) {
                Link& link = stretch_[size_t(i - bottom - 1)];
                HashInto(link, above->data());
                above = &link;
            }
            stretchBottom_ = bottom;
        }
        key = &stretch_[size_t(k - bottom - 1)];
    }
    return QByteArray(reinterpret_cast<const char*>(key->data()), kKeyBytes);
}

QByteArray HallStopKey(const QByteArray& chainKey, const QByteArray& digits)
{
    return QMessageAuthenticationCode::hash(QByteArrayLiteral("xinglan-draw-hall\n") + digits, chainKey,
                                            QCryptographicHash::Sha256);
}

QByteArray StopStreamKey(const QByteArray& chainKey, const QByteArray& secret, const QByteArray& digits)
{
    // With neither secret nor digits the chain key itself keys the stream, as the constructor of
    // StopKeyedRandom relies on. The secret goes in before the digits; swapping them would change
    // every draw.
    QByteArray key = chainKey;
    if (!secret.isEmpty())
        key = QMessageAuthenticationCode::hash(QByteArrayLiteral("xinglan-draw-seal\n") + secret, key,
                                               QCryptographicHash::Sha256);
    return digits.isEmpty() ? key : HallStopKey(key, digits);
}

HallDigitsCheck CheckHallDigits(const QByteArray& digits)
{
    if (digits.isEmpty())
        return HallDigitsCheck::Empty;
    if (digits.size() > kMaxHallDigits)
        return HallDigitsCheck::TooLong;
    for (char c : digits)
        if (c < '0' || c > '9')
            return HallDigitsCheck::NotDigits;
    return HallDigitsCheck::Fine;
}

StopKeyedRandom::StopKeyedRandom(const QByteArray& root, int length, int spacing)
    : chain_(std::make_unique<KeyChain>(root, length, spacing)), spacing_(spacing), commitment_(chain_->Key(0)),
      stream_(chain_->Key(1))
{}

StopKeyedRandom::~StopKeyedRandom() = default;

int StopKeyedRandom::Int(int low, int high)
{
    drawn_ = true;
    return stream_.Int(low, high);
}

bool StopKeyedRandom::SetHallDigits(const QByteArray& digits)
{
    // New digits rekey the stream, so after a draw they would leave one stop with numbers from two
    // keys.
    if (!hallDigits_.isEmpty() || drawn_ || CheckHallDigits(digits) != HallDigitsCheck::Fine)
        return false;
    hallDigits_ = digits;
    stream_.Rekey(StopStreamKey(chain_->Key(stop_), secret_, hallDigits_));
    return true;
}

bool StopKeyedRandom::SetEveningSecret(const QByteArray& secret)
{
    if (!secret_.isEmpty() || drawn_ || stop_ != 1 || secret.isEmpty())
        return false;
    secret_ = secret;
    stream_.Rekey(StopStreamKey(chain_->Key(stop_), secret_, hallDigits_));
    return true;
}

QString StopKeyedRandom::commitment() const
{
    return QString::fromLatin1(commitment_.toHex());
}

StopKeyedRandom::Revealed StopKeyedRandom::EndStop()
{
    // Taken before the stop advances or the chain is replaced, since either would lose the key.
    Revealed revealed{chain_->Key(stop_), {}};
    if (stop_ < chain_->length()) {
        ++stop_;
    } else {
        // The chain is spent: a new root, committed to before its first draw.
        chain_ = std::make_unique<KeyChain>(NewSeed(), chain_->length(), spacing_);
        commitment_ = chain_->Key(0);
        revealed.nextCommitment = commitment_;
        stop_ = 1;
    }
    const QByteArray key = chain_->Key(stop_);
    stream_.Rekey(StopStreamKey(key, secret_, hallDigits_));
    drawn_ = false;
    return revealed;
}

} // namespace xl
