#pragma once
// The main window's toolbar `工具条1`: eleven entries (separators included),
// three buttons with a drop-down arrow and the plain "关于" button.
#include <QToolBar>
#include <QToolButton>

namespace xl {

// A tool button whose arrow part reports a click of its own and opens no menu.
class DropDownToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit DropDownToolButton(QWidget* parent = nullptr);
    // The arrow part, in the button's coordinates.
    QRect arrowRect() const;
signals:
    void arrowClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// What the toolbar's buttons do; each value is the entry's place on the bar.
enum class ToolbarCommand { WheelDraw = 1, RosterDraw = 3, GridDraw = 5, About = 9 };

class MainToolbar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kEntryCount = 11;
    static constexpr int kIconSize = 48;
    explicit MainToolbar(QWidget* parent = nullptr);
    // The button of entry `index` (0..10); null for a separator.
    QToolButton* button(int index) const;
    bool isSeparator(int index) const;
signals:
    // The button part of a command's entry was clicked.
    void commandClicked(ToolbarCommand command);
    // The drop-down arrow of a draw's entry was clicked.
    void arrowClicked(ToolbarCommand command);

private:
    QToolButton* buttons_[kEntryCount] = {};
};

} // namespace xl
