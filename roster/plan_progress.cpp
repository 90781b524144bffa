#include "roster/plan_progress.h"

#include "data/paths.h"
#include "data/winners.h"
#include "journal/draw_record.h"
#include "journal/journal.h"
#include "roster/earlier_winners.h"
#include "roster/roster_lines.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>

namespace xl {

namespace {

QDateTime TimeOf(const QJsonObject& object)
{
    return QDateTime::fromString(object.value("time").toString(), Qt::ISODate);
}

// The places a redraw of the stop before (`planned`: its round) gives back.
void GiveBack(const QJsonObject& redraw, const Text& planned, const QDateTime& when, QList<PlanPlaceChange>* changes)
{
    const qsizetype absent = redraw.value("absent").toArray().size();
    if (!planned.isEmpty() && absent > 0)
        changes->append({planned, -qint64(absent), when});
}

} // namespace

QList<PlanPlaceChange> PlanPlaceChanges(const QJsonObject& opening)
{
    QList<PlanPlaceChange> changes;
    if (opening.value("kind").toString() != QLatin1String("roster") || opening.value("discarded").toBool())
        return changes;
    Text planned; // the round of the stop before (empty: not drawn by the plan)
    for (const QJsonValue& value : opening.value("stops").toArray()) {
        const QJsonObject stop = value.toObject();
        const QDateTime when = TimeOf(stop);
        if (stop.contains("redraw"))
            GiveBack(stop.value("redraw").toObject(), planned, when, &changes);
        planned.clear();
        const Text level = FromRecordText(stop.value("level").toString());
        if (level.isEmpty())
            continue;
        planned = PlanRoundKey(level, FromRecordText(stop.value("prize").toString()));
        if (const qsizetype winners = stop.value("winners").toArray().size(); winners > 0)
            changes.append({planned, qint64(winners), when});
    }
    const QJsonObject pending = opening.value("pending").toObject();
    if (pending.contains("redraw"))
        GiveBack(pending.value("redraw").toObject(), planned, TimeOf(pending), &changes);
    return changes;
}

QHash<Text, qint64> PlanPlacesToday(const QString& ownJournal)
{
    const QDateTime now = CurrentServices().clock->Now();
    // Today is the day of the latest saved draw when the clock was set back
    // behind it, as for the earlier winners.
    QDate today = now.date();
    if (const QDateTime latest = LatestSavedDraw(WinnersFileNameEnd(DrawKind::Roster));
        latest.isValid() && latest.date() > today)
        today = latest.date();
    // The event, not the day: the records of each of its days, and only the
    // places given since it began.
    const EventMark event = CurrentEvent();
    QStringList records;
    constexpr int kLongestEventDays = 400;
    for (QDate day = std::max(event.start.date(), today.addDays(-kLongestEventDays)); day <= today;
         day = day.addDays(1)) {
        const Text fileName = WinnersFileName(DrawKind::Roster, QDateTime(day, QTime(12, 0)));
        if (const QString desktop = GetDesktopDirectory(); !desktop.isEmpty())
            records << RecordPathFor(desktop + FromGbk(fileName));
        if (const QString elsewhere = SavedResultsPath(fileName); !elsewhere.isEmpty())
            if (const QString path = RecordPathFor(elsewhere); !records.contains(path))
                records << path;
    }
    // Each opening once, by its commitment: the copy with the most stops.
    QHash<QString, QJsonObject> openings;
    const auto take = [&openings](const QJsonObject& opening) {
        const QString commitment = opening.value("commitment").toString();
        const QJsonObject there = openings.value(commitment);
        if (there.isEmpty()
            || opening.value("stops").toArray().size() + opening.contains("pending")
                > there.value("stops").toArray().size() + there.contains("pending"))
            openings.insert(commitment, opening);
    };
    for (const QString& path : records) {
        if (!QFileInfo(path).isFile())
            continue;
        for (const QJsonValue& opening :
             QJsonDocument::fromJson(ReadFileBytes(path)).object().value("openings").toArray())
            take(opening.toObject());
    }
    const QString own = ownJournal.isEmpty() ? QString() : QDir::cleanPath(ownJournal);
    const QDir folder(WorkFolder());
    for (const QString& name : folder.entryList({QStringLiteral("record-roster-*.jsonl")}, QDir::Files, QDir::Name)) {
        const QString path = folder.filePath(name);
        if (QDir::cleanPath(path) == own)
            continue;
        if (const QJsonObject opening = OpeningFromJournal(ReadFileBytes(path)); !opening.isEmpty())
            take(opening);
    }
    QHash<Text, qint64> places;
    for (const QJsonObject& opening : openings) {
        for (const PlanPlaceChange& change : PlanPlaceChanges(opening)) {
            // A change without a time is of no known day: it counts; so do
            // those since the clock was set back behind the event's start.
            if (!change.when.isValid() || change.when >= event.start
                || (now < event.start && change.when.date() == now.date()))
                places[change.round] += change.places;
        }
    }
    return places;
}

QJsonObject WithPlanElsewhere(QJsonObject stop, const QList<int>& elsewhere)
{
    if (std::all_of(elsewhere.begin(), elsewhere.end(), [](int places) { return places == 0; }))
        return stop;
    QJsonArray rounds;
    for (int places : elsewhere)
        rounds.append(places);
    stop.insert("planElsewhere", rounds);
    return stop;
}

} // namespace xl
