#include "journal/roll_ease.h"

#include <algorithm>
#include <cmath>

namespace xl {

namespace {

// The eased part lasts three times as long as running through its steps at
// full speed would: p(u) = 1 - (1 - u)^3 starts at speed 3.
constexpr double kEaseStretch = 3.0;

} // namespace

RollEase RollEase::Over(double stepsPerSecond, int durationMs, qint64 steps)
{
    RollEase ease;
    ease.stepsPerSecond = std::max(1.0, stepsPerSecond);
    const qint64 eased =
        std::max<qint64>(1, qint64(std::lround(ease.stepsPerSecond * std::max(0, durationMs) / 1000.0 / kEaseStretch)));
    ease.steps = steps > 0 ? steps : eased;
    ease.easedSteps = std::min(ease.steps, eased);
    return ease;
}

qint64 RollEase::durationMs() const
{
    if (steps <= 0)
        return 0;
    const double run = double(steps - easedSteps) / stepsPerSecond;
    const double slow = kEaseStretch * double(easedSteps) / stepsPerSecond;
    return qint64(std::ceil((run + slow) * 1000.0));
}

qint64 RollEase::StepAt(qint64 elapsedMs) const
{
    if (steps <= 0 || elapsedMs >= durationMs())
        return std::max<qint64>(0, steps);
    if (elapsedMs <= 0)
        return 0;
    const double t = elapsedMs / 1000.0;
    const double runTime = double(steps - easedSteps) / stepsPerSecond;
    double position;
    if (t < runTime) {
        position = t * stepsPerSecond;
    } else {
        const double slowTime = kEaseStretch * double(easedSteps) / stepsPerSecond;
        const double u = std::min(1.0, (t - runTime) / slowTime);
        position = double(steps - easedSteps) + easedSteps * (1.0 - std::pow(1.0 - u, 3));
    }
    // Only the landing shows the result: before the end the roll is short of it.
    return std::clamp<qint64>(qint64(std::floor(position)), 0, steps - 1);
}

qint64 RollEase::TimeOfStep(qint64 step) const
{
    if (step <= 0 || steps <= 0)
        return 0;
    if (step >= steps)
        return durationMs();
    const double runSteps = double(steps - easedSteps);
    double t;
    if (step <= runSteps) {
        t = step / stepsPerSecond;
    } else {
        const double slowTime = kEaseStretch * double(easedSteps) / stepsPerSecond;
        const double share = (step - runSteps) / double(easedSteps); // 1 - (1 - u)^3
        const double u = 1.0 - std::cbrt(1.0 - share);
        t = runSteps / stepsPerSecond + u * slowTime;
    }
    // Never later than StepAt says the step shows.
    return std::min(durationMs(), qint64(std::ceil(t * 1000.0 - 1e-6)));
}

} // namespace xl
