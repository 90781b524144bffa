#pragma once
// A draw window on two screens: its stage full screen on a projector, scaled
// for that screen, and its console on the laptop's screen, where every
// question box shows. The choice is offered in the window's menu ("放映到：
// 屏幕 2（1920×1080）") and asked at the first opening that finds a second
// screen; it is remembered by the screen's name. A projector unplugged brings
// the stage back into the one window on the laptop, with the draw as it was;
// plugged in again, it is offered back. With one screen nothing changes.
#include "kit/stage_console.h"

#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace xl {

class HallShow;

class StageProjection : public QObject {
    Q_OBJECT
public:
    explicit StageProjection(QWidget* stage);
    ~StageProjection() override;

    // What the console shows; set before Open.
    void SetFacts(StageConsole::Facts facts);

    // At the opening, once the window fills the laptop's screen: the
    // remembered screen when it is there, else the question when a second
    // screen is there and none was chosen yet. Kept on the laptop, the stage
    // goes full screen when the organiser chose "打开时全屏".
    void Open();
    // The menu's entries: one "放映到：" per screen, the laptop's own first;
    // none with one screen (unless the stage is still projected).
    void AddMenuEntries(QMenu* menu);
    // Keeps those entries of a menu made once up to date each time it opens,
    // placed before `before` (none: at the end).
    void KeepMenuEntries(QMenu* menu, QAction* before);

    // The stage to `screen`, full screen, and the console to the laptop's.
    void ProjectTo(QScreen* screen);
    // The stage back into the one window on the laptop's screen.
    void Gather();

    bool projecting() const { return screen_ != nullptr; }
    QScreen* stageScreen() const { return screen_; }
    StageConsole* console() const { return console_; }
    // What the hall sees of the stage (kit/hall_show.h).
    HallShow* hall() const { return hall_; }
    // Where the window's menus and boxes open: the console while projecting.
    QWidget* owner() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScreenAdded(QScreen* screen);
    void ScreenRemoved(QScreen* screen);
    // Asks whether the stage goes to `screen`; remembers the answer.
    void Offer(QScreen* screen, const char* question, const char* yes, const char* no);
    void ShowConsole();
    void OpenOnScreens();

    QWidget* stage_;
    StageConsole::Facts facts_;
    QPointer<StageConsole> console_;
    HallShow* hall_ = nullptr;
    QPointer<QScreen> screen_;
    QString lost_; // the projector's name while it is unplugged
    QPointer<QObject> earlierOwner_;
    bool offering_ = false;
};

} // namespace xl
