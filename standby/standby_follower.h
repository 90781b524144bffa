#pragma once
// The standby laptop's side of "备用电脑": it pairs with the main laptop (the
// code typed once), follows its files into this laptop's own folders
// (followed_files.h), each through the program's one write path, and tells
// how far it got: "备用：已同步到 21:03:12，第 3 轮 已抽 4 / 10". A lost
// connection is taken up again every second under the kept pairing, from
// the bytes this laptop holds, for as long as it takes.
//
// It never draws while the main laptop answers: its draws are held
// (data/draw_hold.h) while it follows. When no heartbeat came for the
// silence allowed (5 s unless set), it offers "接管": TakeOver files the
// main laptop's interrupted draws with the results (as a restart would),
// releases the hold, takes nothing more from the stream, and tells the main
// laptop as soon as it answers again, so that it never draws on its own.
#include "standby/followed_files.h"
#include "standby/standby_pairing.h"
#include "standby/standby_wire.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>

class QTcpSocket;
class QTimer;

namespace xl {

class StandbyFollower : public QObject {
    Q_OBJECT
public:
    // `pairingFile`: where the pairing is kept (StandbyPairingPath()).
    StandbyFollower(FollowedFolders folders, QString pairingFile, QObject* parent = nullptr);
    ~StandbyFollower() override;

    // Pairs with the main laptop at `host`:`port` with the code the
    // organiser typed (TypedPairingCode); false when it cannot be a code.
    bool Pair(const QString& host, quint16 port, const QString& typedCode);
    // Follows under the pairing kept from before; false when none is kept.
    bool Resume();
    // Follows no more (the hold is released).
    void Stop();

    enum class State { Off, Connecting, Following, Refused, TakenOver };
    State state() const { return state_; }
    // Why the main laptop refused, or why a file could not be written.
    const QString& problem() const { return problem_; }
    bool paired() const { return pairing_.has_value() && !pairing_->secret.isEmpty(); }
    // The main laptop's time in its last heartbeat.
    const QDateTime& syncedTo() const { return syncedTo_; }
    // How long since the main laptop last answered, in ms.
    qint64 silentMs() const { return answered_.elapsed(); }
    void SetSilenceMs(int ms) { silenceMs_ = ms; }
    bool mainSilent() const;
    // "接管" can be offered: paired, not taken over, and the main laptop
    // silent for the silence allowed.
    bool CanTakeOver() const;
    // Takes over; false (nothing done) unless CanTakeOver.
    bool TakeOver();
    // Whether the main laptop confirmed it knows of the takeover.
    bool mainTold() const { return pairing_ && pairing_->mainTold; }
    // The console's line.
    QString StatusText() const;
    // Pieces written so far (for the tests and the status).
    qsizetype written() const { return written_; }
    // What the main laptop calls the draws it holds for.
    void SetFolders(const FollowedFolders& folders) { folders_ = folders; }

signals:
    void changed();
    // The main laptop went silent (true) or answered again (false).
    void silenceChanged(bool silent);
    void filesChanged();

private:
    void Connect();
    void Connected();
    void Read();
    void Handle(const QByteArray& frame);
    void Apply(const QCborMap& message);
    void Lost();
    void Send(const QCborMap& message);
    void Hold();
    void Fail(const QString& why, State state);

    FollowedFolders folders_;
    QString pairingFile_;
    std::optional<StandbyPairing> pairing_;
    QString code_; // while pairing
    State state_ = State::Off;
    QString problem_;
    QTcpSocket* socket_ = nullptr;
    FrameReader reader_;
    enum class Stage { Hello, Proof, Following } stage_ = Stage::Hello;
    ExchangeKeys exchange_;
    QByteArray nonce_;
    QByteArray newSecret_;
    FrameSeal in_;
    FrameSeal out_;
    QTimer* retry_ = nullptr;
    QTimer* watch_ = nullptr;
    QElapsedTimer answered_;
    bool silentTold_ = false;
    int silenceMs_ = 5000;
    QDateTime syncedTo_;
    struct Staged {
        qint64 offset = 0;
        QByteArray bytes;
        bool replace = false;
    };
    QHash<QString, Staged> staged_;
    qsizetype written_ = 0;
    mutable QString planCache_;
    mutable bool planStale_ = true;
};

} // namespace xl
