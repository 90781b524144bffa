#pragma once
// What the session of a draw window asks of the draw it runs. The draw runs
// without a window and reports upward: each stop with one signal, carrying
// what its stop rule decided (the outcome the hall is told and the record's
// entry for it), and each timer it needs by its number and period. The draw
// keys reach it through one key map. The session (kit/draw_session.h)
// journals and records the stops, runs the timers and closes the draw.
#include "data/draw_key.h"
#include "data/stop_outcome.h"
#include "runtime/random.h"

#include <QJsonObject>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace xl {

// One stop as a draw's stop rule decided it. A stop without an outcome won
// nothing and shows no line (a spin cut off before it was announced); one
// without an entry goes into the record with the next stop's entry (a
// forfeit), and what that entry will carry of it is kept with the opening
// meanwhile (`pending`, DrawRecord::SetPending).
struct DrawStop {
    std::optional<StopOutcome> outcome; // journaled and saved with the results
    QJsonObject entry; // the record's entry (the time, the choices and the key are added by the record)
    QJsonObject pending{}; // without an entry: the changes the next stop's entry carries
};

// A timer a draw asks for: its control name (UTF-8) and whether it keeps a
// common pace with the draw's other paced timers (each hand-over due one
// period after the previous step was due, not after it finally ran).
struct DrawTimerSpec {
    const char* name;
    bool paced = false;
};

class DrawModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The one key map of the draws: Enter, Space and the presenter's "next"
    // take the draw's step; every other key leaves the draw alone.
    static bool IsStepKey(DrawKey key)
    {
        return key == DrawKey::Enter || key == DrawKey::Space || key == DrawKey::Main;
    }
    // Returns whether the key was used.
    bool HandleKey(DrawKey key) { return IsStepKey(key) && Step(); }
    // Whether a draw may start or stop now, as the session answers (not
    // before the hall's numbers are in, nor under a seal that fails): a
    // start or stop refused is dropped, never held for later, whether it
    // came from a key, a button or the console. Unset: always.
    void SetGate(std::function<bool()> gate) { gate_ = std::move(gate); }
    bool MayDraw() const { return !gate_ || gate_(); }

    // The draw's one step: start a standing draw, stop a running one (or,
    // for a draw that stops by itself, start one when none is under way).
    // Returns whether the step was taken.
    virtual bool Step() = 0;
    // Where every choice of the draw's stops comes from: the opening's keyed
    // stream, which the session hands over (FairRandom() unless set).
    virtual void SetRandom(RandomSource* source) = 0;
    // The timers the draw asks for, numbered from 0 in this order.
    virtual std::vector<DrawTimerSpec> Timers() const = 0;
    // A tick of timer `timer`.
    virtual void Tick(int timer) = 0;
    // A draw is under way.
    virtual bool busy() const = 0;
    // The window is about to close, its timers stopped: a stop already
    // decided is announced first.
    virtual void Settle() {}
    // The window stayed open after its close (the organiser went back, or
    // the results could not be saved): the draw takes up again before its
    // timers run on.
    virtual void Resume() {}

signals:
    void stopped(const xl::DrawStop& stop);
    // A timer's period was written: > 0 (re)arms it from now, 0 stops it.
    void timerChanged(int timer, int periodMs);
    // A sentence for the organiser, never for the hall (the session shows
    // it on the console, see kit/draw_session.h).
    void note(const QString& sentence);

private:
    std::function<bool()> gate_;
};

} // namespace xl
