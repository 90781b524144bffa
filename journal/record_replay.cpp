/*
 * Tests the fields of a record's JSON objects, words names and prizes for the lines of the check,
 * and finds the entries of an opening's lists. FindList is the centre: it picks the list with
 * ListByRole, bounds its count, then takes the entries from the record itself or from a file that
 * ListFilePath accepts. Files once read stay in the caller's map, shared between calls. Faults in
 * the record or a list file come back as text for the user, so the caller decides whether to go
 * on.
 */
#include "journal/record_replay.h"

#include "data/list_file.h"
#include "journal/draw_record.h"
#include "runtime/files.h"
#include "runtime/gbk.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace xl {

// The path of the list file `file` in `folder` when it is there and may be
// read: a plain file name, naming a regular file inside the folder (not by a
// link out of it) no larger than the program reads. Empty when it is not
// there; `problem` says why a file that is there is not read.
QString ListFilePath(const QString& folder, const QString& file, QString* problem)
{
    if (folder.isEmpty())
        return {};
    // The name comes from the record, so it must not lead out of the folder: "..\a.txt" fails on
    // the backslash, "C:a.txt" on the colon.
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String("..") || file.contains(QLatin1Char('/'))
        || file.contains(QLatin1Char('\\')) || file.contains(QLatin1Char(':')) || file.contains(QChar())) {
        *problem = QStringLiteral("记录中的名单文件名“%1”不是单纯的文件名，没有读取").arg(file);
        return {};
    }
    const QFileInfo info(QDir(folder).filePath(file));
    // exists() follows links, so a link with a missing target looks absent; isSymLink() lets it
    // through to be reported below instead of passing as not there.
    if (!info.exists() && !info.isSymLink())
        return {};
    const QString inside = QDir(folder).canonicalPath();
    // Links are resolved before comparing folders: a link to a file directly in this folder
    // passes, one leading elsewhere does not. A broken link resolves to an empty path and fails
    // isFile().
    const QFileInfo target(info.canonicalFilePath());
    if (inside.isEmpty() || !target.isFile() || target.absolutePath() != inside) {
        *problem = QStringLiteral("名单文件“%1”不是名单文件夹中的普通文件，没有读取").arg(file);
        return {};
    }
    if (target.size() > kMaxReadableFileBytes) {
        *problem = QStringLiteral("名单文件“%1”超过本程序读取名单的大小上限，没有读取").arg(file);
        return {};
    }
    return target.filePath();
}

namespace {} // namespace

QString Joined(const TextList& texts)
{
    QStringList shown;
    for (const Text& t : texts)
        shown.append(FromGbk(t));
    return shown.join(QStringLiteral("、"));
}

// At most the first 100 names, and how many there are in all.
QString JoinedShort(const TextList& texts)
{
    constexpr qsizetype kShown = 100;
    if (texts.size() <= kShown)
        return Joined(texts);
    return Joined(texts.first(kShown)) + QStringLiteral(" 等共 %1 个").arg(texts.size());
}

QString PrizeSaid(const QJsonObject& stop)
{
    const QString prize = stop.value("prize").toString();
    return prize.isEmpty() ? QStringLiteral("无奖品") : QStringLiteral("奖品“%1”").arg(prize);
}

// The bound lies just under 2^53 (about 9.007e15), below which a double holds every whole number
// exactly. 3.0 passes, 3.5 does not.
bool IsWhole(const QJsonValue& v)
{
    return v.isDouble() && v.toDouble() == std::floor(v.toDouble()) && std::abs(v.toDouble()) < 9.0e15;
}

bool AllStrings(const QJsonValue& v)
{
    if (!v.isArray())
        return false;
    for (const QJsonValue& e : v.toArray())
        if (!e.isString())
            return false;
    return true;
}

// Unknown and invalid fields are reported before missing ones, and only the first fault found is
// returned.
QString FieldsProblem(const QJsonObject& object, const Fields& fields, const QString& what)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Field* known = nullptr;
        for (const Field& f : fields)
            if (it.key() == QLatin1String(f.name))
                known = &f;
        if (!known)
            return QStringLiteral("%1有本程序不会写的一栏“%2”").arg(what, it.key());
        if (!known->test(it.value()))
            return QStringLiteral("%1的“%2”一栏无效").arg(what, it.key());
    }
    for (const Field& f : fields)
        if (f.required && !object.contains(QLatin1String(f.name)))
            return QStringLiteral("%1缺少“%2”一栏").arg(what, QLatin1String(f.name));
    return {};
}

bool IsString(const QJsonValue& v)
{
    return v.isString();
}
bool IsBool(const QJsonValue& v)
{
    return v.isBool();
}
bool IsArray(const QJsonValue& v)
{
    return v.isArray();
}
bool IsObject(const QJsonValue& v)
{
    return v.isObject();
}

QJsonObject ListByRole(const QJsonObject& opening, const char* role)
{
    for (const QJsonValue& v : opening.value("lists").toArray())
        if (v.toObject().value("role").toString() == QLatin1String(role))
            return v.toObject();
    return {};
}

ListFound FindList(const QJsonObject& opening, const char* wanted, bool keptWhole, const RecordLists& lists,
                   bool checkItems)
{
    ListFound found;
    const QJsonObject list = ListByRole(opening, wanted);
    // A prize list kept whole, when the opening has it.
    const bool whole = keptWhole && !list.isEmpty();
    const QString role = list.value("role").toString();
    const double recorded = list.value("entries").toDouble(-1);
    // Checked before the cast, since converting an out-of-range double to an integer is undefined.
    // A missing list or count reads as -1 and fails here; 2.5 fails because it differs from 2.
    if (!(recorded >= 0 && recorded <= double(kMaxRecordListEntries)) || recorded != double(qint64(recorded))) {
        found.problem = QStringLiteral("记录中%1的条目数无效").arg(role);
        return found;
    }
    const qsizetype entries = qsizetype(recorded);
    found.count = entries;
    if (whole && list.contains("items")) {
        const QJsonArray items = list.value("items").toArray();
        if (items.size() != entries) {
            found.problem = QStringLiteral("记录中的%1条目数与记录不符").arg(role);
            return found;
        }
        found.entries = FromRecordTexts(items);
        found.known = true;
        // A wrong digest still leaves the entries known, so a caller gets both the problem and the
        // entries; a list file with a wrong digest gives no entries.
        if (checkItems && Sha256Hex(ItemsBytes(found.entries)) != list.value("sha256").toString())
            found.problem = QStringLiteral("记录中%1的条目与其校验值不符（条目被改过）").arg(role);
        return found;
    }
    if (whole)
        return found;
    const QString file = list.value("file").toString();
    const QString path = ListFilePath(lists.folder, file, &found.problem);
    if (!path.isEmpty()) {
        // The key is the resolved path, so a link and its target share one reading.
        auto it = lists.files->find(path);
        if (it == lists.files->end()) {
            const QByteArray bytes = ReadFileBytes(path);
            // Read as the draw read it: any encoding and line end, over-long
            // lines left out.
            TextList entries = ListEntriesIn(bytes).entries;
            RemoveBlankEntries(entries);
            // The digest covers the file's raw bytes, not the cleaned entries, so even a changed
            // blank line makes it differ.
            it = lists.files->insert(path, ListFile{Sha256Hex(bytes), std::move(entries)});
        }
        if (it->sha256 != list.value("sha256").toString()) {
            found.problem = QStringLiteral("名单文件“%1”与记录的校验值不符（文件被改过或不是这次用的名单）").arg(file);
        } else {
            found.entries = it->entries;
            found.known = true;
        }
    }
    // A matching digest does not prove the recorded count: with 120 recorded and 119 entries left
    // after blanks are removed, the entries are dropped and only the count of 120 stays.
    if (found.known && found.entries.size() != entries) {
        if (found.problem.isEmpty())
            found.problem = QStringLiteral("名单文件“%1”的条目数与记录不符").arg(file);
        found.known = false;
        found.entries.clear();
    }
    return found;
}

} // namespace xl
