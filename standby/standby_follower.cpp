/*
 * Keeps this laptop's followed files in step with the main laptop over TCP and lets it take over
 * when that laptop falls silent. Each connection passes through a plain hello, a sealed proof and
 * then following, where Read cuts frames, Handle opens them and Apply stages the pieces of a file
 * until the last one allows a write. A broken connection ends in Lost, which drops what is staged;
 * the next hello lists what is on disk. The state outlives single connections and decides about
 * retries and the draw hold. Pair or Resume must be called to start.
 */
#include "standby/standby_follower.h"

#include "data/draw_hold.h"
#include "data/paths.h"
#include "roster/plan_progress.h"
#include "roster/plan_run.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QCborArray>
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTimer>

namespace xl {

namespace {

constexpr int kRetryMs = 1000;

const char* const kFollowingHold = "备用电脑正在跟随主电脑：主电脑停止应答、在这台电脑上点“接管”之后才能抽奖。";

} // namespace

// Only reads the saved pairing and prepares the timers; no connection is made here.
StandbyFollower::StandbyFollower(FollowedFolders folders, QString pairingFile, QObject* parent)
    : QObject(parent), folders_(std::move(folders)), pairingFile_(std::move(pairingFile)),
      pairing_(ReadPairing(pairingFile_))
{
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    connect(retry_, &QTimer::timeout, this, &StandbyFollower::Connect);
    watch_ = new QTimer(this);
    connect(watch_, &QTimer::timeout, this, [this] {
        // Silence comes from time passing, not from an event, so it is polled, and the signals go
        // out only when the answer flips.
        const bool silent = mainSilent();
        if (silent != silentTold_) {
            silentTold_ = silent;
            emit silenceChanged(silent);
            emit changed();
        }
    });
    answered_.start();
}

StandbyFollower::~StandbyFollower()
{
    if (socket_)
        socket_->abort();
}

// False means only that the typed code is malformed. True means that the attempt has begun;
// whether the code was right shows later in the state, announced by changed().
bool StandbyFollower::Pair(const QString& host, quint16 port, const QString& typedCode)
{
    const QString code = TypedPairingCode(typedCode);
    if (code.isEmpty()) {
        problem_ = QStringLiteral("配对码是主电脑上显示的 %1 个字母和数字。").arg(kPairingCodeChars);
        return false;
    }
    code_ = code;
    StandbyPairing pairing;
    // Pairing again keeps the id this laptop already has; only a first pairing draws a new one.
    pairing.id = pairing_ ? pairing_->id : RandomBytes(16);
    pairing.host = host;
    pairing.port = port;
    pairing_ = pairing; // no secret until the main laptop proves the code
    state_ = State::Connecting;
    problem_.clear();
    answered_.start();
    watch_->start(200);
    Hold();
    Connect();
    return true;
}

bool StandbyFollower::Resume()
{
    if (!paired())
        return false;
    // An empty code makes Connected ask to resume with the stored secret instead of pairing.
    code_.clear();
    state_ = pairing_->takenOver ? State::TakenOver : State::Connecting;
    answered_.start();
    watch_->start(200);
    Hold();
    // A standby that took over still connects, to tell the main laptop.
    if (state_ != State::TakenOver || !pairing_->mainTold)
        Connect();
    emit changed();
    return true;
}

void StandbyFollower::Stop()
{
    retry_->stop();
    watch_->stop();
    if (socket_) {
        // The signals are cut before abort, whose disconnected signal would otherwise run Lost and
        // start the retry timer again.
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    state_ = State::Off;
    SetDrawHold({});
    emit changed();
}

void StandbyFollower::Hold()
{
    // An empty text lifts the hold. A refused standby stays held until Stop, since the way into
    // that state does not touch the hold.
    SetDrawHold(state_ == State::TakenOver || state_ == State::Off ? Text() : G(kFollowingHold));
}

void StandbyFollower::Fail(const QString& why, State state)
{
    problem_ = why;
    if (state == State::Refused) {
        // Set before Lost runs, so that Lost neither starts a retry nor replaces the reason with
        // its own.
        state_ = State::Refused;
        retry_->stop();
    }
    Lost();
}

void StandbyFollower::Connect()
{
    if (!pairing_ || state_ == State::Off || state_ == State::Refused)
        return;
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
    }
    socket_ = new QTcpSocket(this);
    // Bytes left from the old stream would be misread as the start of the new one, so reader,
    // stage and staged pieces all begin afresh.
    reader_ = FrameReader();
    stage_ = Stage::Hello;
    staged_.clear();
    connect(socket_, &QTcpSocket::connected, this, &StandbyFollower::Connected);
    connect(socket_, &QTcpSocket::readyRead, this, &StandbyFollower::Read);
    connect(socket_, &QTcpSocket::disconnected, this, &StandbyFollower::Lost);
    // One failure can raise both errorOccurred and disconnected; Lost cuts the socket's signals
    // first, so it runs once for it.
    connect(socket_, &QTcpSocket::errorOccurred, this, &StandbyFollower::Lost);
    socket_->connectToHost(pairing_->host, pairing_->port);
}

void StandbyFollower::Connected()
{
    // Sent unsealed, as no session keys exist yet. A pairing sends a fresh public key, a
    // resumption a fresh nonce, and Handle needs the same exchange_ or nonce_ to derive the keys
    // from the answer.
    QCborMap hello{{QStringLiteral("id"), pairing_->id}, {QStringLiteral("name"), LaptopName()}};
    if (!code_.isEmpty()) {
        exchange_ = NewExchangeKeys();
        hello.insert(QStringLiteral("t"), QStringLiteral("pair"));
        hello.insert(QStringLiteral("pk"), exchange_.publicKey);
    } else {
        nonce_ = RandomBytes(32);
        hello.insert(QStringLiteral("t"), QStringLiteral("resume"));
        hello.insert(QStringLiteral("nonce"), nonce_);
    }
    socket_->write(Frame(MessageBytes(hello)));
}

void StandbyFollower::Lost()
{
    if (stage_ == Stage::Proof && !code_.isEmpty() && state_ == State::Connecting) {
        // The main laptop ended the pairing without a word: the code was
        // not its code. Never tried again by itself, as each try counts.
        state_ = State::Refused;
        problem_ = QStringLiteral("配对码不对：请核对主电脑上显示的配对码再输入。");
    }
    // Reset only after the test above, which needs the stage at which the connection ended.
    stage_ = Stage::Hello;
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    staged_.clear();
    if (state_ == State::Following)
        state_ = State::Connecting;
    // A standby that took over keeps trying until the main laptop has acknowledged it; Off and
    // Refused do not retry.
    if (state_ == State::Connecting || (state_ == State::TakenOver && !mainTold()))
        retry_->start(kRetryMs);
    emit changed();
}

void StandbyFollower::Send(const QCborMap& message)
{
    // Needs a live socket and the seal that Handle sets up once the keys are known.
    socket_->write(Frame(out_.Seal(MessageBytes(message))));
}

void StandbyFollower::Read()
{
    reader_.Add(socket_->readAll());
    // Handling a frame can end in Lost, which sets socket_ to null, so it is tested before each
    // round. One read may bring several frames or part of one; an incomplete frame waits in the
    // reader.
    while (socket_) {
        bool tooLong = false;
        const std::optional<QByteArray> frame =
            reader_.Next(stage_ == Stage::Hello ? kMaxPlainFrame : kMaxSealedFrame, &tooLong);
        if (tooLong) {
            Lost();
            return;
        }
        if (!frame)
            return;
        Handle(*frame);
    }
}

void StandbyFollower::Handle(const QByteArray& frame)
{
    if (stage_ == Stage::Hello) {
        const std::optional<QCborMap> answer = MessageFrom(frame);
        const QString type = answer ? answer->value(QStringLiteral("t")).toString() : QString();
        SessionKeys keys;
        if (type == QLatin1String("no")) {
            Fail(answer->value(QStringLiteral("why")).toString().left(200), State::Refused);
            return;
        }
        if (type == QLatin1String("pair") && !code_.isEmpty())
            keys = PairingKeys(exchange_, answer->value(QStringLiteral("pk")).toByteArray(), false, code_, &newSecret_);
        else if (type == QLatin1String("resume") && code_.isEmpty())
            keys = ResumeKeys(pairing_->secret, nonce_, answer->value(QStringLiteral("nonce")).toByteArray());
        // The keys stay empty when the answer is unreadable or does not fit the hello that was
        // sent. That test must come first: it ends the condition before an empty answer is
        // dereferenced.
        if (keys.standbyToMain.isEmpty() || answer->value(QStringLiteral("nonce")).toByteArray().size() > 32) {
            Lost();
            return;
        }
        // Each direction has its own key, and both seals are made anew for each connection.
        out_ = FrameSeal(keys.standbyToMain);
        in_ = FrameSeal(keys.mainToStandby);
        stage_ = Stage::Proof;
        // What this laptop holds: the main laptop goes on from there.
        QCborArray held;
        if (state_ != State::TakenOver) {
            for (const FollowedFile& file : ListFollowedFiles(folders_)) {
                // Size and hash are both taken from the bytes just read, so they describe the same
                // content even if the file grows after it was listed.
                const QByteArray bytes = ReadFileBytes(file.path);
                held.append(QCborMap{{QStringLiteral("r"), file.role},
                                     {QStringLiteral("n"), file.name},
                                     {QStringLiteral("s"), qint64(bytes.size())},
                                     {QStringLiteral("h"), Sha256Of(bytes)}});
            }
        }
        QCborMap hello{{QStringLiteral("t"), QStringLiteral("hello")}, {QStringLiteral("held"), held}};
        if (state_ == State::TakenOver) {
            hello.insert(QStringLiteral("taken"), true);
            hello.insert(QStringLiteral("at"), pairing_->takenAt.toString(Qt::ISODateWithMs));
        }
        Send(hello);
        return;
    }
    const std::optional<QByteArray> plain = in_.Open(frame);
    const std::optional<QCborMap> message = plain ? MessageFrom(*plain) : std::nullopt;
    if (!message) {
        // The pairing keys depend on the typed code, so a frame that does not open at this stage
        // is taken as a wrong code. Refused keeps the timer from spending further tries.
        if (stage_ == Stage::Proof && !code_.isEmpty()) {
            Fail(QStringLiteral("配对码不对：请核对主电脑上显示的配对码再输入。"), State::Refused);
            return;
        }
        // Changed, replayed or out of order: taken up again from what is held.
        Lost();
        return;
    }
    // Only a frame that opened under the session key and parsed counts as a sign of life; a bare
    // connection or a plain answer does not end the silence.
    answered_.start();
    if (stage_ == Stage::Proof) {
        if (message->value(QStringLiteral("t")).toString() != QLatin1String("welcome")) {
            Lost();
            return;
        }
        stage_ = Stage::Following;
        if (!code_.isEmpty()) {
            // The new secret is kept only now that a sealed welcome has opened. Clearing the code
            // turns later connections into resumptions.
            pairing_->secret = newSecret_;
            code_.clear();
        }
        pairing_->name = message->value(QStringLiteral("name")).toString().left(64);
        WritePairing(pairingFile_, *pairing_);
        if (state_ != State::TakenOver)
            state_ = State::Following;
        emit changed();
        return;
    }
    Apply(*message);
}

void StandbyFollower::Apply(const QCborMap& message)
{
    // "beat" and "taken-known" are handled before the takeover check, because a standby that took
    // over still needs them.
    const QString type = message.value(QStringLiteral("t")).toString();
    if (type == QLatin1String("beat")) {
        syncedTo_ = QDateTime::fromString(message.value(QStringLiteral("at")).toString(), Qt::ISODateWithMs);
        emit changed();
        return;
    }
    if (type == QLatin1String("taken-known")) {
        if (pairing_ && !pairing_->mainTold) {
            pairing_->mainTold = true;
            WritePairing(pairingFile_, *pairing_);
        }
        emit changed();
        return;
    }
    // After the takeover this laptop's files are its own.
    if (state_ == State::TakenOver)
        return;
    const QString role = message.value(QStringLiteral("r")).toString();
    const QString name = message.value(QStringLiteral("n")).toString();
    // Without this, the first results file dated after midnight would fail the name test and be
    // dropped.
    folders_.Refresh();
    if (!IsFollowedName(folders_, role, name)) {
        // Never a file outside the followed ones, whatever the name says.
        return;
    }
    const QString path = folders_.FolderOf(role) + QLatin1Char('/') + name;
    const QString key = role + QLatin1Char('/') + name;
    if (type == QLatin1String("gone")) {
        staged_.remove(key);
        if (QFile::remove(path)) {
            planStale_ = true;
            emit filesChanged();
        }
        return;
    }
    if (type != QLatin1String("piece"))
        return;
    const qint64 offset = message.value(QStringLiteral("o")).toInteger();
    const QByteArray bytes = message.value(QStringLiteral("d")).toByteArray();
    auto it = staged_.find(key);
    // The first piece fixes the start offset and whether the file is replaced or appended to; the
    // "replace" of later pieces is not read.
    if (it == staged_.end())
        it = staged_.insert(key, {offset, {}, message.value(QStringLiteral("replace")).toBool()});
    // Pieces must join without a gap or overlap: after one at offset 1000 with 500 bytes, the next
    // must say 1500. The size limit counts the staged bytes only.
    if (it->offset + it->bytes.size() != offset || it->bytes.size() + bytes.size() > kMaxFollowedFileBytes) {
        Lost();
        return;
    }
    it->bytes += bytes;
    if (!message.value(QStringLiteral("last")).toBool())
        return;
    // Copied out first, since erasing the entry invalidates the iterator.
    const Staged staged = *it;
    staged_.erase(it);
    QByteArray content;
    if (!staged.replace) {
        content = ReadFileBytes(path);
        // An append fits only on a file of exactly the starting length: 800 bytes staged from
        // offset 1000 need 1000 bytes on disk and give 1800. With 990 on disk the connection
        // starts over and the next hello reports 990.
        if (content.size() != staged.offset) {
            // This laptop's file is not what the main laptop thinks: taken
            // up again from what it holds.
            Lost();
            return;
        }
    }
    content += staged.bytes;
    const WriteResult written = WriteFileBytes(path, content);
    if (!written) {
        // The reason stays in the status text through the retries, until a file is written, a new
        // pairing starts or another failure replaces it.
        problem_ = QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), written.reason);
        Lost();
        return;
    }
    problem_.clear();
    ++written_;
    planStale_ = true;
    emit filesChanged();
    emit changed();
}

bool StandbyFollower::mainSilent() const
{
    // Counts from the last opened frame, or from the start of Pair or Resume, so a main laptop
    // that was never reached also becomes silent.
    return state_ != State::Off && state_ != State::TakenOver && answered_.elapsed() >= silenceMs_;
}

bool StandbyFollower::CanTakeOver() const
{
    // Refused is excluded here because mainSilent alone would still turn true in that state.
    return paired() && state_ != State::TakenOver && state_ != State::Off && state_ != State::Refused && mainSilent();
}

bool StandbyFollower::TakeOver()
{
    if (!CanTakeOver())
        return false;
    pairing_->takenOver = true;
    pairing_->takenAt = CurrentServices().clock->Now();
    pairing_->mainTold = false;
    // Saved before the hold is lifted, so that a later Resume reads the takeover from the file and
    // does not go back to following. The cleared mainTold keeps Lost retrying until "taken-known"
    // arrives.
    WritePairing(pairingFile_, *pairing_);
    state_ = State::TakenOver;
    staged_.clear(); // a file half received stays as it was
    // Must follow the change of state, from which Hold decides to lift the hold. The news then
    // travels in the hello of a new connection, or as a message of its own if one is already
    // following.
    Hold();
    // The main laptop is told as soon as it answers again.
    if (!socket_ || stage_ != Stage::Following)
        Connect();
    else
        Send(QCborMap{{QStringLiteral("t"), QStringLiteral("taken")},
                      {QStringLiteral("at"), pairing_->takenAt.toString(Qt::ISODateWithMs)}});
    emit changed();
    return true;
}

QString StandbyFollower::StatusText() const
{
    switch (state_) {
    case State::Off: return {};
    case State::Refused: return QStringLiteral("备用：主电脑拒绝配对。") + problem_;
    case State::TakenOver:
        return mainTold() ? QStringLiteral("本机已接管，正在抽奖；主电脑已知道。")
                          : QStringLiteral("本机已接管，正在抽奖。");
    case State::Connecting:
    case State::Following: break;
    }
    // The plan is loaded again only after a followed file was written or removed; other calls use
    // the cached text. A plan that does not load leaves that text empty.
    if (planStale_) {
        planCache_.clear();
        PlanProgress progress;
        PlanRun run(progress);
        if (run.Load(folders_.lists + QStringLiteral("/抽奖计划.csv"))) {
            run.Resume(PlanPlacesToday());
            // The current round counts from 0, so round 0 is shown as 1.
            planCache_ = QStringLiteral("，第 %1 轮 ").arg(run.current() + 1) + FromGbk(run.Progress());
        }
        planStale_ = false;
    }
    const bool silent = mainSilent();
    // Once a beat has come, its time is shown even during silence; the other two texts are for a
    // standby that has had none since it was created.
    QString text = syncedTo_.isValid() ? QStringLiteral("备用：已同步到 ") + syncedTo_.toString("HH:mm:ss") + planCache_
        : silent ? QStringLiteral("备用：连不上主电脑（本机保留着上次同步的内容）")
                 : QStringLiteral("备用：正在连接主电脑…");
    if (silent)
        text += QStringLiteral("。主电脑 %1 秒没有应答，可以“接管”。").arg(answered_.elapsed() / 1000);
    if (!problem_.isEmpty())
        text += QStringLiteral("（") + problem_ + QStringLiteral("）");
    return text;
}

} // namespace xl
