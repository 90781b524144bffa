/*
 * Keeps the program's one phone check-in service, which starts and stops a server and passes on
 * its signals. What belongs to a run is held in one Running object, so its presence alone says
 * whether the service is on, and the getters give empty values without it. The win check is kept
 * outside it and handed to each new server.
 */
#include "phones/phone_service.h"

#include "data/program_settings.h"
#include "phones/phone_server.h"
#include "phones/qr_code.h"

#include <QCoreApplication>

namespace xl {

struct PhoneCheckIn::Running {
    std::shared_ptr<CheckInStore> store;
    // Declared after the store, so it is destroyed first: the server holds only a reference to the
    // store.
    std::unique_ptr<PhoneServer> server;
};

bool PhoneCheckIn::Available()
{
    return true;
}

PhoneCheckIn::PhoneCheckIn() = default;
PhoneCheckIn::~PhoneCheckIn() = default;

// The first call must come after the application object exists: only then does the service get its
// parent and stop at quit. It is deleted with the application and must not be used later.
PhoneCheckIn& PhoneCheckIn::Current()
{
    static PhoneCheckIn* service = [] {
        auto* made = new PhoneCheckIn;
        // With the program: no port stays open past its end.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            made->setParent(app);
            QObject::connect(app, &QCoreApplication::aboutToQuit, made, &PhoneCheckIn::Stop);
        }
        return made;
    }();
    return *service;
}

QString PhoneCheckIn::Start(std::shared_ptr<CheckInStore> store, const QHostAddress& address)
{
    // Ends any earlier run first, which frees the port. If listening then fails, the service stays
    // stopped. `store` must not be null.
    Stop();
    auto running = std::make_unique<struct Running>();
    running->store = std::move(store);
    running->server = std::make_unique<PhoneServer>(*running->store);
    running->server->SetMaskNames(SwitchOn(Setting::HideDetails));
    QString why = running->server->Listen(address, kPhonePort);
    if (!why.isEmpty()) {
        running->server = std::make_unique<PhoneServer>(*running->store);
        running->server->SetMaskNames(SwitchOn(Setting::HideDetails));
        // The usual port could not be had, so the system picks a free one; PageUrl reports the one
        // it chose.
        why = running->server->Listen(address, 0);
        if (!why.isEmpty())
            return why;
    }
    running->server->SetWinCheck(winCheck_);
    connect(running->server.get(), &PhoneServer::checkedIn, this, &PhoneCheckIn::checkedIn);
    // The server is the context object, so this connection ends with it and restarts do not pile
    // up handlers.
    connect(&ProgramSettings::Current(), &ProgramSettings::changed, running->server.get(), [this](Setting which) {
        if (which == Setting::HideDetails && running_)
            running_->server->SetMaskNames(SwitchOn(Setting::HideDetails));
    });
    // Set only once listening works, and before the signal, so its receivers can already ask for
    // the address and code.
    running_ = std::move(running);
    emit runningChanged(true);
    return {};
}

void PhoneCheckIn::SetWinCheck(WinCheck check)
{
    winCheck_ = std::move(check);
    if (running_)
        running_->server->SetWinCheck(winCheck_);
}

void PhoneCheckIn::Stop()
{
    if (!running_)
        return;
    // Cleared before the signal, so its receivers already see the service as stopped.
    running_.reset();
    emit runningChanged(false);
}

bool PhoneCheckIn::Running() const
{
    return running_ != nullptr;
}

std::shared_ptr<CheckInStore> PhoneCheckIn::Store() const
{
    return running_ ? running_->store : nullptr;
}

QString PhoneCheckIn::PageAddress() const
{
    return running_ ? running_->server->PageUrl().toString() : QString();
}

QImage PhoneCheckIn::Code(int modulePixels) const
{
    // Drawn from the current address; a new start has a new secret, so a code made earlier no
    // longer works.
    return running_ ? QrCodeImage(PageAddress(), modulePixels) : QImage();
}

QString PhoneTrialText(const QString& pageAddress)
{
    return QStringLiteral("用自己的手机扫一扫上面的二维码，应打开“签到”页面（地址 %1）。\n\n"
                          "打不开时：\n"
                          "1. 手机要连在与这台电脑相同的 Wi-Fi 上（或连这台电脑开的热点），不要用手机流量。\n"
                          "2. 有的场地 Wi-Fi 开了“AP 隔离”（客户端隔离），手机之间、手机与电脑之间互相连不上："
                          "请场地关掉它，或改用这台电脑或一部手机开的热点。\n"
                          "3. Windows 第一次问到防火墙时要选“允许访问”（专用网络）；已经拒绝过的，"
                          "在“Windows 安全中心 → 防火墙和网络保护 → 允许应用通过防火墙”里勾上本程序。\n"
                          "4. 电脑有几个网络时，在上面换一个地址再试。")
        .arg(pageAddress);
}

} // namespace xl
