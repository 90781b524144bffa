#pragma once
// "现场随机数" on the stage: before the opening's first stop it asks the hall
// for digits (a guest calls out six, or dice are thrown), which the organiser
// types into its box; once taken they stay on show ("现场随机数：385912"),
// and every stop of the opening draws from its key and them (HallStopKey).
// Digits refused (none, too many, anything but 0-9) are told in the box;
// digits the same as the last opening's are taken, and said so.
#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

namespace xl {

class HallNumbersBox : public QFrame {
    Q_OBJECT
public:
    // `take` gets the digits and answers whether the opening took them.
    HallNumbersBox(QWidget* window, std::function<bool(const QByteArray&)> take);

    bool taken() const { return taken_; }
    // Puts the cursor in the box (a draw key before the digits were taken).
    void Ask();
    // What the box says under its field, for the hall and the organiser.
    QString note() const;
    QLineEdit* field() const { return field_; }
    // The line the console shows; empty until the digits are taken.
    QString shownLine() const;
    // Takes the digits in the field (Enter or "确定"); refused digits are
    // told under it.
    void Take();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    std::function<bool(const QByteArray&)> take_;
    QLabel* title_ = nullptr;
    QLineEdit* field_ = nullptr;
    QPushButton* button_ = nullptr;
    QLabel* note_ = nullptr;
    QByteArray digits_;
    bool taken_ = false;
};

} // namespace xl
