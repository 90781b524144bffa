#pragma once
#include <QWidget>

class QTabWidget;

namespace xl {

class WheelSettingsPage;
class ListToolsPage;
class GridSettingsPage;
class MainToolbar;
class HelpPage;

// The start-up window: skin, toolbar, the tab control with the three settings
// pages and the help page.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs the creation steps again: skin, prize lists and the level boxes
    // (refilled, not appended to), grid prize list.
    void ReloadMainLists();

    QTabWidget* tabs() const;
    WheelSettingsPage* wheelPage() const;
    ListToolsPage* listToolsPage() const;
    GridSettingsPage* gridPage() const;
    MainToolbar* toolbar() const;   // `工具条1`
    HelpPage* helpPage() const;     // the page "关于"

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void RunCreationSteps();
    struct Impl;
    Impl* impl_;
};

// The one main window of the run, or null before it exists.
MainWindow* TheMainWindow();
// ReloadMainLists on the main window (no-op without one).
void ReloadMainLists();

} // namespace xl
