/*
 * Decides which files are followed and lists those present. CurrentFollowedFolders fixes the three
 * folders and the days, and IsFollowedName is the one test of a name, used both for listing a
 * folder here and by the standby for names that arrive in messages. Desktop names are tested
 * against the days, so a FollowedFolders kept for long needs Refresh before that test.
 */
#include "standby/followed_files.h"

#include "data/paths.h"
#include "journal/journal.h"
#include "roster/earlier_winners.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "runtime/timetext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace xl {

QString FollowedFolders::FolderOf(const QString& role) const
{
    if (role == QLatin1String("desktop"))
        return desktop;
    if (role == QLatin1String("work"))
        return work;
    if (role == QLatin1String("lists"))
        return lists;
    // An unknown role gives an empty folder, which ListFollowedFiles skips.
    return {};
}

void FollowedFolders::Refresh()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!current || now - daysAt < 5000)
        return;
    // Only the days are taken from the new count; the folder paths stay as they were first set.
    days = CurrentFollowedFolders().days;
    daysAt = now;
}

FollowedFolders CurrentFollowedFolders()
{
    FollowedFolders folders;
    folders.current = true;
    folders.daysAt = QDateTime::currentMSecsSinceEpoch();
    // The evening's desktop even while a rehearsal runs: its files are not
    // the evening's and are never followed.
    folders.desktop = CurrentServices().desktop ? CurrentServices().desktop->DesktopFolder() : QString();
    folders.work = RunDirectory();
    folders.lists = RunPathU8("\\奖品名单");
    const QDate today = CurrentServices().clock->Now().date();
    QDate from = CurrentEvent().start.date();
    // With today the 10th, a start on the 8th gives the 8th, 9th and 10th, and a start on the 3rd
    // still counts. A start on the 2nd, one in the future or none at all leaves today alone.
    if (!from.isValid() || from > today || from.daysTo(today) > 7)
        from = today;
    for (QDate day = from; day <= today; day = day.addDays(1))
        folders.days.append(day);
    return folders;
}

bool IsFollowedName(const FollowedFolders& folders, const QString& role, const QString& name)
{
    // Checked before the role, because the standby joins the name to a folder path: a separator or
    // ".." would lead out of that folder.
    if (name.isEmpty() || name.endsWith(QLatin1String(".lock")) || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (role == QLatin1String("work"))
        return (name.startsWith(QLatin1String("journal-")) && name.endsWith(QLatin1String(".log")))
            || (name.startsWith(QLatin1String("record-")) && name.endsWith(QLatin1String(".jsonl")));
    if (role == QLatin1String("lists"))
        return !name.startsWith(QLatin1Char('.'));
    if (role != QLatin1String("desktop"))
        return false;
    bool dated = false;
    // The name must begin with the date text of one followed day; with no days, no desktop file
    // passes.
    for (const QDate& day : folders.days)
        dated = dated || name.startsWith(FromGbk(DateText(day)));
    if (!dated)
        return false;
    for (DrawKind kind : {DrawKind::Wheel, DrawKind::Roster, DrawKind::Grid}) {
        QString stem = FromGbk(WinnersFileNameEnd(kind));
        // An ending "X.txt" is cut to "X", so that "X.txt", "X.xlsx" and "X.record.json" all
        // match.
        stem.chop(4); // ".txt"
        for (const char* suffix : {".txt", ".xlsx", ".record.json"})
            if (name.endsWith(stem + QLatin1String(suffix)))
                return true;
    }
    return false;
}

QList<FollowedFile> ListFollowedFiles(const FollowedFolders& folders)
{
    QList<FollowedFile> files;
    for (const char* role : {"desktop", "work", "lists"}) {
        const QString folder = folders.FolderOf(QLatin1String(role));
        if (folder.isEmpty())
            continue;
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& info : entries) {
            if (!IsFollowedName(folders, QLatin1String(role), info.fileName()))
                continue;
            files.append({QLatin1String(role), info.fileName(), info.filePath(), info.size(), info.lastModified()});
        }
    }
    return files;
}

QByteArray Sha256Of(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace xl
