#pragma once
// The main laptop's side of "备用电脑": it listens on a port of the address
// the organiser chose, shows the pairing code on its console, pairs one
// standby, and streams the followed files (followed_files.h) to it as they
// are written: each file from the byte the standby holds (a file rewritten
// otherwise than by adding to its end goes whole), the removal of a journal
// once it is done, and a heartbeat. A second standby is refused while one
// is paired: only one laptop ever holds the right to take over. Turning the
// standby off forgets the pairing.
//
// The door keeps the guard's habits: few connections in all and per
// address, a handshake finished in time, small plain frames, sealed frames
// of a bounded size, and kMaxWrongTriesPerAddress failed proofs per address
// (kMaxWrongTries in all, and the code is replaced).
//
// When the standby says it took over, the main laptop keeps that in its
// pairing file, holds its own draws for good (data/draw_hold.h: "备用电脑已接
// 管，正在抽奖") and sends nothing more.
#include "standby/followed_files.h"
#include "standby/standby_pairing.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <memory>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace xl {

struct StandbyHostLimits {
    int maxConnections = 4;
    int maxConnectionsPerAddress = 2;
    int pollMs = 200; // how often the followed files are looked at
    int beatMs = 500; // how often the heartbeat goes
    qint64 maxBacklog = 8 * 1024 * 1024; // bytes not yet sent before new ones wait
};

class StandbyHost : public QObject {
    Q_OBJECT
public:
    // `pairingFile`: where the pairing is kept (MainPairingPath()).
    StandbyHost(FollowedFolders folders, QString pairingFile, StandbyHostLimits limits = {}, QObject* parent = nullptr);
    ~StandbyHost() override;

    // Listens on `address` (port 0: any free one). False with the reason
    // when it cannot.
    bool Listen(const QHostAddress& address, quint16 port, QString* problem = nullptr);
    void Close();
    quint16 port() const;
    // The code the organiser types on the standby (ShownPairingCode shows it).
    const QString& code() const { return code_; }
    bool paired() const { return pairing_.has_value(); }
    // Where the paired standby was paired (for listening there again).
    QString pairedAddress() const { return pairing_ ? pairing_->host : QString(); }
    quint16 pairedPort() const { return pairing_ ? pairing_->port : 0; }
    bool following() const; // the paired standby is connected now
    QString standbyName() const { return pairing_ ? pairing_->name : QString(); }
    bool takenOver() const { return pairing_ && pairing_->takenOver; }
    // "备用电脑已接管，正在抽奖" with its name and time, once it did.
    QString TakenOverText() const;
    // The console's line: the code, or who follows and how far.
    QString StatusText() const;
    // Forgets the pairing (a new standby can pair) and makes a new code.
    void Unpair();
    // The followed files are looked at now (the timer does it too).
    void PollNow();
    qsizetype wrongTries() const { return wrongTotal_; }
    // The file bytes sent so far.
    qint64 bytesSent() const { return bytesSent_; }
    void SetFolders(const FollowedFolders& folders) { folders_ = folders; }

signals:
    void changed();
    void tookOver(const QString& sentence);

private:
    struct Link;
    void Accept();
    void Read(Link* link);
    void Handle(Link* link, const QByteArray& frame);
    void HandleHello(Link* link, const QByteArray& frame);
    void HandleFirstSealed(Link* link, const QCborMap& message);
    void Refuse(Link* link, const QString& why);
    void WrongTry(Link* link);
    void Drop(Link* link);
    void Send(Link* link, const QCborMap& message);
    void Stream(Link* link);
    void Beat();
    void LearnTakenOver(Link* link, const QString& at);
    void HoldIfTakenOver();

    FollowedFolders folders_;
    QString pairingFile_;
    StandbyHostLimits limits_;
    std::unique_ptr<QTcpServer> server_;
    QTimer* poll_ = nullptr;
    QTimer* beat_ = nullptr;
    QString code_;
    std::optional<StandbyPairing> pairing_;
    QList<Link*> links_;
    QHash<QHostAddress, int> wrongPerAddress_;
    qsizetype wrongTotal_ = 0;
    QDateTime lastSent_;
    qint64 bytesSent_ = 0;
};

} // namespace xl
