#pragma once
// 封存: the evening fixed before the party. A seal holds the digest of the
// bytes of every file the draws read their lists, plan and settings from
// (the lists and people list, the prize plan, the prize lists and the
// settings files of the three draws), the organiser's switches that shape
// the draws (every switch of "姓名号码抽奖" in xinglan.ini, and "现场随机数"),
// and a commitment to a fresh secret of the evening. Its short code and a
// QR code of its whole digest are posted before the event; while a seal is
// in force every draw window shows "已封存：<code>", opens only when the
// files and switches are the sealed ones, keys every stop's stream by the
// secret as well (so the record reveals the secret and the check replays
// with it), and records the seal, whose digest the code on screen commits
// to. A change after sealing needs a new seal, which names the seal it
// replaces and why.
//
// The seals of the data folder lie in "奖品名单\封存.json" (every seal made,
// in order; the last is in force unless ended); the secret of the seal in
// force lies in the data folder, "封存密钥" (never in the lists folder that
// is handed to whoever checks, never shown).
//
// The digest is the SHA-256 of these lines (UTF-8, each ended by LF), in
// this order:
//   xinglan-draw-seal 1
//   sealed <when, ISO 8601, local time>
//   file <role> <sha256 of the file's bytes, or "none" without a file>   one per SealedFiles(), in order
//   setting <section>/<key> <"1" on, "0" off, as the draws read it>      one per SealedSettings(), in order
//   secret <SHA-256 of the secret, 64 hex digits>
//   before <the digest of the seal it replaces, or "none">
//   reason <why it replaces it (line breaks as blanks); empty for the first>
#include "data/program_settings.h"
#include "runtime/files.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace xl {

inline constexpr const char* kSealFormat = "xinglan-draw-seal";
inline constexpr int kSealSecretBytes = 32;

// A file a seal fixes: its role (as the record names its list), and its
// path under RunDirectory (UTF-8, as the catalogue in data/paths.h).
struct SealedFileKind {
    const char* role;
    const char* file;
};
const std::vector<SealedFileKind>& SealedFiles();
// The switches a seal fixes.
const std::vector<Setting>& SealedSettings();

struct SealedFile {
    QString role;
    QString sha256; // empty: there was no file
    bool operator==(const SealedFile&) const = default;
};
struct SealedSetting {
    QString name; // "<section>/<key>"
    QString value; // "1" or "0"
    bool operator==(const SealedSetting&) const = default;
};

struct EveningSeal {
    QDateTime sealed;
    QList<SealedFile> files;
    QList<SealedSetting> settings;
    QString secretSha256; // the commitment to the evening's secret
    QString before; // the digest of the seal this one replaces (empty: none)
    QString reason; // why

    QString Lines() const;
    QString Digest() const; // 64 hex digits
    // The code posted and shown: the digest's first 16 hex digits, upper
    // case, in groups of four ("3F2A-9C01-7B4E-D5E2").
    QString Code() const;
    // What the QR code carries: "xinglan-draw-seal:" + the whole digest.
    QString QrText() const;
    // "1 月 2 日", for the check's sentences.
    QString DayText() const;

    // As the seal file and the record hold it ("digest" beside the fields).
    QJsonObject ToJson() const;
    // The fields of `object`; null with `*problem` when a field is missing
    // or of the wrong kind, or the digest it claims is not its own.
    static std::optional<EveningSeal> FromJson(const QJsonObject& object, QString* problem);
};

// The code of a digest (see EveningSeal::Code).
QString SealCode(const QString& digest);
// The commitment to a secret: SHA-256 of its bytes, in hex.
QString SecretCommitment(const QByteArray& secret);

// The files and switches as they stand now, sealed with `secret`.
EveningSeal SealOfNow(const QByteArray& secret, const QDateTime& when);

QString SealFilePath(); // RunDirectory + "\奖品名单\封存.json"
QString SealSecretPath(); // RunDirectory + "\封存密钥"

// The seals of the data folder, as the seal file holds them.
struct SealBook {
    QList<EveningSeal> seals; // in the order they were made
    bool ended = false; // the last one was lifted ("解除封存")
    QString problem; // why the file cannot be read (then nothing is in force)
};
SealBook ReadSealBook();
// The seal in force, if any (a book that cannot be read has none in force
// but says so: see SealState).
std::optional<EveningSeal> SealInForce();

// Whether the draws may open under the seal in force.
struct SealState {
    enum class Is {
        None, // no seal: the draws behave as without one
        Fine, // sealed, the files and switches are the sealed ones, the secret is there
        Unreadable, // the seal file cannot be read or was edited by hand
        SecretMissing, // the secret file is not there, or not a secret
        SecretForeign, // the secret is not the one this seal committed to
        Changed, // a sealed file or switch differs from the seal
    };
    Is is = Is::None;
    std::optional<EveningSeal> seal;
    QByteArray secret; // when Fine
    // For Changed, each file ("姓名抽奖名单.txt") or switch ("排除已中奖")
    // that differs; otherwise what is wrong, in one sentence.
    QStringList changed;
    QString problem;
    // What the window tells the organiser, naming the file.
    QString Sentence() const;
};
SealState CheckSeal();
// The sealed switches that stand otherwise now than in `seal` ("设置“排除已中奖”"):
// a draw window refuses to draw while any does (turned within the window).
QStringList SwitchesChangedSince(const EveningSeal& seal);

// Makes a new seal of the files and switches as they stand, with a fresh
// secret (libsodium), written through the one write path: the secret first,
// then the seal file with the new seal after the earlier ones. A seal in
// force is replaced and named (`reason` must then say why). `*made` gets it.
WriteResult MakeSeal(const QString& reason, EveningSeal* made = nullptr);
// Lifts the seal in force: the draws behave as without one again. The book
// keeps the seals made; the secret is deleted.
WriteResult EndSeal(const QString& reason);

} // namespace xl
