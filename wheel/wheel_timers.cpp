#include "wheel/wheel_timers.h"

#include <algorithm>

namespace xl {

WheelTimers::WheelTimers(QObject* parent) : QObject(parent)
{
    clock_.start();
    for (int i = 0; i < kWheelTimerCount; ++i) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromUtf8(WheelTimerName(static_cast<WheelTimer>(i))));
        // The pointer ring hands over every 20 ms: the default coarse timers
        // would let it drift by up to 5% per step.
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this, i] {
            if (!engine_)
                return;
            inRingTick_ = i < 8;
            engine_->Tick(static_cast<WheelTimer>(i));
            inRingTick_ = false;
        });
        timers_[i] = timer;
    }
}

void WheelTimers::Set(WheelTimer timer, int periodMs)
{
    QTimer* t = timers_[static_cast<int>(timer)];
    if (periodMs <= 0) {
        t->stop();
        return;
    }
    int interval = periodMs; // writing a period re-arms the timer from now
    if (static_cast<int>(timer) < 8) {
        const qint64 now = clock_.elapsed();
        if (inRingTick_ && ringDue_ + periodMs > now - periodMs) {
            // A step that ran late hands over sooner; one that fell more than
            // a period behind starts a fresh pace instead of rushing.
            ringDue_ += periodMs;
            interval = int(std::clamp<qint64>(ringDue_ - now, 0, periodMs));
        } else {
            ringDue_ = now + periodMs;
        }
    }
    t->start(interval);
}

void WheelTimers::StopAll()
{
    for (QTimer* t : timers_)
        t->stop();
}

} // namespace xl
