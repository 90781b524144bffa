#pragma once
// The sign-in wall (签到墙) for the hall's screen while guests arrive: the
// names as they check in, masked as the stage masks them, the newest on
// top, "已签到 N / M", and, while check-in from phones runs, its QR code with
// the address under it. It only shows: the check-in window tells it who
// arrived.
#include "data/checkin.h"

#include <QWidget>

class QLabel;
class QListWidget;

namespace xl {

class SignInWall : public QWidget {
    Q_OBJECT
public:
    // How many names stay on the wall.
    static constexpr int kNamesShown = 12;

    explicit SignInWall(const CheckInStore& store, QWidget* parent = nullptr);

    // Someone checked in (their place in the people list).
    void Arrived(qsizetype person);
    // The count, and the QR code as check-in from phones now stands.
    void Refresh();

    QLabel* count() const { return count_; }
    QListWidget* names() const { return names_; }
    QLabel* code() const { return code_; }

private:
    const CheckInStore& store_;
    QLabel* count_ = nullptr;
    QListWidget* names_ = nullptr;
    QLabel* code_ = nullptr;
    QLabel* link_ = nullptr;
};

} // namespace xl
