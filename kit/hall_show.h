#pragma once
// The stage as the hall sees it. While the stage is projected to another
// screen, and in full screen when "大屏只显示抽奖" is on (the default), the
// stage shows the show only: no button, check box, list box, text box or log
// box, nor the labels that name them. The draw is then run from the console
// (on two screens), the keys, the presenter remote and the right-click menu;
// with one screen a small translucent bar holding the window's controls
// shows while the mouse is over the stage's bottom edge.
//
// The window's own code keeps showing and hiding its controls as its layout
// says; while the show is on, a control the layout shows stays hidden from
// the hall, and `ShownOnStage` tells what the layout shows (the console's
// twins follow that). When the show ends, every control is back as the
// layout has it.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QTimer;

namespace xl {

class StageProjection;
class StageTwins;

// Whether the window's layout shows `control`, hidden from the hall or not.
bool ShownOnStage(const QWidget* control);
// True for a widget of the hall bar (it has no twin and is never hidden).
bool InHallBar(const QWidget* widget);

// The small bar along the stage's bottom edge for one screen: the twins of
// the window's controls and the window's menu, on a translucent strip.
class HallBar : public QWidget {
    Q_OBJECT
public:
    // `menu` shows the window's menu at a point (none: its context menu).
    HallBar(QWidget* stage, std::function<void(QPoint)> menu);
    // How high the band at the stage's bottom edge is that shows the bar,
    // as a share of the stage's height.
    static constexpr double kBand = 0.16;
    // Places the bar across the stage's bottom and sizes its text.
    void Fit();
    // Shown while the mouse is over the band (checked every few tenths of a
    // second while `active`).
    void SetActive(bool active);
    void FollowMouse();
    QWidget* twinOf(const QString& stageControlName) const;
    void SetNotes(const QString& text);
    QLabel* notesLabel() const { return notes_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* stage_;
    std::function<void(QPoint)> menu_;
    StageTwins* twins_ = nullptr;
    QLabel* notes_ = nullptr;
    QTimer* mouse_ = nullptr;
    bool active_ = false;
};

class HallShow : public QObject {
    Q_OBJECT
public:
    HallShow(QWidget* stage, StageProjection* projection);
    // Turns the show on or off as the stage stands: projected, or full
    // screen with "大屏只显示抽奖" on.
    void Follow();
    bool on() const { return on_; }
    // The bar of one screen (made at the first show on one screen).
    HallBar* bar() const { return bar_; }
    void SetMenu(std::function<void(QPoint)> menu) { menu_ = std::move(menu); }
    // The organiser's notes: in the bar of one screen (see DrawSession::Note).
    void SetNotes(const QString& text);
    const QString& notes() const { return notes_; }
    // The menu's entries: "全屏显示（F11）", "全屏时只显示抽奖", "打开时全屏",
    // and the submenu "活动外观" (its choice shows on the open window at once).
    void AddMenuEntries(QMenu* menu);

    // The setting "大屏只显示抽奖": on unless the organiser turned it off.
    static bool ShowOnlyInFullScreen();

signals:
    // The show began or ended: a window shows the hall what its controls
    // showed (a result line in place of its log box).
    void switched(bool on);
    // A look chosen in the menu could not be saved: the sentence says why.
    void lookRefused(const QString& sentence);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The stage's controls the hall does not see.
    std::vector<QWidget*> FormControls() const;
    void HideFromHall(QWidget* control);
    void Start();
    void End();

    QWidget* stage_;
    StageProjection* projection_;
    std::function<void(QPoint)> menu_;
    QPointer<HallBar> bar_;
    std::vector<QPointer<QWidget>> hidden_;
    bool on_ = false;
    bool hiding_ = false;
    QString notes_;
};

} // namespace xl
