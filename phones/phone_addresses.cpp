/*
 * Finds the machine's private IPv4 addresses and puts the likeliest for a phone to reach first.
 * PhoneAddresses gathers the entries of interfaces that are up, running and not loopback;
 * RankPhoneAddresses filters them through IsVenueAddress, drops repeats and sorts by Rank.
 */
#include "phones/phone_addresses.h"

#include <QNetworkInterface>

#include <algorithm>
#include <cstring>

namespace xl {

namespace {

// Lower is better. The prefix gives 0, 1 or 2 and a virtual interface adds 10, so the worst
// physical one (2) still precedes the best virtual one (10).
int Rank(const PhoneAddress& candidate)
{
    const quint32 ip = candidate.address.toIPv4Address();
    int rank = (ip >> 16) == 0xC0A8 ? 0 : (ip >> 20) == 0xAC1 ? 1 : 2;
    static const char* const kVirtual[] = {"docker",    "veth",    "br-", "virbr", "vmnet", "vbox", "virtualbox",
                                           "vethernet", "hyper-v", "tun", "tap",   "wg",    "zt",   "utun"};
    const QString name = candidate.interfaceName.toLower();
    for (const char* mark : kVirtual) {
        // Marks of up to four letters, such as "tap", count just at the start of the name; longer
        // ones match anywhere in it.
        if (name.startsWith(QLatin1String(mark)) || (std::strlen(mark) > 4 && name.contains(QLatin1String(mark))))
            return rank + 10;
    }
    return rank;
}

} // namespace

bool IsVenueAddress(const QHostAddress& address)
{
    if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback())
        return false;
    const quint32 ip = address.toIPv4Address();
    return (ip >> 24) == 10 || (ip >> 20) == 0xAC1 || (ip >> 16) == 0xC0A8;
}

QList<PhoneAddress> RankPhoneAddresses(const QList<PhoneAddress>& candidates)
{
    QList<PhoneAddress> venue;
    for (const PhoneAddress& candidate : candidates) {
        if (IsVenueAddress(candidate.address) && !venue.contains(candidate))
            venue.append(candidate);
    }
    // Stable, so addresses of equal rank keep the order they came in.
    std::stable_sort(venue.begin(), venue.end(),
                     [](const PhoneAddress& a, const PhoneAddress& b) { return Rank(a) < Rank(b); });
    return venue;
}

QList<PhoneAddress> PhoneAddresses()
{
    QList<PhoneAddress> candidates;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries())
            candidates.append({entry.ip(), interface.humanReadableName()});
    }
    return RankPhoneAddresses(candidates);
}

} // namespace xl
