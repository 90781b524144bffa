#pragma once
// The addresses of this laptop a phone on the venue's Wi-Fi (or on the
// laptop's own hotspot) can reach: private IPv4 addresses (10/8,
// 172.16/12, 192.168/16) of interfaces that are up, never loopback or
// link-local. The likely one comes first: a home, venue or hotspot network
// (192.168, then 172.16/12, then 10), a virtual machine's or container's
// bridge last.
#include <QHostAddress>
#include <QList>
#include <QString>

namespace xl {

struct PhoneAddress {
    QHostAddress address;
    QString interfaceName; // as the system names it ("wlan0", "WLAN")
    bool operator==(const PhoneAddress&) const = default;
};

bool IsVenueAddress(const QHostAddress& address);
// The venue addresses among `candidates`, the likely one first.
QList<PhoneAddress> RankPhoneAddresses(const QList<PhoneAddress>& candidates);
// This laptop's, ranked; empty when it is on no such network.
QList<PhoneAddress> PhoneAddresses();

} // namespace xl
