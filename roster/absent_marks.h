#pragma once
// "弃奖重抽" of some: the last stop's winners in the result column, marked
// absent one by one (a click on the winner's line, or its digit key),
// struck through in the column and named so on the winner card and on the
// redraw button.
#include "roster/roster_amends.h"
#include "roster/roster_controls.h"

#include <QString>

class QMouseEvent;

namespace xl {

class WinnerCard;

class AbsentMarks {
public:
    // The column and redraw button of `ui`, which may be made later.
    AbsentMarks(const RosterControls& ui, RosterAmends& amends, WinnerCard* card)
        : ui_(ui), amends_(amends), card_(card)
    {}

    // A stop just joined the record, before its lines join the column: its
    // winners are the ones to mark from now on.
    void StopRecorded(const StopOutcome& stop);
    // A press on the column's viewport: marks the winner of the line
    // pressed (a second press: present again). True when it was one.
    bool Press(const QMouseEvent* mouse);
    // Marks (or unmarks) the last stop's winner `index` (from 0).
    void Toggle(qsizetype index);
    // Shows the marks: in the column, on the card when it is on show, and
    // on the redraw button's description.
    void Show();

private:
    // The last stop's winner shown at `block` of the column (-1: none).
    qsizetype WinnerAtBlock(int block) const;

    const RosterControls& ui_;
    RosterAmends& amends_;
    WinnerCard* card_;
    int stopFirstBlock_ = 0; // the column's first line of the last stop
};

} // namespace xl
