// Check-in at the door: answers to a scan or a typed name, what the file
// keeps across a restart, and a file cut short or edited by hand.
#include "data/checkin.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include <QFile>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

using Answer = CheckInStore::Answer;

// The tests refer to these four people by their place in this list, so the order matters. Places 0
// and 1 share a name and differ in number and department; place 2 has a name of its own; place 3
// has neither number nor department and can be found by name alone. Adding a person also changes
// the total of 4 in the expected count text.
QList<Person> Staff()
{
    return {{gbk("张伟"), "1001", gbk("销售部")},
            {gbk("张伟"), "1002", gbk("研发部")},
            {gbk("李娜"), "1003", gbk("销售部")},
            {gbk("王芳"), "", gbk("")}};
}

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison
// in the caller.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the bytes as they are, with no line end added, so a caller can leave the last line
// unfinished. A failed QVERIFY here returns from this helper only; the calling test runs on.
void Append(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write(bytes);
}

} // namespace

class TestCheckIn : public QObject {
    Q_OBJECT

private slots:
    void answersEachScan_data()
    {
        // Each row holds the scans in order, one expected answer per scan, and the text shown for
        // the last of them.
        QTest::addColumn<QStringList>("scans");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("last");
        QTest::newRow("number") << QStringList{"1003"} << QList<int>{int(Answer::CheckedIn)}
                                << QStringLiteral("✓ 李娜已签到");
        // Blanks around the number and full-width digits still find 1002. The answer adds the
        // department because two people share this name; the row above has a unique name and shows
        // none.
        QTest::newRow("number with blanks, full width")
            << QStringList{QStringLiteral(" １００２ ")} << QList<int>{int(Answer::CheckedIn)}
            << QStringLiteral("✓ 张伟（研发部）已签到");
        QTest::newRow("twice") << QStringList{"1001", "1001"}
                               << QList<int>{int(Answer::CheckedIn), int(Answer::Already)}
                               << QStringLiteral("张伟（销售部） 已经签到过了");
        QTest::newRow("unique name") << QStringList{QStringLiteral("王芳")} << QList<int>{int(Answer::CheckedIn)}
                                     << QStringLiteral("✓ 王芳已签到");
        // A shared name marks nobody: the answer asks for a choice, and the count stays at 0.
        QTest::newRow("shared name") << QStringList{QStringLiteral("张伟")} << QList<int>{int(Answer::Several)}
                                     << QStringLiteral("有 2 位“张伟”，请在名单里选一位");
        // The name with its department in full-width brackets, as the answers themselves show it,
        // is enough to tell the two apart.
        QTest::newRow("shown name") << QStringList{QStringLiteral("张伟（研发部）")}
                                    << QList<int>{int(Answer::CheckedIn)} << QStringLiteral("✓ 张伟（研发部）已签到");
        QTest::newRow("unknown") << QStringList{"9999"} << QList<int>{int(Answer::Unknown)}
                                 << QStringLiteral("名单里没有“9999”");
    }
    void answersEachScan()
    {
        QFETCH(QStringList, scans);
        QFETCH(QList<int>, answers);
        QFETCH(QString, last);
        TestEnvironment env;
        CheckInStore store(Staff());
        QVERIFY(store.Open(env.runDir() + "/checkin.csv").isEmpty());
        // Declared outside the loop because the checks after it look at the answer to the last
        // scan.
        CheckInStore::Result result;
        for (qsizetype i = 0; i < scans.size(); ++i) {
            result = store.Scan(ToGbk(scans[i]));
            QCOMPARE(int(result.answer), answers[i]);
        }
        QCOMPARE(FromGbk(store.AnswerText(result)), last);
        if (result.answer == Answer::Several)
            QCOMPARE(result.candidates, (QList<qsizetype>{0, 1}));
        // No row checks in more than one person, so the count is 1 if any scan succeeded and 0
        // otherwise: "twice" gives 1, "shared name" gives 0. A row that checks in two people would
        // need a different sum.
        const qsizetype present = answers.contains(int(Answer::CheckedIn)) ? 1 : 0;
        QCOMPARE(store.PresentCount(), present);
        QCOMPARE(FromGbk(store.CountText()), QStringLiteral("已签到 %1 / 4").arg(present));
    }

    // Staff numbers with letters: typed in another letter case, or as their
    // digits alone when only one person's number ends so; two such numbers
    // ask which.
    void findsStaffNumbersWithoutCaseOrLetters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QList<qsizetype>>("people"); // the person found, or the candidates
        QTest::newRow("as written") << "XL0002" << int(Answer::CheckedIn) << QList<qsizetype>{0};
        QTest::newRow("small letters") << "xl0002" << int(Answer::CheckedIn) << QList<qsizetype>{0};
        QTest::newRow("mixed case, one such number") << "xL0017" << int(Answer::CheckedIn) << QList<qsizetype>{1};
        QTest::newRow("digits alone") << "0002" << int(Answer::CheckedIn) << QList<qsizetype>{0};
        QTest::newRow("digits alone, full width")
            << QStringLiteral("０００２") << int(Answer::CheckedIn) << QList<qsizetype>{0};
        // XL0017 and YL0017 both have the digits 0017, so both places, 1 and 2, come back as
        // candidates.
        QTest::newRow("digits of two numbers") << "0017" << int(Answer::Several) << QList<qsizetype>{1, 2};
        // The digits must be given whole: 17 is only the tail of 0017 and finds nobody, leading
        // zeros included.
        QTest::newRow("some of the digits") << "17" << int(Answer::Unknown) << QList<qsizetype>{};
        QTest::newRow("a number of digits alone") << "1003" << int(Answer::CheckedIn) << QList<qsizetype>{3};
        QTest::newRow("its digits are no other's number") << "03" << int(Answer::Unknown) << QList<qsizetype>{};
    }
    void findsStaffNumbersWithoutCaseOrLetters()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QList<qsizetype>, people);
        // Find is asked on a const store that was never opened, so the lookup needs no file and
        // the answer is the same in any order of rows.
        const CheckInStore store({{gbk("赵一"), "XL0002", {}},
                                  {gbk("钱二"), "XL0017", {}},
                                  {gbk("孙三"), "YL0017", {}},
                                  {gbk("李四"), "1003", {}}});
        const CheckInStore::Result result = store.Find(ToGbk(typed));
        QCOMPARE(int(result.answer), answer);
        // The candidates are compared only when several people match; otherwise the single person
        // is, with -1 standing for nobody found.
        if (result.answer == Answer::Several)
            QCOMPARE(result.candidates, people);
        else
            QCOMPARE(result.person, people.isEmpty() ? qsizetype(-1) : people.front());
    }

    void keepsCheckInsAcrossARestart()
    {
        TestEnvironment env;
        const QString path = env.runDir() + "/checkin.csv";
        {
            // The inner block ends this store's life before the file is read, as closing the
            // program would.
            CheckInStore store(Staff());
            QVERIFY(store.Open(path).isEmpty());
            QCOMPARE(store.Scan("1001").answer, Answer::CheckedIn);
            QCOMPARE(store.Mark(3).answer, Answer::CheckedIn); // 王芳, ticked by hand
            QCOMPARE(store.Mark(2).answer, Answer::CheckedIn);
            QCOMPARE(store.Unmark(2).answer, Answer::Unchecked);
        }
        // The file is a log: the header comes once, then one line per action in order. Undoing a
        // check-in adds a line and leaves the earlier one in place. The person without a number
        // has an empty third field, and the times are all alike because the test clock stands
        // still.
        QCOMPARE(ReadAll(path),
                 gbk("时间,操作,工号,姓名\r\n"
                     "2013-03-24 09:05:07,签到,1001,张伟\r\n"
                     "2013-03-24 09:05:07,签到,,王芳\r\n"
                     "2013-03-24 09:05:07,签到,1003,李娜\r\n"
                     "2013-03-24 09:05:07,取消签到,1003,李娜\r\n"));
        CheckInStore again(Staff());
        QVERIFY(again.Open(path).isEmpty());
        // Reading the log back replays it: places 0 and 3 were checked in, while place 2 was
        // checked in and then undone, which leaves 2 present.
        QCOMPARE(again.PresentCount(), 2);
        QVERIFY(again.IsPresent(0) && !again.IsPresent(1) && !again.IsPresent(2) && again.IsPresent(3));
        QCOMPARE(again.Scan("1001").answer, Answer::Already);
    }

    void damagedFileKeepsTheRest()
    {
        TestEnvironment env;
        const QString path = env.runDir() + "/checkin.csv";
        {
            CheckInStore store(Staff());
            store.Open(path);
            store.Scan("1001");
        }
        // A line edited by hand, one of someone not on the list, and a last
        // line cut short in the middle of a staff number (1002 cut to 100).
        Append(path,
               gbk("2013-03-24 09:06:00,来了,1003,李娜\r\n"
                   "2013-03-24 09:06:01,签到,7777,赵六\r\n"
                   "2013-03-24 09:06:02,签到,100"));
        CheckInStore store(Staff());
        const QStringList problems = store.Open(path);
        QCOMPARE(problems.size(), 3);
        QVERIFY2(problems[0].startsWith(QStringLiteral("第 3 行的操作“来了”")), qPrintable(problems[0]));
        QVERIFY2(problems[1].startsWith(QStringLiteral("第 4 行的“7777 赵六”不在人员名单里")), qPrintable(problems[1]));
        QVERIFY2(problems[2].startsWith(QStringLiteral("第 5 行不完整")), qPrintable(problems[2]));
        QCOMPARE(store.PresentCount(), 1);
        QVERIFY(store.IsPresent(0));
        // The next check-in starts on a line of its own and reads back.
        QCOMPARE(store.Scan("1002").answer, Answer::CheckedIn);
        // The unfinished line must be ended before the new one is written. Without that line break
        // the new time would run on from "100" and both entries would be spoilt.
        QVERIFY(ReadAll(path).endsWith(gbk("签到,100\r\n2013-03-24 09:05:07,签到,1002,张伟\r\n")));
        CheckInStore again(Staff());
        // The bad lines stay in the file, so opening it again reports the same three, while the
        // check-ins of places 0 and 1 both count.
        QCOMPARE(again.Open(path).size(), 3);
        QCOMPARE(again.PresentCount(), 2);
    }

    void failedWriteMarksNobody()
    {
        TestEnvironment env;
        CheckInStore store(Staff());
        // Open reports the trouble but leaves the store usable, so the scan below still finds the
        // person and then fails on writing.
        QVERIFY(!store.Open(env.unwritableFolder() + "/checkin.csv").isEmpty());
        const CheckInStore::Result result = store.Scan("1001");
        QCOMPARE(result.answer, Answer::NotWritten);
        QVERIFY(FromGbk(store.AnswerText(result)).startsWith(QStringLiteral("没有签上")));
        // A check-in counts only once it is in the file; otherwise the screen would show someone
        // as present whom a restart would lose.
        QCOMPARE(store.PresentCount(), 0);
    }
};

// Nothing here needs a window, so the test runs with a QCoreApplication alone.
QTEST_GUILESS_MAIN(TestCheckIn)
#include "test_checkin.moc"
