#pragma once
// What each laptop keeps of a pairing, in its data folder, so that a
// connection lost for a while, or a program started again, goes on without
// the code: the standby's id, the pairing secret, the other laptop's name
// and, for the standby, where the main laptop listens; and whether the
// standby took over (the main laptop keeps that too once told, so that it
// never draws again on its own, even after a restart).
#include "runtime/files.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace xl {

struct StandbyPairing {
    QByteArray id; // the standby's, 16 bytes
    QByteArray secret; // kSecretBytes
    QString name; // the other laptop's name
    QString host; // the standby's: the main laptop's address and port
    quint16 port = 0;
    bool takenOver = false;
    QDateTime takenAt;
    QString takenBy; // the main's: the standby that took over
    bool mainTold = false; // the standby's: the main laptop confirmed it knows
};

std::optional<StandbyPairing> ReadPairing(const QString& path);
WriteResult WritePairing(const QString& path, const StandbyPairing& pairing);

// The files of this laptop's data folder: as the main laptop, and as a
// standby.
QString MainPairingPath();
QString StandbyPairingPath();

// This laptop's name as the other one shows it.
QString LaptopName();

} // namespace xl
