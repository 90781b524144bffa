/*
 * Fixes the files, switches and secret of an evening under one digest, and later tells whether
 * they still stand as sealed. MakeSeal reads the book, draws a secret, takes the present state
 * through SealOfNow and writes the secret before the book; CheckSeal reads the same book, tests
 * the secret against its commitment and takes the state again to compare. Both rest on Lines(),
 * the text behind every digest: FromJson recomputes it for each stored seal, and ReadSealBook
 * follows the digests from one seal to the next. The shared state is the two files on disk, which
 * are read again on each call.
 */
#include "data/evening_seal.h"

#include "data/paths.h"
#include "runtime/seeded_random.h"
#include "runtime/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace xl {

namespace {

constexpr const char* kSealFile = "\\奖品名单\\封存.json";
constexpr const char* kSecretFile = "\\封存密钥";
constexpr int kSealVersion = 1;

// The name goes into the sealed text and the seal file. Renaming a section or key therefore makes
// SwitchesChangedSince report that switch for seals made under the old name.
QString SettingName(Setting setting)
{
    const SettingDeclaration& declared = DeclarationOf(setting);
    return QString::fromUtf8(declared.section) + QLatin1Char('/') + QString::fromUtf8(declared.key);
}

QString SwitchValue(Setting setting)
{
    // As the draws read it: a switch never saved is its default.
    return ProgramSettings::Current().On(setting) ? QStringLiteral("1") : QStringLiteral("0");
}

// Capital A to F is refused, and so is an empty text. Callers for which empty has a meaning (no
// file, no earlier seal) test for it before asking here.
bool IsHex64(const QString& text)
{
    if (text.size() != 64)
        return false;
    for (QChar c : text)
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return false;
    return true;
}

// Section -1 is the part after the last backslash: "\奖品名单\封存.json" gives "封存.json", and a name
// without a backslash comes back whole.
QString FileNameOf(const char* utf8File)
{
    return QString::fromUtf8(utf8File).section(QLatin1Char('\\'), -1);
}

} // namespace

// SealOfNow walks this list, so its order is the order of the file lines in new digests. CheckSeal
// looks files up by role, not by position; a role added here is not found in an older seal, and
// that file is then reported as changed.
const std::vector<SealedFileKind>& SealedFiles()
{
    static const std::vector<SealedFileKind> files{
        {"names", datafile::kNameList},
        {"numbers", datafile::kNumberList},
        {"fixed-prizes", datafile::kFixedPrizeList},
        {"prizes", datafile::kPrizeList},
        {"people", datafile::kPeopleList},
        {"plan", datafile::kPrizePlan},
        {"grid-prizes", datafile::kGridPrizeList},
        {"grid-settings", datafile::kGridConfigFile},
        {"wheel-prizes", datafile::kWheelPrizeFile},
    };
    return files;
}

const std::vector<Setting>& SealedSettings()
{
    // Every switch of the number and name draw (whoever adds one there has
    // it sealed), and whether each opening asks the hall for digits.
    static const std::vector<Setting> settings = [] {
        std::vector<Setting> sealed;
        // The sections are wrapped in QByteArray so that their characters are compared; == on two
        // const char* would compare addresses.
        for (const SettingDeclaration& declared : SettingDeclarations())
            if (declared.type == SettingType::Switch && QByteArray(declared.section) == QByteArray("姓名号码抽奖"))
                sealed.push_back(declared.setting);
        sealed.push_back(Setting::HallNumbers);
        return sealed;
    }();
    return settings;
}

// Takes the digest as it is given, with no check of its length: 16 or more digits give four groups
// (starts 0, 4, 8 and 12), fewer give fewer groups, and an empty digest gives an empty code.
// FromJson uses it on the claimed digest for its message.
QString SealCode(const QString& digest)
{
    const QString head = digest.left(16).toUpper();
    QStringList groups;
    for (int i = 0; i < head.size(); i += 4)
        groups << head.mid(i, 4);
    return groups.join(QLatin1Char('-'));
}

QString SecretCommitment(const QByteArray& secret)
{
    return Sha256Hex(secret);
}

// Any change to the wording, order or line ends here gives other digests, and FromJson would then
// refuse the seals already stored. Files and settings are written in the order the lists hold
// them, which the JSON arrays keep.
QString EveningSeal::Lines() const
{
    // The 1 in this line belongs to the sealed text; kSealVersion is the version of the book
    // around the seals and does not enter the digest.
    QString text =
        QLatin1String(kSealFormat) + QStringLiteral(" 1\nsealed ") + sealed.toString(Qt::ISODate) + QLatin1Char('\n');
    for (const SealedFile& file : files)
        text += QStringLiteral("file ") + file.role + QLatin1Char(' ')
            + (file.sha256.isEmpty() ? QStringLiteral("none") : file.sha256) + QLatin1Char('\n');
    for (const SealedSetting& setting : settings)
        text += QStringLiteral("setting ") + setting.name + QLatin1Char(' ') + setting.value + QLatin1Char('\n');
    // A line break left in the reason would let it look like further lines of the sealed text. CR
    // and LF each become one blank, so CR LF gives two; the field itself, and so the JSON, keeps
    // the reason as it was.
    QString oneLine = reason;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    text += QStringLiteral("secret ") + secretSha256 + QStringLiteral("\nbefore ")
        + (before.isEmpty() ? QStringLiteral("none") : before) + QStringLiteral("\nreason ") + oneLine
        + QLatin1Char('\n');
    return text;
}

QString EveningSeal::Digest() const
{
    return Sha256Hex(Lines().toUtf8());
}

QString EveningSeal::Code() const
{
    return SealCode(Digest());
}

QString EveningSeal::QrText() const
{
    return QLatin1String(kSealFormat) + QLatin1Char(':') + Digest();
}

QString EveningSeal::DayText() const
{
    return QStringLiteral("%1 月 %2 日").arg(sealed.date().month()).arg(sealed.date().day());
}

// The digest is computed here from the fields, so it fits what is written beside it even when a
// field was set after the seal was first taken.
QJsonObject EveningSeal::ToJson() const
{
    QJsonArray fileArray;
    for (const SealedFile& file : files)
        fileArray.append(QJsonObject{{"role", file.role}, {"sha256", file.sha256}});
    QJsonArray settingArray;
    for (const SealedSetting& setting : settings)
        settingArray.append(QJsonObject{{"name", setting.name}, {"value", setting.value}});
    QJsonObject object{{"sealed", sealed.toString(Qt::ISODate)},
                       {"files", fileArray},
                       {"settings", settingArray},
                       {"secret", secretSha256},
                       {"reason", reason},
                       {"digest", Digest()}};
    // Left out when empty, as for the first seal of a book; FromJson reads the absent field back
    // as empty, and Lines() writes "none" for both.
    if (!before.isEmpty())
        object.insert("before", before);
    return object;
}

// Works from form to content: known fields, kinds, hex digits, and last the digest over all of
// them. The first failure ends it with a sentence in `*problem`, which is written without a null
// test, so the caller must pass a string.
std::optional<EveningSeal> EveningSeal::FromJson(const QJsonObject& object, QString* problem)
{
    static const QStringList known{"sealed", "files", "settings", "secret", "reason", "digest", "before"};
    // A field that Lines() does not cover would pass the digest comparison unnoticed, so an
    // unknown name is refused here. A new field has to be added to `known` as well as to ToJson.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!known.contains(it.key())) {
            *problem = QStringLiteral("封存中有不认得的一栏“%1”").arg(it.key());
            return std::nullopt;
        }
    EveningSeal seal;
    seal.sealed = QDateTime::fromString(object.value("sealed").toString(), Qt::ISODate);
    if (!object.value("sealed").isString() || !seal.sealed.isValid()) {
        *problem = QStringLiteral("封存的时间无法读取");
        return std::nullopt;
    }
    if (!object.value("files").isArray() || !object.value("settings").isArray() || !object.value("secret").isString()
        || !object.value("reason").isString() || !object.value("digest").isString()
        || (object.contains("before") && !object.value("before").isString())) {
        *problem = QStringLiteral("封存的内容不完整");
        return std::nullopt;
    }
    for (const QJsonValue& v : object.value("files").toArray()) {
        const QJsonObject file = v.toObject();
        const QString sha = file.value("sha256").toString();
        // An empty sha256 is valid and stands for a file that was not there; a missing one is an
        // error. Testing isString tells the two apart, as toString gives an empty text for both.
        if (!file.value("role").isString() || !file.value("sha256").isString() || (!sha.isEmpty() && !IsHex64(sha))) {
            *problem = QStringLiteral("封存中的文件一栏无法读取");
            return std::nullopt;
        }
        seal.files.append({file.value("role").toString(), sha});
    }
    for (const QJsonValue& v : object.value("settings").toArray()) {
        const QJsonObject setting = v.toObject();
        if (!setting.value("name").isString() || !setting.value("value").isString()) {
            *problem = QStringLiteral("封存中的设置一栏无法读取");
            return std::nullopt;
        }
        seal.settings.append({setting.value("name").toString(), setting.value("value").toString()});
    }
    seal.secretSha256 = object.value("secret").toString();
    seal.before = object.value("before").toString();
    seal.reason = object.value("reason").toString();
    if (!IsHex64(seal.secretSha256) || (!seal.before.isEmpty() && !IsHex64(seal.before))) {
        *problem = QStringLiteral("封存中的密钥承诺无法读取");
        return std::nullopt;
    }
    // Recomputed from the fields just read. Changing one stored switch from "1" to "0", for
    // instance, gives another digest than the one stored, and the message names the seal by the
    // code it claims.
    if (seal.Digest() != object.value("digest").toString()) {
        *problem =
            QStringLiteral("封存的内容与它的封存码 %1 不符（被改过）").arg(SealCode(object.value("digest").toString()));
        return std::nullopt;
    }
    return seal;
}

// `before` and `reason` stay empty; MakeSeal fills them in, and the digest is final only after
// that. CheckSeal calls this too, so sealing and checking read the files and switches in the same
// way.
EveningSeal SealOfNow(const QByteArray& secret, const QDateTime& when)
{
    EveningSeal seal;
    seal.sealed = when;
    for (const SealedFileKind& kind : SealedFiles()) {
        const QString path = RunPathU8(kind.file);
        const QFileInfo info(path);
        // A missing file is recorded as an empty digest rather than skipped, so a file that
        // appears after the sealing counts as a change just as one that vanishes.
        seal.files.append({QString::fromLatin1(kind.role), info.isFile() ? Sha256Hex(ReadFileBytes(path)) : QString()});
    }
    for (Setting setting : SealedSettings())
        seal.settings.append({SettingName(setting), SwitchValue(setting)});
    seal.secretSha256 = SecretCommitment(secret);
    return seal;
}

QString SealFilePath()
{
    return RunPathU8(kSealFile);
}

QString SealSecretPath()
{
    return RunPathU8(kSecretFile);
}

// Gives the whole chain or none of it: on any fault the seals read so far are dropped and
// `problem` is set. A missing file is no fault; it gives an empty book without a problem, so
// callers must look at `problem` to tell the two apart.
SealBook ReadSealBook()
{
    SealBook book;
    const QString path = SealFilePath();
    if (!QFileInfo(path).isFile())
        return book;
    const QJsonDocument doc = QJsonDocument::fromJson(ReadFileBytes(path));
    const QJsonObject root = doc.object();
    if (!doc.isObject() || root.value("format").toString() != QLatin1String(kSealFormat)
        || root.value("version").toInt() != kSealVersion || !root.value("seals").isArray()) {
        book.problem = QStringLiteral("封存文件无法读取，或不是本程序写的封存");
        return book;
    }
    // Starts empty, so the first seal must name no earlier one. With seals A, B and C, taking B
    // out leaves C naming B's digest where A's is expected, and the book is refused.
    QString before;
    for (const QJsonValue& v : root.value("seals").toArray()) {
        QString problem;
        std::optional<EveningSeal> seal = EveningSeal::FromJson(v.toObject(), &problem);
        if (!seal) {
            book.problem = problem;
            book.seals.clear();
            return book;
        }
        // Each seal names the one it replaces: none left out, none put in.
        if (seal->before != before) {
            book.problem = QStringLiteral("封存 %1 没有接在上一次封存之后（封存文件被改过）").arg(seal->Code());
            book.seals.clear();
            return book;
        }
        before = seal->Digest();
        book.seals.append(*seal);
    }
    // The mark stands beside the seals, not in one of them, and speaks of the last seal only; no
    // digest covers it.
    book.ended = root.value("ended").isObject();
    return book;
}

// Looks at the book alone; whether the secret and the sealed files still fit is for CheckSeal to
// say.
std::optional<EveningSeal> SealInForce()
{
    const SealBook book = ReadSealBook();
    if (book.seals.isEmpty() || book.ended)
        return std::nullopt;
    return book.seals.last();
}

QString SealState::Sentence() const
{
    const QString code = seal ? seal->Code() : QString();
    switch (is) {
    case Is::None:
    case Is::Fine: return {};
    // This state has no seal and so no code; the sentence carries the book's problem instead. Both
    // texts go into one arg call, so a "%2" within the path is not taken for a place to fill.
    case Is::Unreadable:
        return QStringLiteral("封存文件 %1 无法使用：%2。").arg(QDir::toNativeSeparators(SealFilePath()), problem);
    case Is::SecretMissing:
        return QStringLiteral("封存 %1 的晚会密钥文件 %2 不见了或已损坏，不能按封存抽奖。")
            .arg(code, QDir::toNativeSeparators(SealSecretPath()));
    case Is::SecretForeign:
        return QStringLiteral("晚会密钥文件 %1 不是封存 %2 的（来自另一次封存），不能按封存抽奖。")
            .arg(QDir::toNativeSeparators(SealSecretPath()), code);
    case Is::Changed:
        return QStringLiteral("封存 %1 之后，%2 被改过，与封存时不同。抽奖只用封存的名单、计划和设置。")
            .arg(code, changed.join(QStringLiteral("、")));
    }
    return {};
}

// The first failing step decides the state: book, secret, commitment, then files and switches. The
// secret is handed out only with Fine, so a caller that goes by the secret cannot draw in any
// other state.
SealState CheckSeal()
{
    SealState state;
    const SealBook book = ReadSealBook();
    if (!book.problem.isEmpty()) {
        state.is = SealState::Is::Unreadable;
        state.problem = book.problem;
        return state;
    }
    if (book.seals.isEmpty() || book.ended)
        return state;
    state.seal = book.seals.last();
    const EveningSeal& seal = *state.seal;
    const QByteArray secret = QFileInfo(SealSecretPath()).isFile() ? ReadFileBytes(SealSecretPath()) : QByteArray();
    // A missing file was read as an empty array above, so its size of 0 fails here in the same way
    // as a cut or overlong secret.
    if (secret.size() != kSealSecretBytes) {
        state.is = SealState::Is::SecretMissing;
        return state;
    }
    if (SecretCommitment(secret) != seal.secretSha256) {
        state.is = SealState::Is::SecretForeign;
        return state;
    }
    // Only the files of this second seal are compared; the time and secret passed in merely
    // complete it.
    const EveningSeal now = SealOfNow(secret, seal.sealed);
    for (const SealedFileKind& kind : SealedFiles()) {
        const auto sealed = std::find_if(seal.files.begin(), seal.files.end(),
                                         [&](const SealedFile& f) { return f.role == QLatin1String(kind.role); });
        // This search finds an entry for each kind, because SealOfNow has just filled `now` from
        // the same SealedFiles(). The stored seal gives no such assurance, hence the test against
        // its end below.
        const auto current = std::find_if(now.files.begin(), now.files.end(),
                                          [&](const SealedFile& f) { return f.role == QLatin1String(kind.role); });
        if (sealed == seal.files.end() || sealed->sha256 != current->sha256)
            state.changed << FileNameOf(kind.file);
    }
    state.changed << SwitchesChangedSince(seal);
    if (!state.changed.isEmpty()) {
        state.is = SealState::Is::Changed;
        return state;
    }
    state.is = SealState::Is::Fine;
    state.secret = secret;
    return state;
}

// Name and value are looked up as a pair: a switch sealed as "1" that now stands at "0" is not
// found, nor is one the seal does not name. A setting the seal holds but SealedSettings() no
// longer lists is not reported.
QStringList SwitchesChangedSince(const EveningSeal& seal)
{
    QStringList changed;
    for (Setting setting : SealedSettings())
        if (!seal.settings.contains(SealedSetting{SettingName(setting), SwitchValue(setting)}))
            changed << QStringLiteral("设置“%1”").arg(QString::fromUtf8(DeclarationOf(setting).key));
    return changed;
}

namespace {

// Rewrites the whole book, so `seals` must hold the earlier ones too. An empty `ended` leaves the
// field out, which ReadSealBook takes as not ended.
WriteResult WriteBook(const QList<EveningSeal>& seals, const QJsonObject& ended)
{
    QJsonArray array;
    for (const EveningSeal& seal : seals)
        array.append(seal.ToJson());
    QJsonObject root{{"format", QString::fromLatin1(kSealFormat)}, {"version", kSealVersion}, {"seals", array}};
    if (!ended.isEmpty())
        root.insert("ended", ended);
    return WriteFileBytes(SealFilePath(), QJsonDocument(root).toJson(QJsonDocument::Indented));
}

QDateTime Now()
{
    Clock* clock = CurrentServices().clock;
    return clock ? clock->Now() : QDateTime::currentDateTime();
}

} // namespace

WriteResult MakeSeal(const QString& reason, EveningSeal* made)
{
    SealBook book = ReadSealBook();
    // An unreadable book counts as in force, since it may hold a seal; replacing it needs a reason
    // too. After EndSeal a blank reason will do.
    const bool inForce = (!book.seals.isEmpty() && !book.ended) || !book.problem.isEmpty();
    if (inForce && reason.trimmed().isEmpty())
        return WriteResult{false, QStringLiteral("重新封存须写明原因")};
    // A book that cannot be read is never written over: it is kept beside,
    // as it stands, and the new seal begins a new book.
    if (!book.problem.isEmpty()) {
        const QString kept = SealFilePath().chopped(int(qstrlen(".json")))
            + QStringLiteral("（无法读取，%1）.json").arg(Now().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        // QFile::rename does not replace an existing file. If it fails, the call ends before a
        // secret or a book has been written.
        if (!QFile::rename(SealFilePath(), kept))
            return WriteResult{false,
                               QStringLiteral("无法把无法读取的封存文件另存为 %1").arg(QDir::toNativeSeparators(kept))};
        book = SealBook();
    }
    // From the system's generator through libsodium, as every key chain's root.
    QByteArray secret = NewSeed();
    // CheckSeal accepts a secret of kSealSecretBytes only; with differing lengths every new seal
    // would read as SecretMissing.
    static_assert(kSeedBytes == kSealSecretBytes);
    // Sealed to the second: the record and the check read it back so.
    QDateTime when = Now();
    when = when.addMSecs(-when.time().msec());
    EveningSeal seal = SealOfNow(secret, when);
    // Done for an ended seal as well: ReadSealBook expects each seal to name the one before it,
    // whether or not that one had been lifted.
    if (!book.seals.isEmpty())
        seal.before = book.seals.last().Digest();
    seal.reason = reason.trimmed();
    // The secret first: a seal is never in force without its secret.
    if (WriteResult written = WriteFileBytes(SealSecretPath(), secret); !written)
        return written;
    secret.fill('\0');
    book.seals.append(seal);
    // The empty `ended` also clears the mark of an earlier EndSeal, which puts the new seal in
    // force.
    WriteResult written = WriteBook(book.seals, {});
    if (written && made)
        *made = seal;
    return written;
}

// With no seal in force this succeeds without writing, so calling it twice does no harm. An
// unreadable book is refused and left as it is.
WriteResult EndSeal(const QString& reason)
{
    const SealBook book = ReadSealBook();
    if (!book.problem.isEmpty())
        return WriteResult{false, book.problem};
    if (book.seals.isEmpty() || book.ended)
        return WriteResult{true, {}};
    WriteResult written =
        WriteBook(book.seals, QJsonObject{{"time", Now().toString(Qt::ISODate)}, {"reason", reason.trimmed()}});
    // The secret goes only after the book records the end; if that write fails, the seal is still
    // in force and needs its secret.
    if (written)
        QFile::remove(SealSecretPath());
    return written;
}

} // namespace xl
