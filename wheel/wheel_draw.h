#pragma once
// The wheel spin engine: the draw's timers, the pointer ring, the random stop,
// the announcement and the turning canvas, without any window. The window's
// session runs a real QTimer per named timer as the engine asks with
// timerChanged() and forwards their ticks here; tests call the tick
// handlers directly.
#include "data/draw_music.h"
#include "data/program_state.h"
#include "journal/draw_model.h"
#include "runtime/random.h"
#include "runtime/text.h"
#include "wheel/wheel_stop_rule.h"

#include <QImage>
#include <QSize>

#include <array>
#include <functional>
#include <optional>

namespace xl {

// The named timers of the wheel window, numbered as the engine asks for
// them (DrawModel::Timers). Ring1..Ring8 are `时钟1`..`时钟8`.
enum class WheelTimer {
    Ring1,
    Ring2,
    Ring3,
    Ring4,
    Ring5,
    Ring6,
    Ring7,
    Ring8,
    Announce, // `时钟9`
    Canvas, // `时钟10`
    WindUpEnd, // `时钟11`
    Stop, // `时钟12`
    Trim, // `时钟优化`
};
inline constexpr int kWheelTimerCount = 13;
// The control name of a timer ("时钟1" .. "时钟12", "时钟优化"), UTF-8.
const char* WheelTimerName(WheelTimer timer);

// Where a spin is, derived from the engine's timers and flags.
enum class WheelPhase { Opening, Idle, WindingUp, Running, Stopping };

// The level a ring timer's step shows (时钟1 -> 5, 时钟2 -> 2, ... 时钟8 -> 1).
int RingLevel(WheelTimer ringTimer);
// The built-in pointer picture of a level 1..8 ("pointer_level5.png").
const char* PointerPictureName(int level);
// The two-armed pointer picture of the built-in set; the stage no longer
// shows it (a wind-up shows the pointer turning from the first frame).
inline constexpr const char* kStartPointerPicture = "start_pointer.png";
// The ring index (0 for `时钟1` .. 7 for `时钟8`) whose step shows `level`; 7
// (up) for a level outside 1..8.
int RingIndexOfLevel(int level);
// "一" .. "八" as GBK; empty outside 1..8.
Text LevelCharacter(int level);

// What the engine shows. Every member has an empty default, so a partial
// view (or none) is fine. Stops and timers are reported with the signals of
// DrawModel.
class WheelView {
public:
    virtual ~WheelView() = default;
    // A built-in pointer picture by name.
    virtual void ShowPointer(const char* /*pictureName*/) {}
    // Prize picture bytes, stretched to the prize box; empty bytes leave it empty.
    virtual void ShowPrizePicture(const Bytes& /*bytes*/) {}
    virtual void ShowIdlePicture() {}
    virtual void ClearPrizePicture() {}
    virtual void SetAnnouncement(const Text& /*text*/) {}
    // One "\r\n"-ended result line.
    virtual void AppendResultLine(const Text& /*line*/) {}
    virtual void SetStartButtonEnabled(bool /*enabled*/) {}
    // The canvas picture or size changed (see WheelDraw::canvas()).
    virtual void CanvasChanged() {}
};

// The canvas `画板2`: its size and its picture.
class WheelCanvas {
public:
    QSize size() const { return size_; }
    void Resize(QSize size) { size_ = size; }
    // The picture is drawn at its own size from the top-left corner, the rest
    // of the canvas in the canvas colour.
    void SetBackgroundImage(const QImage& image);
    // The canvas at its current size (for painting and turning).
    QImage ToImage() const;

private:
    QSize size_{500, 500};
    QImage picture_; // its own size may differ from size_
};

// Turns the canvas a quarter turn clockwise: sides rounded to multiples of 4,
// the canvas resized to the turned size.
void QuarterTurn(WheelCanvas& canvas);

// The engine's stopped() signal comes when a spin's level and prize are
// announced (after the result line, before the screen is next painted, so
// the session journals it first), and for a spin cut off after its sector
// was drawn (see AbandonSpin: an entry for the record, no outcome).
class WheelDraw final : public DrawModel {
    Q_OBJECT
public:
    // Spins on the wheel state and the prize under way of `state`, and
    // tells `view` what changed.
    explicit WheelDraw(ProgramState& state, WheelView* view = nullptr);
    ~WheelDraw() override;
    WheelDraw(const WheelDraw&) = delete;
    WheelDraw& operator=(const WheelDraw&) = delete;

    // The window's creation: seeds the random generator with the uptime,
    // resets the level and busy flag, reads the levels' prizes, arms the
    // opening announcement (200 ms) and the working-set trim (500 ms), lays
    // the initial canvas picture.
    void Open();
    // The prizes of levels 1 to 8 as the opening read them: the spins
    // announce these, and the record keeps them.
    const TextList& levelPrizes() const { return prizes_; }

    // Where each spin's sector and stop time come from (FairRandom() unless set).
    void SetRandom(RandomSource* source) override { random_ = source ? source : &FairRandom(); }
    // Replaces the drawn stop time (the length of the run only; the sector
    // is drawn all the same). For tests and measurements.
    std::function<int()> stopTimeSource;
    // The level the running spin will announce (0 when none is drawn).
    int targetLevel() const { return targetLevel_; }

    // DrawModel: the step (Space, Enter or the presenter's main key) starts
    // a spin while none is under way; it stops by itself.
    bool Step() override;
    std::vector<DrawTimerSpec> Timers() const override;
    void Tick(int timer) override { Tick(static_cast<WheelTimer>(timer)); }
    bool busy() const override { return phase() != WheelPhase::Idle; }
    // A stopped spin's announcement, due in 10 ms, comes at once.
    void Settle() override;
    // The spin under way is cut off (AbandonSpin).
    void Resume() override { AbandonSpin(); }

    void StartSpin();
    void StartCanvasSpin();
    void StopCanvasSpin();
    void StopSpin();
    // A spin cut off by the window's timers stopping (the window stayed open
    // after its results could not be saved): its timers end, nothing is won,
    // the next key starts a new spin.
    void AbandonSpin();

    // Runs the tick handler of a timer.
    void Tick(WheelTimer timer);
    void WindUpEndTick();
    void RingTick(WheelTimer ringTimer);
    void StopTick();
    void AnnounceTick();
    void CanvasTick();

    int period(WheelTimer timer) const { return periods_[static_cast<int>(timer)]; }
    WheelPhase phase() const;
    const Text& resultLog() const { return resultLog_; }
    const Text& announcement() const { return announcement_; }
    // The pointer picture on show.
    const char* pointerPicture() const { return pointer_; }
    WheelCanvas& canvas() { return canvas_; }
    const WheelCanvas& canvas() const { return canvas_; }

    // The design text of the announcement label.
    static Text IdleAnnouncement();

private:
    void SetPeriod(WheelTimer timer, int ms);
    void ShowPointer(const char* name);
    // One step of the pointer during the wind-up, when one is due.
    void WindUpStep();
    // The armed ring timer, or -1.
    int PendingRingTimer() const;

    ProgramState& state_;
    DrawMusic music_;
    WheelView fallbackView_;
    WheelView* view_;
    std::array<int, kWheelTimerCount> periods_{};
    WheelCanvas canvas_;
    Text resultLog_;
    Text announcement_;
    const char* pointer_ = nullptr;
    int shownIndex_ = 7; // the ring index the pointer shows
    int windUpTicks_ = 0; // canvas ticks since the wind-up began
    int nextWindUpStep_ = 0; // the tick of the next wind-up pointer step
    bool opened_ = false; // the opening announcement has run
    bool stopping_ = false; // stopped, announcement pending
    RandomSource* random_ = &FairRandom();
    TextList prizes_; // levels 1 to 8
    int targetLevel_ = 0; // the drawn level of the spin under way
    std::optional<WheelStopDecision> decided_; // drawn and not yet announced
};

} // namespace xl
