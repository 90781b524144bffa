#include "wheel/wheel_draw.h"

#include "runtime/working_set.h"
#include "data/paths.h"
#include "data/draw_hold.h"
#include "pictures/builtin.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "runtime/random.h"
#include "runtime/timetext.h"
#include "wheel/wheel_lines.h"
#include "wheel/wheel_prizes.h"

#include <QPainter>

#include <QTransform>

#include <algorithm>
#include <cstring>

namespace xl {

namespace {

// Colour of the canvas where no picture covers it.
constexpr QRgb kCanvasColour = qRgb(232, 29, 15);

} // namespace

const char* WheelTimerName(WheelTimer timer)
{
    static const char* const names[kWheelTimerCount] = {"时钟1",  "时钟2",  "时钟3",   "时钟4", "时钟5",
                                                        "时钟6",  "时钟7",  "时钟8",   "时钟9", "时钟10",
                                                        "时钟11", "时钟12", "时钟优化"};
    return names[static_cast<int>(timer)];
}

int RingLevel(WheelTimer ringTimer)
{
    // 时钟1..时钟8 show the sectors up-right, right, down-right, down,
    // down-left, left, up-left, up.
    static const int levels[8] = {5, 2, 6, 3, 7, 4, 8, 1};
    const int index = static_cast<int>(ringTimer);
    return index >= 0 && index < 8 ? levels[index] : 0;
}

int RingIndexOfLevel(int level)
{
    for (int i = 0; i < 8; ++i)
        if (RingLevel(static_cast<WheelTimer>(i)) == level)
            return i;
    return 7;
}

const char* PointerPictureName(int level)
{
    static const char* const names[9] = {"pointer_level1.png", "pointer_level1.png", "pointer_level2.png",
                                         "pointer_level3.png", "pointer_level4.png", "pointer_level5.png",
                                         "pointer_level6.png", "pointer_level7.png", "pointer_level8.png"};
    return names[std::clamp(level, 0, 8)];
}

Text LevelCharacter(int level)
{
    static const char* const chars[8] = {"一", "二", "三", "四", "五", "六", "七", "八"};
    return level >= 1 && level <= 8 ? G(chars[level - 1]) : Text();
}

// ---- canvas ---------------------------------------------------------------

void WheelCanvas::SetBackgroundImage(const QImage& image)
{
    picture_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

QImage WheelCanvas::ToImage() const
{
    if (size_.width() <= 0 || size_.height() <= 0)
        return {};
    if (picture_.size() == size_)
        return picture_;
    QImage image(size_, QImage::Format_RGB32);
    image.fill(kCanvasColour);
    if (!picture_.isNull())
        QPainter(&image).drawImage(0, 0, picture_);
    return image;
}

void QuarterTurn(WheelCanvas& canvas)
{
    // Sides rounded to multiples of 4, as the canvas has always turned.
    auto round4 = [](int side) {
        const int r = side % 4;
        return r == 0 ? side : r <= 2 ? side - r : side + 1;
    };
    const int width = round4(canvas.size().width());
    const int height = round4(canvas.size().height());
    canvas.Resize({width, height});
    const QImage turned = canvas.ToImage().transformed(QTransform().rotate(90));
    canvas.Resize({height, width});
    canvas.SetBackgroundImage(turned);
}

// ---- engine ---------------------------------------------------------------

WheelDraw::WheelDraw(ProgramState& state, WheelView* view) : state_(state), view_(view ? view : &fallbackView_)
{
    connect(&music_, &DrawMusic::fellBack, this, &DrawModel::note);
}

void WheelDraw::Open()
{
    SeedRandom(UptimeMs());
    state_.wheel.currentLevel = 0;
    state_.wheel.spinBusy = 0;
    canvas_.Resize({500, 500});
    canvas_.SetBackgroundImage(BuiltinImage("canvas_initial.bmp"));
    prizes_ = ReadWheelPrizes();
    ShowPointer(PointerPictureName(1));
    announcement_ = IdleAnnouncement();
    SetPeriod(WheelTimer::Announce, 200);
    SetPeriod(WheelTimer::Trim, 500);
}

WheelDraw::~WheelDraw() = default;

Text WheelDraw::IdleAnnouncement()
{
    return G("【空格键】或者【回车键】开始抽奖！自动停止，无需再按 -_-");
}

std::vector<DrawTimerSpec> WheelDraw::Timers() const
{
    std::vector<DrawTimerSpec> timers;
    // The pointer ring keeps its pace from step to step.
    for (int i = 0; i < kWheelTimerCount; ++i)
        timers.push_back({WheelTimerName(static_cast<WheelTimer>(i)), i < 8});
    return timers;
}

void WheelDraw::SetPeriod(WheelTimer timer, int ms)
{
    periods_[static_cast<int>(timer)] = std::max(0, ms);
    emit timerChanged(static_cast<int>(timer), periods_[static_cast<int>(timer)]);
}

void WheelDraw::ShowPointer(const char* name)
{
    pointer_ = name;
    for (int i = 0; i < 8; ++i)
        if (std::strcmp(name, PointerPictureName(RingLevel(static_cast<WheelTimer>(i)))) == 0)
            shownIndex_ = i;
    view_->ShowPointer(name);
}

void WheelDraw::WindUpStep()
{
    // Steps 80 ms apart at first, then 60, 40 and from 1.5 s on every 20 ms
    // tick, as fast as the run: the pointer gathers speed and the run takes
    // over without a pause. Only the picture moves; nothing is drawn here.
    if (windUpTicks_ < nextWindUpStep_)
        return;
    const int gap = windUpTicks_ < 25 ? 4 : windUpTicks_ < 50 ? 3 : windUpTicks_ < 75 ? 2 : 1;
    nextWindUpStep_ = windUpTicks_ + gap;
    ShowPointer(PointerPictureName(RingLevel(static_cast<WheelTimer>((shownIndex_ + 1) % 8))));
}

int WheelDraw::PendingRingTimer() const
{
    for (int i = 0; i < 8; ++i)
        if (periods_[i] > 0)
            return i;
    return -1;
}

WheelPhase WheelDraw::phase() const
{
    if (period(WheelTimer::WindUpEnd) > 0 || period(WheelTimer::Canvas) > 0)
        return WheelPhase::WindingUp;
    if (state_.wheel.spinBusy != 0)
        return WheelPhase::Running;
    if (stopping_)
        return WheelPhase::Stopping;
    return opened_ ? WheelPhase::Idle : WheelPhase::Opening;
}

bool WheelDraw::Step()
{
    if (state_.wheel.spinBusy != 0 || !MayDraw())
        return false;
    // Another laptop draws this evening now (备用电脑): none starts here.
    if (!DrawHold().isEmpty()) {
        emit note(FromGbk(DrawHold()));
        return false;
    }
    StartSpin();
    state_.wheel.spinBusy = 1;
    return true;
}

void WheelDraw::StartSpin()
{
    if (!MayDraw())
        return;
    // A key right after a stop: the previous spin is announced (and its line
    // logged) before this one clears the stage.
    if (stopping_)
        AnnounceTick();
    auto& wheel = state_.wheel;
    wheel.spinBusy = 1;
    wheel.currentLevel = 0;
    view_->ClearPrizePicture();
    announcement_.clear();
    view_->SetAnnouncement(announcement_);
    StopSound();
    // The first frame after the key is the first of the spin: the pointer
    // one sector on, turning faster through the wind-up (WindUpStep). The
    // level stays 0 until the run's first step.
    windUpTicks_ = 0;
    nextWindUpStep_ = 0;
    WindUpStep();
    music_.Play(DrawCue::WheelWindUp);
    StartCanvasSpin();
    SetPeriod(WheelTimer::WindUpEnd, 5000);
    view_->SetStartButtonEnabled(false);
    state_.currentPrize.clear();
}

void WheelDraw::StartCanvasSpin()
{
    SetPeriod(WheelTimer::Canvas, 20);
}

void WheelDraw::StopCanvasSpin()
{
    SetPeriod(WheelTimer::Canvas, 0);
    canvas_.SetBackgroundImage(BuiltinImage("wheel_plate.bmp"));
    view_->CanvasChanged();
}

void WheelDraw::StopSpin()
{
    auto& wheel = state_.wheel;
    SetPeriod(WheelTimer::Announce, 0);
    wheel.spinSpeed = 0;
    view_->SetStartButtonEnabled(true);
    StopSound();
    SetPeriod(WheelTimer::Announce, 10);
    wheel.spinBusy = 0;
    stopping_ = true;
}

void WheelDraw::Settle()
{
    if (stopping_)
        AnnounceTick();
}

void WheelDraw::AbandonSpin()
{
    if (state_.wheel.spinBusy == 0)
        return;
    state_.wheel.spinBusy = 0;
    state_.wheel.spinSpeed = 0;
    targetLevel_ = 0;
    if (period(WheelTimer::Canvas) > 0)
        StopCanvasSpin();
    for (WheelTimer timer : {WheelTimer::WindUpEnd, WheelTimer::Stop})
        SetPeriod(timer, 0);
    for (int i = 0; i < 8; ++i)
        SetPeriod(static_cast<WheelTimer>(i), 0);
    if (decided_) {
        decided_.reset();
        emit stopped(AbandonedWheelStop());
    }
    view_->SetStartButtonEnabled(true);
}

void WheelDraw::Tick(WheelTimer timer)
{
    // A tick of a timer that a handler has just stopped is stale: ignored.
    if (period(timer) <= 0)
        return;
    switch (timer) {
    case WheelTimer::Announce: AnnounceTick(); break;
    case WheelTimer::Canvas: CanvasTick(); break;
    case WheelTimer::WindUpEnd: WindUpEndTick(); break;
    case WheelTimer::Stop: StopTick(); break;
    case WheelTimer::Trim: TrimWorkingSet(); break;
    default: RingTick(timer); break;
    }
}

void WheelDraw::WindUpEndTick()
{
    // The built-in run sound follows the wind-up's; chosen music plays on.
    music_.Play(DrawCue::WheelRun);
    StopCanvasSpin();
    SetPeriod(WheelTimer::Ring1, 20);
    state_.wheel.spinSpeed = 20;
    SetPeriod(WheelTimer::WindUpEnd, 0);
    // The stop rule draws the sector here, uniformly; the stop time only
    // makes the run end there.
    decided_ = DecideWheelStop({prizes_}, {.when = CurrentServices().clock->Now()}, *random_);
    targetLevel_ = decided_->level;
    SetPeriod(WheelTimer::Stop, stopTimeSource ? stopTimeSource() : decided_->run.stopMs);
}

void WheelDraw::RingTick(WheelTimer ringTimer)
{
    const int index = static_cast<int>(ringTimer);
    if (index < 0 || index >= 8)
        return;
    const int level = RingLevel(ringTimer);
    ShowPointer(PointerPictureName(level));
    state_.wheel.currentLevel = level;
    SetPeriod(static_cast<WheelTimer>((index + 1) % 8), state_.wheel.spinSpeed);
    SetPeriod(ringTimer, 0);
}

void WheelDraw::StopTick()
{
    StopSpin();
    SetPeriod(WheelTimer::Stop, 0);
}

void WheelDraw::AnnounceTick()
{
    // Disarmed first: a message shown below (a journal notice) runs the
    // event loop, and the announcement must not run again inside it.
    SetPeriod(WheelTimer::Announce, 0);
    // The step the pointer still owes runs first, so the level announced is
    // the sector the pointer shows.
    const int pending = PendingRingTimer();
    if (pending >= 0)
        RingTick(static_cast<WheelTimer>(pending));
    if (targetLevel_ != 0) {
        // The drawn sector wins. A run whose timer events came late or early
        // shows it now, so the pointer always shows the level announced.
        if (state_.wheel.currentLevel != targetLevel_) {
            ShowPointer(PointerPictureName(targetLevel_));
            state_.wheel.currentLevel = targetLevel_;
        }
        targetLevel_ = 0;
    }

    auto& wheel = state_.wheel;
    music_.Play(opened_ ? DrawCue::WheelAnnounce : DrawCue::WheelOpening);
    const int level = wheel.currentLevel;
    // Only a drawn spin announces a level: the one its stop rule decided.
    if (decided_ && level >= 1 && level <= 8) {
        const DrawStop stop = decided_->AnnouncedAt(CurrentServices().clock->Now());
        wheel.prizeName = decided_->prize;
        decided_.reset();
        view_->ShowPrizePicture(ReadFileBytes(PicturePath(datafile::kWheelPrizeFolder, wheel.prizeName, ".png")));
        announcement_ =
            G("新鲜出炉！ ") + LevelCharacter(level) + G(" 等奖  \r\n☆ 奖品为： ") + wheel.prizeName + G("  ☆");
        view_->SetAnnouncement(announcement_);
        resultLog_.append(stop.outcome->lines);
        view_->AppendResultLine(stop.outcome->lines);
        // The session journals the line before the screen is next painted.
        emit stopped(stop);
    } else {
        view_->ShowIdlePicture();
    }
    SetPeriod(WheelTimer::Announce, 0);
    opened_ = true;
    stopping_ = false;
}

void WheelDraw::CanvasTick()
{
    QuarterTurn(canvas_);
    view_->CanvasChanged();
    if (period(WheelTimer::WindUpEnd) > 0) {
        ++windUpTicks_;
        WindUpStep();
    }
}

} // namespace xl
