#pragma once
// A crowd of guests checking in from their phones, each from a loopback
// address of its own, arriving one after the other at a steady pace as a
// queue at the door does: each opens the page, then posts 工号 and 姓名 on
// the same connection. A guest refused for the rate tries again shortly, as
// a person would press again. Shared by the load test and the benchmark.
#include "phone_client.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace phones_test {

inline QString GuestNumber(int i)
{
    return QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0'));
}
inline QString GuestName(int i)
{
    return QStringLiteral("宾客%1").arg(i);
}

struct CrowdResult {
    int welcomed = 0; // answered "签到成功"
    int already = 0; // answered "已经签到过了"
    int failed = 0; // no answer or another one
    int retries = 0; // refused for the rate, and sent again
    std::vector<double> latenciesMs; // every request, answered
    double seconds = 0;
    double Percentile(double p) const
    {
        if (latenciesMs.empty())
            return 0;
        std::vector<double> sorted = latenciesMs;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
    }
};

// `guests` guests, started `paceMs` apart, by `phones` threads at a time.
inline CrowdResult RunCrowd(quint16 port, const QByteArray& path, int guests, double paceMs, int phones)
{
    CrowdResult result;
    std::mutex lock;
    std::atomic<int> next{0};
    const auto start = std::chrono::steady_clock::now();
    const auto guest = [&](int i) {
        const QHostAddress from(QStringLiteral("127.1.%1.%2").arg(i / 200).arg(i % 200 + 1));
        QTcpSocket socket;
        std::vector<double> times;
        int retries = 0;
        QString answer;
        const auto ask = [&](const QByteArray& request) {
            for (int attempt = 0; attempt < 20; ++attempt) {
                if (socket.state() != QAbstractSocket::ConnectedState) {
                    socket.abort();
                    if (!Connect(socket, port, from))
                        continue;
                }
                QElapsedTimer time;
                time.start();
                socket.write(request);
                socket.waitForBytesWritten(5000);
                const Reply reply = ReadReply(socket, 5000);
                if (reply.status == 0)
                    continue;
                times.push_back(double(time.nsecsElapsed()) / 1e6);
                if (reply.closed)
                    socket.abort();
                if (reply.status == 429 || reply.status == 503) {
                    ++retries;
                    QThread::msleep(200);
                    continue;
                }
                return reply;
            }
            return Reply{};
        };
        ask(Get(path));
        const Reply posted = ask(Post(path, Form(GuestNumber(i), GuestName(i))));
        answer = QString::fromUtf8(posted.body);
        std::lock_guard<std::mutex> hold(lock);
        result.latenciesMs.insert(result.latenciesMs.end(), times.begin(), times.end());
        result.retries += retries;
        if (answer.contains(QStringLiteral("签到成功")))
            ++result.welcomed;
        else if (answer.contains(QStringLiteral("已经签到过了")))
            ++result.already;
        else
            ++result.failed;
    };
    std::vector<std::function<void()>> clients;
    for (int t = 0; t < phones; ++t)
        clients.push_back([&] {
            for (int i = next++; i < guests; i = next++) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(qint64(i * paceMs * 1000)));
                guest(i);
            }
        });
    RunClients(clients);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

} // namespace phones_test
