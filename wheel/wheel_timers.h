#pragma once
// Real timers for the wheel engine: one precise QTimer per named timer,
// armed and stopped as the engine writes its periods, each tick forwarded to
// WheelDraw::Tick.
#include "wheel/wheel_draw.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <array>

namespace xl {

class WheelTimers : public QObject {
    Q_OBJECT
public:
    explicit WheelTimers(QObject* parent = nullptr);
    void Bind(WheelDraw* engine) { engine_ = engine; }
    // Call from WheelView::TimerChanged.
    void Set(WheelTimer timer, int periodMs);
    void StopAll();
    bool isActive(WheelTimer timer) const { return timers_[static_cast<int>(timer)]->isActive(); }

private:
    WheelDraw* engine_ = nullptr;
    std::array<QTimer*, kWheelTimerCount> timers_{};
    // The pointer ring keeps its pace: each hand-over is due one period after
    // the previous step was due, not after it finally ran.
    QElapsedTimer clock_;
    qint64 ringDue_ = 0;
    bool inRingTick_ = false;
};

} // namespace xl
