#pragma once
// Check-in from phones as the program runs it ("手机签到"): while it is on,
// one server takes the phones' check-ins on the address the organiser
// chose, into the check-in store it was started with (the check-in
// window's, which it shares); off, no port is open. It stops with the
// program. A build without the server (Available() false) leaves the
// switch out; Start then says so.
#include "data/checkin.h"
#include "phones/phone_addresses.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace xl {

// The port phones connect to when it is free (otherwise any free one), so
// that a firewall rule made once goes on working.
inline constexpr quint16 kPhonePort = 8765;

class PhoneCheckIn : public QObject {
    Q_OBJECT
public:
    // Built with the server.
    static bool Available();
    static PhoneCheckIn& Current();
    ~PhoneCheckIn() override;

    // Starts the server on `address` (one of PhoneAddresses) with `store`
    // (stopping one running).
    // Empty when it runs, otherwise why not.
    QString Start(std::shared_ptr<CheckInStore> store, const QHostAddress& address);
    void Stop();
    bool Running() const;
    std::shared_ptr<CheckInStore> Store() const;
    // The address phones open ("http://192.168.1.20:8765/…/"), and its QR code.
    QString PageAddress() const;
    QImage Code(int modulePixels = 6) const;
    // "我中奖了吗？" from the guests' phones: what the one the stage shows
    // as `shown` won in this event ("三等奖 蓝牙耳机", empty when the prize
    // is not known), nothing when they did not (the program's draws tell).
    using WinCheck = std::function<std::optional<Text>(const Text& shown)>;
    void SetWinCheck(WinCheck check);

signals:
    void checkedIn(qsizetype person);
    void runningChanged(bool running);

private:
    PhoneCheckIn();
    struct Running;
    std::unique_ptr<struct Running> running_;
    WinCheck winCheck_;
};

// What "用手机试一试" tells the organiser.
QString PhoneTrialText(const QString& pageAddress);

} // namespace xl
