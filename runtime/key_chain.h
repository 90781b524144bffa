#pragma once
// The keys of an opening's stops as a hash chain. A secret root from the
// operating system stays in memory and is never written anywhere:
//   key N = root,  key k-1 = SHA-256(key k).
// Key 0 is the commitment shown before the first draw. Stop k takes its
// choices from the stream of key k and reveals that key once the stop is
// recorded. Anyone can check a revealed key with one hash against the key
// before it, and the keys revealed so far tell nothing about the next one:
// that would take a SHA-256 preimage.
#include "runtime/seeded_random.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace xl {

inline constexpr int kKeyBytes = 32;

// SHA-256 of `bytes`, as 32 raw bytes.
QByteArray Sha256(const QByteArray& bytes);

// The hall's numbers ("现场随机数"): digits a guest calls out (or dice show)
// after the code on screen was shown, typed in before the opening's first
// stop. From then on each stop takes its choices from the stream of
//   HMAC-SHA256(key: the stop's key of the chain,
//               message: "xinglan-draw-hall\n" + the digits)
// so that neither the organiser, who committed to the chain before the
// digits existed, nor whoever called the digits, who did not know the
// chain, could choose the outcome. The live draw and the check both take
// the stop's stream key from here.
QByteArray HallStopKey(const QByteArray& chainKey, const QByteArray& digits);

// The stream key of a stop: its chain key; under a seal (封存) keyed by the
// evening's secret as well,
//   HMAC-SHA256(key: the chain key, message: "xinglan-draw-seal" LF <secret>)
// and then, with the hall's numbers, HallStopKey of that. Without a secret
// and digits it is the chain key itself, as ever. The live draw and the
// check both take a stop's stream key from here.
QByteArray StopStreamKey(const QByteArray& chainKey, const QByteArray& secret, const QByteArray& digits);

// Digits typed for the hall, as ASCII: at most kMaxHallDigits of 0-9.
inline constexpr int kMaxHallDigits = 32;
enum class HallDigitsCheck { Fine, Empty, TooLong, NotDigits };
HallDigitsCheck CheckHallDigits(const QByteArray& digits);

class KeyChain {
public:
    // Far more stops than any evening holds, while the chain is still built
    // in well under 10 ms when a draw window opens.
    static constexpr int kLength = 100000;
    // Every kSpacing-th key is kept; a key between two kept ones is
    // recomputed with the whole stretch below its upper kept key, so
    // stops in order cost about one hash each.
    static constexpr int kSpacing = 500;

    // `root` holds kKeyBytes bytes; `length` and `spacing` are at least 1.
    explicit KeyChain(const QByteArray& root, int length = kLength, int spacing = kSpacing);
    ~KeyChain(); // the keys are wiped
    KeyChain(const KeyChain&) = delete;
    KeyChain& operator=(const KeyChain&) = delete;

    int length() const { return length_; }
    // Key k, 0 <= k <= length(); key 0 is the commitment.
    QByteArray Key(int k);

private:
    using Link = std::array<unsigned char, kKeyBytes>;
    const Link& Kept(int k) const; // k a multiple of the spacing, or the length

    int length_;
    int spacing_;
    Link root_{};
    std::vector<Link> kept_; // key j * spacing, j = 0, 1, ...
    std::vector<Link> stretch_; // keys stretchBottom_ + 1 .. stretchBottom_ + size
    int stretchBottom_ = -1;
};

// The random source of an opening whose stops draw from the keys of a chain.
// Everything drawn after one stop was recorded, up to and including the next
// stop, comes from the stream (SeededRandom) of that stop's key. A chain that
// is spent is followed by a new one with a fresh root and its own
// commitment; keys are never used twice.
class StopKeyedRandom final : public RandomSource {
public:
    explicit StopKeyedRandom(const QByteArray& root, int length = KeyChain::kLength, int spacing = KeyChain::kSpacing);
    ~StopKeyedRandom() override;

    // The bounds rules and reduction of SeededRandom; every call is kept.
    int Int(int low, int high) override;
    // The choices made since the last call, in order.
    std::vector<RandomDraw> TakeDraws() { return stream_.TakeDraws(); }

    // The hall's digits (CheckHallDigits fine): the stop under way and every
    // later one draw from HallStopKey(their key, digits). Once only, before
    // anything was drawn from the stop under way; false otherwise.
    bool SetHallDigits(const QByteArray& digits);
    const QByteArray& hallDigits() const { return hallDigits_; }
    // The evening's secret of the seal in force (StopStreamKey), before
    // anything was drawn; false otherwise.
    bool SetEveningSecret(const QByteArray& secret);

    // Key 0 of the chain in use, in hex.
    QString commitment() const;
    int chainLength() const { return chain_->length(); }

    struct Revealed {
        QByteArray key; // the recorded stop's key
        QByteArray nextCommitment; // key 0 of a new chain when this stop spent the chain
    };
    // The stop under way has been recorded: its key is given out, and the
    // choices from here on come from the next key.
    Revealed EndStop();

private:
    std::unique_ptr<KeyChain> chain_;
    int spacing_;
    int stop_ = 1; // the stop now drawing, counted within the chain
    QByteArray commitment_;
    QByteArray hallDigits_;
    QByteArray secret_;
    SeededRandom stream_;
    bool drawn_ = false; // something was drawn since the stop began
};

} // namespace xl
