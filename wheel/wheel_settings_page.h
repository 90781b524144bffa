#pragma once
#include <QWidget>

class QComboBox;
class QPlainTextEdit;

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
};

} // namespace xl
