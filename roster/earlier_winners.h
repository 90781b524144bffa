#pragma once
// "排除已中奖": the people who already won the number and name draw today,
// so that a draw can leave them out of its pool.
#include "runtime/text.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace xl {

// When a file of result lines was last read.
struct LinesFileState {
    qint64 size = -1;
    QDateTime modified;
};

// Today's result lines of the number and name draw outside an open window:
// today's results file (on the desktop, and wherever today's results were
// saved instead) and the lines logged today in the draw's journals (a draw
// not saved or cut short, or running in another copy of the program), but
// not `ownJournal`. `take` gets the lines of each file, whole lines ended by
// "\r\n". With `read`, a file is read again only when its size or time has
// changed since, and `read` keeps track. Journals of the other draws and
// lines of other days are not read.
void ReadTodaysLines(const std::function<void(const Text&)>& take, const QString& ownJournal = QString(),
                     QHash<QString, LinesFileState>* read = nullptr);

// Today's winners of the number and name draw, as one opening of the draw
// window sees them: those of today's results file on the desktop, of the
// lines logged today in the draw's journals (a draw not saved or cut short,
// or running in another copy of the program) and of the open window's own
// result column. Journals of the other draws and lines of other days are no
// winners of this draw today.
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
