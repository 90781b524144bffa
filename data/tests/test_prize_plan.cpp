// The prize plan file: what it reads, what it refuses (naming the row), and
// that what is written reads back the same, as CSV and as a workbook.
#include "data/prize_plan.h"
#include "data/sheet_file.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/table_read.h"
#include "support/fakes.h"

#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// Runs UTF-8 text through the CSV reader and then the plan rules; the "csv: " prefix marks a
// refusal by the reader, which comes back with no rounds.
PlanRead FromCsv(const char* utf8)
{
    const TableRead table = ReadCsvText(gbk(utf8));
    if (!table.ok)
        return PlanRead{false, QStringLiteral("csv: ") + table.problem, {}};
    return PlanFromTable(table.table);
}

} // namespace

// Lets PlanRound be a column of a Qt Test data table, as roundsEditedOnThePageAreBoundedAlike_data
// uses it. The macro has to stand outside any namespace, so the type is named in full.
Q_DECLARE_METATYPE(xl::PlanRound)

class TestPrizePlan : public QObject {
    Q_OBJECT

private slots:
    // Covers the defaults as well as the order: with no 每次抽取 column each round draws 1 at a time,
    // and a blank 排除已中奖 counts as yes. The full-width ５ reads as 5 and 2.0 as 2.
    void readsRoundsInOrder()
    {
        // Titles in another order, 每次抽取 and 排除已中奖 left out or blank,
        // numbers as Excel keeps them, blank rows skipped.
        const PlanRead read = FromCsv("奖品,数量,奖项,排除已中奖\r\n"
                                      "蓝牙耳机,10,三等奖,\r\n"
                                      ",,,\r\n"
                                      "空气炸锅,５,二等奖,否\r\n"
                                      "笔记本电脑,2.0,一等奖,是\r\n");
        QVERIFY2(read.ok, qPrintable(read.problem));
        const QList<PlanRound> expected{{gbk("三等奖"), gbk("蓝牙耳机"), 10, 1, true},
                                        {gbk("二等奖"), gbk("空气炸锅"), 5, 1, false},
                                        {gbk("一等奖"), gbk("笔记本电脑"), 2, 1, true}};
        QCOMPARE(read.rounds, expected);
    }

    void refusesBadRowsNamingThem_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("problem");
        const QString head = QStringLiteral("奖项,奖品,数量,每次抽取,排除已中奖\r\n三等奖,耳机,10,5,是\r\n");
        // The first row is taken for the titles whatever it holds, so a file that starts with data
        // is refused for lacking 奖项.
        QTest::newRow("no titles") << QStringLiteral("三等奖,耳机,10\r\n") << QStringLiteral("找不到“奖项”");
        QTest::newRow("count 0") << head + QStringLiteral("二等奖,音箱,0,1,是\r\n")
                                 << QStringLiteral("第 3 行：数量“0”");
        QTest::newRow("count negative") << head + QStringLiteral("二等奖,音箱,-3,1,是\r\n")
                                        << QStringLiteral("第 3 行：数量“-3”");
        QTest::newRow("count text") << head + QStringLiteral("二等奖,音箱,五,1,是\r\n")
                                    << QStringLiteral("第 3 行：数量“五”");
        // Both numbers are valid alone; it is the pair, 4 at a time out of 3, that is refused.
        QTest::newRow("per stop over round") << head + QStringLiteral("二等奖,音箱,3,4,是\r\n")
                                             << QStringLiteral("第 3 行：每次抽取 4 人多于本轮数量 3 人");
        QTest::newRow("per stop 0") << head + QStringLiteral("二等奖,音箱,3,0,是\r\n")
                                    << QStringLiteral("第 3 行：每次抽取“0”");
        QTest::newRow("blank level") << head + QStringLiteral(",音箱,3,1,是\r\n")
                                     << QStringLiteral("第 3 行：奖项是空的");
        QTest::newRow("blank prize") << head + QStringLiteral("二等奖,,3,1,是\r\n")
                                     << QStringLiteral("第 3 行：奖品是空的");
        QTest::newRow("bad yes/no") << head + QStringLiteral("二等奖,音箱,3,1,也许\r\n")
                                    << QStringLiteral("第 3 行：排除已中奖“也许”");
        // Every cell is bounded as the people list's are: a prize goes into
        // each winner's result line, record and workbook row.
        QTest::newRow("prize too long") << head + QStringLiteral("二等奖,") + QString(201, QChar(u'奖')) + ",3,1,是\r\n"
                                        << QStringLiteral("第 3 行：奖品太长");
        QTest::newRow("level with a line break")
            << head + QStringLiteral("\"二等\n奖\",音箱,3,1,是\r\n") << QStringLiteral("第 3 行：奖项里有换行");
        // 401 digits, one over the 400-byte bound: the length is what gets reported, not a bad
        // number.
        QTest::newRow("count cell too long") << head + QStringLiteral("二等奖,音箱,") + QString(401, QChar(u'9'))
                + ",1,是\r\n" << QStringLiteral("第 3 行：数量太长");
        // Uses its own titles, because the shared ones have no 可中奖部门 column; the bad row is
        // therefore row 2.
        QTest::newRow("groups too long") << QStringLiteral("奖项,奖品,数量,可中奖部门\r\n二等奖,音箱,3,")
                + QString(201, QChar(u'部'))
                + "\r\n" << QStringLiteral("第 2 行：可中奖部门太长");
        // Level and prize alone make a round the same. The repeat differs from row 2 in count,
        // draw size and 排除已中奖, and is still refused with another round between them.
        QTest::newRow("same round twice") << head + QStringLiteral("二等奖,音箱,3,1,是\r\n三等奖,耳机,2,1,否\r\n")
                                          << QStringLiteral("第 4 行与第 2 行是同一轮");
    }
    void refusesBadRowsNamingThem()
    {
        QFETCH(QString, csv);
        QFETCH(QString, problem);
        const PlanRead read = FromCsv(csv.toUtf8().constData());
        QVERIFY(!read.ok);
        QVERIFY2(read.problem.contains(problem), qPrintable(read.problem));
        // Never half a plan.
        QVERIFY(read.rounds.isEmpty());
    }

    // These rounds come from memory with no title row, so the first is called row 1. The messages
    // are compared whole, not by a part as for the file.
    void roundsEditedOnThePageAreBoundedAlike_data()
    {
        QTest::addColumn<PlanRound>("round");
        QTest::addColumn<QString>("problem");
        QTest::newRow("prize") << PlanRound{gbk("三等奖"), QByteArray(401, 'a'), 1, 1, true, {}}
                               << QStringLiteral("第 1 行：奖品太长（超过 200 个汉字或 400 个字母）");
        QTest::newRow("level") << PlanRound{gbk("三等\r\n奖"), gbk("耳机"), 1, 1, true, {}}
                               << QStringLiteral("第 1 行：奖项里有换行，请去掉换行");
        // 400 bytes exactly is still allowed, and an empty problem means the plan is good.
        QTest::newRow("at the bound") << PlanRound{gbk("三等奖"), QByteArray(400, 'a'), 1, 1, true, {}} << QString();
    }
    void roundsEditedOnThePageAreBoundedAlike()
    {
        QFETCH(PlanRound, round);
        QFETCH(QString, problem);
        QCOMPARE(PlanProblem({round}), problem);
    }

    void refusesMoreRoundsThanAnyEvening()
    {
        QByteArray csv = "奖项,奖品,数量\r\n";
        for (int i = 1; i <= 100000; ++i)
            csv += "第" + QByteArray::number(i) + "轮,奖品,1\r\n";
        QElapsedTimer timer;
        timer.start();
        const PlanRead read = FromCsv(csv.constData());
        // The limit covers converting and parsing all 100000 rows, not just the rounds up to the
        // cap.
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY(!read.ok);
        QVERIFY2(read.problem.contains(QStringLiteral("最多 1000 轮")), qPrintable(read.problem));
        QVERIFY2(read.problem.contains(QStringLiteral("第 1002 行")), qPrintable(read.problem));
        QVERIFY(read.rounds.isEmpty());
    }

    void fileAndWorkbookReadBackTheSame()
    {
        TestEnvironment env;
        // The rounds added to the example plan put quoting, the apostrophe mark and a 否 through
        // both formats.
        QList<PlanRound> rounds = ExamplePlan();
        // Commas and quotes in a prize survive the CSV; a prize Excel would
        // take for a formula is written so that it shows as text.
        rounds << PlanRound{gbk("纪念奖"), gbk("杯子, \"星澜\"款"), 30, 10, false}
               << PlanRound{gbk("@特别奖"), gbk("=HYPERLINK(\"http://x.cn\",\"点我领奖\")"), 1, 1, true};
        const QString csvPath = env.runDir() + QStringLiteral("/抽奖计划.csv");
        QVERIFY(WritePlanFile(csvPath, rounds));
        const QByteArray bytes = ReadFileBytes(csvPath);
        QVERIFY(bytes.startsWith(gbk("奖项,奖品,数量,每次抽取,排除已中奖\r\n")));
        QVERIFY(bytes.contains(gbk("纪念奖,\"杯子, \"\"星澜\"\"款\",30,10,否\r\n")));
        // Level and prize are each marked, and the prize is quoted as well. The comparison after
        // reading shows that neither the marks nor the quotes stay in the plan.
        QVERIFY(bytes.contains(gbk("'@特别奖,\"'=HYPERLINK(\"\"http://x.cn\"\",\"\"点我领奖\"\")\",1,1,是\r\n")));
        const PlanRead again = ReadPlanFile(csvPath);
        QVERIFY2(again.ok, qPrintable(again.problem));
        QCOMPARE(again.rounds, rounds);

        const QString bookPath = env.runDir() + QStringLiteral("/计划.xlsx");
        QVERIFY(WritePlanWorkbook(bookPath, rounds));
        // The workbook is read into the same kind of table as a CSV and then goes through
        // PlanFromTable, so both formats obey one set of rules.
        const TableRead book = ReadXlsxFile(bookPath);
        QVERIFY2(book.ok, qPrintable(book.problem));
        const PlanRead fromBook = PlanFromTable(book.table);
        QVERIFY2(fromBook.ok, qPrintable(fromBook.problem));
        QCOMPARE(fromBook.rounds, rounds);
    }

    // A cell longer than Excel keeps fails the workbook instead of leaving
    // its row without it; the workbook already there stays.
    void aCellTheSheetCannotHoldFailsTheWorkbook()
    {
        TestEnvironment env;
        const QString path = env.runDir() + QStringLiteral("/计划.xlsx");
        // A good workbook has to exist first, so that its bytes can be compared after the failed
        // write.
        QVERIFY(WritePlanWorkbook(path, ExamplePlan()));
        const QByteArray before = ReadFileBytes(path);
        const WriteResult written =
            WriteSheetWorkbook(path, "sheet", {{"奖品", 10}}, {{gbk("耳机")}, {QByteArray(40000, 'a')}});
        // 40000 characters exceed the 32767 an Excel cell can hold. The titles are row 1 and 耳机
        // row 2, which makes the long cell row 3.
        QVERIFY(!written);
        QVERIFY2(written.reason.contains(QStringLiteral("第 3 行")), qPrintable(written.reason));
        QCOMPARE(ReadFileBytes(path), before);
    }

    void aRoundNamesWhoMayWin()
    {
        TestEnvironment env;
        QList<PlanRound> rounds = ExamplePlan();
        // One round lists the groups that may win, the next names one to leave out with 除, and the
        // third stays open to everyone.
        rounds[0].groups = gbk("销售部、市场部");
        rounds[1].groups = gbk("除 管理层");
        const QString csvPath = env.runDir() + QStringLiteral("/抽奖计划.csv");
        QVERIFY(WritePlanFile(csvPath, rounds));
        const QByteArray bytes = ReadFileBytes(csvPath);
        // The sixth title appears once a round names groups; the plan written in
        // fileAndWorkbookReadBackTheSame has five.
        QVERIFY(bytes.startsWith(gbk("奖项,奖品,数量,每次抽取,排除已中奖,可中奖部门\r\n")));
        QVERIFY(bytes.contains(gbk("二等奖,空气炸锅,5,5,是,除 管理层\r\n")));
        const PlanRead again = ReadPlanFile(csvPath);
        QVERIFY2(again.ok, qPrintable(again.problem));
        QCOMPARE(again.rounds, rounds);
        // The record's items: a round open to everyone as before the column.
        const TextList items = PlanItems(rounds);
        QCOMPARE(items[1], gbk("二等奖,空气炸锅,5,5,是,除 管理层"));
        // An open round's item ends after its fifth value, with no trailing comma, even when other
        // rounds in the plan have a sixth. PlanFromItems must therefore accept both lengths in one
        // list, and it gets no title item.
        QCOMPARE(items[2], gbk("一等奖,笔记本电脑,2,1,是"));
        const PlanRead fromItems = PlanFromItems(items);
        QVERIFY2(fromItems.ok, qPrintable(fromItems.problem));
        QCOMPARE(fromItems.rounds, rounds);
    }

    void aZeroByteRefusesTheFile()
    {
        TestEnvironment env;
        const QString path = env.runDir() + QStringLiteral("/抽奖计划.csv");
        QVERIFY(WriteFileBytes(path,
                               gbk("奖项,奖品,数量\r三等奖,耳机,10\r二等奖,音箱") + QByteArray(1, '\0') + gbk(",5\r")));
        const PlanRead read = ReadPlanFile(path);
        QVERIFY(!read.ok);
        QVERIFY(read.rounds.isEmpty());
        QVERIFY2(read.problem.startsWith(QStringLiteral("第 3 行有空字符")), qPrintable(read.problem));
    }

    // A plan that was never saved reads as good and empty, so callers must look at the rounds, not
    // at ok, to tell whether there is a plan.
    void missingFileIsAnEmptyPlan()
    {
        TestEnvironment env;
        const PlanRead read = ReadPlanFile(env.runDir() + QStringLiteral("/没有.csv"));
        QVERIFY(read.ok);
        QVERIFY(read.rounds.isEmpty());
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPrizePlan)
#include "test_prize_plan.moc"
