#include "roster/earlier_winners.h"

#include "data/winners.h"
#include "journal/journal.h"
#include "roster/roster_lines.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/seeded_random.h"
#include "runtime/services.h"

#include <QDir>

#include <algorithm>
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

namespace {

// The latest moment the number and name draw's results tell of: the days
// of its results files on the desktop and the times of its journals.
QDateTime LatestRosterResults()
{
    QDateTime latest = LatestSavedDraw(WinnersFileNameEnd(DrawKind::Roster));
    for (const QString& path : JournalFiles(DrawKind::Roster)) {
        const QDateTime when = JournalTimeIn(ReadFileBytes(path));
        if (when.isValid() && (!latest.isValid() || when > latest))
            latest = when;
    }
    return latest;
}

// Whether the stored mark was looked for in this run and found (or
// written): KeepEvent then has nothing to do.
bool& EventKept()
{
    static bool kept = false;
    return kept;
}

} // namespace

EventMark CurrentEvent()
{
    if (std::optional<EventMark> stored = ReadEventMark())
        return *stored;
    const QDateTime now = CurrentServices().clock->Now();
    const QDate today = now.date();
    const QDateTime latest = LatestRosterResults();
    const QDate day = latest.isValid() && latest.date() >= today.addDays(-1) ? latest.date() : today;
    return EventMark{QDateTime(day, QTime(0, 0)), 0};
}

void KeepEvent()
{
    if (EventKept() && QFileInfo::exists(EventMarkPath()))
        return;
    if (!ReadEventMark())
        WriteEventMark(CurrentEvent());
    EventKept() = true;
}

NewEvent StartNewEvent()
{
    NewEvent done;
    const QDateTime now = CurrentServices().clock->Now();
    // The lines already in this day's results file are the earlier event's.
    EventMark mark{now, 0};
    if (const QString desktop = GetDesktopDirectory(); !desktop.isEmpty())
        mark.resultsBefore =
            std::max<qint64>(0, QFileInfo(desktop + FromGbk(WinnersFileName(DrawKind::Roster, now))).size());
    const WriteResult written = WriteEventMark(mark);
    if (!written) {
        done.problem = written.reason;
        return done;
    }
    EventKept() = true;
    done.ok = true;
    done.keptCheckIns = KeepCheckInsAside(now.date(), &done.checkInProblem);
    return done;
}

void ReadEventLines(const std::function<void(const Text&)>& take, const QString& ownJournal,
                    QHash<QString, LinesFileState>* read)
{
    const QDateTime now = CurrentServices().clock->Now();
    const EventMark event = CurrentEvent();
    const QDate first = event.start.date();
    // Up to the day of the latest saved draw when the clock was set back
    // behind it: those lines stay the event's.
    QDate last = now.date();
    if (const QDateTime latest = LatestSavedDraw(WinnersFileNameEnd(DrawKind::Roster));
        latest.isValid() && latest.date() > last)
        last = latest.date();
    QStringList journals = JournalFiles(DrawKind::Roster);
    if (!ownJournal.isEmpty()) {
        const QString own = QDir::cleanPath(ownJournal);
        journals.removeIf([&own](const QString& path) { return QDir::cleanPath(path) == own; });
    }
    // Read where the closing saves wrote: the desktop, and wherever the
    // results were saved instead, for each day of the event; a missing
    // folder or file reads as nothing.
    const QString desktop = GetDesktopDirectory();
    QStringList results;
    QString firstDayFile; // the desktop file of the first day, which may hold an earlier event's lines
    constexpr int kLongestEventDays = 400;
    for (QDate day = std::max(first, last.addDays(-kLongestEventDays)); day <= last; day = day.addDays(1)) {
        const Text fileName = WinnersFileName(DrawKind::Roster, QDateTime(day, QTime(12, 0)));
        if (!desktop.isEmpty()) {
            results << desktop + FromGbk(fileName);
            if (day == first)
                firstDayFile = results.last();
        }
        if (const QString elsewhere = SavedResultsPath(fileName); !elsewhere.isEmpty() && !results.contains(elsewhere))
            results << elsewhere;
    }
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
            Text lines = ReadFileText(path);
            // The earlier event's lines of the day, up to the line end at
            // or after the point it left the file at (a file made shorter
            // since counts whole).
            if (path == firstDayFile && event.resultsBefore > 0 && event.resultsBefore <= lines.size()) {
                const qsizetype from = lines.at(event.resultsBefore - 1) == '\n'
                    ? qsizetype(event.resultsBefore)
                    : lines.indexOf('\n', qsizetype(event.resultsBefore)) + 1;
                lines = from <= 0 ? Text() : lines.mid(from);
            }
            take(lines);
            continue;
        }
        // A journal left from an older program has no times: its lines
        // count. Lines logged since the clock was set back behind the
        // event's start count too.
        Text lines;
        for (const JournalAppend& append : JournalAppendsIn(ReadFileBytes(path)))
            if (!append.when.isValid() || append.when >= event.start
                || (now < event.start && append.when.date() >= now.date()))
                lines += append.lines;
        take(lines);
    }
}

TextList EarlierEventRecords()
{
    TextList items;
    const QString desktop = GetDesktopDirectory();
    if (desktop.isEmpty())
        return items;
    const QDate today = CurrentServices().clock->Now().date();
    const QDate first = CurrentEvent().start.date();
    constexpr int kLongestEventDays = 400;
    for (QDate day = std::max(first, today.addDays(-kLongestEventDays)); day < today; day = day.addDays(1)) {
        Text name = WinnersFileName(DrawKind::Roster, QDateTime(day, QTime(12, 0)));
        if (name.endsWith(".txt"))
            name.chop(4);
        name += ".record.json";
        const QString path = desktop + FromGbk(name);
        if (QFileInfo(path).isFile())
            items << name + "|" + Sha256Hex(ReadFileBytes(path)).toLatin1();
    }
    return items;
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
    ReadEventLines([&](const Text& lines) { Take(WinnersIn(lines), &fresh); }, ownJournal, &read_);
    return fresh;
}

QHash<Text, TextList> PrizesWonIn(const Text& lines)
{
    QHash<Text, TextList> won;
    const QList<StopOutcome> stops = RosterStopsFromLines(lines, QDateTime());
    for (qsizetype i = 0; i < stops.size(); ++i) {
        const StopOutcome& stop = stops[i];
        if (stop.forfeit) {
            // Those named gave back what they won last.
            for (const Text& absent : stop.winners)
                if (const auto it = won.find(absent); it != won.end() && !it->isEmpty())
                    it->removeLast();
            continue;
        }
        Text what = stop.level.trimmed();
        if (!stop.prize.isEmpty())
            what += (what.isEmpty() ? Text() : Text(" ")) + stop.prize;
        for (const Text& winner : stop.winners)
            won[winner].append(what);
    }
    for (auto it = won.begin(); it != won.end();)
        it = it->isEmpty() ? won.erase(it) : std::next(it);
    return won;
}

std::optional<Text> PrizesWonInEvent(const Text& shown)
{
    Text lines;
    ReadEventLines([&](const Text& read) { lines += read; });
    const QHash<Text, TextList> won = PrizesWonIn(lines);
    const auto it = won.constFind(shown);
    if (it == won.constEnd())
        return std::nullopt;
    Text joined;
    for (const Text& what : *it) {
        if (what.isEmpty())
            continue;
        if (!joined.isEmpty())
            joined += G("、");
        joined += what;
    }
    return joined;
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
