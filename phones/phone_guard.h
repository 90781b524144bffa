#pragma once
// The door of the phones' server. Qt HTTP Server reads whatever a client
// sends and keeps it, without a limit of its own, so every connection comes
// in through this listener first: it counts connections (in all and per
// client address), follows the framing of each request as it arrives (the
// head up to its blank line, then as many body bytes as Content-Length
// says), and refuses, with a short plain answer and the connection closed,
// a head too long, a body too large or announced without a length, a
// version other than HTTP/1.1, an upgrade, more requests a second than a
// phone sends (per address, and in all), and a request not sent whole in
// time. What it refuses never reaches the server; what it lets through the
// server reads after it, from the same bytes.
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>

class QTcpSocket;

namespace xl {

struct PhoneLimits {
    int maxHeadBytes = 8 * 1024; // request line and headers
    int maxBodyBytes = 2 * 1024; // a check-in form is far smaller
    int requestMs = 10000; // from a request's first byte to its last
    int idleMs = 30000; // a kept-alive connection with nothing sent
    int maxConnections = 256;
    int maxConnectionsPerAddress = 12;
    int requestsPerSecond = 500; // in all
    int requestsPerSecondPerAddress = 8;
    int burstPerAddress = 16; // requests one address may send at once
    // After a refusal, what the client still sends is read and dropped for
    // this long, or up to this much, before the connection is closed: closed
    // at once on a sender still sending, the system answers it with a reset,
    // and its side may throw the refusal away unread.
    int lingerMs = 2000;
    qint64 lingerBytes = 8 * 1024 * 1024;
};

class PhoneGuard : public QTcpServer {
    Q_OBJECT
public:
    explicit PhoneGuard(const PhoneLimits& limits, QObject* parent = nullptr);
    ~PhoneGuard() override;

    qsizetype OpenConnections() const { return open_; }
    // Refusals so far, for the tests and the console.
    qsizetype Refused() const { return refused_; }

protected:
    void incomingConnection(qintptr handle) override;

private:
    struct Bucket {
        double tokens = 0;
        qint64 at = 0;
    };
    struct Connection;
    void Read(Connection* c);
    // Writes `status` with `message` and closes, once the client has had
    // time to read it when `linger` (see lingerMs); drops what was sent.
    void Refuse(QTcpSocket* socket, int status, const char* reason, const QString& message, bool linger = true);
    // Reads and drops what a refused client sent; closes past lingerBytes.
    void Drop(QTcpSocket* socket);
    bool Take(Bucket& bucket, double rate, double burst, qint64 now);

    PhoneLimits limits_;
    qsizetype open_ = 0;
    qsizetype refused_ = 0;
    QHash<QHostAddress, qsizetype> perAddress_;
    QHash<QHostAddress, Bucket> buckets_;
    Bucket all_;
};

} // namespace xl
