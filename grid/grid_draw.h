#pragma once
// The grid draw without its window: the ring's size and placement, the
// highlight run, the winner and the result log. The window (grid_draw_window)
// only renders this state and forwards clicks; its session runs the draw's
// timer, hands it the draw keys and takes its stops.
#include "data/draw_music.h"
#include "data/program_state.h"
#include "grid/grid_config.h"
#include "grid/grid_stop_rule.h"
#include "journal/draw_model.h"
#include "journal/roll_ease.h"
#include "runtime/random.h"
#include "runtime/text.h"

#include <QRect>
#include <QString>

#include <vector>

namespace xl {


enum class GridFrame { Yellow, Passed, Highlight };

// What the draw shows its window. Every member has an empty default, so a
// partial view (or none) is fine. Stops and the tick timer are reported
// with the signals of DrawModel.
class GridView {
public:
    virtual ~GridView() = default;
    // A cell's frame changed (see GridDraw::frame()).
    virtual void FrameChanged(int /*cell*/) {}
    // The headline or the prize line changed.
    virtual void LabelsChanged() {}
    // A result line joined resultLog().
    virtual void ResultLogged() {}
};

// The draw's stopped() signal comes when the winning cell is announced,
// before the screen is next painted, so the session journals it first. Its
// one timer (kTickTimer, kTickMs) runs while the highlight runs.
class GridDraw final : public DrawModel {
    Q_OBJECT
public:
    static constexpr int kCapacity = 50; // most cells the ring holds
    static constexpr int kCellSize = 84; // a cell's picture box
    static constexpr int kFrameSize = 120; // a cell's frame, 18 larger on every side
    static constexpr int kFirstTop = 15; // top of the top row
    static constexpr int kTickMs = 16; // one cell per tick
    static constexpr int kSlowDownMs = 1000; // the slow-down onto the drawn cell, about
    static constexpr int kTickTimer = 0; // `时钟单`

    // Works on the grid state and grid prize list of the program-wide state
    // and tells `view` what changed.
    // `screenWidth` is the width the ring is centred in.
    explicit GridDraw(ProgramState& state, GridView* view = nullptr, int screenWidth = 1366);
    GridDraw(const GridDraw&) = delete;
    GridDraw& operator=(const GridDraw&) = delete;

    // Opening: ResultCounter 0, the log emptied, the counts and the background
    // read from "\宫格抽\gongge.ini", then the ring placed for the screen width.
    void Open();
    // The same with the given settings (no file read).
    void Open(const GridConfig& config);

    int acrossCount() const { return state_->acrossCount; }
    int downCount() const { return state_->downCount; }
    int cellCount() const { return state_->cellCount; }
    int runPosition() const { return state_->runPosition; }
    int resultCounter() const { return state_->resultCounter; }
    int firstLeft() const { return firstLeft_; }

    // Whether the ring could be built. When not, problem() says what is wrong
    // and what to change, no cell exists and Start does nothing.
    bool ringBuilt() const { return built_; }
    const Text& problem() const { return problem_; }
    // The background path named by the settings file ("" for the built-in one).
    const Text& backgroundPath() const { return backgroundPath_; }

    // Cells are numbered 1..cellCount() clockwise from the top-left one.
    // Their places are the designed ones moved down by `ringShift` (the
    // window keeps the ring clear of the valance when there is room).
    void SetRingShift(int down) { ringShift_ = down; }
    int ringShift() const { return ringShift_; }
    QRect cellRect(int cell) const;
    QRect frameRect(int cell) const;
    GridFrame frame(int cell) const;
    Text prizeOf(int cell) const;

    const Text& headline() const { return headline_; } // `透明标签1`
    const Text& prizeLine() const { return prizeLine_; } // `透明标签2`
    const Text& resultLog() const { return log_; }
    bool running() const { return running_; }
    // Stopped by the organiser, the highlight running on to the drawn cell.
    bool finishing() const { return target_ > 0; }
    // The cell the highlight shows (0: none since this Start).
    int highlightedCell() const;

    // Start continues the run from where it stopped. Stop while running
    // draws the winning cell uniformly from the ring; the highlight runs on
    // at the same speed to that cell (at most one more lap) and the win is
    // announced there. Stop on a standing grid does nothing: only a run
    // under way is a draw.
    void Start();
    void Tick();
    void Stop();
    // The moment of celebration: after a stop the highlight slows down
    // over its last cells (RollEase) onto the cell already drawn, instead
    // of running on at full speed. Only the ticks' periods change.
    void SetSlowDown(bool on) { slowDown_ = on; }

    // DrawModel: Stop takes the winning cell from the random source; the
    // step starts a standing grid and stops a running one, as in the other
    // draw windows.
    void SetRandom(RandomSource* source) override { random_ = source ? source : &FairRandom(); }
    bool Step() override;
    std::vector<DrawTimerSpec> Timers() const override { return {{"时钟单"}}; }
    void Tick(int /*timer*/) override { Tick(); }
    bool busy() const override { return running_; }
    // A winner already drawn is announced and logged before the window goes.
    void Settle() override;


private:
    void Build();
    void SetFrame(int cell, GridFrame frame);
    void SetRunning(bool running);
    // The drawn winner, reached by the highlight.
    void AnnounceWinner();

    int screenWidth_;
    GridState* state_;
    GridView fallbackView_;
    GridView* view_;
    const TextList* prizeSource_;
    TextList prizes_; // the cells' prizes, exactly CellCount of them
    std::vector<QRect> cells_;
    std::vector<GridFrame> frames_;
    int firstLeft_ = 0;
    bool built_ = false;
    int ringShift_ = 0;
    bool running_ = false;
    Text problem_;
    Text backgroundPath_;
    Text headline_;
    Text prizeLine_;
    Text log_;
    RandomSource* random_ = &FairRandom();
    int target_ = 0; // the drawn cell the highlight runs on to, 0 when none
    DrawStop decided_; // what the stop rule decided for it
    DrawMusic music_;
    bool slowDown_ = false;
    RollEase ease_; // from the stop to the drawn cell
    qint64 easedTicks_ = 0; // ticks since the stop
};

// The message the window shows when the ring cannot be built, or "".
Text GridSettingsProblem(qint64 across, qint64 down, qsizetype prizeCount);

} // namespace xl
