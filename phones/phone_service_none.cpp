// Built without Qt HTTP Server or libqrencode: check-in from phones is not
// there, and says so.
#include "phones/phone_service.h"

namespace xl {

struct PhoneCheckIn::Running {};

bool PhoneCheckIn::Available()
{
    return false;
}

PhoneCheckIn::PhoneCheckIn() = default;
PhoneCheckIn::~PhoneCheckIn() = default;

PhoneCheckIn& PhoneCheckIn::Current()
{
    static PhoneCheckIn service;
    return service;
}

QString PhoneCheckIn::Start(std::shared_ptr<CheckInStore>, const QHostAddress&)
{
    return QStringLiteral("这个版本没有手机签到");
}

void PhoneCheckIn::SetWinCheck(WinCheck) {}

void PhoneCheckIn::Stop() {}

bool PhoneCheckIn::Running() const
{
    return false;
}

std::shared_ptr<CheckInStore> PhoneCheckIn::Store() const
{
    return nullptr;
}

QString PhoneCheckIn::PageAddress() const
{
    return {};
}

QImage PhoneCheckIn::Code(int) const
{
    return {};
}

QString PhoneTrialText(const QString&)
{
    return {};
}

} // namespace xl
