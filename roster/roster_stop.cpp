/*
 * Decides one stop of the number and name draw and builds the record entry that describes it.
 * DecideRosterStop works out who may win, takes the prize and then the winners from the random
 * source, and returns the outcome, the pool places taken and the entry. The pool and request come
 * in as const references, so removing winners or the prize is left to the caller, guided by the
 * decision's fields. RosterListChanges gathers removals and redraws between stops and hands them
 * over once, through Into. WithPool comes last on an entry, because its digest is computed from
 * keys already there.
 */
#include "roster/roster_stop.h"

#include "journal/draw_record.h"
#include "roster/roster_draw.h"
#include "roster/roster_lines.h"
#include "roster/weighted_pick.h"

#include <QJsonArray>

#include <algorithm>

namespace xl {

namespace {

// Tells whether pool place k, counted from 1, may win a narrowed stop. The person's index is
// range-checked before any at() call, so a place that matches nobody in the people list is turned
// down instead of read out of bounds.
bool Eligible(const RosterPool& pool, const PeoplePool& who, qsizetype k)
{
    const qsizetype person = pool.PersonAt(k);
    if (person < 0 || !pool.people || person >= pool.people->size())
        return false;
    if (!who.groups.Allows(pool.people->at(person).group))
        return false;
    // Zero and negative weights are dropped here, so the weights later given to WeightedPositions
    // are all above zero.
    if (who.byWeight && pool.people->at(person).weight <= 0)
        return false;
    return !who.presentOnly || who.IsPresent(person);
}

// The record's entry of a stop.
QJsonObject StopEntry(const RosterStopRequest& request, const StopOutcome& stop)
{
    QJsonObject entry{{"mode", stop.mode == RosterMode::Number ? "number" : "name"},
                      {"count", stop.count},
                      {"prizeMode", RosterPrizeModeName(stop.prizeSource)},
                      {"prize", RecordText(stop.prize)},
                      {"winners", RecordTexts(stop.winners)}};
    // Written only when true; an entry without the key means the stop did not take everybody at
    // once.
    if (stop.allDrawn)
        entry.insert("allDrawn", true);
    // The pending changes go in under their own keys, and RosterPoolSha256 later reads "leftOut"
    // and "redraw" from the entry. An insert replaces a value under the same key, so a change must
    // not reuse one of the keys above.
    for (auto it = request.changes.begin(); it != request.changes.end(); ++it)
        entry.insert(it.key(), it.value());
    if (stop.round >= 1) {
        entry.insert("round", stop.round);
        entry.insert("level", RecordText(stop.level));
        if (!request.planSkipped.isEmpty()) {
            QJsonArray rounds;
            for (int round : request.planSkipped)
                rounds.append(round);
            entry.insert("planSkipped", rounds);
        }
    }
    // The "list" key is written for the people list alone; RosterPoolSha256 takes a name stop
    // without it as drawn from "names".
    if (stop.mode == RosterMode::Name && request.fromPeople) {
        entry.insert("list", "people");
        const PeoplePool& who = request.who;
        if (!who.groups.everyone())
            entry.insert("groups", RecordText(who.groups.ToText()));
        if (who.presentOnly)
            entry.insert("checkIn",
                         QJsonObject{{"bytes", double(who.checkInBytes)},
                                     {"sha256", who.checkInSha256},
                                     {"present", double(who.presentCount)}});
    }
    return entry;
}

} // namespace

void RosterListChanges::LeftOut(RosterMode list, const LeftOutEntries& entries)
{
    LeftOut(list == RosterMode::Number ? "numbers" : "names", entries);
}

// Batches add up in the order they are reported until Into takes them. Places and entries run in
// parallel, so both must have the same length; an empty batch leaves no trace.
void RosterListChanges::LeftOut(const char* role, const LeftOutEntries& entries)
{
    if (entries.places.empty())
        return;
    QJsonArray pairs;
    for (size_t i = 0; i < entries.places.size(); ++i)
        pairs.append(QJsonArray{double(entries.places[i]), RecordText(entries.entries[qsizetype(i)])});
    leftOut_.append(QJsonObject{{"list", role}, {"entries", pairs}});
}

// A second call before Into replaces the first, unlike LeftOut, which appends. Prize and place are
// written together or not at all, so a place of 0 or an empty prize leaves just the absent
// winners.
void RosterListChanges::Redrawn(const TextList& absent, const Text& prize, qsizetype place)
{
    redraw_ = QJsonObject{{"absent", RecordTexts(absent)}};
    if (place > 0 && !prize.isEmpty()) {
        redraw_.insert("prize", RecordText(prize));
        redraw_.insert("place", double(place));
    }
}

// Shows a waiting redraw without clearing it; the left-out batches are not part of it.
QJsonObject RosterListChanges::Pending() const
{
    return redraw_.isEmpty() ? QJsonObject() : QJsonObject{{"redraw", redraw_}};
}

// Builds a line-by-line text from the stop's entry and hashes it. A number stop with no changes
// gives "mode number", "list numbers", "groups" with the digest of the empty text, "check-in none"
// and "redraw none". Wording, order and line ends all feed the digest, so altering any of them
// changes the result for entries already written.
QString RosterPoolSha256(const QJsonObject& stop)
{
    const bool numbers = stop.value("mode").toString() == QLatin1String("number");
    const QString list = numbers                                   ? QStringLiteral("numbers")
        : stop.value("list").toString() == QLatin1String("people") ? QStringLiteral("people")
                                                                   : QStringLiteral("names");
    QString text = QStringLiteral("mode ") + (numbers ? QStringLiteral("number") : QStringLiteral("name"))
        + QStringLiteral("\nlist ") + list + QStringLiteral("\ngroups ")
        + Sha256Hex(FromRecordText(stop.value("groups").toString())) + QLatin1Char('\n');
    if (stop.contains("checkIn")) {
        const QJsonObject checkIn = stop.value("checkIn").toObject();
        // JSON holds these numbers as doubles; the cast to qint64 prints whole digits, where
        // QString::number on a double would turn 1234567 into 1.23457e+06.
        text += QStringLiteral("check-in ") + QString::number(qint64(checkIn.value("bytes").toDouble()))
            + QLatin1Char(' ') + checkIn.value("sha256").toString() + QLatin1Char(' ')
            + QString::number(qint64(checkIn.value("present").toDouble())) + QLatin1Char('\n');
    } else {
        text += QStringLiteral("check-in none\n");
    }
    // One line for each entry left out, with its list and place but not its text: place 3 of the
    // names gives "left-out names 3".
    for (const QJsonValue& batch : stop.value("leftOut").toArray())
        for (const QJsonValue& pair : batch.toObject().value("entries").toArray())
            text += QStringLiteral("left-out ") + batch.toObject().value("list").toString() + QLatin1Char(' ')
                + QString::number(qint64(pair.toArray().at(0).toDouble())) + QLatin1Char('\n');
    if (stop.contains("redraw")) {
        const QJsonObject redraw = stop.value("redraw").toObject();
        // Two absent winners and place 5 give "redraw 2 5"; a redraw without a place counts as 0.
        text += QStringLiteral("redraw ") + QString::number(redraw.value("absent").toArray().size()) + QLatin1Char(' ')
            + QString::number(qint64(redraw.value("place").toDouble(0))) + QLatin1Char('\n');
    } else {
        text += QStringLiteral("redraw none\n");
    }
    return Sha256Hex(text.toUtf8());
}

// The digest is taken from the stop before "pool" is inserted, and a negative entry count is
// recorded as 0.
QJsonObject WithPool(QJsonObject stop, qsizetype entries)
{
    stop.insert("pool",
                QJsonObject{{"entries", double(std::max<qsizetype>(0, entries))}, {"sha256", RosterPoolSha256(stop)}});
    return stop;
}

// Moves the gathered changes into the stop and clears them, so each is recorded with one stop
// only. Calling it for an entry that is then thrown away loses them.
QJsonObject RosterListChanges::Into(QJsonObject stop)
{
    if (!redraw_.isEmpty())
        stop.insert("redraw", redraw_);
    if (!leftOut_.isEmpty())
        stop.insert("leftOut", leftOut_);
    redraw_ = QJsonObject();
    leftOut_ = QJsonArray();
    return stop;
}

const char* RosterPrizeModeName(StopOutcome::PrizeSource source)
{
    switch (source) {
    case StopOutcome::PrizeSource::Rolled: return "rolled";
    case StopOutcome::PrizeSource::Fixed: return "fixed";
    case StopOutcome::PrizeSource::Redraw: return "redraw";
    case StopOutcome::PrizeSource::Plan: return "plan";
    case StopOutcome::PrizeSource::None: break;
    }
    return "none";
}

// Groups, check-in and weights matter only to a name draw from the people list; any other stop
// draws from the whole pool even if they are set.
bool RosterStopNarrowed(const RosterStopRequest& request)
{
    return request.mode == RosterMode::Name && request.fromPeople
        && (request.who.presentOnly || !request.who.groups.everyone() || request.who.byWeight);
}

std::vector<qsizetype> RosterEligible(const RosterPool& pool, const RosterStopRequest& request)
{
    std::vector<qsizetype> eligible;
    const bool narrow = RosterStopNarrowed(request);
    const qsizetype size = pool.size();
    eligible.reserve(size_t(narrow ? 0 : size));
    for (qsizetype k = 1; k <= size; ++k)
        if (!narrow || Eligible(pool, request.who, k))
            eligible.push_back(k);
    return eligible;
}

// Gives the size RosterEligible would return without building the list; both must keep using the
// same test.
qsizetype RosterEligibleCount(const RosterPool& pool, const RosterStopRequest& request)
{
    if (!RosterStopNarrowed(request))
        return pool.size();
    qsizetype count = 0;
    for (qsizetype k = 1; k <= pool.size(); ++k)
        count += Eligible(pool, request.who, k) ? 1 : 0;
    return count;
}

RosterStopDecision DecideRosterStop(const RosterPool& pool, const RosterStopRequest& request, RandomSource& random)
{
    RosterStopDecision decision;
    decision.narrowed = RosterStopNarrowed(request);
    // Narrowed to some groups or to those present, the stop draws among
    // them, in the list's order; otherwise among the whole list left.
    std::vector<qsizetype> eligible;
    if (decision.narrowed)
        eligible = RosterEligible(pool, request);
    const qsizetype n = decision.narrowed ? qsizetype(eligible.size()) : pool.size();
    decision.eligible = n;
    // Turns a position among the eligible, from 1, into a pool place. With places 2, 5 and 9
    // eligible, position 2 gives place 5; without narrowing the two are the same.
    const auto place = [&](qsizetype i) { return decision.narrowed ? eligible[size_t(i - 1)] : i; };
    // Drawn by weight: the weights of those who may win, in their order.
    const bool weighted = decision.narrowed && request.who.byWeight && pool.people;
    std::vector<qint64> weights;
    if (weighted) {
        weights.reserve(eligible.size());
        for (qsizetype k : eligible) {
            weights.push_back(pool.people->at(pool.PersonAt(k)).weight);
            decision.weightTotal += weights.back();
        }
    }
    const auto drawn = [&](qsizetype count) {
        std::vector<qsizetype> places;
        if (!weighted)
            return RosterDraw::DrawPositions(n, count, random);
        // WeightedPositions counts from 0, while DrawPositions and place() count from 1, hence the
        // added one.
        for (qsizetype i : WeightedPositions(weights, count, random))
            places.push_back(i + 1);
        return places;
    };

    StopOutcome& stop = decision.outcome;
    stop.kind = DrawKind::Roster;
    stop.mode = request.mode;
    stop.count = request.count;
    stop.prizeSource = request.prizeSource;
    stop.level = request.round >= 1 ? request.level : Text();
    stop.round = request.round >= 1 ? request.round : 0;
    static const TextList noPrizes;
    const TextList& prizes = request.prizes ? *request.prizes : noPrizes;

    // A rolled prize is drawn from the whole prize list at the stop, like
    // the winners; the prize on show while it rolled plays no part.
    if (request.prizeSource == StopOutcome::PrizeSource::Rolled) {
        // The prize uses the random source before the winners do. Swapping the two would give
        // other results from the same random sequence.
        if (!prizes.isEmpty() && n > 0) {
            stop.prize = At(prizes, random.Int(1, int(prizes.size())));
            decision.prizeRolled = true;
        }
    } else if (request.prizeSource != StopOutcome::PrizeSource::None) {
        stop.prize = request.prize;
    }

    // A plan round with a count below 1 draws nobody, whereas any other stop with such a count
    // still draws one winner.
    const bool planned = request.prizeSource == StopOutcome::PrizeSource::Plan;
    if (planned && request.count < 1) {
        // A round with nobody left to draw draws nobody.
    } else if (request.count <= 1) {
        if (n > 0)
            decision.taken.push_back(place(weighted ? drawn(1).front() : random.Int(1, int(n))));
    } else if (request.count < n) {
        // Reached when the count is from 2 to n - 1. A count of n or more draws everybody if
        // allOnRequest is set and nobody otherwise: with 3 eligible and 5 asked for, the result is
        // all 3 in list order or none, and no winner is picked at random.
        for (qsizetype i : drawn(request.count))
            decision.taken.push_back(place(i));
    } else if (n > 0 && request.allOnRequest) {
        stop.allDrawn = true;
        decision.taken.reserve(size_t(n));
        for (qsizetype i = 1; i <= n; ++i)
            decision.taken.push_back(place(i));
    }
    decision.anybody = !decision.taken.empty();

    stop.winners.reserve(qsizetype(decision.taken.size()));
    for (qsizetype k : decision.taken)
        stop.winners.append(pool.Entry(k));
    if (request.mode == RosterMode::Name && request.fromPeople && pool.people) {
        for (qsizetype k : decision.taken) {
            const qsizetype person = pool.PersonAt(k);
            // An unknown person still gets empty texts, which keeps staffNumbers and groups in
            // step with winners.
            const bool known = person >= 0 && person < pool.people->size();
            stop.staffNumbers.append(known ? pool.people->at(person).staffNumber : Text());
            stop.groups.append(known ? pool.people->at(person).group : Text());
        }
    }
    // The prize leaves the prize list with the stop that gave it; the last
    // prize stays and ends the name draw. A redraw's prize left with the stop
    // it completes; a round's is the plan's, not one of the list.
    if (decision.anybody && request.prizeSource != StopOutcome::PrizeSource::Redraw && !planned) {
        if (prizes.size() == 1) {
            decision.prizesOut = true;
        } else if (!stop.prize.isEmpty()) {
            // Counted from 0, and the first match where the same prize is listed more than once;
            // prizePlace is left alone when the prize is not in the list.
            const qsizetype at = prizes.indexOf(stop.prize);
            if (at >= 0)
                stop.prizePlace = at;
        }
    }
    stop.lines = RosterStopLines(stop.winners, stop.prize, stop.level);
    QJsonObject entry = StopEntry(request, stop);
    if (weighted)
        entry.insert("weights",
                     QJsonObject{{"sha256", request.who.weightsSha256}, {"total", double(decision.weightTotal)}});
    // Added after StopEntry has put in the changes, since the digest covers them; the weights are
    // in the entry but not in the digest's text.
    decision.entry = WithPool(entry, n);
    return decision;
}

} // namespace xl
