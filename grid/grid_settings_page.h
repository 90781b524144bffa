#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace xl {

struct ProgramState;

// The page "宫格奖设置": ring size, grid prizes and background.
class GridSettingsPage : public QWidget {
    Q_OBJECT
public:
    // Reads the prize lists of `state`.
    explicit GridSettingsPage(ProgramState& state, QWidget* parent = nullptr);
    // The rule run after every change of the main window's page: empty the
    // grid prize box; when the grid page is shown and the prize list holds at
    // least two entries, list the grid prizes each followed by ",".
    void FillPrizeBox(bool gridPageShown);

    QLineEdit* acrossBox() const { return acrossBox_; } // `编辑框_宫格行`
    QLineEdit* downBox() const { return downBox_; } // `编辑框_宫格列`
    QLabel* countLabel() const { return countLabel_; } // `透明标签_总奖个数`
    QLineEdit* backgroundBox() const { return backgroundBox_; } // `编辑框1`
    QPlainTextEdit* prizeBox() const { return prizeBox_; } // `编辑框_宫格奖品`
    QRadioButton* randomChoice() const { return randomChoice_; } // `单选框_随机`
    QRadioButton* customChoice() const { return customChoice_; } // `单选框_自定义`

public slots:
    // "确  定": stores both counts as typed and shows how many prizes the ring needs.
    void SetGridSize();
    // "设置奖品": the picture listing (random) or the typed prizes (custom).
    void SetPrizes();
    // "更新奖品名单": the grid prize list from the pictures in "\宫格抽\奖品\".
    void UpdatePrizeList();
    // "底图": chooses the grid window's background picture.
    void ChooseBackground();

signals:
    // The grid prize list file was written: the main window reloads its lists.
    void prizeListsChanged();

private:
    void AppendGridPrizes();

    ProgramState& state_;
    QLineEdit* acrossBox_ = nullptr;
    QLineEdit* downBox_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLineEdit* backgroundBox_ = nullptr;
    QPlainTextEdit* prizeBox_ = nullptr;
    QRadioButton* randomChoice_ = nullptr;
    QRadioButton* customChoice_ = nullptr;
    QPushButton* updateButton_ = nullptr;
    bool listing_ = false; // "更新奖品名单" is listing the pictures
};

} // namespace xl
