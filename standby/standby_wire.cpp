/*
 * Turns a pairing code or a kept pairing secret into two session keys, then seals and cuts the
 * messages sent under them. PairingKeys and ResumeKeys both end in one key per direction, each
 * meant for a FrameSeal at either end. Outgoing, a message becomes CBOR, is sealed and gets its
 * length in front; incoming, FrameReader, Open and MessageFrom undo that in reverse. The frame
 * number never travels: each FrameSeal counts for itself, so both ends must handle frames in the
 * same order.
 */
#include "standby/standby_wire.h"

#include <QCborValue>
#include <QtEndian>

#include <sodium.h>

#include <cstring>

namespace xl {

namespace {

// Exactly 32 letters, 5 bits each. I, L, O and U are left out; TypedPairingCode reads the first
// three as digits and refuses U.
const char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

bool SodiumReady()
{
    // sodium_init gives 0 at first and 1 when already done, so only a negative result is a
    // failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// BLAKE2b-256 of the parts, keyed by `key`, each part preceded by its length
// so that no two lists of parts hash alike.
QByteArray Derive(const QByteArray& key, std::initializer_list<QByteArray> parts)
{
    crypto_generichash_state state;
    crypto_generichash_init(&state, reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()),
                            kSecretBytes);
    for (const QByteArray& part : parts) {
        // With lengths, "ab","c" is hashed as 2 ab 1 c and "a","bc" as 1 a 2 bc; without them both
        // would be abc.
        unsigned char length[4];
        qToBigEndian<quint32>(quint32(part.size()), length);
        crypto_generichash_update(&state, length, sizeof length);
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part.constData()),
                                  size_t(part.size()));
    }
    QByteArray out(kSecretBytes, Qt::Uninitialized);
    crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()));
    return out;
}

} // namespace

QByteArray RandomBytes(int size)
{
    SodiumReady();
    QByteArray bytes(size, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(size));
    return bytes;
}

QString NewPairingCode()
{
    SodiumReady();
    QString code;
    for (int i = 0; i < kPairingCodeChars; ++i)
        code += QLatin1Char(kAlphabet[randombytes_uniform(32)]);
    return code;
}

QString ShownPairingCode(const QString& code)
{
    return code.left(kPairingCodeChars / 2) + QLatin1Char('-') + code.mid(kPairingCodeChars / 2);
}

QString TypedPairingCode(const QString& typed)
{
    QString code;
    for (QChar c : typed) {
        if (c.isSpace() || c == QLatin1Char('-'))
            continue;
        c = c.toUpper();
        if (c == QLatin1Char('O'))
            c = QLatin1Char('0');
        else if (c == QLatin1Char('I') || c == QLatin1Char('L'))
            c = QLatin1Char('1');
        // The range is checked before the cast to char, which would cut U+0141 down to 0x41 and
        // take it for an A.
        if (c.unicode() > 127 || !std::strchr(kAlphabet, char(c.unicode())))
            return {};
        code += c;
    }
    return code.size() == kPairingCodeChars ? code : QString();
}

ExchangeKeys NewExchangeKeys()
{
    SodiumReady();
    ExchangeKeys keys;
    keys.publicKey.resize(crypto_scalarmult_BYTES);
    keys.secretKey = RandomBytes(crypto_scalarmult_SCALARBYTES);
    crypto_scalarmult_base(reinterpret_cast<unsigned char*>(keys.publicKey.data()),
                           reinterpret_cast<const unsigned char*>(keys.secretKey.constData()));
    return keys;
}

SessionKeys PairingKeys(const ExchangeKeys& ours, const QByteArray& theirPublic, bool weAreMain, const QString& code,
                        QByteArray* pairingSecret)
{
    SodiumReady();
    // crypto_scalarmult reads a full key whatever the array holds, so the length is checked first.
    if (theirPublic.size() != crypto_scalarmult_BYTES || code.size() != kPairingCodeChars)
        return {};
    QByteArray shared(crypto_scalarmult_BYTES, Qt::Uninitialized);
    if (crypto_scalarmult(reinterpret_cast<unsigned char*>(shared.data()),
                          reinterpret_cast<const unsigned char*>(ours.secretKey.constData()),
                          reinterpret_cast<const unsigned char*>(theirPublic.constData()))
        != 0)
        return {};
    // Both ends must hash the standby's key before the main laptop's; ordering them as ours and
    // theirs would give each end a different root.
    const QByteArray& mainPublic = weAreMain ? ours.publicKey : theirPublic;
    const QByteArray& standbyPublic = weAreMain ? theirPublic : ours.publicKey;
    const QByteArray root = Derive(shared, {"xinglan-standby-pair", code.toLatin1(), standbyPublic, mainPublic});
    sodium_memzero(shared.data(), size_t(shared.size()));
    if (pairingSecret)
        *pairingSecret = Derive(root, {"pairing-secret"});
    // In the order of the SessionKeys fields. Separate keys matter because both directions count
    // from 0: under one key, the first frame each way would share a nonce.
    return {Derive(root, {"standby-to-main"}), Derive(root, {"main-to-standby"})};
}

// New nonces are what make the keys new. Frame counters restart at 0 with each FrameSeal, so
// repeating both nonces would repeat key and frame nonce together.
SessionKeys ResumeKeys(const QByteArray& pairingSecret, const QByteArray& standbyNonce, const QByteArray& mainNonce)
{
    const QByteArray root = Derive(pairingSecret, {"xinglan-standby-resume", standbyNonce, mainNonce});
    return {Derive(root, {"standby-to-main"}), Derive(root, {"main-to-standby"})};
}

namespace {

QByteArray NonceOf(quint64 sequence)
{
    // The number fills the first 8 bytes, lowest first, and the rest stay zero: 258 begins 02 01
    // 00. The fixed byte order lets different machines agree.
    QByteArray nonce(crypto_secretbox_NONCEBYTES, '\0');
    qToLittleEndian<quint64>(sequence, nonce.data());
    return nonce;
}

} // namespace

// The result is 16 bytes longer than `plain`: 5 bytes become 21. Each call uses up a number, so a
// frame sealed but not sent makes the later ones fail to open.
QByteArray FrameSeal::Seal(const QByteArray& plain)
{
    QByteArray sealed(plain.size() + crypto_secretbox_MACBYTES, Qt::Uninitialized);
    const QByteArray nonce = NonceOf(sequence_++);
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(sealed.data()),
                          reinterpret_cast<const unsigned char*>(plain.constData()), quint64(plain.size()),
                          reinterpret_cast<const unsigned char*>(nonce.constData()),
                          reinterpret_cast<const unsigned char*>(key_.constData()));
    return sealed;
}

std::optional<QByteArray> FrameSeal::Open(const QByteArray& sealed)
{
    // Anything shorter than the tag would give `plain` a negative size. A frame of just the tag
    // can still open, as an empty message.
    if (sealed.size() < crypto_secretbox_MACBYTES || key_.isEmpty())
        return std::nullopt;
    QByteArray plain(sealed.size() - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    const QByteArray nonce = NonceOf(sequence_);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   reinterpret_cast<const unsigned char*>(sealed.constData()), quint64(sealed.size()),
                                   reinterpret_cast<const unsigned char*>(nonce.constData()),
                                   reinterpret_cast<const unsigned char*>(key_.constData()))
        != 0)
        return std::nullopt;
    // Counted only after success, so a refused frame leaves the receiver still expecting the same
    // number.
    ++sequence_;
    return plain;
}

std::optional<QByteArray> FrameReader::Next(int limit, bool* tooLong)
{
    if (buffer_.size() < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(buffer_.constData());
    // Judged from the length alone, before the body is waited for, so an oversized frame is not
    // gathered first. The bytes stay in the buffer.
    if (length > quint32(limit)) {
        if (tooLong)
            *tooLong = true;
        return std::nullopt;
    }
    // A length of 5 needs 9 bytes here. Until then nothing is removed, and the next call reads the
    // length again.
    if (buffer_.size() < 4 + qsizetype(length))
        return std::nullopt;
    QByteArray frame = buffer_.mid(4, length);
    buffer_.remove(0, 4 + length);
    return frame;
}

QByteArray Frame(const QByteArray& bytes)
{
    QByteArray framed(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(bytes.size()), framed.data());
    return framed + bytes;
}

QByteArray MessageBytes(const QCborMap& message)
{
    return message.toCborValue().toCbor();
}

std::optional<QCborMap> MessageFrom(const QByteArray& bytes)
{
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    // Well-formed CBOR that is not a map is refused too; whether "t" is present is left to the
    // caller.
    if (error.error != QCborError::NoError || !value.isMap())
        return std::nullopt;
    return value.toMap();
}

} // namespace xl
