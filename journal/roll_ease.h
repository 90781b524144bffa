#pragma once
// The slow-down of a roll onto a result already drawn: a pure function from
// the time since the stop to the step of the roll on show, so that every
// stage (the name roll, the grid's highlight, a roll of cards) slows down the
// same way and lands exactly on the result. The result itself is drawn at
// the stop, before the slow-down begins: the curve only says how many steps
// remain to be shown, never which entry wins.
//
// The curve: the roll runs on at its speed `stepsPerSecond` until the last
// `easedSteps` remain, then decelerates over them (a cubic ease-out whose
// starting speed is the roll's, so there is no jump) and stands still on the
// last step. Step `steps` is the result.
#include <QtGlobal>

namespace xl {

struct RollEase {
    qint64 steps = 0; // from the stop to the result, the result included
    double stepsPerSecond = 60; // the roll's speed at the stop
    qint64 easedSteps = 0; // the last steps, over which the roll slows down

    // A slow-down of about `durationMs` from a roll of `stepsPerSecond`,
    // landing after `steps` steps (at least one). With `steps` at 0 the
    // slow-down is as long as asked: the roll shows as many steps as a
    // slow-down of that length takes (for a roll whose steps are free, like
    // names passing before the winner's).
    static RollEase Over(double stepsPerSecond, int durationMs, qint64 steps = 0);

    // When the result stands, in ms after the stop.
    qint64 durationMs() const;
    // The step on show `elapsedMs` after the stop: 0 at the stop, rising,
    // never past `steps`, and `steps` from durationMs() on.
    qint64 StepAt(qint64 elapsedMs) const;
    // The time (ms after the stop) at which step `step` shows: the inverse
    // of StepAt, for a roll driven by a timer (each tick due then).
    qint64 TimeOfStep(qint64 step) const;
    bool landed(qint64 elapsedMs) const { return elapsedMs >= durationMs(); }
};

} // namespace xl
