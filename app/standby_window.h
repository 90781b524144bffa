#pragma once
// "备用电脑" in the main window: this laptop as the main one (the address and
// port it listens on, the pairing code to type on the standby, who follows)
// or as the standby (the main laptop's address, the code, how far it got,
// and "接管" once the main laptop stops answering). The window is a view of
// the one StandbyHost or StandbyFollower the program keeps for its run; a
// pairing kept from before is taken up again at start-up.
#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QComboBox;
class QSpinBox;

namespace xl {

class StandbyFollower;
class StandbyHost;

inline constexpr quint16 kStandbyPort = 47310;

class StandbyWindow : public QDialog {
    Q_OBJECT
public:
    // `openDraw` opens the number and name draw once this laptop took over.
    StandbyWindow(std::function<void()> openDraw, QWidget* parent = nullptr);
    ~StandbyWindow() override;

    // At start-up: a pairing kept from before listens or follows again.
    void ResumeKept();
    StandbyHost* host() const { return host_.get(); }
    StandbyFollower* follower() const { return follower_.get(); }
    // The line the main window shows under its buttons (empty: none).
    QString StatusLine() const;

signals:
    void statusChanged();

private:
    void StartMain();
    void StopMain();
    void PairStandby();
    void StopStandby();
    void TakeOver();
    void Show();

    std::function<void()> openDraw_;
    std::unique_ptr<StandbyHost> host_;
    std::unique_ptr<StandbyFollower> follower_;
    QComboBox* address_ = nullptr;
    QSpinBox* port_ = nullptr;
    QPushButton* mainButton_ = nullptr;
    QLabel* code_ = nullptr;
    QLabel* mainStatus_ = nullptr;
    QLineEdit* mainAddress_ = nullptr;
    QSpinBox* mainPort_ = nullptr;
    QLineEdit* typed_ = nullptr;
    QPushButton* pairButton_ = nullptr;
    QPushButton* takeOverButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QLabel* standbyStatus_ = nullptr;
};

} // namespace xl
