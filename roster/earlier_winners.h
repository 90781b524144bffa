#pragma once
// "排除已中奖": the people who already won today, taken from every record
// of today's draws, so that a draw can leave them out of its pool.
#include "runtime/text.h"

#include <QSet>

namespace xl {

// The winners named by the winner lines of a results text.
QSet<Text> WinnersIn(const Text& results);

// The winners of the number and name draw today: those of today's saved
// results file on the desktop, of every results journal (a draw not saved,
// or cut short; the open window's own among them) and of `shown`, the open
// window's column.
QSet<Text> WinnersToday(const Text& shown);

// Leaves every entry named in `winners` out of `list`; returns how many
// entries were left out.
qsizetype LeaveOutWinners(TextList& list, const QSet<Text>& winners);

} // namespace xl
