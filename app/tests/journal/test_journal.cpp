// The crash-safe results journal: durable lines, damaged journals, and the
// recovery offered at the next start.
#include "app/startup.h"
#include "journal/journal.h"
#include "records/draw_kinds.h"
#include "runtime/table_read.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;

namespace {

const QString kWheelFile = QStringLiteral("2013年3月24日转盘抽奖中奖人员名单.txt");
const QString kRosterFile = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.txt");

// Runs the crash helper: it logs the given results and kills itself.
void CrashHelper(const QString& runDir, const QStringList& kindsAndCounts)
{
    QProcess helper;
    helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/helper_journal_crash"),
                 QStringList{runDir} + kindsAndCounts);
    QVERIFY2(helper.waitForFinished(20000), qPrintable(helper.errorString()));
    QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
}

Text HelperLines(const char* kind, int count)
{
    Text text;
    for (int i = 1; i <= count; ++i)
        text += QByteArray(kind) + ' ' + gbk("第") + QByteArray::number(i) + gbk("位中奖者：张三") + "\r\n";
    return text;
}

// A journal without time records (an older one) is filed under its file's
// time: the tests' date.
void WriteJournal(const xl::testing::TestEnvironment& env, const QString& name, const QByteArray& content)
{
    env.writeRunFile(name, content);
    QFile file(env.runDir() + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(env.clock.now, QFileDevice::FileModificationTime));
}

} // namespace

class JournalTest : public QObject {
    Q_OBJECT
private slots:
    void crashIsRecoveredExactly()
    {
        xl::testing::TestEnvironment env;
        CrashHelper(env.runDir(), {QStringLiteral("wheel"), QStringLiteral("7")});
        QCOMPARE(JournalFiles().size(), 1);
        RecoverInterruptedDrawsAsking();
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(env.messages.shown[0].text.contains(QStringLiteral("转盘抽奖")));
        QVERIFY(env.messages.shown[0].text.contains(QStringLiteral("wheel 第7位中奖者：张三")));
        QCOMPARE(env.messages.shown[0].buttons, 1);
        QCOMPARE(env.readDesktopFile(kWheelFile), HelperLines("wheel", 7));
        QVERIFY(JournalFiles().isEmpty());
        QVERIFY(QDir(env.runDir()).entryList({QStringLiteral("journal-*")}, QDir::Files).isEmpty());
        // Applied once: a second start finds nothing more.
        RecoverInterruptedDrawsAsking();
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.readDesktopFile(kWheelFile), HelperLines("wheel", 7));
    }

    void twoKindsInterruptedAtOnce()
    {
        xl::testing::TestEnvironment env;
        CrashHelper(env.runDir(),
                    {QStringLiteral("wheel"), QStringLiteral("2"), QStringLiteral("roster"), QStringLiteral("3")});
        // The desktop already holds an earlier save of the same day: it is kept.
        QFile earlier(env.desktopDir() + QLatin1Char('/') + kRosterFile);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(gbk("上午的中奖者\r\n"));
        earlier.close();
        RecoverInterruptedDrawsAsking();
        QCOMPARE(env.messages.shown.size(), 2);
        QCOMPARE(env.readDesktopFile(kWheelFile), HelperLines("wheel", 2));
        QCOMPARE(env.readDesktopFile(kRosterFile), gbk("上午的中奖者\r\n") + HelperLines("roster", 3));
        QVERIFY(JournalFiles().isEmpty());
    }

    void gridUsesItsTimeStampedFile()
    {
        xl::testing::TestEnvironment env;
        CrashHelper(env.runDir(), {QStringLiteral("grid"), QStringLiteral("1")});
        RecoverInterruptedDrawsAsking();
        QCOMPARE(env.readDesktopFile(QStringLiteral("2013年3月24日9时5分7秒宫格抽奖中奖名单.txt")),
                 HelperLines("grid", 1));
    }

    void damagedJournalYieldsCompleteLines()
    {
        const QByteArray a = JournalRecord(gbk("一等奖：李四"));
        const QByteArray b = JournalRecord(gbk("二等奖：王五"));
        const QByteArray c = JournalRecord(gbk("三等奖：赵六"));
        const TextList all{gbk("一等奖：李四"), gbk("二等奖：王五"), gbk("三等奖：赵六")};
        QCOMPARE(JournalLinesIn(a + b + c), all);
        // Cut in the middle of the last line.
        QCOMPARE(JournalLinesIn(a + b + c.left(c.size() - 5)), all.mid(0, 2));
        // Cut just before the line break of the last record.
        QCOMPARE(JournalLinesIn(a + b + c.left(c.size() - 2)), all.mid(0, 2));
        // Junk bytes between records, a torn record and zeros of an unfinished block.
        QByteArray junk =
            a + QByteArray("\xFF\xFE\x00\x01garbage", 11) + b + QByteArray(64, '\0') + "\r\n" + b.left(6) + "\r\n" + c;
        QCOMPARE(JournalLinesIn(junk), all);
        // A flipped byte inside a record loses that record only.
        QByteArray flipped = a + b + c;
        flipped[a.size() + 12] = flipped[a.size() + 12] ^ 0x01;
        QCOMPARE(JournalLinesIn(flipped), (TextList{all[0], all[2]}));
        QVERIFY(JournalLinesIn(QByteArray()).isEmpty());
    }

    void recoveryOfCutJournal()
    {
        xl::testing::TestEnvironment env;
        const QByteArray a = JournalRecord(gbk("一等奖：李四"));
        const QByteArray b = JournalRecord(gbk("二等奖：王五"));
        WriteJournal(env, QStringLiteral("journal-wheel.log"), a + b.left(b.size() - 4));
        RecoverInterruptedDrawsAsking();
        QCOMPARE(env.readDesktopFile(kWheelFile), gbk("一等奖：李四\r\n"));
        QVERIFY(JournalFiles().isEmpty());
    }

    void recoveryDeclined()
    {
        xl::testing::TestEnvironment env;
        CrashHelper(env.runDir(), {QStringLiteral("wheel"), QStringLiteral("2")});
        // Cancel, then not confirmed: the journal stays for the next start.
        env.messages.answers = {1, 1};
        RecoverInterruptedDrawsAsking();
        QCOMPARE(env.messages.shown.size(), 2);
        QCOMPARE(env.messages.shown[1].text, QStringLiteral("确定放弃这些中奖记录吗？"));
        QCOMPARE(JournalFiles().size(), 1);
        QVERIFY(env.desktopFiles().isEmpty());
        // Cancel, then confirmed: discarded, nothing written.
        env.messages.answers = {1, 0};
        RecoverInterruptedDrawsAsking();
        QVERIFY(JournalFiles().isEmpty());
        QVERIFY(env.desktopFiles().isEmpty());
    }

    void resultsAreFiledUnderTheDateOfTheDraw()
    {
        xl::testing::TestEnvironment env;
        {
            ResultsJournal journal(DrawKind::Roster);
            QVERIFY(journal.Append(gbk("□  恭喜， 张三 中奖啦！ □ \r\n")));
        } // the window died without closing
        env.clock.now = env.clock.now.addDays(1); // restarted the next morning
        RecoverInterruptedDrawsAsking(StopsFromResultLines);
        QCOMPARE(env.readDesktopFile(kRosterFile), gbk("□  恭喜， 张三 中奖啦！ □ \r\n"));
        // The workbook beside it gives the time of the draw too.
        const TableRead book =
            ReadXlsxFile(env.desktopDir() + QStringLiteral("/2013年3月24日姓名号码抽奖中奖人员名单.xlsx"));
        QVERIFY2(book.ok, qPrintable(book.problem));
        QCOMPARE(FromGbk(book.table.cell(1, 1)), QStringLiteral("2013年3月24日9时5分7秒"));
    }

    // A journal whose program stopped on another computer (the program
    // folder on a USB stick or a share): its lock cannot be checked by
    // process, so it is offered once its heartbeat is clearly old.
    void lockFromAnotherComputerIsStaleAfterItsHeartbeatStops_data()
    {
        QTest::addColumn<int>("minutesSinceHeartbeat");
        QTest::addColumn<bool>("offered");
        QTest::newRow("alive a minute ago") << 1 << false;
        QTest::newRow("silent for half an hour") << 30 << true;
    }

    void lockFromAnotherComputerIsStaleAfterItsHeartbeatStops()
    {
        QFETCH(int, minutesSinceHeartbeat);
        QFETCH(bool, offered);
        xl::testing::TestEnvironment env;
        // The draw's time is in the journal; its file time is the heartbeat.
        WriteJournal(env, QStringLiteral("journal-wheel.log"),
                     JournalRecord(QByteArray("\x01") + env.clock.now.toString(Qt::ISODate).toLatin1())
                         + JournalRecord(gbk("一等奖：李四")));
        const QString lockPath = env.runDir() + QStringLiteral("/journal-wheel.log.lock");
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("4242\nxinglan-draw\nanother-computer\n");
        lock.close();
        // The journal's own time is its heartbeat.
        QFile journal(env.runDir() + QStringLiteral("/journal-wheel.log"));
        QVERIFY(journal.open(QIODevice::ReadWrite));
        QVERIFY(journal.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesSinceHeartbeat),
                                    QFileDevice::FileModificationTime));
        journal.close();
        RecoverInterruptedDrawsAsking();
        QCOMPARE(env.messages.shown.size(), offered ? 1 : 0);
        QCOMPARE(JournalFiles().isEmpty(), offered);
        if (offered) {
            QVERIFY(env.messages.lastText().contains(QStringLiteral("另一台电脑")));
            QCOMPARE(env.readDesktopFile(kWheelFile), gbk("一等奖：李四\r\n"));
        }
    }

    void failedSaveKeepsTheJournal()
    {
        xl::testing::TestEnvironment env;
        CrashHelper(env.runDir(), {QStringLiteral("wheel"), QStringLiteral("1")});
        env.desktop.folder = env.unwritableFolder();
        env.messages.answers = {0, 1}; // save; the failure: save elsewhere, dialog cancelled
        RecoverInterruptedDrawsAsking();
        QVERIFY(env.messages.shown.size() >= 3); // question, write failure, kept
        QVERIFY(env.messages.lastText().contains(QStringLiteral("已保留")));
        QCOMPARE(JournalFiles().size(), 1);
    }

    void normalCloseLeavesNothing()
    {
        xl::testing::TestEnvironment env;
        {
            ResultsJournal journal(DrawKind::Grid);
            QVERIFY(journal.Append(gbk("1号格：一等奖\r\n2号格：二等奖\r\n")));
            QVERIFY(journal.Append(gbk("3号格：三等奖\r\n")));
            QCOMPARE(JournalLinesIn(env.readRunFile(QStringLiteral("journal-grid.log"))).size(), 3);
            journal.Finish();
        }
        QVERIFY(QDir(env.runDir()).entryList({QStringLiteral("journal-*")}, QDir::Files | QDir::Hidden).isEmpty());
        // A window closed without any result never makes a file.
        {
            ResultsJournal journal(DrawKind::Wheel);
            journal.Finish();
        }
        QVERIFY(JournalFiles().isEmpty());
        RecoverInterruptedDrawsAsking();
        QVERIFY(env.messages.shown.isEmpty());
    }

    void existingJournalIsNeverOverwritten()
    {
        xl::testing::TestEnvironment env;
        const QByteArray earlier = JournalRecord(gbk("早先的中奖者"));
        WriteJournal(env, QStringLiteral("journal-roster.log"), earlier);
        ResultsJournal second(DrawKind::Roster);
        QVERIFY(second.Append(gbk("新的中奖者\r\n")));
        QVERIFY(second.FilePath().endsWith(QStringLiteral("journal-roster-2.log")));
        QCOMPARE(env.readRunFile(QStringLiteral("journal-roster.log")), earlier);
        // While this copy's journal is open, recovery offers only the orphan.
        RecoverInterruptedDrawsAsking();
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(env.messages.shown[0].text.contains(QStringLiteral("早先的中奖者")));
        QCOMPARE(JournalFiles().size(), 1);
        second.Finish();
        QVERIFY(JournalFiles().isEmpty());
    }
};

QTEST_MAIN(JournalTest)
#include "test_journal.moc"
