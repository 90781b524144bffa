// The update check against a small HTTP server on 127.0.0.1, with the real
// HTTP client and scripted message boxes and shell.
#include "runtime/gbk.h"
#include "support/fakes.h"
#include "update/update_check.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace xl;

namespace {

// These three must match the literals in update_check.cpp. kLatest and kNewer are whole messages,
// while kFailed is the prefix that Failure() puts before each reason.
const QString kLatest = QStringLiteral("目前为最新版本！");
const QString kNewer = QStringLiteral("有更新啦！！！");
const QString kFailed = QStringLiteral("检查更新失败：");

// Answers every GET with one configured response.
class PageServer : public QObject {
public:
    // Page sends one complete response, Silent takes the request and never answers, and Huge
    // streams a body far above the download limit.
    enum Mode { Page, Silent, Huge };
    explicit PageServer(Mode mode = Page) : mode_(mode)
    {
        // The server lives on the test's own thread, so it can answer only while the client's wait
        // runs the event loop.
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // Reparenting ties each socket to this object, so connections left open by Silent
                // or Huge end with the server.
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            }
        });
        // Port 0 lets the system pick a free port; url() reads back the one it chose.
        server_.listen(QHostAddress::LocalHost, 0);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/update.html").arg(server_.serverPort()); }

    int status = 200;
    QByteArray body;
    int requests = 0;
    // Runs once a request is complete and before any answer, which lets a test look at the user
    // interface in the middle of a fetch.
    std::function<void()> onRequest;

private:
    void Serve(QTcpSocket* socket)
    {
        // A request may arrive in several pieces, so they are collected until the blank line that
        // ends the headers. One buffer serves all sockets, so requests must not overlap.
        request_ += socket->readAll();
        if (!request_.contains("\r\n\r\n"))
            return;
        request_.clear();
        ++requests;
        if (onRequest)
            onRequest();
        // The request is counted before this return, so a test can tell a timeout from a
        // connection that never came about.
        if (mode_ == Silent)
            return;
        if (mode_ == Huge) {
            // 50 MB announced and sent in pieces while the client keeps reading.
            constexpr qint64 total = 50LL * 1024 * 1024;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(total)
                          + "\r\n\r\n");
            // The counter is shared because the lambda goes on running from bytesWritten after
            // Serve() has returned.
            auto sent = std::make_shared<qint64>(0);
            auto more = [socket, sent] {
                const QByteArray chunk(256 * 1024, 'a');
                // Tops up the queue only while less than 1 MB waits, so the 50 MB never sit in
                // memory at once. The total is exactly 200 chunks of 256 KB, so the bytes sent
                // match the announced length.
                while (*sent < total && socket->bytesToWrite() < 1024 * 1024) {
                    socket->write(chunk);
                    *sent += chunk.size();
                }
            };
            // The first call fills the queue and each bytesWritten refills it. With the socket as
            // context, the connection goes away together with the socket.
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            return;
        }
        const QByteArray reason = status == 200 ? "OK" : "Not Found";
        socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
                      + "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Closes only after the queued bytes have been written, so the body is not cut short.
        socket->disconnectFromHost();
    }

    Mode mode_;
    QTcpServer server_;
    QByteArray request_;
};

QByteArray PageWith(const char* versionPart)
{
    return QByteArray("<html><body><h1>星澜转盘抽奖软件</h1><p>") + versionPart + "</p></body></html>";
}

// Notes the arguments and makes no connection. The default result counts as a failed fetch, and a
// lastUrl that is still empty shows that Get() was not called.
class RecordingHttp final : public HttpClient {
public:
    HttpResult Get(const QString& url, int timeoutMs, qint64 maxBytes) override
    {
        lastUrl = url;
        lastTimeout = timeoutMs;
        lastMax = maxBytes;
        return {};
    }
    QString lastUrl;
    int lastTimeout = 0;
    qint64 lastMax = 0;
};

} // namespace

class UpdateCheckTest : public QObject {
    Q_OBJECT
private slots:
    // Keeps a broken test from waiting the default ten seconds; tests that need another limit set
    // their own.
    void init() { SetUpdateTimeoutMs(3000); }
    void cleanup()
    {
        // The variable belongs to the whole process and outranks update.ini, so a leftover would
        // redirect the next test. cleanup() also runs after a failed check.
        qunsetenv(kUpdateUrlEnv);
        SetUpdateTimeoutMs(0);
    }

    // The order is that of the program's version against the page's, so -1 means the page is
    // newer. The rows presuppose a kProgramVersion equal to 1.3 and need new values when it
    // changes.
    void versionsCompareAsNumbers_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("order"); // 2 = not a version
        QTest::newRow("same") << QByteArray("1.3") << 0;
        QTest::newRow("1.3.0") << QByteArray("1.3.0") << 0;
        QTest::newRow("1.4") << QByteArray("1.4") << -1;
        // Compared as text, "1.10" would come before "1.3"; as numbers, 10 is greater than 3.
        QTest::newRow("1.10") << QByteArray("1.10") << -1;
        QTest::newRow("1.3.1") << QByteArray("1.3.1") << -1;
        QTest::newRow("2.0") << QByteArray("2.0") << -1;
        QTest::newRow("1.2") << QByteArray("1.2") << 1;
        QTest::newRow("0.9.9") << QByteArray("0.9.9") << 1;
        QTest::newRow("blanks") << QByteArray(" 1.4 ") << -1;
        QTest::newRow("empty") << QByteArray("") << 2;
        QTest::newRow("letters") << QByteArray("1.4beta") << 2;
        QTest::newRow("double dot") << QByteArray("1..4") << 2;
    }
    void versionsCompareAsNumbers()
    {
        QFETCH(QByteArray, page);
        QFETCH(int, order);
        bool valid = false;
        const int result = CompareVersions(kProgramVersion, page, &valid);
        // For invalid input CompareVersions returns 0, the same as for equal versions, so the
        // result is compared only when valid is set.
        QCOMPARE(valid, order != 2);
        if (valid)
            QCOMPARE(result, order);
    }

    void textBetween()
    {
        const Text marker = G("版本号：【V"), end = G("】");
        // The first closing bracket after the marker ends the text, not the last one.
        QCOMPARE(TextBetween(G("x版本号：【V1.4】y】"), marker, end), QByteArray("1.4"));
        // A closing bracket in front of the marker does not count.
        QCOMPARE(TextBetween(G("】版本号：【V1.4"), marker, end), QByteArray());
        QCOMPARE(TextBetween(G("no marker】"), marker, end), QByteArray());
        // Conversion stops at the first zero byte; characters GBK lacks are replaced.
        QCOMPARE(PageToText(QByteArray("\xE7\x89\x88\0tail", 8)), G("版"));
        // GBK has no code for this emoji. Only a non-empty result is required, so the choice of
        // replacement stays open.
        QVERIFY(!PageToText("\xF0\x9F\x98\x80").isEmpty());
    }

    void checkAgainstServer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message"); // the start of the expected message
        QTest::addColumn<QString>("reason"); // a part of it
        QTest::addColumn<bool>("opens");
        QTest::newRow("same version") << 200 << PageWith("版本号：【V1.3】") << kLatest << QString() << false;
        QTest::newRow("newer") << 200 << PageWith("版本号：【V1.4】") << kNewer << QString() << true;
        QTest::newRow("1.10 is newer") << 200 << PageWith("版本号：【V1.10】") << kNewer << QString() << true;
        QTest::newRow("older") << 200 << PageWith("版本号：【V1.2】") << kLatest << QString() << false;
        QTest::newRow("no marker") << 200 << PageWith("版本 1.4") << kFailed << QStringLiteral("没有找到版本号")
                                   << false;
        QTest::newRow("marker without end")
            << 200 << PageWith("版本号：【V1.4") << kFailed << QStringLiteral("不完整") << false;
        QTest::newRow("404") << 404 << PageWith("版本号：【V1.4】") << kFailed << QStringLiteral("404") << false;
        QTest::newRow("empty page") << 200 << QByteArray() << kFailed << QStringLiteral("空") << false;
        QTest::newRow("unreadable version")
            << 200 << PageWith("版本号：【V新版】") << kFailed << QStringLiteral("无法识别") << false;
        // Replaced characters stand on both sides of the marker and must not keep it from being
        // found.
        QTest::newRow("characters GBK lacks")
            << 200 << PageWith("🎉 ✓ 𠀀 版本号：【V1.4】 🎉") << kNewer << QString() << true;
    }
    void checkAgainstServer()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        QFETCH(bool, opens);
        xl::testing::TestEnvironment env;
        PageServer server;
        server.status = status;
        server.body = body;
        qputenv(kUpdateUrlEnv, server.url().toUtf8());
        RunUpdateCheck(nullptr);
        // Exactly one request and one message: a check neither retries nor reports twice.
        QCOMPARE(server.requests, 1);
        QCOMPARE(env.messages.shown.size(), 1);
        const xl::testing::ShownMessage& shown = env.messages.shown.first();
        QVERIFY2(shown.text.startsWith(message), qPrintable(shown.text));
        QVERIFY2(shown.text.contains(reason), qPrintable(shown.text));
        // The newer message is shown with button value 1, the other two with 0, as RunUpdateCheck
        // passes them to ShowMessage.
        QCOMPARE(shown.buttons, message == kNewer ? 1 : 0);
        QCOMPARE(env.shell.opened, opens ? QStringList{server.url()} : QStringList{});
    }

    void pageOpensAfterCancel()
    {
        xl::testing::TestEnvironment env;
        PageServer server;
        server.body = PageWith("版本号：【V1.4】");
        qputenv(kUpdateUrlEnv, server.url().toUtf8());
        // Scripts the reply to the message box. RunUpdateCheck ignores that reply, so the page has
        // to open all the same.
        env.messages.answers = {1};
        RunUpdateCheck(nullptr);
        QCOMPARE(env.messages.lastText(), kNewer);
        QCOMPARE(env.shell.opened, QStringList{server.url()});
    }

    void noConnection()
    {
        xl::testing::TestEnvironment env;
        // The inner block destroys the server and leaves the address of a port that was just in
        // use and where nothing listens any more.
        QString url;
        {
            PageServer closed;
            url = closed.url();
        }
        qputenv(kUpdateUrlEnv, url.toUtf8());
        RunUpdateCheck(nullptr);
        QVERIFY2(env.messages.lastText().startsWith(kFailed), qPrintable(env.messages.lastText()));
        QVERIFY(env.shell.opened.isEmpty());
    }

    void silentServerTimesOut()
    {
        xl::testing::TestEnvironment env;
        PageServer server(PageServer::Silent);
        qputenv(kUpdateUrlEnv, server.url().toUtf8());
        // Replaces the 3000 ms from init(). Ending in less than 3000 ms then shows that the
        // shorter limit was applied.
        SetUpdateTimeoutMs(400);
        QElapsedTimer clock;
        clock.start();
        RunUpdateCheck(nullptr);
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        // The request did arrive, so the failure comes from the missing answer and not from a
        // refused connection.
        QCOMPARE(server.requests, 1);
        QVERIFY2(env.messages.lastText().startsWith(kFailed)
                     && env.messages.lastText().contains(QStringLiteral("超时")),
                 qPrintable(env.messages.lastText()));
    }

    void hugePageIsCut()
    {
        xl::testing::TestEnvironment env;
        PageServer server(PageServer::Huge);
        qputenv(kUpdateUrlEnv, server.url().toUtf8());
        // The timeout lies above the 15 s bound checked below, so a pass means that the size limit
        // ended the download and not the clock.
        SetUpdateTimeoutMs(20000);
        QElapsedTimer clock;
        clock.start();
        RunUpdateCheck(nullptr);
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(env.messages.lastText().startsWith(kFailed)
                     && env.messages.lastText().contains(QStringLiteral("过大")),
                 qPrintable(env.messages.lastText()));
    }

    void defaultsAskTenSecondsAndFourMegabytes()
    {
        xl::testing::TestEnvironment env;
        // Undoes the 3000 ms set by init(), since 0 restores the built-in default.
        SetUpdateTimeoutMs(0);
        QCOMPARE(UpdateTimeoutMs(), 10000);
        RecordingHttp http;
        // Only the HTTP client is replaced. The messages are still read from env, so the null
        // entries have to leave its fakes in place. Declared after env, the scope is undone first.
        ScopedServices scope(Services{nullptr, nullptr, nullptr, nullptr, &http, nullptr, nullptr});
        RunUpdateCheck(nullptr);
        QCOMPARE(http.lastUrl, QString::fromLatin1(kDefaultUpdatePage));
        QCOMPARE(http.lastTimeout, 10000);
        QCOMPARE(http.lastMax, qint64(4 * 1024 * 1024));
        QVERIFY(env.messages.lastText().startsWith(kFailed));
    }

    // Checks the order of the sources from weakest to strongest: built-in default, then
    // update.ini, then the environment variable. The default gets an environment of its own
    // because the settings file is read once, so the file must exist before the first lookup that
    // needs it.
    void addressSources()
    {
        {
            xl::testing::TestEnvironment env;
            QCOMPARE(UpdatePageAddress(), QString::fromLatin1(kDefaultUpdatePage));
        }
        xl::testing::TestEnvironment env;
        env.writeRunFile(QStringLiteral("update.ini"), G("[更新]\r\n地址=http://intranet.example/v.html\r\n"));
        QCOMPARE(UpdatePageAddress(), QStringLiteral("http://intranet.example/v.html"));
        // The file is still there, so this shows that the variable wins over it.
        qputenv(kUpdateUrlEnv, "https://mirror.example/v.html");
        QCOMPARE(UpdatePageAddress(), QStringLiteral("https://mirror.example/v.html"));
    }

    void onlyWebAddressesAreFetchedOrOpened()
    {
        xl::testing::TestEnvironment env;
        RecordingHttp http;
        ScopedServices scope(Services{nullptr, nullptr, nullptr, nullptr, &http, nullptr, nullptr});
        // None of these has both a host and the scheme http or https, so IsWebAddress() refuses
        // each before any fetch.
        for (const char* address : {"file:///etc/passwd", "C:\\Windows\\notepad.exe", "javascript:alert(1)"}) {
            qputenv(kUpdateUrlEnv, address);
            RunUpdateCheck(nullptr);
            QVERIFY2(env.messages.lastText().startsWith(kFailed), address);
        }
        QVERIFY(http.lastUrl.isEmpty());
        QVERIFY(env.shell.opened.isEmpty());
    }

    void buttonShowsBusyWhileFetching()
    {
        xl::testing::TestEnvironment env;
        PageServer server;
        server.body = PageWith("版本号：【V1.3】");
        qputenv(kUpdateUrlEnv, server.url().toUtf8());
        QPushButton button(QStringLiteral("程序更新升级"));
        // enabledDuring and busyCursor start with the values that would fail the test, so a
        // callback that never ran cannot pass for a busy state.
        bool enabledDuring = true;
        QString textDuring;
        bool busyCursor = false;
        server.onRequest = [&] {
            enabledDuring = button.isEnabled();
            textDuring = button.text();
            // overrideCursor() is null while no override is set, hence the test before shape() is
            // read.
            busyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        };
        RunUpdateCheck(&button);
        QCOMPARE(server.requests, 1);
        QVERIFY(!enabledDuring);
        QVERIFY(textDuring != QStringLiteral("程序更新升级"));
        QVERIFY(busyCursor);
        QVERIFY(button.isEnabled());
        QCOMPARE(button.text(), QStringLiteral("程序更新升级"));
        // No override may remain: each cursor that was set has been restored.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(env.messages.lastText(), kLatest);
    }
};

// Supplies the application object that the push button and the override cursor need.
QTEST_MAIN(UpdateCheckTest)
#include "test_update_check.moc"
