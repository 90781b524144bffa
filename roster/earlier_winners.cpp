#include "roster/earlier_winners.h"

#include "data/winners.h"
#include "journal/journal.h"
#include "roster/roster_lines.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QDir>
#include <QFileInfo>

namespace xl {

void EarlierWinners::Take(const QSet<Text>& found, QSet<Text>* fresh)
{
    for (const Text& winner : found) {
        if (!known_.contains(winner)) {
            known_.insert(winner);
            fresh->insert(winner);
        }
    }
}

void ReadTodaysLines(const std::function<void(const Text&)>& take, const QString& ownJournal,
                     QHash<QString, LinesFileState>* read)
{
    const QDateTime now = CurrentServices().clock->Now();
    // Today is the day of the latest saved draw when the clock was set back
    // behind it: those lines stay today's. Journal lines logged since the
    // clock was set back count too.
    QDate today = now.date();
    if (const QDateTime latest = LatestSavedDraw(WinnersFileNameEnd(DrawKind::Roster));
        latest.isValid() && latest.date() > today)
        today = latest.date();
    QStringList journals = JournalFiles(DrawKind::Roster);
    if (!ownJournal.isEmpty()) {
        const QString own = QDir::cleanPath(ownJournal);
        journals.removeIf([&own](const QString& path) { return QDir::cleanPath(path) == own; });
    }
    // Read where the closing saves wrote: the desktop, and wherever today's
    // results were saved instead; a missing folder or file reads as nothing.
    const Text fileName = WinnersFileName(DrawKind::Roster, QDateTime(today, now.time()));
    const QString desktop = GetDesktopDirectory();
    QStringList results;
    if (!desktop.isEmpty())
        results << desktop + FromGbk(fileName);
    if (const QString elsewhere = SavedResultsPath(fileName); !elsewhere.isEmpty() && !results.contains(elsewhere))
        results << elsewhere;
    const auto joined = [](const TextList& lines) {
        Text text;
        for (const Text& line : lines)
            text += line + "\r\n";
        return text;
    };
    for (const QString& path : results + journals) {
        const QFileInfo info(path);
        if (!info.isFile())
            continue;
        if (read) {
            LinesFileState& state = (*read)[path];
            if (state.size == info.size() && state.modified == info.lastModified())
                continue;
            state.size = info.size();
            state.modified = info.lastModified();
        }
        if (results.contains(path)) {
            take(ReadFileText(path));
            continue;
        }
        // A journal left from an older program has no times: its lines count.
        const QByteArray content = ReadFileBytes(path);
        take(joined(JournalLinesOn(content, today, today)));
        if (today != now.date())
            take(joined(JournalLinesOn(content, now.date(), now.date())));
    }
}

QSet<Text> EarlierWinners::NewToday(const Text& shown, const QString& ownJournal)
{
    QSet<Text> fresh;
    // The column only grows while the window is open, by whole lines.
    if (shown.size() < shownRead_)
        shownRead_ = 0;
    const qsizetype lineEnd = shown.lastIndexOf('\n') + 1;
    if (lineEnd > shownRead_) {
        Take(WinnersIn(shown.mid(shownRead_, lineEnd - shownRead_)), &fresh);
        shownRead_ = lineEnd;
    }
    ReadTodaysLines([&](const Text& lines) { Take(WinnersIn(lines), &fresh); }, ownJournal, &read_);
    return fresh;
}

LeftOutEntries LeaveOutWinners(TextList& list, const QSet<Text>& winners)
{
    LeftOutEntries out;
    if (winners.isEmpty())
        return out;
    qsizetype first = 0;
    while (first < list.size() && !winners.contains(list.at(first)))
        ++first;
    if (first == list.size())
        return out; // nothing to leave out: the list is not copied
    TextList kept;
    kept.reserve(list.size());
    for (qsizetype i = 0; i < first; ++i)
        kept.append(list.at(i));
    for (qsizetype i = first; i < list.size(); ++i) {
        if (winners.contains(list.at(i))) {
            out.places.push_back(i + 1);
            out.entries.append(list.at(i));
        } else {
            kept.append(list.at(i));
        }
    }
    list = std::move(kept);
    return out;
}

} // namespace xl
