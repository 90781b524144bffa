#include "wheel/wheel_stop_rule.h"

#include "journal/draw_record.h"
#include "wheel/wheel_draw.h"
#include "wheel/wheel_lines.h"

#include <QJsonArray>

namespace xl {

namespace {
constexpr int kStepMs = 20;
constexpr int kLongestStopMs = 6000;
// Stop times q * 20 + 1 .. q * 20 + 19 end on ring index q mod 8; the first
// block starts at 10 ms, the shortest stop.
int FirstBlock(int ringIndex)
{
    return ringIndex == 0 ? 8 : ringIndex;
}
int FullBlocks(int ringIndex)
{
    return (kLongestStopMs / kStepMs - 1 - FirstBlock(ringIndex)) / 8 + 1;
}
} // namespace

int RingIndexAfter(int stopMs)
{
    // Steps at 20, 40, ... ms; those before the stop have run, the one due
    // next is still shown. (At an exact multiple the stop is taken as first.)
    const int stepsBefore = stopMs <= 0 ? 0 : (stopMs - 1) / kStepMs;
    return stepsBefore % 8;
}

WheelStop DrawWheelStop(RandomSource& random)
{
    WheelStop stop;
    stop.ringIndex = random.Int(0, 7);
    const int shortOnes = stop.ringIndex == 0 ? 10 : 0; // 10..19 ms
    const int count = shortOnes + FullBlocks(stop.ringIndex) * (kStepMs - 1);
    const int pick = random.Int(0, count - 1);
    if (pick < shortOnes) {
        stop.stopMs = 10 + pick;
    } else {
        const int n = pick - shortOnes;
        const int block = FirstBlock(stop.ringIndex) + 8 * (n / (kStepMs - 1));
        stop.stopMs = block * kStepMs + 1 + n % (kStepMs - 1);
    }
    return stop;
}

WheelStopDecision DecideWheelStop(const WheelStopState& state, const WheelStopRequest& request, RandomSource& stream)
{
    WheelStopDecision decision;
    decision.run = DrawWheelStop(stream);
    decision.level = RingLevel(static_cast<WheelTimer>(decision.run.ringIndex));
    if (decision.level <= state.prizes.size())
        decision.prize = state.prizes[decision.level - 1];
    decision.stop = decision.AnnouncedAt(request.when);
    return decision;
}

DrawStop WheelStopDecision::AnnouncedAt(const QDateTime& when) const
{
    return {.outcome = WheelOutcome(when, level, prize),
            .entry = QJsonObject{
                {"level", level}, {"prize", RecordText(prize)}, {"winners", QJsonArray{QString::number(level)}}}};
}

DrawStop AbandonedWheelStop()
{
    return {.outcome = std::nullopt,
            .entry = QJsonObject{{"level", 0}, {"abandoned", true}, {"prize", QString()}, {"winners", QJsonArray{}}}};
}

} // namespace xl
