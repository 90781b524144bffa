#pragma once
#include <QWidget>

class QTabWidget;

namespace xl {

struct ProgramState;
class WheelSettingsPage;
class ListToolsPage;
class GridSettingsPage;
class MainToolbar;
class HelpPage;
class PlanPage;
class LookPage;

// The start-up window: skin, toolbar, the tab control with the three settings
// pages and the help page.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Loads the prize lists into `state` and hands it to the pages and the
    // draw windows it opens.
    explicit MainWindow(ProgramState& state, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs the creation steps again: skin, prize lists and the level boxes
    // (refilled, not appended to), grid prize list. Run whenever a page says
    // the prize lists changed.
    void ReloadMainLists();

    // Scales the window, laid out for a 1366x768 screen, to a screen with
    // this free area, as a draw window on it is scaled (done at start for
    // the primary screen; a window already scaled keeps its scale).
    void FitToScreen(QSize screenArea);
    double designFactor() const;

    QTabWidget* tabs() const;
    // The pages not on show at the start are made when first asked for.
    WheelSettingsPage* wheelPage() const;
    ListToolsPage* listToolsPage() const;
    GridSettingsPage* gridPage() const;
    MainToolbar* toolbar() const; // `工具条1`
    HelpPage* helpPage() const; // the page "关于"
    LookPage* lookPage() const;

    // "新的活动", after the organiser's OK: the event the plan's progress and
    // "排除已中奖" follow starts now. False when cancelled or not stored.
    bool StartNewEvent();
    PlanPage* planPage() const; // the page "抽奖计划"

    // "导出活动…": the whole event into one file (bundle/event_bundle.h), at
    // the place the save dialog gives. True when it was written.
    bool ExportEventFile();
    // "导入活动…": an event file chosen in the open dialog, checked whole,
    // shown (ImportConfirmation) and, on "导入", put in place of this
    // laptop's event, whose files go into a dated backup. True when imported.
    bool ImportEventFile();

    // "彩排" (on) and "结束彩排" (off), see data/rehearsal.h. False when the
    // rehearsal could not be started, or its files not all deleted (told).
    bool SetRehearsal(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void RunCreationSteps();
    // When the event in force began, under "新的活动".
    void ShowEvent();
    // The switch "彩排" as the rehearsal stands.
    void ShowRehearsal();
    // The page of tab `index`, made and put in its tab if it is not yet.
    QWidget* EnsurePage(int index) const;
    struct Impl;
    Impl* impl_;
};

} // namespace xl
