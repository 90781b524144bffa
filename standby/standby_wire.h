#pragma once
// The stream between the main laptop and its standby ("备用电脑"): how they
// pair, how each message is sealed, and how the frames are cut.
//
// Threat: anyone on the venue's network (a guest on the Wi-Fi) may connect
// to the main laptop's port, watch the traffic, and send, change, cut or
// replay bytes. What must not happen: a laptop that was not given the code
// pairs, or a message that the other side did not send (or sent before) is
// taken, so that nobody can feed the standby false results or make the main
// laptop believe it was taken over.
//
// Pairing: the main laptop shows a code of kPairingCodeChars characters of
// a 32-letter alphabet (50 bits, made by the operating system's random
// source) that the organiser types on the standby. The two make an
// ephemeral X25519 exchange, and the keys of the session are derived from
// its secret, the code and both public keys (BLAKE2b). Neither side ever
// sends the code or anything made from the code alone: the first sealed
// frame of each side proves that it knows the code. A guesser online gets
// kMaxWrongTriesPerAddress tries per address and kMaxWrongTries in all
// before the code is spent; one who recorded a pairing attempt must find
// the code among 2^50 before the main laptop gives up waiting
// (kHandshakeMs), and learns nothing of a pairing's keys by watching it,
// as those come from the exchange too. A pairing yields a pairing secret of
// 32 bytes that both keep in their data folder; a reconnection (after the
// network was lost, or a restart) derives fresh session keys from it and
// two fresh random nonces, without the code.
//
// Frames: a 4-byte big-endian length, then the bytes. The two hellos are
// plain (public keys and nonces only, at most kMaxPlainFrame bytes); every
// later frame is sealed with crypto_secretbox (XSalsa20-Poly1305) under the
// key of its direction, its nonce the frame's sequence number, so that a
// changed frame fails to open, and a frame played again, dropped or moved
// fails at the sequence the receiver expects next. A frame that fails ends
// the connection.
#include <QByteArray>
#include <QCborMap>
#include <QString>

#include <optional>

namespace xl {

inline constexpr int kPairingCodeChars = 10;
inline constexpr int kMaxWrongTriesPerAddress = 3;
inline constexpr int kMaxWrongTries = 20;
inline constexpr int kHandshakeMs = 5000;
inline constexpr int kMaxPlainFrame = 512;
// A sealed frame holds one message; a file's new bytes are sent in pieces
// of at most kMaxPiece bytes.
inline constexpr int kMaxPiece = 1024 * 1024;
inline constexpr int kMaxSealedFrame = kMaxPiece + 64 * 1024;
inline constexpr int kSecretBytes = 32;

// A fresh pairing code (kPairingCodeChars characters of
// "0123456789ABCDEFGHJKMNPQRSTVWXYZ").
QString NewPairingCode();
// The code as shown, in two groups: "7K3QF-M29XD".
QString ShownPairingCode(const QString& code);
// What the organiser typed, as a code: blanks and dashes dropped, letters in
// capitals, O read as 0 and I or L as 1. Empty when it cannot be one.
QString TypedPairingCode(const QString& typed);

QByteArray RandomBytes(int size);

// An ephemeral X25519 key pair.
struct ExchangeKeys {
    QByteArray publicKey;
    QByteArray secretKey;
};
ExchangeKeys NewExchangeKeys();

// The keys of one connection, one per direction.
struct SessionKeys {
    QByteArray standbyToMain;
    QByteArray mainToStandby;
};
// A pairing: from the exchange (our secret key, their public key), the code
// and both public keys. `pairingSecret` gets the secret both keep. Empty
// keys when the exchange fails (a public key of small order).
SessionKeys PairingKeys(const ExchangeKeys& ours, const QByteArray& theirPublic, bool weAreMain, const QString& code,
                        QByteArray* pairingSecret);
// A reconnection under a pairing secret, with both sides' nonces.
SessionKeys ResumeKeys(const QByteArray& pairingSecret, const QByteArray& standbyNonce, const QByteArray& mainNonce);

// One direction of a connection: seals or opens its frames in order.
class FrameSeal {
public:
    FrameSeal() = default;
    explicit FrameSeal(const QByteArray& key) : key_(key) {}
    bool ready() const { return !key_.isEmpty(); }
    QByteArray Seal(const QByteArray& plain);
    // Empty when the frame does not open under the next sequence number.
    std::optional<QByteArray> Open(const QByteArray& sealed);
    quint64 sequence() const { return sequence_; }

private:
    QByteArray key_;
    quint64 sequence_ = 0;
};

// Cuts frames from a stream of bytes.
class FrameReader {
public:
    void Add(const QByteArray& bytes) { buffer_ += bytes; }
    // The next whole frame; none yet. `*tooLong` is set when the next frame
    // announces more than `limit` bytes (the connection is then ended).
    std::optional<QByteArray> Next(int limit, bool* tooLong);
    qsizetype buffered() const { return buffer_.size(); }

private:
    QByteArray buffer_;
};
QByteArray Frame(const QByteArray& bytes);

// Messages are CBOR maps with their kind under "t".
QByteArray MessageBytes(const QCborMap& message);
std::optional<QCborMap> MessageFrom(const QByteArray& bytes);

} // namespace xl
