#pragma once
#include <QWidget>

namespace xl {

// The page "宫格奖设置": ring size, grid prizes and background.
class GridSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit GridSettingsPage(QWidget* parent = nullptr);
    // The rule run after every change of the main window's page: empty the
    // grid prize box; when the grid page is shown and the prize list holds at
    // least two entries, list the grid prizes each followed by ",".
    void FillPrizeBox(bool gridPageShown);
};

} // namespace xl
