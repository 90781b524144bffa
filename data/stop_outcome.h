#pragma once
// What one stop of a draw decided, as every draw reports it: the prize, the
// winners, when it was drawn, the result lines it adds to the results text,
// and the fields only one draw has. The session keeps it in the results
// journal, and the workbook's rows are made from it, so a winner is never
// read back out of the text.
#include "runtime/text.h"

#include <QDateTime>

namespace xl {

enum class DrawKind { Wheel, Roster, Grid };

// The number and name draw's two lists.
enum class RosterMode { Name = 0, Number = 1 };

struct StopOutcome {
    DrawKind kind = DrawKind::Roster;
    QDateTime when; // the time of the draw
    Text prize; // empty: none
    // The people or numbers (roster), the level's name "一等奖" (wheel);
    // empty for the grid, whose cell wins only its prize.
    TextList winners;
    // "弃奖重抽": `winners` of the stop before were absent and gave `prize`
    // back; nobody won. The next stop's winners are redrawn winners.
    bool forfeit = false;
    // Drawn from the people list: each winner's 工号 and 部门, in the order
    // of `winners`; empty otherwise.
    TextList staffNumbers;
    TextList groups;
    Text lines; // the result lines it adds ("\r\n"-ended, GBK)

    // Drawing by the prize plan: the round's 奖项 ("三等奖") and its place
    // in the plan (from 1); empty and 0 without a plan.
    Text level;
    int round = 0;

    // The wheel's.
    int wheelLevel = 0; // 1..8
    // The grid's.
    int cell = 0; // the cell announced; 0: none (" 再来一次!")
    bool drawn = true; // drawn at a stop (false: the cell on show named again)
    // The number and name draw's.
    RosterMode mode = RosterMode::Name;
    int count = 0; // the winners-per-stop box as read
    // Redraw: the prize of the stop before, for those of its winners who
    // were absent.
    // Plan: the prize of the plan's round.
    enum class PrizeSource { Rolled, Fixed, None, Redraw, Plan } prizeSource = PrizeSource::Rolled;
    bool allDrawn = false; // the rest of the list was drawn on request
    qsizetype prizePlace = -1; // where the prize left the prize list (from 0); -1: it stayed

    bool operator==(const StopOutcome&) const = default;
};

// What became of a winner: "中奖", "弃奖" (absent, the prize redrawn) or
// "重抽中奖" (won at the redraw).
enum class WinnerStatus { Won, Forfeited, Redrawn };
Text WinnerStatusText(WinnerStatus status);

// The name of a draw as the workbook's 抽奖方式 column gives it.
Text DrawMethodText(DrawKind kind);

} // namespace xl
