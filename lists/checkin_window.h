#pragma once
// The check-in window for the door: a large field where a name or staff
// number is typed, or scanned (a barcode reader types the number and Enter),
// a large answer ("✓ 张伟（销售部）已签到", or why not), "已签到 N / M"
// always in view, and the people list to search and to tick or untick by
// hand. The work is done by the CheckInStore; the window only shows it.
#include "data/checkin.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QLineEdit;
class QListView;
class QSortFilterProxyModel;

namespace xl {

class SignInWall;

class CheckInWindow : public QDialog {
    Q_OBJECT
public:
    // The store must be open; it outlives the window.
    explicit CheckInWindow(CheckInStore& store, QWidget* parent = nullptr);
    ~CheckInWindow() override;

    // Enter in the input field: the typed text is looked up and checked in.
    void Submit();
    // A tick in the list (by its row in the people list).
    void SetPresent(qsizetype person, bool present);
    // Check-in from phones beside the door (in a build that has it): the
    // switch "手机签到", the address phones reach, its QR code and the
    // address under it, and "用手机试一试". `shared` is the store the
    // window shows, which the phones' server writes into as long as it runs.
    void OfferPhones(std::shared_ptr<CheckInStore> shared);
    // Turns the phones' server on or off, as the switch does; false (and
    // the organiser told why) when it could not start.
    bool SetPhonesOn(bool on);

    // The sign-in wall for the hall's screen ("签到墙"), opened or raised,
    // full screen where the stage is projected; "收起签到墙" leaves that
    // screen to the draws.
    SignInWall* OpenWall();
    void PutWallAway();
    QPushButton* wallAway() const { return wallAway_; }
    SignInWall* wall() const { return wall_; }

    QCheckBox* phones() const { return phones_; }
    QComboBox* phoneAddress() const { return phoneAddress_; }
    QLabel* phoneCode() const { return phoneCode_; }
    QLabel* phoneLink() const { return phoneLink_; }

    QLineEdit* input() const { return input_; }
    QLabel* answer() const { return answer_; }
    QLabel* count() const { return count_; }
    QLineEdit* search() const { return search_; }
    QListView* list() const { return list_; }

private:
    class Model;
    void Show(const CheckInStore::Result& result);
    void ShowPhones();

    CheckInStore& store_;
    std::unique_ptr<Model> model_;
    QSortFilterProxyModel* filter_ = nullptr;
    QLineEdit* input_ = nullptr;
    QLabel* answer_ = nullptr;
    QLabel* count_ = nullptr;
    QLineEdit* search_ = nullptr;
    QListView* list_ = nullptr;
    QHBoxLayout* outer_ = nullptr;
    std::shared_ptr<CheckInStore> shared_;
    QCheckBox* phones_ = nullptr;
    QComboBox* phoneAddress_ = nullptr;
    QLabel* phoneCode_ = nullptr;
    QLabel* phoneLink_ = nullptr;
    QLabel* phoneWarning_ = nullptr;
    QPushButton* phoneTrial_ = nullptr;
    SignInWall* wall_ = nullptr;
    QPushButton* wallAway_ = nullptr;
};

// The button "签到…": reads the people list and the check-in file of the data
// folder (telling what could not be read) and shows the window. False when
// there is no one to check in.
bool OpenCheckIn(QWidget* parent);
// At start-up, when "手机签到" was left on: the server again, on the address
// chosen before when the laptop still has it (otherwise the likely one),
// with the people list and check-in file of the data folder. Tells nobody:
// the check-in window shows how it stands.
void ResumePhoneCheckIn();

} // namespace xl
