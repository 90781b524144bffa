// The main laptop and its standby in one process, on loopback: pairing only
// with the code, a second standby refused, every file followed from the byte
// the standby holds (also after the connection was lost and the main laptop
// started again), changed and replayed frames refused, and the takeover
// only once the main laptop is silent, which the main laptop learns.
#include "data/draw_hold.h"
#include "runtime/gbk.h"
#include "standby/standby_follower.h"
#include "standby/standby_host.h"
#include "standby/standby_wire.h"
#include "support/fakes.h"

#include <QCborMap>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace xl;
using xl::testing::TestEnvironment;

namespace {

const QString kResults = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.txt");

// One laptop's three followed folders.
struct Laptop {
    QTemporaryDir root;
    FollowedFolders folders;
    QString pairingFile;
    Laptop()
    {
        for (const char* name : {"desktop", "work", "lists"})
            QDir(root.path()).mkpath(QLatin1String(name));
        folders = {root.path() + "/desktop", root.path() + "/work", root.path() + "/lists", {QDate(2013, 3, 24)}};
        pairingFile = root.path() + "/pairing.json";
    }
    QString path(const QString& role, const QString& name) const { return folders.FolderOf(role) + '/' + name; }
    QByteArray read(const QString& role, const QString& name) const
    {
        QFile file(path(role, name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void write(const QString& role, const QString& name, const QByteArray& bytes, bool append = false) const
    {
        QFile file(path(role, name));
        QVERIFY(file.open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
};

// The followed files of the evening, and two that are not followed.
void FillMain(const Laptop& main)
{
    main.write("lists", QStringLiteral("签到记录.csv"), QByteArray("时间,操作,工号,姓名\r\n").repeated(4000));
    main.write("lists", QStringLiteral("抽奖计划.csv"), "a,b\r\n");
    main.write("work", "journal-roster.log", "0000 line\r\n");
    main.write("work", "record-roster-abc.jsonl", "{}\n");
    main.write("desktop", kResults, "winner\r\n");
    main.write("desktop", QStringLiteral("年会节目单.txt"), "not the evening's results");
    main.write("work", "journal-roster.log.lock", "12345");
}

bool SameFile(const Laptop& a, const Laptop& b, const QString& role, const QString& name)
{
    return a.read(role, name) == b.read(role, name);
}

// A relay between the standby and the main laptop that can harm the frames
// the main laptop sends: change a byte of one, or send one twice.
class Relay : public QObject {
public:
    enum class Harm { None, ChangeByte, SendTwice };
    Relay(quint16 target) : target_(target)
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* in = server_.nextPendingConnection();
            auto* out = new QTcpSocket(in);
            ++connections;
            out->connectToHost(QHostAddress::LocalHost, target_);
            connect(in, &QTcpSocket::readyRead, out, [in, out] { out->write(in->readAll()); });
            connect(out, &QTcpSocket::readyRead, in, [this, in, out] { Forward(in, out->readAll()); });
            connect(in, &QTcpSocket::disconnected, out, &QTcpSocket::disconnectFromHost);
            connect(out, &QTcpSocket::disconnected, in, [this, in] {
                ++closed;
                in->disconnectFromHost();
            });
        });
    }
    quint16 port() const { return server_.serverPort(); }
    // Harms the first sealed frame from the main laptop that is longer than
    // `minimum` bytes (a file's piece), once.
    Harm harm = Harm::None;
    int minimum = 1000;
    int connections = 0;
    int closed = 0;
    bool harmed = false;

private:
    void Forward(QTcpSocket* in, QByteArray bytes)
    {
        buffer_ += bytes;
        QByteArray pass;
        while (buffer_.size() >= 4) {
            const quint32 length = qFromBigEndian<quint32>(buffer_.constData());
            if (buffer_.size() < 4 + qsizetype(length))
                break;
            QByteArray frame = buffer_.left(4 + length);
            buffer_.remove(0, 4 + length);
            if (!harmed && harm != Harm::None && int(length) > minimum) {
                harmed = true;
                if (harm == Harm::ChangeByte)
                    frame[frame.size() / 2] = char(frame[frame.size() / 2] ^ 0x20);
                else
                    pass += frame;
            }
            pass += frame;
        }
        in->write(pass);
    }
    QTcpServer server_;
    quint16 target_;
    QByteArray buffer_;
};

} // namespace

class StandbyLinkTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetDrawHold({}); }

    // The frames alone: a changed frame, one played again and one skipped
    // never open; the code as typed.
    void sealedFramesOpenOnlyInOrder()
    {
        const QByteArray key = RandomBytes(kSecretBytes);
        FrameSeal sender(key);
        FrameSeal receiver(key);
        const QByteArray first = sender.Seal("first");
        const QByteArray second = sender.Seal("second");
        const QByteArray third = sender.Seal("third");
        QCOMPARE(receiver.Open(first).value_or("x"), QByteArray("first"));
        QVERIFY(!receiver.Open(first)); // played again
        QByteArray changed = second;
        changed[3] = char(changed[3] ^ 1);
        QVERIFY(!receiver.Open(changed));
        QVERIFY(!receiver.Open(third)); // the second was dropped
        QCOMPARE(receiver.Open(second).value_or("x"), QByteArray("second"));
        QVERIFY(!FrameSeal(RandomBytes(kSecretBytes)).Open(first)); // another key

        const QString code = NewPairingCode();
        QCOMPARE(code.size(), kPairingCodeChars);
        QCOMPARE(TypedPairingCode(" " + ShownPairingCode(code).toLower() + " "), code);
        QCOMPARE(TypedPairingCode("0O1IL-23456"), QStringLiteral("0011123456"));
        QVERIFY(TypedPairingCode("12345-6789").isEmpty()); // one short
        QVERIFY(TypedPairingCode("12345-6789U").isEmpty()); // not of the alphabet
    }

    // Paired with the code, the standby holds every followed file as the main
    // laptop has it, and nothing else; what is added, rewritten or removed
    // follows. Its draws are held meanwhile.
    void pairedStandbyFollowsEveryFile()
    {
        TestEnvironment env;
        Laptop main;
        Laptop standby;
        FillMain(main);
        StandbyHost host(main.folders, main.pairingFile);
        QVERIFY(host.Listen(QHostAddress::LocalHost, 0));
        StandbyFollower follower(standby.folders, standby.pairingFile);
        QVERIFY(follower.Pair("127.0.0.1", host.port(), ShownPairingCode(host.code())));
        QTRY_COMPARE(follower.state(), StandbyFollower::State::Following);
        QVERIFY(host.paired());
        QTRY_VERIFY(SameFile(main, standby, "lists", QStringLiteral("签到记录.csv")));
        QTRY_VERIFY(SameFile(main, standby, "desktop", kResults));
        QTRY_VERIFY(SameFile(main, standby, "work", "record-roster-abc.jsonl"));
        QTRY_VERIFY(SameFile(main, standby, "work", "journal-roster.log"));
        QVERIFY(!QFile::exists(standby.path("desktop", QStringLiteral("年会节目单.txt"))));
        QVERIFY(!QFile::exists(standby.path("work", "journal-roster.log.lock")));
        QVERIFY(FromGbk(DrawHold()).contains(QStringLiteral("跟随主电脑")));
        QTRY_VERIFY(follower.syncedTo().isValid());

        main.write("work", "journal-roster.log", "0001 more\r\n", true);
        main.write("desktop", kResults, "rewritten whole\r\n");
        QFile::remove(main.path("work", "record-roster-abc.jsonl"));
        QTRY_VERIFY(SameFile(main, standby, "work", "journal-roster.log"));
        QTRY_VERIFY(SameFile(main, standby, "desktop", kResults));
        QTRY_VERIFY(!QFile::exists(standby.path("work", "record-roster-abc.jsonl")));
    }

    // The connection lost and the main laptop started again: the standby
    // goes on under its pairing without the code, from the bytes it holds;
    // a file it holds otherwise than the main laptop is sent whole.
    void followingResumesFromTheBytesHeld()
    {
        TestEnvironment env;
        Laptop main;
        Laptop standby;
        FillMain(main);
        quint16 port = 0;
        StandbyFollower follower(standby.folders, standby.pairingFile);
        {
            StandbyHost host(main.folders, main.pairingFile);
            QVERIFY(host.Listen(QHostAddress::LocalHost, 0));
            port = host.port();
            QVERIFY(follower.Pair("127.0.0.1", port, host.code()));
            QTRY_VERIFY(SameFile(main, standby, "lists", QStringLiteral("签到记录.csv")));
            QTRY_VERIFY(SameFile(main, standby, "desktop", kResults));
        }
        QTRY_COMPARE(follower.state(), StandbyFollower::State::Connecting);
        const QByteArray added = "2013-03-24 21:03:12,签到,XL0001,张三\r\n";
        main.write("lists", QStringLiteral("签到记录.csv"), added, true);
        standby.write("desktop", kResults, "changed here\r\n");

        StandbyHost again(main.folders, main.pairingFile); // the pairing kept in its file
        QVERIFY(again.Listen(QHostAddress::LocalHost, port));
        QTRY_VERIFY(SameFile(main, standby, "lists", QStringLiteral("签到记录.csv")));
        QTRY_VERIFY(SameFile(main, standby, "desktop", kResults));
        // Only what was added, and the file that differed, were sent.
        QCOMPARE(again.bytesSent(), qint64(added.size() + QByteArray("winner\r\n").size()));
    }

    // Without the right code there is no pairing; after a few wrong codes
    // the address is refused even the right one. A second standby is
    // refused while one is paired, and can pair once the first is let go.
    void pairingIsRefusedWithoutTheCode()
    {
        TestEnvironment env;
        Laptop main;
        Laptop standby;
        FillMain(main);
        StandbyHost host(main.folders, main.pairingFile);
        QVERIFY(host.Listen(QHostAddress::LocalHost, 0));
        QString wrong = host.code();
        wrong[0] = wrong[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        for (int i = 0; i < kMaxWrongTriesPerAddress; ++i) {
            StandbyFollower guesser(standby.folders, standby.pairingFile);
            QVERIFY(guesser.Pair("127.0.0.1", host.port(), wrong));
            QTRY_COMPARE(guesser.state(), StandbyFollower::State::Refused);
            QVERIFY2(guesser.problem().contains(QStringLiteral("配对码不对")), qPrintable(guesser.problem()));
        }
        QVERIFY(!host.paired());
        QCOMPARE(host.wrongTries(), qsizetype(kMaxWrongTriesPerAddress));
        QVERIFY(!QFile::exists(standby.path("desktop", kResults)));
        StandbyFollower late(standby.folders, standby.pairingFile);
        QVERIFY(late.Pair("127.0.0.1", host.port(), host.code()));
        QTRY_COMPARE(late.state(), StandbyFollower::State::Refused);
        QVERIFY2(late.problem().contains(QStringLiteral("次数过多")), qPrintable(late.problem()));
        QVERIFY(!host.paired());
    }

    void secondStandbyIsRefused()
    {
        TestEnvironment env;
        Laptop main;
        Laptop first;
        Laptop second;
        FillMain(main);
        StandbyHost host(main.folders, main.pairingFile);
        QVERIFY(host.Listen(QHostAddress::LocalHost, 0));
        StandbyFollower one(first.folders, first.pairingFile);
        QVERIFY(one.Pair("127.0.0.1", host.port(), host.code()));
        QTRY_COMPARE(one.state(), StandbyFollower::State::Following);
        StandbyFollower two(second.folders, second.pairingFile);
        QVERIFY(two.Pair("127.0.0.1", host.port(), host.code()));
        QTRY_COMPARE(two.state(), StandbyFollower::State::Refused);
        QVERIFY2(two.problem().contains(QStringLiteral("另一台备用电脑")), qPrintable(two.problem()));
        QVERIFY(!two.paired());
        // The first goes on following; only it can ever take over.
        main.write("work", "journal-roster.log", "0002 after\r\n", true);
        QTRY_VERIFY(SameFile(main, first, "work", "journal-roster.log"));
        QVERIFY(!QFile::exists(second.path("work", "journal-roster.log")));
        host.Close();
        one.SetSilenceMs(200);
        two.SetSilenceMs(200);
        QTRY_VERIFY(one.CanTakeOver());
        QVERIFY(!two.CanTakeOver());

        // Let go on the main laptop, the second pairs.
        QVERIFY(host.Listen(QHostAddress::LocalHost, 0));
        host.Unpair();
        StandbyFollower again(second.folders, second.pairingFile);
        QVERIFY(again.Pair("127.0.0.1", host.port(), host.code()));
        QTRY_COMPARE(again.state(), StandbyFollower::State::Following);
    }

    // A frame changed or played again on the way never reaches a file: the
    // standby drops the connection and takes it up again from what it holds.
    void harmedFramesAreRefused_data()
    {
        QTest::addColumn<int>("harm");
        QTest::newRow("a byte changed") << int(Relay::Harm::ChangeByte);
        QTest::newRow("a frame sent twice") << int(Relay::Harm::SendTwice);
    }
    void harmedFramesAreRefused()
    {
        QFETCH(int, harm);
        TestEnvironment env;
        Laptop main;
        Laptop standby;
        FillMain(main);
        StandbyHost host(main.folders, main.pairingFile);
        QVERIFY(host.Listen(QHostAddress::LocalHost, 0));
        Relay relay(host.port());
        StandbyFollower follower(standby.folders, standby.pairingFile);
        // Every file the standby writes is the main laptop's, byte for byte.
        QStringList wrong;
        connect(&follower, &StandbyFollower::filesChanged, this, [&] {
            for (const FollowedFile& file : ListFollowedFiles(standby.folders))
                if (!SameFile(main, standby, file.role, file.name))
                    wrong.append(file.key());
        });
        QVERIFY(follower.Pair("127.0.0.1", relay.port(), host.code()));
        QTRY_COMPARE(follower.state(), StandbyFollower::State::Following);
        QTRY_VERIFY(SameFile(main, standby, "lists", QStringLiteral("签到记录.csv")));
        relay.harm = Relay::Harm(harm);
        main.write("lists", QStringLiteral("签到记录.csv"),
                   QByteArray("2013-03-24 21:04:00,签到,XL0002,李四\r\n").repeated(60), true);
        QTRY_VERIFY(relay.harmed);
        QTRY_VERIFY(relay.connections >= 2); // dropped and taken up again
        QTRY_VERIFY(SameFile(main, standby, "lists", QStringLiteral("签到记录.csv")));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(' ')));
    }

    // No takeover while the main laptop answers; once it is silent, the
    // standby takes over, takes no more of its files and tells it when it
    // answers again, and the main laptop then holds its draws for good.
    void takeoverOnlyWhenTheMainIsSilent()
    {
        TestEnvironment env;
        Laptop main;
        Laptop standby;
        FillMain(main);
        StandbyFollower follower(standby.folders, standby.pairingFile);
        follower.SetSilenceMs(600);
        quint16 port = 0;
        {
            StandbyHost host(main.folders, main.pairingFile);
            QVERIFY(host.Listen(QHostAddress::LocalHost, 0));
            port = host.port();
            QVERIFY(follower.Pair("127.0.0.1", port, host.code()));
            QTRY_COMPARE(follower.state(), StandbyFollower::State::Following);
            QTest::qWait(1200); // twice the silence allowed, with heartbeats
            QVERIFY(!follower.CanTakeOver());
            QVERIFY(!follower.TakeOver());
            QVERIFY(!DrawHold().isEmpty());
        }
        QTRY_VERIFY(follower.CanTakeOver());
        QVERIFY(follower.silentMs() >= 600);
        QVERIFY(follower.TakeOver());
        QVERIFY(DrawHold().isEmpty());
        QCOMPARE(follower.state(), StandbyFollower::State::TakenOver);

        main.write("work", "journal-roster.log", "0003 drawn by a main laptop that came back\r\n", true);
        StandbyHost back(main.folders, main.pairingFile);
        QSignalSpy told(&back, &StandbyHost::tookOver);
        QVERIFY(back.Listen(QHostAddress::LocalHost, port));
        QTRY_VERIFY(back.takenOver());
        QTRY_VERIFY(follower.mainTold());
        QCOMPARE(told.size(), 1);
        QVERIFY(FromGbk(DrawHold()).startsWith(QStringLiteral("备用电脑已接管，正在抽奖")));
        QVERIFY(!SameFile(main, standby, "work", "journal-roster.log"));
        // Started again, the main laptop still knows.
        back.Close();
        SetDrawHold({});
        StandbyHost restarted(main.folders, main.pairingFile);
        QVERIFY(restarted.takenOver());
        QVERIFY(FromGbk(DrawHold()).startsWith(QStringLiteral("备用电脑已接管，正在抽奖")));
    }
};

QTEST_MAIN(StandbyLinkTest)
#include "test_standby_link.moc"
