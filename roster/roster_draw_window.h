#pragma once
// The number and name draw window: a thin view over RosterDraw.
#include "kit/design_stage.h"
#include "kit/draw_session.h"
#include "roster/absent_marks.h"
#include "roster/roster_amends.h"
#include "roster/people_stage.h"
#include "roster/plan_stage.h"
#include "roster/roster_controls.h"
#include "roster/roster_draw.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QPixmap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace xl {

class NameReel;
class PngControl;
class RosterSphere;
class WinnerCard;

class RosterDrawWindow : public QDialog, public RosterView {
    Q_OBJECT
public:
    // Draws on `state` (see RosterDraw).
    explicit RosterDrawWindow(ProgramState& state, QWidget* parent = nullptr);
    ~RosterDrawWindow() override;

    // Sizes the window to the screen's available area and marks it maximised
    // (a desktop without a window manager honours only the geometry).
    void ShowFilling();
    RosterDraw& draw() { return draw_; }
    const DesignStage& designStage() const { return stage_; }
    WinnerCard* winnerCard() const { return session_.card(); }
    RosterSphere* sphere() const { return sphere_; }
    DrawRecord& record() { return session_.record(); }
    // The prize plan's steps, as the right-click menu offers them.
    void AddPlanMenuEntries(QMenu* menu) { plan_->AddMenuEntries(menu, draw_.rolling()); }
    // Moves the central column to the middle of the present width.
    void RosterRelayout();
    // The event's look on the stage: backdrop, title, signboard, the colours
    // of the rolling name, the result and the plan's panel. At the opening
    // and after every change of it; a roll under way rolls on.
    void TakeLook();

    // RosterView
    void LabelChanged() override;
    void PictureChanged() override;
    // Brings every control up to date with the draw's state.
    void Changed() override;
    bool Starting(RosterMode mode) override;
    void Stopping() override;
    Text WinnersPerStop() const override;
    void StopOver() override;
    // The draw's questions, as message boxes.
    int Ask(const Text& text, int buttons, const Text& title) override;

    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The pictures made for the present scale (large sources on big screens).
    void ShowScaledPictures();
    // The draw keys and Delete ("弃奖重抽"); true when the key was one of them.
    bool HandleStageKey(QKeyEvent* event);
    // The label's text on the stage, names and numbers masked as asked.
    void ShowLabel();
    // "排除已中奖": with the box checked, today's earlier winners leave the
    // lists before a draw takes its pool.
    void LeaveOutEarlierWinners(bool evenUnticked = false);
    // Before a draw starts in `mode`: the prize plan's round, or the box's
    // exclusion. False when the plan's round has nothing to draw.
    bool PrepareDraw(RosterMode mode);
    // The box's caption: with the box ticked, how many it leaves out.
    void ShowExcludedCount();

    ProgramState& state_;
    RosterDraw draw_;
    DesignStage stage_{this};
    DrawSession session_{DrawKind::Roster, this};
    PngControl* png_ = nullptr;
    RosterControls ui_;
    // "排除已中奖" and "弃奖重抽", and what they add to the record.
    RosterAmends amends_{draw_, state_};
    AbsentMarks marks_{ui_, amends_, session_.card()};
    PlanStage* plan_ = nullptr; // "按计划抽奖"
    PeopleStage* people_ = nullptr; // the people list: who may win, masking
    RosterSphere* sphere_ = nullptr; // the names turning on a sphere while they roll

    QPixmap background_;
    QSize backgroundFor_;
    QHash<Text, QImage> prizeImages_;
    Text shownLabel_;
    // The last stop for the hall, in place of the result column it does not
    // see while the stage shows the show only.
    QLabel* resultLine_ = nullptr;
    void ShowResultLine();
    // The stage as the hall sees it while it shows the show only.
    void PlaceHallShow();
    QRect designedRolling_; // the rolling entry's place in the window's own layout
    TextList shownComboItems_;
    // The moment of celebration: several names rolling at once, and the
    // slow-down onto the winners at the stop (kit/name_reel.h).
    NameReel* reel_ = nullptr;
    bool celebrate_ = false;
    void StartReel();
    int LandReel(const StopOutcome& stop);
    void ShowReel();
};

} // namespace xl
