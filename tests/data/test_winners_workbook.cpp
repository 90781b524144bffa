// The winners workbook beside each results text file: the rows read from
// each draw's lines, same-day saves adding rows, and failures told.
#include "data/winners.h"
#include "data/winners_workbook.h"
#include "runtime/gbk.h"
#include "runtime/table_read.h"
#include "support/fakes.h"

#include <QFile>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

// Lets a list of rows be a column of the test data table. It has to stand outside any namespace
// and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(QList<xl::WinnerRow>)

namespace {

WinnerRow R(const char* time, const char* method, const char* winner, const char* prize)
{
    return WinnerRow{gbk(time), gbk(method), gbk(winner), gbk(prize)};
}

// The workbook's cells, row by row, as UTF-8 strings joined by "|".
QStringList Cells(const QString& path)
{
    // A workbook that cannot be read comes back as one line with the reason, so a failed
    // comparison shows why. Otherwise there is one string per row, the heading included, with the
    // first five columns only.
    const TableRead read = ReadXlsxFile(path);
    if (!read.ok)
        return {QStringLiteral("unreadable: ") + read.problem};
    QStringList rows;
    for (qsizetype r = 0; r < read.table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << FromGbk(read.table.cell(r, c));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class WinnersWorkbookTest : public QObject {
    Q_OBJECT
private slots:
    void rowsOfEachDraw_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QList<WinnerRow>>("rows");
        using L = QList<WinnerRow>;
        // The same time is passed to ResultRows below as its last argument. Grid and roster lines
        // carry no time of their own and take this one; wheel lines keep the time written in them.
        const char* now = "2013年3月24日9时5分7秒";
        // The blank inside "一 等奖" is dropped, a time without seconds is kept as written, and a
        // blank prize gives an empty cell.
        QTest::newRow("wheel") << int(ResultsKind::Wheel)
                               << gbk("2013年3月24日9时5分7秒  中出一 等奖  一个 ，☆ 奖品为： 电视  ☆\r\n"
                                      "2013年3月24日9时6分  中出八 等奖  一个 ，☆ 奖品为：   ☆\r\n")
                               << L{R("2013年3月24日9时5分7秒", "转盘抽奖", "一等奖", "电视"),
                                    R("2013年3月24日9时6分", "转盘抽奖", "八等奖", "")};
        // The leading number and the closing "!" are cut off. There is no winner's name, so that
        // cell is empty, and a line without the prize label still goes under the prize.
        QTest::newRow("grid") << int(ResultsKind::Grid) << gbk("1  奖品为： 音箱!\r\n2   再来一次!\r\n")
                              << L{R(now, "宫格抽奖", "", "音箱"), R(now, "宫格抽奖", "", "再来一次")};
        // A prize line belongs to the winner line before it, so two winners and one prize line
        // make two rows, the second without a prize. The blank inside the first name stays.
        QTest::newRow("roster") << int(ResultsKind::Roster)
                                << gbk("□  恭喜， 张 伟 中奖啦！ □ \r\n☆ 奖品为： 𠮷祥物  ☆\r\n"
                                       "□  恭喜， A007 中奖啦！ □ \r\n")
                                << L{WinnerRow{gbk(now), gbk("姓名号码抽奖"), gbk("张 伟"),
                                               ToGbk(QStringLiteral("𠮷祥物"))},
                                     R(now, "姓名号码抽奖", "A007", "")};
        // A line that fits no pattern is kept whole in the winner column, and the empty line after
        // it makes no row.
        QTest::newRow("odd lines are kept")
            << int(ResultsKind::Roster) << gbk("手写的一行\r\n\r\n") << L{R(now, "姓名号码抽奖", "手写的一行", "")};
        // An odd wheel line gets an empty time, not the time passed in, and is read although it
        // has no line end.
        QTest::newRow("odd wheel line") << int(ResultsKind::Wheel) << gbk("改过的一行")
                                        << L{R("", "转盘抽奖", "改过的一行", "")};
    }

    void rowsOfEachDraw()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, log);
        QFETCH(QList<WinnerRow>, rows);
        QCOMPARE(ResultRows(static_cast<ResultsKind>(kind), log, gbk("2013年3月24日9时5分7秒")), rows);
    }

    void kindsAndPaths()
    {
        // The draw is told from the words in the file name, whether the date before them has a
        // time of day or not.
        QCOMPARE(ResultsKindOf(gbk("2013年3月24日转盘抽奖中奖人员名单.txt")), ResultsKind::Wheel);
        QCOMPARE(ResultsKindOf(gbk("2013年3月24日9时5分7秒宫格抽奖中奖名单.txt")), ResultsKind::Grid);
        QCOMPARE(ResultsKindOf(gbk("2013年3月24日姓名号码抽奖中奖人员名单.txt")), ResultsKind::Roster);
        QCOMPARE(WorkbookPathFor(QStringLiteral("/d/a.txt")), QStringLiteral("/d/a.xlsx"));
        // Only the last ending is replaced, in any letter case; a name with no ending, as in the
        // next check, gets one added.
        QCOMPARE(WorkbookPathFor(QStringLiteral("/d/a.b.TXT")), QStringLiteral("/d/a.b.xlsx"));
        QCOMPARE(WorkbookPathFor(QStringLiteral("/d/log")), QStringLiteral("/d/log.xlsx"));
    }

    void sameDaySavesAddRows()
    {
        TestEnvironment env;
        const Text name = gbk("2013年3月24日姓名号码抽奖中奖人员名单.txt");
        QCOMPARE(SaveResultsWithRetry(name, gbk("□  恭喜， 张伟 中奖啦！ □ \r\n☆ 奖品为： 电视  ☆\r\n")),
                 SaveOutcome::Saved);
        // The same name again: the row is added under the first, numbered 2, and the heading is
        // not repeated. No prize line means an empty last cell.
        QCOMPARE(SaveResultsWithRetry(name, gbk("□  恭喜， 王芳 中奖啦！ □ \r\n")), SaveOutcome::Saved);
        QVERIFY(env.messages.shown.isEmpty());
        const QString book = env.desktopDir() + QStringLiteral("/2013年3月24日姓名号码抽奖中奖人员名单.xlsx");
        QCOMPARE(Cells(book),
                 (QStringList{
                     QStringLiteral("序号|时间|抽奖方式|中奖者或号码|奖品"),
                     QStringLiteral("1|2013年3月24日9时5分7秒|姓名号码抽奖|张伟|电视"),
                     QStringLiteral("2|2013年3月24日9时5分7秒|姓名号码抽奖|王芳|"),
                 }));
        // Saved elsewhere: the workbook lies beside that file.
        env.desktop.folder = env.unwritableFolder();
        // The desktop can no longer be written, so the save asks what to do; this answer leads to
        // the file dialog, which gives the path set on the next line.
        env.messages.answers = {1};
        env.fileDialogs.answers << env.runDir() + "/elsewhere.txt";
        QCOMPARE(SaveResultsWithRetry(gbk("2013年3月24日转盘抽奖中奖人员名单.txt"),
                                      gbk("2013年3月24日9时5分7秒  中出二 等奖  一个 ，☆ 奖品为： 冰箱  ☆\r\n")),
                 SaveOutcome::Saved);
        // Item 1 is the first row below the heading. If the workbook is missing, value() gives an
        // empty string and the comparison fails without reading past the end.
        QCOMPARE(Cells(env.runDir() + "/elsewhere.xlsx").value(1),
                 QStringLiteral("1|2013年3月24日9时5分7秒|转盘抽奖|二等奖|冰箱"));
    }

    void aFailedWorkbookIsToldAndTheTextStaysSavedOnce()
    {
        TestEnvironment env;
        const Text log = gbk("1  奖品为： 音箱!\r\n");
        {
            // The limit holds for this block only, so the checks and the second save below can
            // write normally.
            testing::ScopedFileSizeLimit limit(1000); // the text fits, a workbook does not
            if (!limit.active())
                QSKIP("no file size limit on this platform");
            // The outcome speaks for the text file: it is Saved even though the workbook failed,
            // and the text is not written a second time.
            QCOMPARE(SaveResultsWithRetry(gbk("a宫格抽奖中奖名单.txt"), log), SaveOutcome::Saved);
        }
        QCOMPARE(env.readDesktopFile(QStringLiteral("a宫格抽奖中奖名单.txt")), log);
        // No half-written workbook may be left behind.
        QVERIFY(!QFile::exists(env.desktopDir() + QStringLiteral("/a宫格抽奖中奖名单.xlsx")));
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(env.messages.lastText().contains(QStringLiteral("a宫格抽奖中奖名单.xlsx")));
        QVERIFY(env.messages.lastText().contains(QStringLiteral("已保存在文本文件中")));

        // A workbook that cannot be read is left as it was.
        QFile broken(env.desktopDir() + QStringLiteral("/b宫格抽奖中奖名单.xlsx"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a workbook");
        broken.close();
        QCOMPARE(SaveResultsWithRetry(gbk("b宫格抽奖中奖名单.txt"), log), SaveOutcome::Saved);
        // The messages add up over the whole test, so this is one more than after the first save.
        QCOMPARE(env.messages.shown.size(), 2);
        QVERIFY(env.messages.lastText().contains(QStringLiteral("无法读取")));
        QVERIFY(broken.open(QIODevice::ReadOnly));
        // An unreadable workbook may still hold earlier winners, so it must keep its bytes and not
        // be replaced by a new one.
        QCOMPARE(broken.readAll(), QByteArray("not a workbook"));
    }
};

QTEST_MAIN(WinnersWorkbookTest)
#include "test_winners_workbook.moc"
