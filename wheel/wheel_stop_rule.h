#pragma once
// The wheel's stop rule: the sector a spin ends on, when its run stops, the
// prize and result it announces and the record's entry for it, from the
// levels' prizes as the opening read them and the spin's keyed stream. The
// draw calls it when the wind-up ends, and the check of a record replays
// each spin through it.
#include "journal/draw_model.h"
#include "runtime/random.h"
#include "runtime/text.h"

#include <QDateTime>

namespace xl {

// How a spin ends: the ring timer whose step shows the winning sector
// (0 for `时钟1` .. 7 for `时钟8`) and the stop time after the wind-up end.
struct WheelStop {
    int ringIndex = 0;
    int stopMs = 0;
};
// Draws the sector first, each of the eight equally likely, then a stop
// time of 10..6000 ms (never a multiple of the 20 ms step, so no two timer
// events fall together) after which the ring's last step shows it.
WheelStop DrawWheelStop(RandomSource& random);
// The ring index that a run stopped after `stopMs` ends on: steps come every
// 20 ms from the wind-up end, and the step pending at the stop still shows.
int RingIndexAfter(int stopMs);

// What a spin finds.
struct WheelStopState {
    const TextList& prizes; // the prizes of levels 1 to 8, as the opening read them
};

struct WheelStopRequest {
    QDateTime when; // the time the sector is drawn
};

struct WheelStopDecision {
    WheelStop run;
    int level = 0; // 1..8
    Text prize;
    DrawStop stop;
    // The same stop told at `when`, the time of its announcement, which its
    // result line begins with.
    DrawStop AnnouncedAt(const QDateTime& when) const;
};

WheelStopDecision DecideWheelStop(const WheelStopState& state, const WheelStopRequest& request, RandomSource& stream);

// A spin cut off after its sector was drawn (the window stayed open after
// its results could not be saved): its choices went into the record, and
// nobody won.
DrawStop AbandonedWheelStop();

} // namespace xl
