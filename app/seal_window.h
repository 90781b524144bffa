#pragma once
// "封存…" in the main window: the evening sealed before the party (see
// data/evening_seal.h). It tells what a seal fixes and whether one is in
// force, makes one (a new seal over one in force needs its reason, and names
// the old code), shows its code large with a QR code of its whole digest to
// post in the company's group, and lifts it ("解除封存") after the party.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace xl {

struct EveningSeal;

class SealWindow : public QDialog {
    Q_OBJECT
public:
    explicit SealWindow(QWidget* parent = nullptr);

    // "封存" / "重新封存" with the reason in the box; false, told in the
    // window, when it could not be made (no reason for a new seal, a seal
    // file that cannot be read, a write that failed).
    bool Seal();
    // "解除封存" with the reason in the box.
    bool Lift();

    QLineEdit* reasonBox() const { return reason_; }
    QLabel* codeLabel() const { return code_; }
    QLabel* qrLabel() const { return qr_; }
    QLabel* stateLabel() const { return state_; }

private:
    void ShowState();
    void ShowSeal(const EveningSeal& seal);

    QLabel* state_ = nullptr;
    QLabel* code_ = nullptr;
    QLabel* qr_ = nullptr;
    QLineEdit* reason_ = nullptr;
    QPushButton* seal_ = nullptr;
    QPushButton* lift_ = nullptr;
    double factor_ = 1.0;
};

} // namespace xl
