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

// Checks people in through CheckInStore and compares its answers, its sentences and the exact
// bytes of its file. A person is known by the index in the list given to the store, here 0 to 3,
// and Mark, IsPresent and the candidates all use it. Most tests open a file, scan, then open the
// same path in a second store, which stands for a restart and must rebuild who is present from the
// file alone. Staff has two people of one name and one person without a number, so that a name may
// be ambiguous or the only key.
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

// Creates the file if there is none. The bytes are on disk when this returns, as the QFile closes
// at the end of the scope; a store opened next sees them. A failing QVERIFY leaves only this
// helper, not the slot that called it.
void Append(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write(bytes);
}

} // namespace

// The lines the store writes are expected to bear one time, 2013-03-24 09:05:07, so the byte
// comparisons hold only while the clock the store reads stands at that moment.
class TestCheckIn : public QObject {
    Q_OBJECT

private slots:
    void answersEachScan_data()
    {
        QTest::addColumn<QStringList>("scans");
        // One answer for each scan, in order; "last" is the sentence for the final one.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("last");
        // 李娜 has a department too, but it is shown only for people who share a name, as the rows
        // for 张伟 expect.
        QTest::newRow("number") << QStringList{"1003"} << QList<int>{int(Answer::CheckedIn)}
                                << QStringLiteral("✓ 李娜已签到");
        QTest::newRow("number with blanks, full width")
            << QStringList{QStringLiteral(" １００２ ")} << QList<int>{int(Answer::CheckedIn)}
            << QStringLiteral("✓ 张伟（研发部）已签到");
        QTest::newRow("twice") << QStringList{"1001", "1001"}
                               << QList<int>{int(Answer::CheckedIn), int(Answer::Already)}
                               << QStringLiteral("张伟（销售部） 已经签到过了");
        QTest::newRow("unique name") << QStringList{QStringLiteral("王芳")} << QList<int>{int(Answer::CheckedIn)}
                                     << QStringLiteral("✓ 王芳已签到");
        // A name that fits two people marks neither; the result lists both as candidates instead.
        QTest::newRow("shared name") << QStringList{QStringLiteral("张伟")} << QList<int>{int(Answer::Several)}
                                     << QStringLiteral("有 2 位“张伟”，请在名单里选一位");
        // The name with its department, as the store itself shows it, is enough to tell the two
        // apart.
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
        CheckInStore::Result result;
        for (qsizetype i = 0; i < scans.size(); ++i) {
            result = store.Scan(ToGbk(scans[i]));
            QCOMPARE(int(result.answer), answers[i]);
        }
        QCOMPARE(FromGbk(store.AnswerText(result)), last);
        if (result.answer == Answer::Several)
            QCOMPARE(result.candidates, (QList<qsizetype>{0, 1}));
        // No row checks in more than one person, so the count is 1 or 0. Scanning 1001 twice gives
        // CheckedIn and then Already, and the count stays at 1.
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
        // The letters still count when typed: 0017 alone fits two people, but xL0017 fits only
        // XL0017, not YL0017.
        QTest::newRow("mixed case, one such number") << "xL0017" << int(Answer::CheckedIn) << QList<qsizetype>{1};
        QTest::newRow("digits alone") << "0002" << int(Answer::CheckedIn) << QList<qsizetype>{0};
        QTest::newRow("digits alone, full width")
            << QStringLiteral("０００２") << int(Answer::CheckedIn) << QList<qsizetype>{0};
        QTest::newRow("digits of two numbers") << "0017" << int(Answer::Several) << QList<qsizetype>{1, 2};
        // The digits must be typed in full, leading zeros included: 17 is only the end of 0017.
        QTest::newRow("some of the digits") << "17" << int(Answer::Unknown) << QList<qsizetype>{};
        QTest::newRow("a number of digits alone") << "1003" << int(Answer::CheckedIn) << QList<qsizetype>{3};
        // 1003 ends in 03 but has no letters to leave out, so its digits are the whole 1003.
        QTest::newRow("its digits are no other's number") << "03" << int(Answer::Unknown) << QList<qsizetype>{};
    }
    void findsStaffNumbersWithoutCaseOrLetters()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QList<qsizetype>, people);
        // Find works on a const store with no file opened, so CheckedIn here tells whom the text
        // names and nothing is written.
        const CheckInStore store({{gbk("赵一"), "XL0002", {}},
                                  {gbk("钱二"), "XL0017", {}},
                                  {gbk("孙三"), "YL0017", {}},
                                  {gbk("李四"), "1003", {}}});
        const CheckInStore::Result result = store.Find(ToGbk(typed));
        QCOMPARE(int(result.answer), answer);
        // Several fills the candidates; otherwise person holds the index, or -1 when nobody was
        // found.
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
            // The inner scope destroys the first store before the file is read and opened again,
            // as the end of the program would.
            CheckInStore store(Staff());
            QVERIFY(store.Open(path).isEmpty());
            QCOMPARE(store.Scan("1001").answer, Answer::CheckedIn);
            QCOMPARE(store.Mark(3).answer, Answer::CheckedIn); // 王芳, ticked by hand
            QCOMPARE(store.Mark(2).answer, Answer::CheckedIn);
            // Taking a check-in back removes nothing from the file; it adds a 取消签到 line after the
            // earlier one. The order of the lines therefore matters: the last line about a person
            // decides.
            QCOMPARE(store.Unmark(2).answer, Answer::Unchecked);
        }
        QCOMPARE(ReadAll(path),
                 gbk("时间,操作,工号,姓名\r\n"
                     "2013-03-24 09:05:07,签到,1001,张伟\r\n"
                     "2013-03-24 09:05:07,签到,,王芳\r\n"
                     "2013-03-24 09:05:07,签到,1003,李娜\r\n"
                     "2013-03-24 09:05:07,取消签到,1003,李娜\r\n"));
        CheckInStore again(Staff());
        QVERIFY(again.Open(path).isEmpty());
        // Of the four lines, those for 1001 and 王芳 stand and the two for 李娜 cancel out, which
        // leaves 2. 王芳 has no number and is found again by name.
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
        // Without a line end the last line cannot be trusted to be whole: 100 could be any number
        // that starts so, and it is reported rather than looked up.
        QVERIFY2(problems[2].startsWith(QStringLiteral("第 5 行不完整")), qPrintable(problems[2]));
        QCOMPARE(store.PresentCount(), 1);
        QVERIFY(store.IsPresent(0));
        // The next check-in starts on a line of its own and reads back.
        QCOMPARE(store.Scan("1002").answer, Answer::CheckedIn);
        // The store ends the cut line before it writes its own. Otherwise 100 and the new time
        // would run together and the check-in of 1002 would be lost as well.
        QVERIFY(ReadAll(path).endsWith(gbk("签到,100\r\n2013-03-24 09:05:07,签到,1002,张伟\r\n")));
        CheckInStore again(Staff());
        // The fragment stays in the file and is still reported now that it has a line end, so the
        // number of problems does not change.
        QCOMPARE(again.Open(path).size(), 3);
        QCOMPARE(again.PresentCount(), 2);
    }

    // What Excel and damage do to the file: every line that can be read is,
    // and each one that cannot is named.
    void readsWhatExcelAndDamageLeave_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<int>>("present"); // of 张伟 00123, 李娜 1003, 王芳
        QTest::addColumn<QStringList>("problems"); // their starts
        const QByteArray title = gbk("时间,操作,工号,姓名\r\n");
        const QByteArray bom = "\xEF\xBB\xBF";
        // The byte order mark tells the encoding. The time may come back with slashes, without
        // leading zeros and without seconds, and the line still counts.
        QTest::newRow("saved as CSV UTF-8, dates reformatted")
            << bom + QStringLiteral("时间,操作,工号,姓名\r\n2013/3/24 9:05,签到,00123,张伟\r\n").toUtf8()
            << QList<int>{0} << QStringList();
        // Check-ins appended in GB18030 to a file Excel had made UTF-8.
        QTest::newRow("UTF-8 with GB18030 lines after it")
            << bom + QStringLiteral("时间,操作,工号,姓名\r\n2013/3/24 9:05,签到,00123,张伟\r\n").toUtf8()
                + gbk("2013-03-24 09:06:00,签到,,王芳\r\n2013-03-24 09:06:01,签到,1003,李娜\r\n")
            << QList<int>{0, 1, 2} << QStringList();
        // 123 stands for 00123 here, as a spreadsheet that takes the number for a numeral drops
        // its zeros.
        QTest::newRow("leading zeros dropped by Excel")
            << title + gbk("2013-03-24 09:05:07,签到,123,张伟\r\n") << QList<int>{0} << QStringList();
        QTest::newRow("line ends of CR alone")
            << gbk("时间,操作,工号,姓名\r2013-03-24 09:05:07,签到,00123,张伟\r2013-03-24 09:05:08,签到,,王芳\r")
            << QList<int>{0, 2} << QStringList();
        QTest::newRow("line ends of LF alone")
            << gbk("时间,操作,工号,姓名\n2013-03-24 09:05:07,签到,1003,李娜\n") << QList<int>{1} << QStringList();
        // The line with the zero byte is refused whole, not repaired to 1003, and reading goes on
        // with 王芳 on the line after it.
        QTest::newRow("a zero byte in a line")
            << title + gbk("2013-03-24 09:05:07,签到,00123,张伟\r\n2013-03-24 09:05:08,签到,10") + QByteArray(1, '\0')
                + gbk("03,李娜\r\n2013-03-24 09:05:09,签到,,王芳\r\n")
            << QList<int>{0, 2} << QStringList{QStringLiteral("第 3 行有空字符")};
        // The 64 zeros have no line end among them, so they make one line and one problem.
        QTest::newRow("zeros where a pulled plug left them") << title + gbk("2013-03-24 09:05:07,签到,1003,李娜\r\n")
                + QByteArray(64, '\0') << QList<int>{1} << QStringList{QStringLiteral("第 3 行有空字符")};
        // The apostrophe that keeps a spreadsheet from running the formula is taken off before the
        // lookup, so the problem names =王芳.
        QTest::newRow("a formula kept as text") << title + gbk("2013-03-24 09:05:07,签到,,'=王芳\r\n") << QList<int>{}
                                                << QStringList{QStringLiteral("第 2 行的“=王芳”不在人员名单里")};
    }
    void readsWhatExcelAndDamageLeave()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<int>, present);
        QFETCH(QStringList, problems);
        CheckInStore store({{gbk("张伟"), "00123", gbk("销售部")}, {gbk("李娜"), "1003", {}}, {gbk("王芳"), {}, {}}});
        // Load takes the bytes themselves, so these rows need no file and no environment.
        const QStringList told = store.Load(file);
        // The sizes are compared first, as the loop indexes problems by the positions in told.
        QCOMPARE(told.size(), problems.size());
        for (qsizetype i = 0; i < told.size(); ++i)
            QVERIFY2(told[i].startsWith(problems[i]), qPrintable(told[i]));
        QList<int> got;
        for (int i = 0; i < 3; ++i)
            if (store.IsPresent(i))
                got << i;
        QCOMPARE(got, present);
        // A reader during the evening takes the complete lines alone.
        if (file.endsWith('\n') || file.endsWith('\r'))
            QCOMPARE(CheckInStore::CompleteSize(file + "2013"), file.size());
    }

    // Check-ins go on in the file's own encoding, so that every line of a
    // file Excel saved as UTF-8 reads back; a new file is GB18030.
    void appendsInTheFilesOwnEncoding_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("appended");
        QTest::newRow("UTF-8") << "\xEF\xBB\xBF" + QStringLiteral("时间,操作,工号,姓名\r\n").toUtf8()
                               << QStringLiteral("2013-03-24 09:05:07,签到,1003,李娜\r\n").toUtf8();
        QTest::newRow("GB18030") << gbk("时间,操作,工号,姓名\r\n") << gbk("2013-03-24 09:05:07,签到,1003,李娜\r\n");
        // With no file yet, the title goes in ahead of the first check-in.
        QTest::newRow("new file") << QByteArray()
                                  << gbk("时间,操作,工号,姓名\r\n2013-03-24 09:05:07,签到,1003,李娜\r\n");
        // The store writes CR LF even after lines that end in CR alone, and first closes the line
        // left open.
        QTest::newRow("CR alone, not ended") << gbk("时间,操作,工号,姓名\r2013-03-24 09:05:00,签到,1001,张伟")
                                             << gbk("\r\n2013-03-24 09:05:07,签到,1003,李娜\r\n");
    }
    void appendsInTheFilesOwnEncoding()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, appended);
        TestEnvironment env;
        const QString path = env.runDir() + "/checkin.csv";
        // The "new file" row must find no file at all, not an empty one, so nothing is created for
        // it.
        if (!file.isEmpty())
            Append(path, file);
        CheckInStore store(Staff());
        store.Open(path);
        QCOMPARE(store.Scan("1003").answer, Answer::CheckedIn);
        // Comparing with file + appended also shows that the bytes already there are left as they
        // were.
        QCOMPARE(ReadAll(path), file + appended);
        CheckInStore again(Staff());
        QVERIFY(again.Open(path).size() <= 1); // the cut line, told
        QVERIFY(again.IsPresent(2));
    }

    // Excel saves the file while the check-in window keeps it open: in place,
    // or as a new file under the name. The next check-in goes into the file
    // under the name, in its encoding, and every line reads back.
    void followsAFileSavedMeanwhile_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("rewritten in place") << false;
        QTest::newRow("replaced under the name") << true;
    }
    void followsAFileSavedMeanwhile()
    {
        QFETCH(bool, replaced);
        TestEnvironment env;
        const QString path = env.runDir() + "/checkin.csv";
        CheckInStore store(Staff());
        store.Open(path);
        QCOMPARE(store.Scan("1001").answer, Answer::CheckedIn);
        // Differs from what the store wrote in three ways: it is UTF-8 with a byte order mark, its
        // time is shortened, and its last line has no end. An encoding or a file position
        // remembered from Open would be wrong for the next write.
        const QByteArray saved =
            "\xEF\xBB\xBF" + QStringLiteral("时间,操作,工号,姓名\r\n2013/3/24 9:05,签到,1001,张伟").toUtf8();
        if (replaced) {
            QFile other(path + ".new");
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write(saved);
            // Closed by hand so that the buffered bytes are written before the file takes over the
            // name.
            other.close();
            // QFile::rename does not overwrite, so the old file has to go first. A handle still
            // open on the old file would then write where the name no longer leads.
            QVERIFY(QFile::remove(path) && QFile::rename(path + ".new", path));
        } else {
            QFile same(path);
            QVERIFY(same.open(QIODevice::WriteOnly | QIODevice::Truncate));
            same.write(saved);
        }
        QCOMPARE(store.Scan("1003").answer, Answer::CheckedIn);
        // The line break comes first because the saved text ends without one, and the new line is
        // UTF-8 like the rest.
        QCOMPARE(ReadAll(path), saved + QStringLiteral("\r\n2013-03-24 09:05:07,签到,1003,李娜\r\n").toUtf8());
        CheckInStore again(Staff());
        QVERIFY(again.Open(path).isEmpty());
        QVERIFY(again.IsPresent(0) && again.IsPresent(2));
    }

    void failedWriteMarksNobody()
    {
        TestEnvironment env;
        CheckInStore store(Staff());
        QVERIFY(!store.Open(env.unwritableFolder() + "/checkin.csv").isEmpty());
        const CheckInStore::Result result = store.Scan("1001");
        // A person counts as present only once the line is in the file. Otherwise the count on
        // screen would include people whom a restart forgets.
        QCOMPARE(result.answer, Answer::NotWritten);
        QVERIFY(FromGbk(store.AnswerText(result)).startsWith(QStringLiteral("没有签上")));
        QCOMPARE(store.PresentCount(), 0);
    }
};

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestCheckIn)
#include "test_checkin.moc"
