#pragma once
// The server the guests' phones check in at, on the venue's Wi-Fi. It
// answers only under a secret path of 128 random bits, which the QR code's
// address carries (every other request is refused), and only this: the
// check-in page (GET) and the check-in itself (POST of 工号 and 姓名). A
// check-in goes through the check-in store of the check-in window, written
// and synced before the phone is answered; the phone learns only whether
// its own 工号 and 姓名 name one person of the list, never the list. A guest
// checked in may ask "我中奖了吗？" (POST of the same two to .../won).
// The server runs on the thread that made it, which must be the one the
// store lives on: its handlers run there, one after the other.
#include "data/checkin.h"
#include "phones/phone_guard.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;

namespace xl {

class PhoneServer : public QObject {
    Q_OBJECT
public:
    PhoneServer(CheckInStore& store, const PhoneLimits& limits = {}, QObject* parent = nullptr);
    ~PhoneServer() override;

    // Listens on `address` (port 0: any free one). Empty when listening,
    // otherwise why not, as a plain sentence.
    QString Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const;
    QHostAddress Address() const;
    // The secret of this run: 32 hex digits, new for every server.
    const QString& Secret() const { return secret_; }
    // The address the QR code carries: http://192.168.1.20:8080/<secret>/
    QUrl PageUrl() const;
    const PhoneGuard& Guard() const { return *guard_; }
    // Answers name the guest masked ("张*三，签到成功").
    void SetMaskNames(bool masked) { masked_ = masked; }
    // "我中奖了吗？": what a guest, by the name the stage shows them under,
    // won in this event ("三等奖 蓝牙耳机"; empty when the prize is not
    // known), or nothing when they did not win. Unset: the phones are told
    // it cannot be looked up now.
    using WinCheck = std::function<std::optional<Text>(const Text& shown)>;
    void SetWinCheck(WinCheck check) { winCheck_ = std::move(check); }

signals:
    // A guest checked in from a phone (its place in the people list).
    void checkedIn(qsizetype person);

private:
    QHttpServerResponse Answer(const QHttpServerRequest& request);
    // The check-in (`asking` false) or "我中奖了吗？" of a checked-in guest.
    QHttpServerResponse CheckIn(const QHttpServerRequest& request, bool asking);

    CheckInStore& store_;
    PhoneLimits limits_;
    std::unique_ptr<QHttpServer> http_;
    PhoneGuard* guard_ = nullptr;
    QString secret_;
    bool masked_ = true;
    WinCheck winCheck_;
};

} // namespace xl
