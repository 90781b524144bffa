// The phones' server as guests and strangers on the venue's Wi-Fi meet it:
// check-in by 工号 and 姓名 into the door's check-in file, and every kind of
// request it must refuse without writing anything.
#include "phones/phone_addresses.h"
#include "phones/phone_pages.h"
#include "phones/phone_server.h"
#include "phones/qr_code.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "support/fakes.h"
#include "support/peak_memory.h"

#include "support/phone_client.h"

#include <QSignalSpy>
#include <QtTest>

using namespace xl;
using namespace phones_test;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// The order matters: the tests name a guest by place in this list, 0 being 张小三. The third name
// holds the characters HTML must escape, and the last 工号 has capital letters to be matched in
// lower case.
QList<Person> Guests()
{
    return {{gbk("张小三"), "1001", gbk("销售部")},
            {gbk("李娜"), "1002", gbk("研发部")},
            {gbk("<i>王&\"五"), "1003", gbk("")},
            {gbk("欧阳明"), "1004", gbk("")},
            {gbk("赵六"), "XL0005", gbk("")}};
}

// A server on loopback with the door's store open on a fresh data folder.
struct Venue {
    // Leaves the outcome in `ready`, which each test checks before it uses the venue. Open and
    // Listen both return an empty text on success, and a store that does not open keeps the server
    // from listening. Port 0 lets the system choose a free port.
    explicit Venue(const PhoneLimits& limits = {}) : store(Guests()), server(store, limits)
    {
        log = env.runDir() + QStringLiteral("/签到记录.csv");
        ready = store.Open(log).isEmpty() && server.Listen(QHostAddress::LocalHost, 0).isEmpty();
        path = '/' + server.Secret().toLatin1() + '/';
    }
    // The check-in lines of the file (the title left out).
    QList<QByteArray> Lines() const
    {
        // The file ends each line with a line feed, so the split leaves an empty last part, which
        // is dropped along with the title. A file with the title alone gives an empty list.
        QList<QByteArray> lines = ReadFileBytes(log).split('\n');
        lines.removeFirst();
        lines.removeAll(QByteArray());
        return lines;
    }
    // Runs one exchange as a client beside the server. The reply is filled in by reference, so it
    // may be read only after RunClients has returned.
    Reply Ask(const QByteArray& request, const QHostAddress& from = {})
    {
        Reply reply;
        RunClients({[&] { reply = Exchange(server.Port(), request, from); }});
        return reply;
    }

    // The order of these members counts: the data folder is set up first and goes last, and the
    // server, built on the store, is destroyed before it.
    TestEnvironment env;
    CheckInStore store;
    PhoneServer server;
    QString log;
    QByteArray path;
    bool ready = false;
};

QString Text8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

} // namespace

// Each test that needs a server builds its own Venue, so guests present, lines written and
// requests counted in one test do not reach the next.
class TestPhoneServer : public QObject {
    Q_OBJECT

private slots:
    void guestChecksInOnceWithNumberAndName()
    {
        Venue venue;
        QVERIFY(venue.ready);
        // The spy must exist before the first check-in, or that signal would go uncounted.
        QSignalSpy told(&venue.server, &PhoneServer::checkedIn);
        QCOMPARE(venue.server.Secret().size(), 32);
        QVERIFY(venue.server.PageUrl().toString().endsWith(venue.server.Secret() + '/'));

        const Reply page = venue.Ask(Get(venue.path));
        QCOMPARE(page.status, 200);
        QVERIFY(Text8(page.body).contains(QStringLiteral("name=\"no\"")));
        // The page names nobody of the list.
        for (const char* name : {"张小三", "李娜", "欧阳明", "1001"})
            QVERIFY2(!Text8(page.body).contains(QString::fromUtf8(name)), name);

        const Reply first = venue.Ask(Post(venue.path, Form("1001", QStringLiteral("张小三"))));
        QCOMPARE(first.status, 200);
        QVERIFY2(Text8(first.body).contains(QStringLiteral("张*三，签到成功")), first.body.constData());
        QCOMPARE(told.count(), 1);
        // The signal carries the person's place in the store's list, not the 工号: 1001 is entry 0.
        QCOMPARE(told.at(0).at(0).value<qsizetype>(), qsizetype(0));
        QVERIFY(venue.store.IsPresent(0));
        // On disk before the phone was answered, as the door writes it.
        QCOMPARE(venue.Lines().size(), 1);
        // The file holds GBK, so the expected bytes are GBK too, while the pages are compared as
        // UTF-8.
        QVERIFY(venue.Lines()[0].contains(gbk(",签到,1001,张小三")));

        // Blanks and full-width digits as a phone's keyboard gives them.
        const Reply again = venue.Ask(Post(venue.path, Form(QStringLiteral(" １００１ "), QStringLiteral("张小三 "))));
        QCOMPARE(again.status, 200);
        QVERIFY(Text8(again.body).contains(QStringLiteral("张*三，你已经签到过了")));
        // A repeated check-in is answered with 200 like the first, but adds no line and sends no
        // signal.
        QCOMPARE(venue.Lines().size(), 1);
        QCOMPARE(told.count(), 1);

        // Names shown whole when the organiser does not hide them; a name
        // from the list escaped in the page.
        venue.server.SetMaskNames(false);
        const Reply odd = venue.Ask(Post(venue.path, Form("1003", QStringLiteral("<i>王&\"五"))));
        QCOMPARE(odd.status, 200);
        QVERIFY2(Text8(odd.body).contains(QStringLiteral("&lt;i&gt;王&amp;&quot;五，签到成功")), odd.body.constData());
        QVERIFY(!odd.body.contains("<i>"));
        // Guests 1001 and 1003 are present; the repeat of 1001 was not counted again.
        QCOMPARE(venue.store.PresentCount(), 2);

        // The 工号 as the door takes it: any letter case.
        const Reply lower = venue.Ask(Post(venue.path, Form("xl0005", QStringLiteral("赵六"))));
        QVERIFY2(Text8(lower.body).contains(QStringLiteral("赵六，签到成功")), lower.body.constData());
        QCOMPARE(venue.Lines().size(), 3);
    }

    // Takes guest 1002 through the states of the question in order: not checked in, checked in
    // with no WinCheck set, won with a prize, and won with the prize unknown. Guest 1001 gives the
    // case of not having won.
    void checkedInGuestAsksWhetherTheyWon()
    {
        Venue venue;
        QVERIFY(venue.ready);
        const QByteArray won = venue.path + "won";
        // Posts the same two fields as a check-in, but to "won" below the secret path.
        const auto ask = [&](const char* number, const QString& name) {
            return Text8(venue.Ask(Post(won, Form(QString::fromLatin1(number), name))).body);
        };
        QVERIFY(ask("1002", QStringLiteral("李娜")).contains(QStringLiteral("李*，请先签到")));
        QVERIFY(venue.Lines().isEmpty()); // asking checks nobody in
        QVERIFY(Text8(venue.Ask(Post(venue.path, Form("1002", QStringLiteral("李娜")))).body)
                    .contains(QStringLiteral("我中奖了吗？")));
        // No WinCheck is set yet, so the answer is that it cannot be looked up now, not that the
        // guest did not win.
        QVERIFY(ask("1002", QStringLiteral("李娜")).contains(QStringLiteral("现在查不到")));
        // The name arrives in GBK as the list holds it, and the prize is returned in GBK; the page
        // shows it in UTF-8.
        venue.server.SetWinCheck([](const Text& shown) -> std::optional<Text> {
            if (shown == gbk("李娜"))
                return gbk("三等奖 蓝牙耳机");
            return std::nullopt;
        });
        // What they won, to them only.
        QVERIFY(ask("1002", QStringLiteral("李娜"))
                    .contains(QStringLiteral("恭喜！你抽中了 三等奖 蓝牙耳机，请到台前领奖")));
        // The name must belong to the number here as well: with 1002's number and 1001's name the
        // prize is not told.
        QVERIFY(ask("1002", QStringLiteral("张小三")).contains(QStringLiteral("对不上")));
        venue.Ask(Post(venue.path, Form("1001", QStringLiteral("张小三"))));
        const QString other = ask("1001", QStringLiteral("张小三"));
        QVERIFY(other.contains(QStringLiteral("张*三，还没有抽到你")));
        QVERIFY(!other.contains(QStringLiteral("蓝牙耳机")));
        // A win whose prize the results do not name.
        venue.server.SetWinCheck([](const Text&) -> std::optional<Text> { return Text(); });
        // An empty text is not the same as nullopt: it means the guest won but the prize is not
        // known, so the page congratulates without naming one.
        QVERIFY(ask("1002", QStringLiteral("李娜")).contains(QStringLiteral("李*，恭喜你中奖了")));
        // What the phone typed goes back into the button's form escaped.
        const QString odd = Text8(venue.Ask(Post(venue.path, Form("1003", QStringLiteral("<i>王&\"五")))).body);
        // The typed name stands inside a quoted attribute, so its quotation mark must be escaped
        // as well as the angle brackets, or it would end the value early.
        QVERIFY2(odd.contains(QStringLiteral("value=\"&lt;i&gt;王&amp;&quot;五\"")), qPrintable(odd));
        QCOMPARE(venue.Ask(Get(won)).status, 405);
        // The three lines are the check-ins of 1002, 1001 and 1003; none of the questions in
        // between added one.
        QCOMPARE(venue.Lines().size(), 3);
    }

    // Each row is a raw request, the status it must get and words the answer page must contain.
    // The secret differs from venue to venue, so the rows carry placeholders that the test fills
    // in once its server runs.
    void refusedRequestsWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("request"); // "{s}" stands for the secret path
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        // Ends after a complete header line, with no blank line, so that a row can add its own
        // headers or a length that differs from the body's.
        const QByteArray post = "POST {s} HTTP/1.1\r\nHost: p\r\nContent-Type: application/x-www-form-urlencoded\r\n";
        const auto form = [&](const QByteArray& body) {
            // The announced length is the body's true one, so these rows are refused for what the
            // fields say and not for the framing.
            return post + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        };
        QTest::newRow("no secret") << Get("/") << 403 << QStringLiteral("请重新扫描");
        // As long as a real secret, so that it is the value that fails and not the length.
        QTest::newRow("wrong secret") << Get("/0123456789abcdef0123456789abcdef/") << 403
                                      << QStringLiteral("请重新扫描");
        QTest::newRow("secret cut short") << Get("{half}") << 403 << QStringLiteral("请重新扫描");
        // With the right secret in front the answer is 404 instead of 403: the request got past
        // the secret, but the rest names no page. The dots are not resolved, plain or escaped.
        QTest::newRow("../ after it") << Get("{s}../") << 404 << QStringLiteral("没有这个页面");
        QTest::newRow("%2e%2e after it") << Get("{s}%2e%2e/%2e%2e/etc/passwd") << 404 << QStringLiteral("没有这个页面");
        // The secret has to be the first part of the path as sent; dots in front of it are not
        // folded away.
        QTest::newRow("%2e%2e before it") << Get("/%2e%2e/{s}") << 403 << QStringLiteral("请重新扫描");
        // The escapes spell 张小三, who is on the list under 1001. This row and the two after it
        // expect the same status and words, so the answer does not tell whether a number is on the
        // list.
        QTest::newRow("another's number, wrong name")
            << form("no=1002&name=%E5%BC%A0%E5%B0%8F%E4%B8%89") << 200 << QStringLiteral("对不上");
        QTest::newRow("a name for the number")
            << form("no=%E6%9D%8E%E5%A8%9C&name=%E6%9D%8E%E5%A8%9C") << 200 << QStringLiteral("对不上");
        QTest::newRow("unknown number") << form("no=9999&name=%E6%9D%8E%E5%A8%9C") << 200 << QStringLiteral("对不上");
        // The byte FF cannot occur in UTF-8. The field must be refused as a whole, not taken with
        // a replacement character in it.
        QTest::newRow("malformed UTF-8") << form("no=1002&name=%E6%9D%8E%FF") << 400 << QStringLiteral("无法识别");
        QTest::newRow("GBK name") << form("no=1002&name=%C0%EE%C4%C8") << 400 << QStringLiteral("无法识别");
        // C0 AF is a slash spelt in two bytes where one is enough, which UTF-8 forbids.
        QTest::newRow("overlong slash") << form("no=1002&name=%C0%AF") << 400 << QStringLiteral("无法识别");
        // ED A0 80 would decode to U+D800, half of a surrogate pair and no character by itself.
        QTest::newRow("surrogate") << form("no=1002&name=%ED%A0%80") << 400 << QStringLiteral("无法识别");
        QTest::newRow("control character")
            << form("no=1002%0A&name=%E6%9D%8E%E5%A8%9C") << 400 << QStringLiteral("无法识别");
        // The last escape has one hexadecimal digit where two are needed.
        QTest::newRow("bad escape") << form("no=1002&name=%E6%9D%8") << 400 << QStringLiteral("无法识别");
        QTest::newRow("name too long") << form("no=1002&name=" + QByteArray(33, 'a')) << 400 << QStringLiteral("太长");
        // Neither of the two numbers is preferred; the form is refused.
        QTest::newRow("field twice") << form("no=1002&no=1001&name=x") << 400 << QStringLiteral("内容不对");
        QTest::newRow("field missing") << form("no=1002") << 400 << QStringLiteral("请填写");
        QTest::newRow("not a form") << QByteArray(post).replace("x-www-form-urlencoded", "json")
                + "Content-Length: 2\r\n\r\n{}"
                                    << 400 << QStringLiteral("内容不对");
        // Announces 2049 bytes and sends none of them, so the answer has to come from the head
        // alone.
        QTest::newRow("body over its limit") << post + "Content-Length: 2049\r\n\r\n"
                                             << 413 << QStringLiteral("内容太大");
        QTest::newRow("chunked body") << post + "Transfer-Encoding: chunked\r\n\r\n5\r\nno=1\r\n0\r\n\r\n"
                                      << 411 << QStringLiteral("长度");
        QTest::newRow("HTTP/1.0") << QByteArray("GET {s} HTTP/1.0\r\n\r\n") << 505 << QStringLiteral("HTTP/1.1");
        QTest::newRow("HTTP/2 preface") << QByteArray("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") << 505
                                        << QStringLiteral("HTTP/1.1");
        QTest::newRow("websocket upgrade")
            << QByteArray("GET {s} HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n") << 400
            << QStringLiteral("HTTP/1.1");
        // The padding alone is 9000 bytes, and the answer must come although the head is too long
        // to be accepted.
        QTest::newRow("head over its limit") << "GET {s} HTTP/1.1\r\nX-Pad: " + QByteArray(9000, 'a') + "\r\n\r\n"
                                             << 431 << QStringLiteral("太长");
        QTest::newRow("another method") << QByteArray("DELETE {s} HTTP/1.1\r\n\r\n") << 405 << QStringLiteral("不支持");
    }

    void refusedRequestsWriteNothing()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(QString, says);
        Venue venue;
        QVERIFY(venue.ready);
        // The path is a slash, 32 characters and a slash, so its first 17 characters are the slash
        // and half of the secret. The replacement changes only this test's own copy of the row.
        const Reply reply = venue.Ask(request.replace("{half}", venue.path.left(17)).replace("{s}", venue.path));
        QCOMPARE(reply.status, status);
        QVERIFY2(Text8(reply.body).contains(says), reply.body.constData());
        QVERIFY(venue.Lines().isEmpty());
        QCOMPARE(venue.store.PresentCount(), qsizetype(0));
        // The server still answers a good check-in after it.
        const Reply good = venue.Ask(Post(venue.path, Form("1002", QStringLiteral("李娜"))));
        QVERIFY2(Text8(good.body).contains(QStringLiteral("李*，签到成功")), good.body.constData());
        QCOMPARE(venue.Lines().size(), 1);
    }

    // The client announces 100 MB and keeps sending until an answer shows up. The test then checks
    // that the answer came early, arrived readable, and that the server did not hold the body in
    // memory.
    void hundredMegabyteBodyRefusedAtItsHead()
    {
        Venue venue;
        QVERIFY(venue.ready);
        // Made after the venue, so that starting the server is not part of the growth.
        PeakMemory memory;
        Reply reply;
        qint64 sent = 0;
        RunClients({[&] {
            QTcpSocket socket;
            if (!Connect(socket, venue.server.Port(), {}))
                return;
            socket.write("POST " + venue.path
                         + " HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                           "Content-Length: 104857600\r\n\r\n");
            // As a browser sends an upload: the first megabytes at once, then
            // a megabyte at a time, looking for an early answer between them.
            const QByteArray chunk(1 << 20, 'a');
            for (int i = 0; i < 6; ++i)
                socket.write(chunk);
            // Passes on the queued six megabytes without looking for an answer; it ends when all
            // are written, or when a wait fails or brings no progress for two seconds.
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(2000)) {
            }
            sent = 6 * chunk.size();
            // Stops at the first bytes of an answer, at a lost connection, or when the full 100
            // megabytes have gone out.
            while (sent < 100 * chunk.size() && socket.state() == QAbstractSocket::ConnectedState
                   && socket.bytesAvailable() == 0) {
                if (socket.write(chunk) < 0 || !socket.waitForBytesWritten(2000))
                    break;
                sent += chunk.size();
                // Gives the socket a moment to take in an answer, which the loop's condition then
                // sees.
                socket.waitForReadyRead(1);
            }
            reply = ReadReply(socket);
        }});
        qInfo("100 MB announced: %lld bytes sent before the answer, answer %d, peak growth %lld MB", sent, reply.status,
              memory.measured() ? memory.growthMb() : -1);
        // Answered as soon as the head said how much would follow, and the
        // answer reaches the sender whole (not a reset in its place).
        QCOMPARE(reply.status, 413);
        QVERIFY2(Text8(reply.body).contains(QStringLiteral("请求内容太大")), reply.body.constData());
        // The shift binds before the comparison: the bound is 104857600, exactly the length
        // announced, so a client that got to send everything fails here.
        QVERIFY2(sent < 100 << 20, QByteArray::number(sent).constData());
        // Checked only where the system lets the peak be measured. A server that gathered the
        // whole body would grow by about 100 MB, far over the 32 allowed.
        if (memory.measured())
            QVERIFY2(memory.growthMb() < 32, QByteArray::number(memory.growthMb()).constData());
        QVERIFY(venue.Lines().isEmpty());
    }

    // Which phone comes first is not fixed, so the two answers are joined and each wording must
    // occur exactly once: one welcome, one "already", and a single line in the file.
    void sameGuestFromTwoPhonesAtOnce()
    {
        Venue venue;
        QVERIFY(venue.ready);
        Reply one;
        Reply two;
        const QByteArray request = Post(venue.path, Form("1004", QStringLiteral("欧阳明")));
        RunClients({[&] { one = Exchange(venue.server.Port(), request, QHostAddress("127.0.0.21")); },
                    [&] { two = Exchange(venue.server.Port(), request, QHostAddress("127.0.0.22")); }});
        QCOMPARE(one.status, 200);
        QCOMPARE(two.status, 200);
        const QString both = Text8(one.body) + Text8(two.body);
        QCOMPARE(both.count(QStringLiteral("欧*明，签到成功")), 1);
        QCOMPARE(both.count(QStringLiteral("欧*明，你已经签到过了")), 1);
        QCOMPARE(venue.Lines().size(), 1);
    }

    // Two clients run side by side: one sends part of a head and stops, the other connects and
    // says nothing. The first is told it was too slow; the second is just closed.
    void requestNotSentInTimeIsClosed()
    {
        PhoneLimits limits;
        // Both limits are cut to 300 ms so that the test does not wait out the usual ones.
        limits.requestMs = 300;
        limits.idleMs = 300;
        Venue venue(limits);
        QVERIFY(venue.ready);
        Reply half;
        Reply silent;
        qint64 halfMs = 0;
        qint64 silentMs = 0;
        RunClients({[&] {
                        QElapsedTimer time;
                        time.start();
                        QTcpSocket socket;
                        if (!Connect(socket, venue.server.Port(), QHostAddress("127.0.0.31")))
                            return;
                        // Without the blank line that ends a head, the request never becomes
                        // complete.
                        socket.write("GET " + venue.path + " HTTP/1.1\r\nHost: p");
                        socket.waitForBytesWritten(1000);
                        half = ReadReply(socket, 5000);
                        halfMs = time.elapsed();
                    },
                    [&] {
                        QElapsedTimer time;
                        time.start();
                        QTcpSocket socket;
                        if (!Connect(socket, venue.server.Port(), QHostAddress("127.0.0.32")))
                            return;
                        silent = ReadReply(socket, 5000);
                        silentMs = time.elapsed();
                    }});
        QCOMPARE(half.status, 408);
        QVERIFY2(Text8(half.body).contains(QStringLiteral("太慢")), half.body.constData());
        // The lower bound leaves 50 ms for timer inaccuracy below the 300 ms limit. The upper one
        // is under the 5000 ms the client would wait, so a server that never closes cannot pass.
        QVERIFY2(halfMs >= 250 && halfMs < 3000, QByteArray::number(halfMs).constData());
        // Status 0 means that no answer came, and the next check that the connection was closed
        // and not merely quiet.
        QCOMPARE(silent.status, 0);
        QVERIFY(silent.closed);
        QVERIFY2(silentMs >= 250 && silentMs < 3000, QByteArray::number(silentMs).constData());
        // Polls instead of comparing once, since the server may count a connection as gone a
        // little after the client sees it close.
        QTRY_COMPARE(venue.server.Guard().OpenConnections(), qsizetype(0));
    }

    void burstFromOnePhoneIsHeldBack()
    {
        Venue venue; // 8 a second, 16 at once, 12 connections per address
        QVERIFY(venue.ready);
        QList<int> statuses;
        Reply other;
        QList<int> held;
        RunClients({[&] {
            const QHostAddress from("127.0.0.41");
            // Every request comes from the same address, so all 40 draw on one allowance.
            for (int i = 0; i < 40; ++i)
                statuses.append(Exchange(venue.server.Port(), Get(venue.path), from).status);
            other = Exchange(venue.server.Port(), Get(venue.path), QHostAddress("127.0.0.42"));
            // Connections held open from one address: the 13th is refused.
            std::vector<std::unique_ptr<QTcpSocket>> open;
            for (int i = 0; i < 13; ++i) {
                // Sockets can be neither copied nor moved, so the list holds pointers; keeping
                // them in it keeps the earlier connections open while the last one is tried.
                open.push_back(std::make_unique<QTcpSocket>());
                Connect(*open.back(), venue.server.Port(), QHostAddress("127.0.0.43"));
            }
            held.append(ReadReply(*open.back(), 2000).status);
        }});
        const qsizetype answered = statuses.count(200);
        // At least the 16 allowed at once get through. Refilling at 8 a second, half a second of
        // sending adds 4, hence the upper bound of 20.
        QVERIFY2(answered >= 16 && answered <= 20, QByteArray::number(answered).constData());
        // All the rest must get a proper 429: with 18 answered, 22 are held back and none is
        // dropped without an answer.
        QCOMPARE(statuses.count(429), 40 - answered);
        QCOMPARE(other.status, 200); // another phone is served meanwhile
        QCOMPARE(held, QList<int>({503}));
        QVERIFY(venue.Lines().isEmpty());
    }

    void venueAddressesLikelyFirst()
    {
        const auto at = [](const char* ip, const char* name) {
            return PhoneAddress{QHostAddress(QString::fromLatin1(ip)), QString::fromLatin1(name)};
        };
        const QList<PhoneAddress> found = RankPhoneAddresses(
            {at("10.0.0.3", "eth0"), at("172.17.0.1", "docker0"), at("127.0.0.1", "lo"), at("169.254.3.4", "eth1"),
             at("100.64.1.1", "tailscale0"), at("172.20.10.2", "wlan1"), at("::1", "lo"), at("fe80::1", "wlan0"),
             at("192.168.137.1", "本地连接* 2"), at("172.32.0.1", "eth2"), at("11.0.0.1", "eth3")});
        QCOMPARE(found,
                 QList<PhoneAddress>({at("192.168.137.1", "本地连接* 2"), at("172.20.10.2", "wlan1"),
                                      at("10.0.0.3", "eth0"), at("172.17.0.1", "docker0")}));
    }

    void codeCarriesTheAddress()
    {
        const QImage code =
            QrCodeImage(QStringLiteral("http://192.168.1.20:8765/0123456789abcdef0123456789abcdef/"), 4);
        QVERIFY(!code.isNull());
        QCOMPARE(code.width(), code.height());
        // 57 characters fit version 4 at level M (33 modules) with the quiet zone.
        QCOMPARE(code.width(), (33 + 8) * 4);
        // The finder pattern's corner is dark, the quiet zone light.
        QCOMPARE(code.pixelColor(4 * 4, 4 * 4), QColor(Qt::black));
        // Pixel (1, 1) lies in the outermost light module; the quiet zone covers pixels 0 to 15 on
        // each side.
        QCOMPARE(code.pixelColor(1, 1), QColor(Qt::white));
    }
};

QTEST_MAIN(TestPhoneServer)
#include "test_phone_server.moc"
