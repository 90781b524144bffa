/*
 * Screens each TCP connection before an HTTP server gets it, by peeking at the bytes and leaving
 * them in the socket. An admitted socket gets a Connection, and Read moves that between two
 * states, collecting a head and counting off a body, for as many requests as the waiting bytes
 * hold. Once its head has passed, a request is charged to two token buckets, its address's and the
 * shared one. A refusal found while reading empties the socket, and from then on Drop swallows
 * what follows. The connection counts go up on admission and down when the Connection is
 * destroyed.
 */
#include "phones/phone_guard.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace xl {

namespace {

// Milliseconds since the first call, from a monotonic clock, so a change of the system's date
// neither fills nor empties a bucket.
qint64 NowMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

// Stricter than toLongLong, which takes a sign: "+5", "-1" and an empty value fail here.
bool IsDigits(const QByteArray& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// What the guard knows of one connection: where its current request stands.
struct PhoneGuard::Connection : QObject {
    // A child of the socket, so it dies with it; its destruction gives the connection's place
    // back.
    explicit Connection(QTcpSocket* socket) : QObject(socket), socket(socket), timer(this) {}
    QTcpSocket* socket;
    QHostAddress address;
    QByteArray head; // the head read so far, while `inHead`
    bool inHead = true;
    qint64 bodyLeft = 0;
    bool refused = false;
    QTimer timer; // the request's time, or the idle time between requests
};

PhoneGuard::PhoneGuard(const PhoneLimits& limits, QObject* parent) : QTcpServer(parent), limits_(limits)
{
    all_.tokens = limits_.requestsPerSecond;
    all_.at = NowMs();
    // Connections wait in the system's queue while the program is busy;
    // more than this are refused there.
    setMaxPendingConnections(limits_.maxConnections);
}

PhoneGuard::~PhoneGuard() = default;

// A token bucket: it gains `rate` tokens a second up to `burst`, and a request costs one. At 8 a
// second, an empty bucket holds 2 after 250 ms. `at` moves on even when the answer is no, since
// the fraction gained is already in `tokens`.
bool PhoneGuard::Take(Bucket& bucket, double rate, double burst, qint64 now)
{
    bucket.tokens = std::min(burst, bucket.tokens + double(now - bucket.at) * rate / 1000.0);
    bucket.at = now;
    if (bucket.tokens < 1.0)
        return false;
    bucket.tokens -= 1.0;
    return true;
}

void PhoneGuard::Refuse(QTcpSocket* socket, int status, const char* reason, const QString& message, bool linger)
{
    ++refused_;
    const QByteArray body = message.toUtf8() + '\n';
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    answer += "Content-Type: text/plain; charset=utf-8\r\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    answer += "Cache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
    // What was sent is dropped here, so the server behind never sees it.
    socket->readAll();
    socket->write(answer);
    if (!linger) {
        // Closes only after the answer just written has gone out; abort() would throw it away.
        socket->disconnectFromHost();
        return;
    }
    // The client reads the answer while it is still sending: what follows is
    // dropped (by the guard's reader) until it stops, closes, or has sent too
    // much or for too long.
    if (socket->property("xl.lingering").toBool())
        return;
    socket->setProperty("xl.lingering", true);
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, socket, [socket] { socket->disconnectFromHost(); });
    timer->start(limits_.lingerMs);
}

void PhoneGuard::Drop(QTcpSocket* socket)
{
    // The total is kept on the socket, because the limit is for all reads together and not for
    // one.
    const qint64 dropped = socket->property("xl.dropped").toLongLong() + socket->readAll().size();
    socket->setProperty("xl.dropped", dropped);
    if (dropped > limits_.lingerBytes)
        socket->disconnectFromHost();
}

void PhoneGuard::incomingConnection(qintptr handle)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    const QHostAddress address = socket->peerAddress();
    if (open_ >= limits_.maxConnections || perAddress_.value(address) >= limits_.maxConnectionsPerAddress) {
        // This socket is not counted and gets no Connection, so it has to delete itself once
        // closed.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Not kept open to linger: the connections in all stay bounded.
        Refuse(socket, 503, "Service Unavailable", QStringLiteral("连接太多，请稍后再试"), false);
        return;
    }
    ++open_;
    ++perAddress_[address];
    auto* c = new Connection(socket);
    c->address = address;
    c->timer.setSingleShot(true);
    c->timer.start(limits_.requestMs);
    // Connected before the server behind connects its own: the guard sees
    // every byte first.
    connect(socket, &QTcpSocket::readyRead, c, [this, c] { Read(c); });
    connect(&c->timer, &QTimer::timeout, c, [this, c] {
        if (c->inHead && !c->head.isEmpty())
            Refuse(c->socket, 408, "Request Timeout", QStringLiteral("请求发送得太慢，连接已关闭"));
        else
            c->socket->abort();
    });
    // The address is captured by value, as `c` is gone when this runs. Removing an entry at zero
    // keeps the table to addresses with a connection open.
    connect(c, &QObject::destroyed, this, [this, address] {
        --open_;
        if (--perAddress_[address] <= 0)
            perAddress_.remove(address);
    });
    addPendingConnection(socket);
}

void PhoneGuard::Read(Connection* c)
{
    QTcpSocket* socket = c->socket;
    if (c->refused) {
        Drop(socket);
        return;
    }
    // Peeked, so the bytes stay for the server behind. Each call takes everything waiting as new,
    // so the server must have emptied the socket before the next signal, or the same bytes would
    // be counted twice.
    const QByteArray data = socket->peek(socket->bytesAvailable());
    qsizetype at = 0;
    const auto refuse = [&](int status, const char* reason, const QString& message) {
        // Set first, so that later bytes go to Drop; with the timer stopped, the request's time
        // cannot cut the connection while the client reads the answer.
        c->refused = true;
        c->timer.stop();
        Refuse(socket, status, reason, message);
    };
    while (at < data.size()) {
        if (!c->inHead) {
            // Body bytes are counted, not looked at. With 300 left and 100 here, 200 stay for the
            // next call; bytes past the body begin the next head.
            const qint64 taken = std::min<qint64>(c->bodyLeft, data.size() - at);
            at += taken;
            c->bodyLeft -= taken;
        } else {
            if (c->head.isEmpty()) // a request's first byte: its time starts
                c->timer.start(limits_.requestMs);
            const qsizetype room = limits_.maxHeadBytes - c->head.size();
            // Four bytes past the room are enough to tell a head that is too long, so `head` never
            // grows beyond maxHeadBytes + 4. If the piece was cut short, the size check below
            // refuses; otherwise it took all that was left.
            const QByteArray piece = data.mid(at, room + 4);
            const qsizetype before = c->head.size();
            c->head += piece;
            // Starts three bytes back, because the blank line may be split between two reads:
            // "\r\n\r" at the end of the last one, "\n" now.
            const qsizetype end = c->head.indexOf("\r\n\r\n", std::max<qsizetype>(0, before - 3));
            if (end < 0) {
                if (c->head.size() > limits_.maxHeadBytes)
                    return refuse(431, "Request Header Fields Too Large", QStringLiteral("请求头太长"));
                at += piece.size();
                continue;
            }
            if (end + 4 > limits_.maxHeadBytes)
                return refuse(431, "Request Header Fields Too Large", QStringLiteral("请求头太长"));
            // Only this read's share of the head: with 100 bytes held before and the blank line
            // starting at 98, 2 bytes are taken.
            at += end + 4 - before;
            const QList<QByteArray> lines = c->head.left(end).split('\n');
            c->head.clear();
            const QList<QByteArray> request = lines.first().trimmed().split(' ');
            if (request.size() != 3 || request[2] != "HTTP/1.1")
                return refuse(505, "HTTP Version Not Supported", QStringLiteral("只接受 HTTP/1.1 请求"));
            qint64 length = 0;
            bool sawLength = false;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon <= 0)
                    return refuse(400, "Bad Request", QStringLiteral("请求格式不对"));
                const QByteArray name = line.left(colon).trimmed().toLower();
                const QByteArray value = line.mid(colon + 1).trimmed();
                if (name == "content-length") {
                    // A second Content-Length is refused even when equal, so there is one answer
                    // to where the body ends. Twelve digits at most always fit a qint64.
                    if (sawLength || !IsDigits(value) || value.size() > 12)
                        return refuse(400, "Bad Request", QStringLiteral("请求格式不对"));
                    sawLength = true;
                    length = value.toLongLong();
                } else if (name == "transfer-encoding") {
                    // The body is followed by Content-Length alone; a chunked one could not be.
                    return refuse(411, "Length Required", QStringLiteral("请求须注明长度"));
                } else if (name == "upgrade") {
                    return refuse(400, "Bad Request", QStringLiteral("只接受 HTTP/1.1 请求"));
                }
            }
            if (length > limits_.maxBodyBytes)
                return refuse(413, "Payload Too Large", QStringLiteral("请求内容太大"));
            const qint64 now = NowMs();
            Bucket& mine = buckets_[c->address];
            // A new entry has `at` 0 and starts with a full burst.
            if (mine.at == 0) {
                mine.tokens = limits_.burstPerAddress;
                mine.at = now;
            }
            // The address pays first: a request over its own rate takes nothing from the tokens
            // all phones share.
            if (!Take(mine, limits_.requestsPerSecondPerAddress, limits_.burstPerAddress, now)
                || !Take(all_, limits_.requestsPerSecond, limits_.requestsPerSecond, now))
                return refuse(429, "Too Many Requests", QStringLiteral("请求太频繁，请稍后再试"));
            c->bodyLeft = length;
            c->inHead = false;
        }
        if (!c->inHead && c->bodyLeft == 0) {
            // Whole: the time to the next request is the idle time.
            c->inHead = true;
            c->timer.start(limits_.idleMs);
        }
    }
    // The rate of an address forgotten once it is full again.
    if (buckets_.size() > 4 * limits_.maxConnections) {
        // A forgotten address starts again with a full bucket, so nothing may be forgotten before
        // it has refilled. By the default limits that takes 16 / 8 = 2 seconds, well under the 10
        // waited here; limits with a slower refill need a longer wait.
        const qint64 now = NowMs();
        for (auto it = buckets_.begin(); it != buckets_.end();)
            it = now - it->at > 10000 ? buckets_.erase(it) : std::next(it);
    }
}

} // namespace xl
