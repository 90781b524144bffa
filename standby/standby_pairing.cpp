/*
 * Keeps a pairing as a JSON file, its two byte strings as hex text, and gives the file's path for
 * each role and this laptop's name.
 */
#include "standby/standby_pairing.h"

#include "data/paths.h"
#include "standby/standby_wire.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

namespace xl {

// Text that is not JSON, or was cut short, parses to an empty object, which the length check turns
// away. Other missing fields read as empty, 0 or false.
std::optional<StandbyPairing> ReadPairing(const QString& path)
{
    const QJsonObject o = QJsonDocument::fromJson(ReadFileBytes(path)).object();
    StandbyPairing p;
    p.id = QByteArray::fromHex(o.value("id").toString().toLatin1());
    p.secret = QByteArray::fromHex(o.value("secret").toString().toLatin1());
    if (p.id.size() != 16 || p.secret.size() != kSecretBytes)
        return std::nullopt;
    p.name = o.value("name").toString();
    p.host = o.value("host").toString();
    p.port = quint16(o.value("port").toInt());
    p.takenOver = o.value("takenOver").toBool();
    p.takenAt = QDateTime::fromString(o.value("takenAt").toString(), Qt::ISODate);
    p.takenBy = o.value("takenBy").toString();
    p.mainTold = o.value("mainTold").toBool();
    return p;
}

WriteResult WritePairing(const QString& path, const StandbyPairing& p)
{
    QJsonObject o{{"id", QString::fromLatin1(p.id.toHex())},
                  {"secret", QString::fromLatin1(p.secret.toHex())},
                  {"name", p.name},
                  {"host", p.host},
                  {"port", int(p.port)},
                  {"takenOver", p.takenOver},
                  {"takenBy", p.takenBy},
                  {"mainTold", p.mainTold}};
    // Kept to whole seconds: 21:03:12.345 comes back as 21:03:12. An invalid time is left out and
    // reads back as invalid.
    if (p.takenAt.isValid())
        o.insert("takenAt", p.takenAt.toString(Qt::ISODate));
    return WriteFileBytes(path, QJsonDocument(o).toJson());
}

QString MainPairingPath()
{
    return RunDirectory() + QStringLiteral("/备用电脑-主电脑.json");
}

QString StandbyPairingPath()
{
    return RunDirectory() + QStringLiteral("/备用电脑-备用.json");
}

// Cut to 64 characters, the same limit StandbyHost puts on a name it receives.
QString LaptopName()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("备用电脑") : name.left(64);
}

} // namespace xl
