/*
 * Takes each connection through three stages, then feeds it files. A plain hello chooses pairing
 * by code or resuming under the kept secret and gives the link its two seals. The first sealed
 * frame that opens proves both sides have the same keys, and a "hello" in it moves the link to
 * Following. After that two timers drive Stream, which sends what changed on disk, and Beat adds a
 * heartbeat. Once pairing_ records a takeover, both stop sending. Drop frees a link, so code that
 * may have dropped one looks in links_ before touching it again.
 */
#include "standby/standby_host.h"

#include "data/draw_hold.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "standby/standby_wire.h"

#include <QCborArray>
#include <QFile>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace xl {

// One accepted connection. Accept creates it and puts it in links_; Drop or Close deletes it, and
// no pointer to it may be used after that.
struct StandbyHost::Link {
    QTcpSocket* socket = nullptr;
    QHostAddress address;
    FrameReader reader;
    enum class Stage { Hello, Proof, Following } stage = Stage::Hello;
    bool pairing = false; // with the code; otherwise under the kept secret
    bool refused = false; // told why, and closing
    QByteArray id;
    QByteArray secret; // the pairing's, once the standby proved the code
    QString name;
    FrameSeal in;
    FrameSeal out;
    QTimer* deadline = nullptr;
    // What this side believes the standby holds of one file, and how the file looked when last
    // compared. It lives with the link, so each new connection starts from what the standby
    // reports.
    struct Sent {
        qint64 offset = -1; // the bytes the standby holds; -1: none known
        QByteArray sha; // of those bytes
        qint64 size = -1; // the file as last looked at
        QDateTime modified;
    };
    QHash<QString, Sent> sent;
};

namespace {

QString MainNow()
{
    return CurrentServices().clock->Now().toString(Qt::ISODateWithMs);
}

} // namespace

// pairing_ is read through the member pairingFile_, because the parameter has been moved from by
// then; the header must therefore declare pairingFile_ before pairing_.
StandbyHost::StandbyHost(FollowedFolders folders, QString pairingFile, StandbyHostLimits limits, QObject* parent)
    : QObject(parent), folders_(std::move(folders)), pairingFile_(std::move(pairingFile)), limits_(limits),
      code_(NewPairingCode()), pairing_(ReadPairing(pairingFile_))
{
    poll_ = new QTimer(this);
    connect(poll_, &QTimer::timeout, this, &StandbyHost::PollNow);
    beat_ = new QTimer(this);
    connect(beat_, &QTimer::timeout, this, &StandbyHost::Beat);
    // A takeover kept in the pairing file holds the draws from construction on, before Listen is
    // called.
    HoldIfTakenOver();
}

StandbyHost::~StandbyHost()
{
    Close();
}

// Starts afresh each time: earlier links are closed first. When listening fails, the timers stay
// stopped and port() gives 0.
bool StandbyHost::Listen(const QHostAddress& address, quint16 port, QString* problem)
{
    Close();
    server_ = std::make_unique<QTcpServer>();
    server_->setMaxPendingConnections(limits_.maxConnections);
    connect(server_.get(), &QTcpServer::newConnection, this, &StandbyHost::Accept);
    if (!server_->listen(address, port)) {
        if (problem)
            *problem = server_->errorString();
        server_.reset();
        return false;
    }
    poll_->start(limits_.pollMs);
    beat_->start(limits_.beatMs);
    emit changed();
    return true;
}

void StandbyHost::Close()
{
    poll_->stop();
    beat_->stop();
    for (Link* link : std::as_const(links_)) {
        // Disconnected first, so that abort() does not call Drop, which would change links_ during
        // this loop.
        link->socket->disconnect(this);
        link->socket->abort();
        link->socket->deleteLater();
        delete link;
    }
    links_.clear();
    // The sockets are children of the server and are destroyed with it, so the links had to be
    // dealt with before this.
    server_.reset();
}

quint16 StandbyHost::port() const
{
    return server_ ? server_->serverPort() : 0;
}

bool StandbyHost::following() const
{
    for (const Link* link : links_)
        if (link->stage == Link::Stage::Following)
            return true;
    return false;
}

// With the name LAPTOP2 and a valid time the middle part reads "（LAPTOP2，21:03:12 起）"; without a
// valid time it is "（LAPTOP2）", and without a name it is left out.
QString StandbyHost::TakenOverText() const
{
    if (!takenOver())
        return {};
    QString text = QStringLiteral("备用电脑已接管，正在抽奖");
    if (!pairing_->takenBy.isEmpty())
        text += QStringLiteral("（%1").arg(pairing_->takenBy)
            + (pairing_->takenAt.isValid() ? QStringLiteral("，%1 起）").arg(pairing_->takenAt.toString("HH:mm:ss"))
                                           : QStringLiteral("）"));
    return text + QStringLiteral("。本机不再抽奖。");
}

// The order of the checks matters: a takeover is shown whether or not the standby is connected,
// and the code only while nobody is paired.
QString StandbyHost::StatusText() const
{
    if (takenOver())
        return TakenOverText();
    if (!paired())
        return QStringLiteral("备用电脑配对码：%1").arg(ShownPairingCode(code_));
    if (!following())
        return QStringLiteral("备用电脑 %1 未连接").arg(pairing_->name);
    return QStringLiteral("备用电脑 %1 正在跟随，已同步到 %2")
        .arg(pairing_->name, lastSent_.isValid() ? lastSent_.toString("HH:mm:ss") : QStringLiteral("—"));
}

// Also clears the counts of wrong tries, so an address refused before may try the new code.
void StandbyHost::Unpair()
{
    pairing_.reset();
    QFile::remove(pairingFile_);
    code_ = NewPairingCode();
    wrongPerAddress_.clear();
    wrongTotal_ = 0;
    for (Link* link : std::as_const(links_))
        link->socket->abort();
    SetDrawHold({});
    emit changed();
}

void StandbyHost::Accept()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        const QHostAddress address = socket->peerAddress();
        int fromAddress = 0;
        // Links still in the handshake count too. With the default limits, a third connection from
        // one address is closed at once, as is a fifth in all.
        for (const Link* link : std::as_const(links_))
            fromAddress += link->address == address ? 1 : 0;
        if (links_.size() >= limits_.maxConnections || fromAddress >= limits_.maxConnectionsPerAddress) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* link = new Link;
        link->socket = socket;
        link->address = address;
        // A child of the socket, so it goes when the socket does. It runs from here until
        // HandleFirstSealed stops it, covering the whole handshake.
        link->deadline = new QTimer(socket);
        link->deadline->setSingleShot(true);
        connect(link->deadline, &QTimer::timeout, this, [this, link] { Drop(link); });
        link->deadline->start(kHandshakeMs);
        links_.append(link);
        connect(socket, &QTcpSocket::readyRead, this, [this, link] { Read(link); });
        connect(socket, &QTcpSocket::disconnected, this, [this, link] { Drop(link); });
    }
}

// The one way a single link ends. The pointer is looked up before it is used, so a second call for
// the same link, say from its timer, does nothing.
void StandbyHost::Drop(Link* link)
{
    if (!links_.removeOne(link))
        return;
    const bool wasFollowing = link->stage == Link::Stage::Following;
    // Without this, abort() would emit disconnected and enter Drop again.
    link->socket->disconnect(this);
    link->socket->abort();
    link->socket->deleteLater();
    delete link;
    if (wasFollowing)
        emit changed();
}

void StandbyHost::Read(Link* link)
{
    link->reader.Add(link->socket->readAll());
    // One read can bring several frames, and handling one may drop the link, so links_ is asked
    // again before each.
    while (links_.contains(link)) {
        bool tooLong = false;
        // Chosen anew for each frame, since the frame before may have moved the link on from
        // Hello.
        const int limit = link->stage == Link::Stage::Hello ? kMaxPlainFrame : kMaxSealedFrame;
        const std::optional<QByteArray> frame = link->reader.Next(limit, &tooLong);
        if (tooLong) {
            Drop(link);
            return;
        }
        if (!frame)
            return;
        Handle(link, *frame);
    }
}

void StandbyHost::Send(Link* link, const QCborMap& message)
{
    link->socket->write(Frame(link->out.Seal(MessageBytes(message))));
}

// Sent unsealed, as it is used during the hello, before both sides have proved their keys. The
// caller must return right after it, because the link may already be freed.
void StandbyHost::Refuse(Link* link, const QString& why)
{
    link->socket->write(
        Frame(MessageBytes(QCborMap{{QStringLiteral("t"), QStringLiteral("no")}, {QStringLiteral("why"), why}})));
    // Set before disconnecting, so that Handle ignores whatever still arrives while the reason is
    // being sent.
    link->refused = true;
    link->deadline->start(1000); // gone then at the latest
    link->socket->disconnectFromHost(); // may drop the link at once
}

// Counts first and drops last, because the address is read from the link that Drop frees.
void StandbyHost::WrongTry(Link* link)
{
    ++wrongTotal_;
    ++wrongPerAddress_[link->address];
    Drop(link);
    // Once a standby is paired the code stays as it is. The counts per address are kept when the
    // code changes, so a refused address is not let in by a new code.
    if (wrongTotal_ >= kMaxWrongTries && !paired()) {
        // Too many guesses in all: the code is spent.
        code_ = NewPairingCode();
        wrongTotal_ = 0;
        emit changed();
    }
}

void StandbyHost::Handle(Link* link, const QByteArray& frame)
{
    if (link->refused)
        return;
    if (link->stage == Link::Stage::Hello) {
        HandleHello(link, frame);
        return;
    }
    const std::optional<QByteArray> plain = link->in.Open(frame);
    const std::optional<QCborMap> message = plain ? MessageFrom(*plain) : std::nullopt;
    if (link->stage == Link::Stage::Proof) {
        // A wrong code is noticed only here: it leads to different keys, so the first sealed frame
        // does not open.
        if (!message) {
            WrongTry(link);
            return;
        }
        HandleFirstSealed(link, *message);
        return;
    }
    if (!message) {
        // Changed, replayed or out of order: the connection ends.
        Drop(link);
        return;
    }
    // While following, "taken" is the only message acted on; other types are ignored.
    const QString type = message->value(QStringLiteral("t")).toString();
    if (type == QLatin1String("taken"))
        LearnTakenOver(link, message->value(QStringLiteral("at")).toString());
}

void StandbyHost::HandleHello(Link* link, const QByteArray& frame)
{
    const std::optional<QCborMap> hello = MessageFrom(frame);
    if (!hello) {
        Drop(link);
        return;
    }
    if (wrongPerAddress_.value(link->address) >= kMaxWrongTriesPerAddress) {
        Refuse(link, QStringLiteral("配对码错误次数过多，主电脑已拒绝这台电脑。"));
        return;
    }
    const QString type = hello->value(QStringLiteral("t")).toString();
    link->id = hello->value(QStringLiteral("id")).toByteArray();
    link->name = hello->value(QStringLiteral("name")).toString().left(64);
    if (link->id.size() != 16) {
        Drop(link);
        return;
    }
    if (type == QLatin1String("pair")) {
        // The same standby may pair again with the code, for instance after losing its own pairing
        // file; only a different id is refused.
        if (pairing_ && pairing_->id != link->id) {
            Refuse(link, QStringLiteral("主电脑已与另一台备用电脑（%1）配对，不能再配对第二台。").arg(pairing_->name));
            return;
        }
        const ExchangeKeys ours = NewExchangeKeys();
        const SessionKeys keys =
            PairingKeys(ours, hello->value(QStringLiteral("pk")).toByteArray(), true, code_, &link->secret);
        // No keys could be made from the public key it sent. This ends the connection without
        // counting as a wrong try.
        if (keys.standbyToMain.isEmpty()) {
            Drop(link);
            return;
        }
        link->pairing = true;
        link->in = FrameSeal(keys.standbyToMain);
        link->out = FrameSeal(keys.mainToStandby);
        link->socket->write(Frame(MessageBytes(
            QCborMap{{QStringLiteral("t"), QStringLiteral("pair")}, {QStringLiteral("pk"), ours.publicKey}})));
    } else if (type == QLatin1String("resume")) {
        const QByteArray nonce = hello->value(QStringLiteral("nonce")).toByteArray();
        if (!pairing_ || pairing_->id != link->id || nonce.size() != 32) {
            Refuse(link, QStringLiteral("主电脑上没有这台备用电脑的配对，请重新输入配对码。"));
            return;
        }
        // Both sides add a fresh nonce, so each connection gets its own session keys from the one
        // kept secret.
        const QByteArray ours = RandomBytes(32);
        const SessionKeys keys = ResumeKeys(pairing_->secret, nonce, ours);
        link->secret = pairing_->secret;
        link->in = FrameSeal(keys.standbyToMain);
        link->out = FrameSeal(keys.mainToStandby);
        link->socket->write(Frame(
            MessageBytes(QCborMap{{QStringLiteral("t"), QStringLiteral("resume")}, {QStringLiteral("nonce"), ours}})));
    } else {
        Drop(link);
        return;
    }
    // Nothing has been proved yet: pairing_ is untouched until the first sealed frame opens.
    link->stage = Link::Stage::Proof;
}

void StandbyHost::HandleFirstSealed(Link* link, const QCborMap& message)
{
    if (message.value(QStringLiteral("t")).toString() != QLatin1String("hello")) {
        Drop(link);
        return;
    }
    // One standby follows at a time: an older connection of it is dead.
    for (Link* other : QList<Link*>(links_))
        if (other != link && other->stage == Link::Stage::Following)
            Drop(other);
    if (link->pairing) {
        StandbyPairing pairing;
        pairing.id = link->id;
        pairing.secret = link->secret;
        pairing.name = link->name;
        // Where it listens, so that a restart listens there again.
        pairing.host = server_->serverAddress().toString();
        pairing.port = server_->serverPort();
        pairing_ = pairing;
        WritePairing(pairingFile_, *pairing_);
    } else if (!link->name.isEmpty()) {
        pairing_->name = link->name;
    }
    link->deadline->stop();
    link->stage = Link::Stage::Following;
    wrongPerAddress_.remove(link->address);
    Send(link, QCborMap{{QStringLiteral("t"), QStringLiteral("welcome")}, {QStringLiteral("name"), LaptopName()}});
    // What the standby holds: each file from the byte it has, when those
    // bytes are the main laptop's too.
    const QCborArray held = message.value(QStringLiteral("held")).toArray();
    for (const QCborValue& value : held) {
        const QCborMap file = value.toMap();
        const QString role = file.value(QStringLiteral("r")).toString();
        const QString name = file.value(QStringLiteral("n")).toString();
        if (!IsFollowedName(folders_, role, name))
            continue;
        // The key must be formed as FollowedFile::key() forms it, since Stream looks entries up by
        // that. The claim is only noted here; Stream checks the hash against its own bytes, so a
        // wrong one just means the whole file is sent.
        Link::Sent& sent = link->sent[role + QLatin1Char('/') + name];
        sent.offset = file.value(QStringLiteral("s")).toInteger();
        sent.sha = file.value(QStringLiteral("h")).toByteArray();
    }
    emit changed();
    // A standby that took over while disconnected says so here, before any file is streamed to it.
    if (message.value(QStringLiteral("taken")).toBool()) {
        LearnTakenOver(link, message.value(QStringLiteral("at")).toString());
        return;
    }
    Stream(link);
}

void StandbyHost::LearnTakenOver(Link* link, const QString& at)
{
    if (!pairing_)
        return;
    // Told again on each reconnection: kept once.
    if (!pairing_->takenOver) {
        pairing_->takenOver = true;
        pairing_->takenAt = QDateTime::fromString(at, Qt::ISODateWithMs);
        pairing_->takenBy = pairing_->name;
        WritePairing(pairingFile_, *pairing_);
        // The record and the hold come before the signal, so its receivers already find the draws
        // held.
        HoldIfTakenOver();
        emit tookOver(TakenOverText());
    }
    // Answered every time, even when already known, because the standby may have lost the earlier
    // answer.
    Send(link, QCborMap{{QStringLiteral("t"), QStringLiteral("taken-known")}});
    emit changed();
}

void StandbyHost::HoldIfTakenOver()
{
    if (takenOver())
        SetDrawHold(ToGbk(TakenOverText()));
}

void StandbyHost::PollNow()
{
    // Goes through a copy and asks links_ again, as a link may be dropped during the pass.
    for (Link* link : QList<Link*>(links_))
        if (links_.contains(link) && link->stage == Link::Stage::Following)
            Stream(link);
}

void StandbyHost::Stream(Link* link)
{
    // Leaving here keeps the `sent` records unchanged, so changes held back by a full backlog go
    // in a later pass. The backlog is checked once per pass, not per file.
    if (takenOver() || link->socket->bytesToWrite() > limits_.maxBacklog)
        return;
    folders_.Refresh();
    const QList<FollowedFile> files = ListFollowedFiles(folders_);
    QSet<QString> present;
    for (const FollowedFile& file : files) {
        present.insert(file.key());
        Link::Sent& sent = link->sent[file.key()];
        // Equal size and time spare reading and hashing the file. Size starts at -1, so a file
        // named in the standby's hello is compared at least once.
        if (sent.offset >= 0 && sent.size == file.size && sent.modified == file.modified)
            continue;
        // Already in `present`, so a file too large to send is not reported as gone below.
        if (file.size > kMaxFollowedFileBytes)
            continue;
        const QByteArray bytes = ReadFileBytes(file.path);
        // Say the standby holds 100 bytes. If the file now has 150 and its first 100 match the
        // hash, only the last 50 go, from offset 100. If it has 80, or the first 100 differ, it
        // goes whole from 0 with "replace" on the first piece.
        const bool adds = sent.offset >= 0 && bytes.size() >= sent.offset
            && Sha256Of(QByteArray::fromRawData(bytes.constData(), sent.offset)) == sent.sha;
        const qint64 from = adds ? sent.offset : 0;
        if (!adds || bytes.size() > from) {
            qint64 at = from;
            // Runs at least once, so a new empty file still goes, as one piece without bytes that
            // is both "replace" and "last".
            do {
                const qint64 piece = std::min<qint64>(kMaxPiece, bytes.size() - at);
                Send(link,
                     QCborMap{{QStringLiteral("t"), QStringLiteral("piece")},
                              {QStringLiteral("r"), file.role},
                              {QStringLiteral("n"), file.name},
                              {QStringLiteral("o"), at},
                              {QStringLiteral("d"), bytes.mid(at, piece)},
                              {QStringLiteral("replace"), !adds && at == 0},
                              {QStringLiteral("last"), at + piece >= bytes.size()}});
                at += piece;
                bytesSent_ += piece;
            } while (at < bytes.size());
        }
        sent.offset = bytes.size();
        sent.sha = Sha256Of(bytes);
        // Taken from the listing, not from the bytes read: a file that grew in between looks
        // changed in the next pass and is compared again.
        sent.size = file.size;
        sent.modified = file.modified;
    }
    // This also covers files the standby reported but this laptop does not have. The key is split
    // at its first slash, so a role must not contain one.
    for (auto it = link->sent.begin(); it != link->sent.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        Send(link,
             QCborMap{{QStringLiteral("t"), QStringLiteral("gone")},
                      {QStringLiteral("r"), it.key().left(slash)},
                      {QStringLiteral("n"), it.key().mid(slash + 1)}});
        it = link->sent.erase(it);
    }
}

void StandbyHost::Beat()
{
    bool any = false;
    for (Link* link : QList<Link*>(links_)) {
        if (!links_.contains(link) || link->stage != Link::Stage::Following)
            continue;
        // Streams first, so that the heartbeat follows the pieces queued in this pass.
        Stream(link);
        if (takenOver())
            continue;
        Send(link, QCborMap{{QStringLiteral("t"), QStringLiteral("beat")}, {QStringLiteral("at"), MainNow()}});
        any = true;
    }
    if (any) {
        lastSent_ = CurrentServices().clock->Now();
        emit changed();
    }
}

} // namespace xl
