#pragma once
// The grid's result line and its reader, side by side:
// "<n>  奖品为： <prize>!" for a cell, "<n>   再来一次!" for none.
#include "data/stop_outcome.h"
#include "runtime/text.h"

#include <QDateTime>

namespace xl {

// The grid's words on show and in its lines.
const Text& PrizeSaid(); // "奖品为： "
const Text& TryAgain(); // "再来一次"

// What a result line says after its number: "奖品为： <prize>!" for a cell,
// " 再来一次!" for none (cell 0).
Text GridResultText(int cell, const Text& prize);
// What each result line of `lines` says after its number ("<n>  ").
TextList GridResultTextsIn(const Text& lines);

// The `number`th result of an opening: the prize of `cell`, or none (cell 0).
StopOutcome GridOutcome(const QDateTime& when, int number, int cell, const Text& prize, bool drawn);

// The stops of the grid's result lines (a journal of an earlier version);
// `when` is their time. A line that does not follow the form is kept whole
// as the prize, so nothing is lost.
QList<StopOutcome> GridStopsFromLines(const Text& lines, const QDateTime& when);

} // namespace xl
