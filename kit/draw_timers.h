#pragma once
// The timers of a draw window: one precise QTimer per timer the draw asks
// for (DrawModel::Timers), armed and stopped as the draw writes their
// periods, each tick forwarded to the draw. The session holds them still
// while its close question is open and runs them on when the window stays.
#include "journal/draw_model.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <vector>

class QTimer;

namespace xl {

class DrawTimers : public QObject {
    Q_OBJECT
public:
    explicit DrawTimers(QObject* parent = nullptr);
    // Makes the timers `draw` asks for and follows its periods from now on.
    void Run(DrawModel* draw);
    // A period written by the draw: > 0 (re)arms the timer from now, 0 stops it.
    void Set(int timer, int periodMs);
    // Every timer stands; the periods written meanwhile are kept.
    void Pause();
    // Every timer whose period is above 0 runs again, from now.
    void Resume();
    bool paused() const { return paused_; }
    bool isActive(int timer) const;
    template <typename E>
    bool isActive(E timer) const
    {
        return isActive(static_cast<int>(timer));
    }
    int period(int timer) const;
    // The timer itself (its control name is the draw's), or null.
    QTimer* timer(int timer) const;

private:
    QPointer<DrawModel> draw_;
    std::vector<QTimer*> timers_;
    std::vector<bool> paced_;
    std::vector<int> periods_;
    bool paused_ = false;
    // The paced timers keep their pace: each hand-over is due one period
    // after the previous step was due, not after it finally ran.
    QElapsedTimer clock_;
    qint64 pacedDue_ = 0;
    bool inPacedTick_ = false;
};

} // namespace xl
