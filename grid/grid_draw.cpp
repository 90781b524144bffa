#include "grid/grid_draw.h"

#include "data/paths.h"
#include "data/draw_hold.h"
#include "grid/grid_config.h"
#include "grid/grid_lines.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

namespace xl {

namespace {

const Text& EmptyText()
{
    static const Text empty;
    return empty;
}

} // namespace

// The first fault found is the one reported, so the order matters: once the cell count is
// compared, both counts are known to be in range. 3 across and 2 down make 10 cells and need at
// least 10 prizes. The 64-bit parameters keep the doubled sum from overflowing for any int counts.
Text GridSettingsProblem(qint64 across, qint64 down, qsizetype prizeCount)
{
    const qint64 cells = 2 * across + 2 * down;
    const Text where = G("\r\n请在「宫格奖设置」页");
    if (across < 1)
        return G("宫格设置有误：横排个数为 ") + IntegerToText(across) + G("，至少要有 1 个。") + where
            + G("输入横排和竖排的个数并点击「确  定」，然后重新打开宫格抽奖。");
    if (down < 0)
        return G("宫格设置有误：竖排个数为 ") + IntegerToText(down) + G("，不能小于 0。") + where
            + G("重新输入竖排的个数并点击「确  定」，然后重新打开宫格抽奖。");
    if (cells > GridDraw::kCapacity)
        return G("宫格设置有误：横排 ") + IntegerToText(across) + G("、竖排 ") + IntegerToText(down) + G(" 共需 ")
            + IntegerToText(cells) + G(" 个格子，宫格最多只能放 ") + IntegerToText(GridDraw::kCapacity) + G(" 个。")
            + where + G("减少横排或竖排的个数，然后重新打开宫格抽奖。");
    if (prizeCount < 2)
        return G("宫格设置有误：宫格奖品名单只有 ") + IntegerToText(prizeCount) + G(" 个奖品，至少要有 2 个。") + where
            + G("点击「更新奖品名单」或「设置奖品」，然后重新打开宫格抽奖。");
    if (prizeCount < cells)
        return G("宫格设置有误：宫格共有 ") + IntegerToText(cells) + G(" 个格子，但宫格奖品名单只有 ")
            + IntegerToText(prizeCount) + G(" 个奖品。") + where + G("设置 ") + IntegerToText(cells)
            + G(" 个奖品（空缺的可用「谢谢参与」补齐），或减少行列个数，然后重新打开宫格抽奖。");
    return {};
}

GridDraw::GridDraw(ProgramState& state, GridView* view, int screenWidth)
    : screenWidth_(screenWidth), state_(&state.grid), view_(view ? view : &fallbackView_),
      prizeSource_(&state.gridPrizeList)
{
    connect(&music_, &DrawMusic::fellBack, this, &DrawModel::note);
}

namespace {
const Text& Congratulations()
{
    static const Text text = G("恭喜中奖！");
    return text;
}
} // namespace

void GridDraw::Open()
{
    Open(ReadGridConfig());
    music_.Play(DrawCue::GridOpening);
}

void GridDraw::Open(const GridConfig& config)
{
    const int across = config.across;
    const int down = config.down;
    backgroundPath_ = config.background;
    state_->resultCounter = 0;
    target_ = 0;
    log_.clear();
    headline_.clear();
    prizeLine_.clear();
    running_ = false;
    state_->acrossCount = across;
    state_->downCount = down;
    // Kept in range even for counts whose sum would not fit an int.
    const qint64 cells = 2 * qint64(across) + 2 * qint64(down);
    state_->cellCount = int(qBound(qint64(-2147483647), cells, qint64(2147483647)));
    Build();
}

void GridDraw::Build()
{
    cells_.clear();
    frames_.clear();
    prizes_.clear();
    built_ = false;
    const int a = state_->acrossCount;
    const int d = state_->downCount;
    // Computed before the counts are checked, hence in 64 bits. 3 across on a width of 1366 gives
    // (1366 - 330) / 2 = 518.
    firstLeft_ = int((qint64(screenWidth_) - qint64(a) * 110) / 2);

    problem_ = GridSettingsProblem(a, d, prizeSource_->size());
    // Cells, frames and prizes were cleared above, so a refused ring leaves nothing of an earlier
    // one behind.
    if (!problem_.isEmpty()) {
        headline_ = G("宫格设置有误");
        prizeLine_ = G("请到「宫格奖设置」页修改");
        return;
    }
    const int n = state_->cellCount;
    const int l0 = firstLeft_;
    const int bottom = kFirstTop + 114 * d + 120;
    cells_.reserve(n);
    // The order of these four loops is the cell numbering. With 3 across and 2 down, cells 1-3 run
    // along the top, 4-5 down the right side, 6-8 back along the bottom at y 363, and 9-10 up the
    // left side.
    for (int i = 1; i <= a; ++i)
        cells_.emplace_back(l0 + 120 * (i - 1), kFirstTop, kCellSize, kCellSize);
    for (int k = 1; k <= d; ++k)
        cells_.emplace_back(l0 + 120 * (a - 1), kFirstTop + 114 * k, kCellSize, kCellSize);
    for (int b = 1; b <= a; ++b)
        cells_.emplace_back(l0 + 120 * (a - b), bottom, kCellSize, kCellSize);
    for (int k = 1; k <= d; ++k)
        cells_.emplace_back(l0, bottom - 114 * k, kCellSize, kCellSize);
    frames_.assign(n, GridFrame::Yellow);
    // A longer prize list is cut to the ring's size: prizes past the last cell cannot be drawn.
    prizes_ = prizeSource_->mid(0, n);
    built_ = true;
}

QRect GridDraw::cellRect(int cell) const
{
    return cell >= 1 && cell <= int(cells_.size()) ? cells_[cell - 1].translated(0, ringShift_) : QRect();
}

QRect GridDraw::frameRect(int cell) const
{
    const QRect r = cellRect(cell);
    const int m = (kFrameSize - kCellSize) / 2;
    // The margin is (120 - 84) / 2 = 18. A missing cell stays a null rectangle instead of growing
    // into a visible one.
    return r.isNull() ? r : r.adjusted(-m, -m, m, m);
}

GridFrame GridDraw::frame(int cell) const
{
    return cell >= 1 && cell <= int(frames_.size()) ? frames_[cell - 1] : GridFrame::Yellow;
}

Text GridDraw::prizeOf(int cell) const
{
    return cell >= 1 && cell <= prizes_.size() ? prizes_[cell - 1] : EmptyText();
}

void GridDraw::SetFrame(int cell, GridFrame frame)
{
    // Ignoring numbers outside the ring lets Tick() pass cell 0 as the one before cell 1, and
    // skipping equal frames saves repaints.
    if (cell < 1 || cell > int(frames_.size()) || frames_[cell - 1] == frame)
        return;
    frames_[cell - 1] = frame;
    view_->FrameChanged(cell);
}

void GridDraw::SetRunning(bool running)
{
    if (running_ == running)
        return;
    running_ = running;
    emit timerChanged(kTickTimer, running ? kTickMs : 0);
}

int GridDraw::highlightedCell() const
{
    // The stored position is the cell the next tick will light, one ahead of the lit one: 5 means
    // cell 4 is lit, and 1 means none is.
    const int pos = state_->runPosition;
    return pos >= 2 && pos <= state_->cellCount + 1 ? pos - 1 : 0;
}

void GridDraw::Start()
{
    // Once stopped, the drawn cell is announced before anything restarts.
    if (!built_ || target_ > 0 || !MayDraw())
        return;
    // Another laptop draws this evening now (备用电脑): none starts here.
    if (!DrawHold().isEmpty()) {
        emit note(FromGbk(DrawHold()));
        return;
    }
    music_.Play(DrawCue::GridRun);
    headline_.clear();
    prizeLine_.clear();
    view_->LabelsChanged();
    if (state_->runPosition < 1)
        state_->runPosition = 1;
    SetRunning(true);
}

void GridDraw::Tick()
{
    if (!built_)
        return;
    const int n = state_->cellCount;
    int& pos = state_->runPosition;
    if (pos < 1)
        pos = 1;
    if (pos > n) {
        // A lap is over: the last cell turns green and cell 1 takes the
        // highlight in the same tick, so every cell is shown equally long.
        pos = 1;
        SetFrame(n, GridFrame::Passed);
    }
    SetFrame(pos, GridFrame::Highlight);
    SetFrame(pos - 1, GridFrame::Passed);
    prizeLine_ = prizes_[pos - 1];
    ++pos;
    view_->LabelsChanged();
    if (target_ > 0 && pos - 1 == target_)
        AnnounceWinner();
}

void GridDraw::AnnounceWinner()
{
    const int cell = target_;
    target_ = 0;
    StopSound();
    music_.Play(DrawCue::GridStop);
    SetRunning(false);
    SetFrame(cell, GridFrame::Highlight);
    ++state_->resultCounter;
    log_ += decided_.outcome->lines;
    headline_ = Congratulations();
    prizeLine_ = GridResultText(cell, prizes_[cell - 1]);
    view_->LabelsChanged();
    view_->ResultLogged();
    // The session journals the line before the screen is next painted.
    emit stopped(decided_);
}

void GridDraw::Stop()
{
    // Only a run under way has a winner to draw: a stop on a standing grid
    // (pressed again, or before any Start) announces and logs nothing.
    if (!running_ || !built_ || target_ > 0 || !MayDraw())
        return; // with a target, the highlight is on its way to the winner
    // The winner does not depend on when the key was pressed: the stop rule
    // draws it here, and the highlight runs on to it.
    const GridStopDecision decision =
        DecideGridStop({prizes_, state_->resultCounter + 1}, {.when = CurrentServices().clock->Now()}, *random_);
    target_ = decision.cell;
    decided_ = decision.stop;
    if (highlightedCell() == target_)
        AnnounceWinner();
}

bool GridDraw::Step()
{
    running_ ? Stop() : Start();
    return true;
}

void GridDraw::Settle()
{
    while (finishing())
        Tick();
}

} // namespace xl
