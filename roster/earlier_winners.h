#pragma once
// "排除已中奖": the people who already won the number and name draw in this
// event (data/event_mark.h), so that a draw can leave them out of its pool;
// the same results tell how far the prize plan got.
#include "data/event_mark.h"
#include "runtime/text.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace xl {

// When a file of result lines was last read.
struct LinesFileState {
    qint64 size = -1;
    QDateTime modified;
};

// The event in force: the stored mark or, while none is stored (the first
// evening, or results of an older program), the one the results tell: it
// began at the start of the day of the latest results of the number and
// name draw when they are of today or yesterday (a party past midnight),
// else at the start of today.
EventMark CurrentEvent();
// Stores the event in force when none is stored, so that it holds past
// midnight and across restarts. Called at each stop; writes at most once.
void KeepEvent();

// "新的活动": from now on only the results that follow count. Every file of
// the earlier event stays; its check-in file is kept beside, dated, and the
// next check-in begins afresh. The plan and the lists stay.
struct NewEvent {
    bool ok = false;
    QString problem; // why the mark could not be stored
    QString keptCheckIns; // where the earlier check-ins went; empty: none
    QString checkInProblem; // why they could not be moved (they stay)
};
NewEvent StartNewEvent();

// The event's result lines of the number and name draw outside an open
// window: its results files (on the desktop, and wherever they were saved
// instead), from the day the event began on, without the lines an earlier
// event left in that day's file, and the lines logged since the event began
// in the draw's journals (a draw not saved or cut short, or running in
// another copy of the program), but not `ownJournal`. `take` gets the lines
// of each file, whole lines ended by "\r\n". With `read`, a file is read
// again only when its size or time has changed since, and `read` keeps
// track. Journals of the other draws and lines of earlier events are not
// read.
void ReadEventLines(const std::function<void(const Text&)>& take, const QString& ownJournal = QString(),
                    QHash<QString, LinesFileState>* read = nullptr);
// The same; the name of the time when the day was what the results followed.
inline void ReadTodaysLines(const std::function<void(const Text&)>& take, const QString& ownJournal = QString(),
                            QHash<QString, LinesFileState>* read = nullptr)
{
    ReadEventLines(take, ownJournal, read);
}

// The record files of the number and name draw that the event's earlier
// days left on the desktop, one item each: "<file name>|<SHA-256 of its
// bytes>". A record of a later day names them, so that its check accepts
// leaving out (排除已中奖) a winner of those days.
TextList EarlierEventRecords();
// The role of that list in the record.
inline constexpr const char* kEventRecordsRole = "event-records";

// The event's winners of the number and name draw, as one opening of the
// draw window sees them: those of ReadEventLines and of the open window's
// own result column. Journals of the other draws and lines of earlier
// events are no winners of this draw in this event.
class EarlierWinners {
public:
    // The winners found now that no earlier call returned. `shown` is the
    // window's column, read on from where the last call left it;
    // `ownJournal` is the window's own journal, which holds the column's
    // lines and is not read. A file is read again only when its size or
    // time has changed.
    QSet<Text> NewToday(const Text& shown, const QString& ownJournal = QString());
    // Every winner returned so far.
    const QSet<Text>& known() const { return known_; }

private:
    void Take(const QSet<Text>& found, QSet<Text>* fresh);

    QHash<QString, LinesFileState> read_;
    qsizetype shownRead_ = 0;
    QSet<Text> known_;
};

// What each winner of the number and name draw's result lines won, in the
// order won: "三等奖 蓝牙耳机" by the prize plan, the prize alone outside it,
// empty when the stop named none. A prize given back (弃奖重抽) is no longer
// the absent winner's.
QHash<Text, TextList> PrizesWonIn(const Text& lines);
// The same for the whole event (ReadEventLines), joined with "、" for one
// person: nothing when `shown` won nothing in it.
std::optional<Text> PrizesWonInEvent(const Text& shown);

// The entries a list lost to "排除已中奖": their one-based places in the
// list as it stood before, in order, and their texts.
struct LeftOutEntries {
    std::vector<qsizetype> places;
    TextList entries;
};

// Leaves every entry named in `winners` out of `list`, keeping the others in
// their order.
LeftOutEntries LeaveOutWinners(TextList& list, const QSet<Text>& winners);

} // namespace xl
