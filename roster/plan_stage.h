#pragma once
// Drawing by the prize plan in the number and name draw window: the switch
// "按计划抽奖", the panel that shows the hall the round being drawn (奖项,
// 奖品, its picture, "已抽 4 / 10" and what comes next), the steps from round
// to round, and what a planned draw does before it starts. The rounds and
// counts are PlanRun's; the winners are RosterDraw's.
#include "kit/design_stage.h"
#include "journal/draw_record.h"
#include "roster/plan_run.h"
#include "roster/roster_draw.h"
#include "runtime/files.h"

#include <QObject>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QWidget;

namespace xl {

class PlanStage : public QObject {
    Q_OBJECT
public:
    // Reads the plan of the data folder and how far the day's result lines
    // got in it; the switch is offered only when it holds at least one
    // round (a broken plan file is told once, naming its row, and the draw
    // goes on without it). `record` is the opening's.
    PlanStage(QWidget* window, DesignStage& stage, ProgramState& state, DrawRecord& record);

    // The opening's record commits to the plan and where the day stood in
    // it when the switch is on, and to no plan when it is off. Called once
    // the record holds the draw's own lists. The switch can be turned until
    // the first stop, the code on screen following it (Switched); after
    // that it can be turned off, and on again only when the code includes
    // the plan (otherwise it says to reopen the window).
    void Record();

    // The panel in the event's look shown now (the classic dark red, else the
    // theme's card). At the opening and after every change of the look.
    void TakeLook();

    // The switch is there and on.
    bool on() const;
    PlanRun& run() { return run_; }
    QCheckBox* switchBox() const { return switch_; }

    // Before a draw starts in `mode`. Off: the draw is as without a plan.
    // On: the draw prepares the round (RosterDraw::PrepareRound), and the
    // panel shows it. False when the round has nothing left to draw.
    bool Prepare(RosterDraw& draw, RosterMode mode, const std::function<void()>& leaveOut);
    // Just before a planned stop draws: under the lock of the day's results
    // file, held until AfterStop (the stop is recorded by then), the day's
    // places are counted again (PlanPlacesToday), so that a place another
    // copy of the program drew since the start is not drawn again; the stop
    // draws no more than its round has left (none when it is full).
    void BeforeStop(RosterDraw& draw);
    void AfterStop() { lock_.reset(); }

    // The organiser's steps (keys and the right-click menu); stepping past
    // a round with places left asks first. Not while a draw rolls.
    void StepNext();
    void StepPrevious();
    void AddMenuEntries(QMenu* menu, bool drawing);
    // Down and Up step to the next and previous round, never while a draw
    // rolls (`drawing`). True when the key was one of them.
    bool HandleKey(const QKeyEvent* event, bool drawing);

    // Places the switch under the exclude box and the panel on the left of
    // the central column (both in design units).
    void Place(const QRect& column, const QRect& excludeBox);
    // Brings the panel up to date.
    void Show();
    // What the operator's console says of the plan: the round and its prize,
    // how many are drawn and left, and the round after it. Empty when off.
    QStringList ConsoleLines() const;

signals:
    // The switch was turned; the window shows the draw and its code as they
    // now are.
    void Switched(bool on);

private:
    QLabel* MakeLabel(const char* name, int pixelHeight, int weight);
    // Tells once, before a draw or a step, when the plan file changed on
    // disk since the window opened (the window keeps its copy).
    void TellIfChanged();
    void Turned(bool checked);
    // The day's places as the records prove them, this opening's included.
    void Recount();

    QWidget* window_;
    DesignStage& stage_;
    ProgramState& state_;
    DrawRecord& record_;
    PlanRun run_;
    QCheckBox* switch_ = nullptr;
    QWidget* panel_ = nullptr;
    QLabel* level_ = nullptr;
    QLabel* prize_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* progress_ = nullptr;
    QLabel* notice_ = nullptr;
    Text shownPicture_;
    bool shownPictureValid_ = false;
    QSize shownBox_;
    std::unique_ptr<FileLock> lock_; // from BeforeStop to AfterStop
};

} // namespace xl
