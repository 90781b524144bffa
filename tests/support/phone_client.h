#pragma once
// A phone as the tests play it: plain HTTP/1.1 over a socket of its own,
// from a loopback address of its choice (127.0.0.0/8 all reaches this
// machine, so each guest can have an address of its own), run on threads
// of their own while the server's thread turns its event loop.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace phones_test {

struct Reply {
    int status = 0; // 0: no answer (closed or timed out)
    QByteArray body;
    bool closed = false; // the server closed the connection after it
};

// Reads one answer from `socket` (blocking).
inline Reply ReadReply(QTcpSocket& socket, int timeoutMs = 5000)
{
    Reply reply;
    QByteArray data;
    QElapsedTimer time;
    time.start();
    qsizetype headEnd = -1;
    qint64 length = -1;
    while (time.elapsed() < timeoutMs) {
        if (headEnd < 0)
            headEnd = data.indexOf("\r\n\r\n");
        if (headEnd >= 0 && length < 0) {
            length = 0;
            for (const QByteArray& line : data.left(headEnd).split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
                if (line.toLower().startsWith("connection:") && line.toLower().contains("close"))
                    reply.closed = true;
            }
        }
        if (headEnd >= 0 && data.size() >= headEnd + 4 + length) {
            reply.status = data.mid(9, 3).toInt();
            reply.body = data.mid(headEnd + 4, length);
            return reply;
        }
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(50)) {
            if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0) {
                reply.closed = true;
                return reply;
            }
        }
        data += socket.readAll();
    }
    return reply;
}

inline bool Connect(QTcpSocket& socket, quint16 port, const QHostAddress& from)
{
    if (!from.isNull() && !socket.bind(from, 0))
        return false;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(5000);
}

// One request on a connection of its own, answered or not.
inline Reply Exchange(quint16 port, const QByteArray& request, const QHostAddress& from = {}, int timeoutMs = 5000)
{
    QTcpSocket socket;
    if (!Connect(socket, port, from))
        return {};
    socket.write(request);
    socket.waitForBytesWritten(timeoutMs);
    return ReadReply(socket, timeoutMs);
}

inline QByteArray Get(const QByteArray& path)
{
    return "GET " + path + " HTTP/1.1\r\nHost: phone\r\n\r\n";
}

inline QByteArray Post(const QByteArray& path, const QByteArray& body,
                       const QByteArray& type = "application/x-www-form-urlencoded")
{
    return "POST " + path + " HTTP/1.1\r\nHost: phone\r\nContent-Type: " + type
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

inline QByteArray Form(const QString& number, const QString& name)
{
    return "no=" + QUrl::toPercentEncoding(number) + "&name=" + QUrl::toPercentEncoding(name);
}

// Runs `clients` (each on a thread of its own) while this thread's event
// loop turns, so that the server on it answers them.
inline void RunClients(const std::vector<std::function<void()>>& clients)
{
    std::atomic<int> left{int(clients.size())};
    std::vector<std::thread> threads;
    threads.reserve(clients.size());
    for (const auto& client : clients)
        threads.emplace_back([&left, client] {
            client();
            --left;
        });
    QTimer wake; // the loop looks at `left` at least this often
    wake.start(2);
    while (left > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace phones_test
