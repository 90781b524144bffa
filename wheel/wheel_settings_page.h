#pragma once
#include <QWidget>

#include <array>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace xl {

// The page "转盘奖设置": eight prize level boxes, "自定义生成", "刷新奖品名单",
// the hidden listing buffer and the update button.
class WheelSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit WheelSettingsPage(QWidget* parent = nullptr);
    // The combo box of prize level 1..8 (`组合框1` .. `组合框8`).
    QComboBox* levelBox(int level) const;
    // The hidden buffer of the picture name listing (`编辑框_奖品`).
    QPlainTextEdit* listingBuffer() const;

public slots:
    // "自定义生成": the eight levels to "\奖品\jiangpi.ini" ("谢谢参与" for an empty box).
    void SaveCustomPrizes();
    // "刷新奖品名单": rebuilds "\奖品名单\抽奖奖品.txt" from the prize pictures.
    void RefreshPrizeList();

private:
    std::array<QComboBox*, 8> levelBoxes_{};
    QPlainTextEdit* buffer_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* refreshButton_ = nullptr;
    QPushButton* updateButton_ = nullptr;
    bool listing_ = false;
};

} // namespace xl
