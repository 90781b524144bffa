// The winners workbook beside each results text file: its rows made from the
// stops the draws report (with each winner's status), the line format of
// each draw and its reader side by side, and workbooks of earlier versions.
#include "data/winners_workbook.h"
#include "grid/grid_lines.h"
#include "journal/journal.h"
#include "records/draw_kinds.h"
#include "roster/roster_lines.h"
#include "runtime/gbk.h"
#include "runtime/table_read.h"
#include "support/fakes.h"
#include "wheel/wheel_lines.h"

#include <QFile>
#include <QtTest>

#include <xlsxwriter.h>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

// QTest::addColumn and QFETCH carry the table's values in a QVariant, so both list types have to
// be declared as metatypes before rowsOfStops uses them.
Q_DECLARE_METATYPE(QList<xl::StopOutcome>)
Q_DECLARE_METATYPE(QList<xl::WinnerRow>)

namespace {

// Fixed so that the pinned texts can spell it out: 9时5分7秒, without leading zeros.
const QDateTime kWhen(QDate(2013, 3, 24), QTime(9, 5, 7));

// The arguments come in another order than WinnerRow's members, which start with time and method;
// the two that vary least stand last here so that they can be left out.
WinnerRow R(const char* winner, const char* prize, const char* status, const char* method = "姓名号码抽奖",
            const char* time = "2013年3月24日9时5分7秒")
{
    return WinnerRow{gbk(time), gbk(method), gbk(winner), gbk(prize), gbk(status)};
}

// Sets neither kind nor mode. The rows expected of such a stop carry 姓名号码抽奖, and
// linesAndTheirReaders sorts it by its kind, so both lean on the defaults of StopOutcome.
StopOutcome RosterStop(const TextList& winners, const Text& prize, const QDateTime& when = kWhen)
{
    StopOutcome stop;
    stop.when = when;
    stop.winners = winners;
    stop.prize = prize;
    stop.lines = RosterStopLines(winners, prize);
    return stop;
}

// The workbook's cells, row by row, as UTF-8 strings joined by "|".
QStringList Cells(const QString& path)
{
    const TableRead read = ReadXlsxFile(path);
    // The reason takes the place of the rows, so a failed comparison prints why the workbook could
    // not be read.
    if (!read.ok)
        return {QStringLiteral("unreadable: ") + read.problem};
    QStringList rows;
    for (qsizetype r = 0; r < read.table.rowCount(); ++r) {
        QStringList cells;
        // Seven columns, 序号 to 奖项. A cell left blank still adds its separator, which is why a row
        // without status and level ends in "||".
        for (int c = 0; c < 7; ++c)
            cells << FromGbk(read.table.cell(r, c));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class WinnersWorkbookTest : public QObject {
    Q_OBJECT
private slots:
    void rowsOfStops_data()
    {
        QTest::addColumn<QList<StopOutcome>>("stops");
        QTest::addColumn<QList<WinnerRow>>("rows");
        using S = QList<StopOutcome>;
        using L = QList<WinnerRow>;
        // 9:05:07 plus 53 seconds is 9:06:00 exactly; the expected text then drops the seconds and
        // reads 9时6分.
        const QDateTime later = kWhen.addSecs(53);
        QTest::newRow("wheel, at the time of its draw")
            << S{WheelOutcome(kWhen, 1, gbk("电视")), WheelOutcome(later, 8, Text())}
            << L{R("一等奖", "电视", "中奖", "转盘抽奖"), R("八等奖", "", "中奖", "转盘抽奖", "2013年3月24日9时6分")};
        // The winner column stays empty although the stops are numbered 1 and 2. The second stop
        // has no prize text, and its row says 再来一次 in the prize column instead.
        QTest::newRow("grid: one row per stop, naming its prize")
            << S{GridOutcome(kWhen, 1, 3, gbk("音箱"), true), GridOutcome(kWhen, 2, 0, Text(), true)}
            << L{R("", "音箱", "中奖", "宫格抽奖"), R("", "再来一次", "中奖", "宫格抽奖")};
        // One stop with two winners makes two rows that share its prize. The blanks around the
        // prize are trimmed, while the one inside 张 伟 stays.
        QTest::newRow("roster: plain winner and prize") << S{RosterStop({gbk("张 伟"), gbk("A007")}, gbk(" 购物卡 "))}
                                                        << L{R("张 伟", "购物卡", "中奖"), R("A007", "购物卡", "中奖")};
        QTest::newRow("a stop without winners adds no row") << S{RosterStop({}, gbk("电视"))} << L{};
        // One of three absent: the forfeit adds no row; the absent winner
        // turns 弃奖, the next stop's winner is a redrawn one, the one after
        // wins as usual.
        QTest::newRow("forfeit and redraw")
            << S{RosterStop({gbk("甲"), gbk("乙"), gbk("丙")}, gbk("购物卡")),
                 RosterForfeit(kWhen, {gbk("乙")}, gbk("购物卡")), RosterStop({gbk("丁")}, gbk("购物卡")),
                 RosterStop({gbk("戊")}, Text())}
            << L{R("甲", "购物卡", "中奖"), R("乙", "购物卡", "弃奖"), R("丙", "购物卡", "中奖"),
                 R("丁", "购物卡", "重抽中奖"), R("戊", "", "中奖")};
        // 甲 won two stops back and the stop just before the forfeit has 乙 alone, so the forfeit
        // finds nobody to mark and both rows stay 中奖.
        QTest::newRow("a forfeit names only the stop before")
            << S{RosterStop({gbk("甲")}, Text()), RosterStop({gbk("乙")}, Text()),
                 RosterForfeit(kWhen, {gbk("甲")}, {})}
            << L{R("甲", "", "中奖"), R("乙", "", "中奖")};
    }
    void rowsOfStops()
    {
        QFETCH(QList<StopOutcome>, stops);
        QFETCH(QList<WinnerRow>, rows);
        QCOMPARE(WinnerRowsOf(stops), rows);
    }

    // The stored lines, pinned by their bytes, and each draw's reader
    // gives back the rows of the stops that wrote them.
    void linesAndTheirReaders()
    {
        // 𠮷 has no two-byte GBK code, so this prize tests that the readers cope with whatever
        // ToGbk makes of it.
        const QList<StopOutcome> stops = {
            WheelOutcome(kWhen, 2, gbk("冰箱")),
            GridOutcome(kWhen, 7, 4, gbk("音箱"), true),
            GridOutcome(kWhen, 8, 0, Text(), false),
            RosterStop({gbk("张三"), gbk("李四")}, ToGbk(QStringLiteral("𠮷祥物"))),
            RosterForfeit(kWhen, {gbk("李四")}, ToGbk(QStringLiteral("𠮷祥物"))),
            RosterStop({gbk("王五")}, Text()),
        };
        // The wheel's line holds the time of its draw; the grid and roster lines below hold none.
        QCOMPARE(stops[0].lines, gbk("2013年3月24日9时5分7秒  中出二 等奖  一个 ，☆ 奖品为： 冰箱  ☆\r\n"));
        QCOMPARE(stops[1].lines, gbk("7  奖品为： 音箱!\r\n"));
        QCOMPARE(stops[2].lines, gbk("8   再来一次!\r\n"));
        // Every winner gets a pair of lines, with the prize repeated in each pair.
        QCOMPARE(stops[3].lines,
                 gbk("□  恭喜， 张三 中奖啦！ □ \r\n☆ 奖品为： ") + ToGbk(QStringLiteral("𠮷祥物"))
                     + gbk("  ☆\r\n□  恭喜， 李四 中奖啦！ □ \r\n☆ 奖品为： ") + ToGbk(QStringLiteral("𠮷祥物"))
                     + gbk("  ☆\r\n"));
        QCOMPARE(stops[4].lines,
                 gbk("△ 弃奖重抽： 李四 未到场，奖品 ") + ToGbk(QStringLiteral("𠮷祥物")) + gbk(" 重新抽取 △\r\n"));
        // 李四 stays in the set after the forfeit: giving up a prize does not take a name out of the
        // winners found in the text.
        QCOMPARE(WinnersIn(stops[3].lines + stops[4].lines + stops[5].lines),
                 (QSet<Text>{gbk("张三"), gbk("李四"), gbk("王五")}));
        // The reader is told the kind and handles one draw's lines at a time, so the mixed stops
        // are first parted by kind, keeping their order.
        for (const DrawKind kind : {DrawKind::Wheel, DrawKind::Grid, DrawKind::Roster}) {
            QList<StopOutcome> ofKind;
            Text lines;
            for (const StopOutcome& stop : stops) {
                if (stop.kind == kind) {
                    ofKind << stop;
                    lines += stop.lines;
                }
            }
            // Lines without a time take the moment passed in; it has to be the kWhen the stops
            // were made with, or the rows would differ in their time column.
            const QList<StopOutcome> read = StopsFromResultLines(kind, lines, kWhen);
            // Rows are compared, not stops, because the text holds less than a stop: the 4 given
            // to the first grid stop appears nowhere in its line.
            QCOMPARE(WinnerRowsOf(read), WinnerRowsOf(ofKind));
            Text readLines;
            for (const StopOutcome& stop : read)
                readLines += stop.lines;
            // Joined again, the lines must equal the input byte for byte, so the reader may
            // neither drop nor tidy anything.
            QCOMPARE(readLines, lines);
        }
        // Lines that follow no form are kept whole, in the winner column.
        QCOMPARE(WinnerRowsOf(StopsFromResultLines(DrawKind::Roster, gbk("手写的一行\r\n\r\n"), kWhen)),
                 QList<WinnerRow>{R("手写的一行", "", "中奖")});
        // The missing line end matters here: a last line cut off before its CRLF still gives a
        // row.
        QCOMPARE(WinnerRowsOf(StopsFromResultLines(DrawKind::Wheel, gbk("改过的一行"), kWhen)),
                 QList<WinnerRow>{R("改过的一行", "", "中奖", "转盘抽奖")});
    }

    // Writes a stop to its journal note and reads it back. The roster stop gets extra fields set
    // by hand, so that the comparison covers them too.
    void stopsSurviveTheJournal()
    {
        StopOutcome roster = RosterStop({gbk("张三")}, gbk("电视"));
        roster.mode = RosterMode::Number;
        roster.count = 3;
        roster.prizeSource = StopOutcome::PrizeSource::Fixed;
        roster.allDrawn = true;
        roster.prizePlace = 4;
        for (const StopOutcome& stop :
             {roster, RosterForfeit(kWhen, {gbk("张三")}, gbk("电视")), WheelOutcome(kWhen, 3, gbk("冰箱")),
              GridOutcome(kWhen, 2, 5, gbk("音箱"), false)}) {
            StopOutcome back;
            QVERIFY(StopFromNote(StopNote(stop), &back));
            QCOMPARE(back, stop);
        }
        // An unknown kind makes the reader return false rather than fall back to one of the known
        // draws.
        StopOutcome none;
        QVERIFY(!StopFromNote(QJsonObject{{"stop", QJsonObject{{"kind", "dice"}}}}, &none));
    }

    // Just the last suffix is replaced, in either case: a.b.TXT becomes a.b.xlsx. A name without a
    // suffix gets .xlsx added.
    void pathsBesideTheText()
    {
        QCOMPARE(WorkbookPathFor(QStringLiteral("/d/a.txt")), QStringLiteral("/d/a.xlsx"));
        QCOMPARE(WorkbookPathFor(QStringLiteral("/d/a.b.TXT")), QStringLiteral("/d/a.b.xlsx"));
        QCOMPARE(WorkbookPathFor(QStringLiteral("/d/log")), QStringLiteral("/d/log.xlsx"));
    }

    // A workbook of an earlier version has no 状态 or 奖项 column: its rows
    // are kept as they were, and the columns are added for the rows that
    // follow.
    void aWorkbookWithoutStatusGetsTheColumn()
    {
        TestEnvironment env;
        const QString path = env.desktopDir() + QStringLiteral("/old.xlsx");
        {
            // Held in a variable because constData points into it; a temporary would be gone
            // before workbook_new reads the path.
            const QByteArray name = QFile::encodeName(path);
            lxw_workbook* book = workbook_new(name.constData());
            lxw_worksheet* sheet = workbook_add_worksheet(book, "中奖名单");
            // The nullptr marks the 序号 cell, which is written below as a number and not as text.
            const char* cells[2][5] = {{"序号", "时间", "抽奖方式", "中奖者或号码", "奖品"},
                                       {nullptr, "2013年3月23日", "姓名号码抽奖", "赵六", "电视"}};
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 5; ++c)
                    if (cells[r][c])
                        worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cells[r][c], nullptr);
            worksheet_write_number(sheet, 1, 0, 1, nullptr);
            // libxlsxwriter writes the file on closing and frees the book, so this has to come
            // before the append, which needs the old workbook on disk.
            QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        }
        // The level goes to the new 奖项 column; the round shows in none of the cells compared.
        StopOutcome planned = RosterStop({gbk("李四")}, gbk("耳机"));
        planned.level = gbk("三等奖");
        planned.round = 1;
        QVERIFY(AppendRowsToWorkbook(path, WinnerRowsOf({RosterStop({gbk("张三")}, gbk("冰箱")), planned})));
        // The old row keeps an empty status and is not given 中奖 afterwards. Numbering goes on from
        // its 1 to 2 and 3, and 张三, whose stop has no level, leaves 奖项 blank.
        QCOMPARE(Cells(path),
                 (QStringList{
                     QStringLiteral("序号|时间|抽奖方式|中奖者或号码|奖品|状态|奖项"),
                     QStringLiteral("1|2013年3月23日|姓名号码抽奖|赵六|电视||"),
                     QStringLiteral("2|2013年3月24日9时5分7秒|姓名号码抽奖|张三|冰箱|中奖|"),
                     QStringLiteral("3|2013年3月24日9时5分7秒|姓名号码抽奖|李四|耳机|中奖|三等奖"),
                 }));
    }
};

QTEST_MAIN(WinnersWorkbookTest)
#include "test_winners_workbook.moc"
