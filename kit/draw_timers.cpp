#include "kit/draw_timers.h"

#include <QTimer>

#include <algorithm>

namespace xl {

DrawTimers::DrawTimers(QObject* parent) : QObject(parent)
{
    clock_.start();
}

void DrawTimers::Run(DrawModel* draw)
{
    for (QTimer* t : timers_)
        delete t;
    timers_.clear();
    paced_.clear();
    periods_.clear();
    if (draw_)
        disconnect(draw_, nullptr, this, nullptr);
    draw_ = draw;
    if (!draw)
        return;
    const std::vector<DrawTimerSpec> specs = draw->Timers();
    for (size_t i = 0; i < specs.size(); ++i) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromUtf8(specs[i].name));
        // A step of 20 ms or less: the default coarse timers would let it
        // drift by up to 5% per step.
        timer->setTimerType(Qt::PreciseTimer);
        const int number = int(i);
        connect(timer, &QTimer::timeout, this, [this, number] {
            if (!draw_ || paused_)
                return;
            // A tick of a timer the draw has just stopped is stale.
            if (periods_[number] <= 0)
                return;
            inPacedTick_ = paced_[number];
            draw_->Tick(number);
            inPacedTick_ = false;
        });
        timers_.push_back(timer);
        paced_.push_back(specs[i].paced);
        periods_.push_back(0);
    }
    connect(draw, &DrawModel::timerChanged, this, &DrawTimers::Set);
}

void DrawTimers::Set(int timer, int periodMs)
{
    if (timer < 0 || timer >= int(timers_.size()))
        return;
    QTimer* t = timers_[timer];
    periods_[timer] = std::max(0, periodMs);
    if (periodMs <= 0) {
        t->stop();
        return;
    }
    int interval = periodMs; // writing a period re-arms the timer from now
    if (paced_[timer]) {
        const qint64 now = clock_.elapsed();
        if (inPacedTick_ && pacedDue_ + periodMs > now - periodMs) {
            // A step that ran late hands over sooner; one that fell more than
            // a period behind starts a fresh pace instead of rushing.
            pacedDue_ += periodMs;
            interval = int(std::clamp<qint64>(pacedDue_ - now, 0, periodMs));
        } else {
            pacedDue_ = now + periodMs;
        }
    }
    if (!paused_)
        t->start(interval);
}

void DrawTimers::Pause()
{
    paused_ = true;
    for (QTimer* t : timers_)
        t->stop();
}

void DrawTimers::Resume()
{
    paused_ = false;
    for (size_t i = 0; i < timers_.size(); ++i)
        if (periods_[i] > 0)
            timers_[i]->start(periods_[i]);
}

bool DrawTimers::isActive(int timer) const
{
    return timer >= 0 && timer < int(timers_.size()) && timers_[timer]->isActive();
}

int DrawTimers::period(int timer) const
{
    return timer >= 0 && timer < int(periods_.size()) ? periods_[timer] : 0;
}

QTimer* DrawTimers::timer(int timer) const
{
    return timer >= 0 && timer < int(timers_.size()) ? timers_[timer] : nullptr;
}

} // namespace xl
