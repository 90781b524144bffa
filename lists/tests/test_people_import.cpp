// Importing an HR sheet into the people list: the columns guessed from the
// titles, and the staff numbers the organiser is shown (repeats, blanks)
// before anything is written.
#include "data/people.h"
#include "lists/roster_import.h"
#include "runtime/gbk.h"
#include "runtime/table_read.h"
#include "support/fakes.h"

#include <QFile>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

const char* kPeople = "奖品名单/人员名单.csv";

// The numbers typed at one answer (person -> number); one list per answer.
using Fixes = QList<QList<std::pair<int, QString>>>;

// Takes the guessed plan for the people list, and answers the staff number
// check from a script: each answer either types numbers (person -> number)
// or cancels.
class PeopleChooser final : public ImportChooser {
public:
    // Goes on with the guessed columns but sends the import to the people list whatever target was
    // guessed.
    bool ChoosePlan(const QString&, const TextTable&, ImportPlan& plan) override
    {
        // Copied before target is overwritten; the other way round guessed.target would read
        // People for every sheet.
        guessed = plan;
        plan.target = ImportTarget::People;
        return true;
    }
    Duplicates ChooseDuplicates(qsizetype, const TextList&) override { return Duplicates::Cancel; }
    // issue.person and issue.sameAs index rows, which gives the sheet's row number, counted from 1
    // with the title row. A negative sameAs means a blank number. With titles in row 1, person 1
    // repeating the number of person 0 is told as "3 as 2".
    bool FixStaffNumbers(QList<Person>& people, const QList<qsizetype>& rows,
                         const QList<StaffNumberIssue>& issues) override
    {
        QStringList told;
        for (const StaffNumberIssue& issue : issues)
            told << (issue.sameAs < 0 ? QStringLiteral("%1 blank").arg(rows[issue.person])
                                      : QStringLiteral("%1 as %2").arg(rows[issue.person]).arg(rows[issue.sameAs]));
        // Recorded before the script is looked at, so a question that ends in a cancel is in asked
        // as well.
        asked << told.join(QStringLiteral("; "));
        if (fixes.isEmpty())
            return false;
        // An answer is used up once given. Its numbers go to positions in people, not to sheet
        // rows: {1, "1009"} renumbers the second person, who may stand in row 3. An answer without
        // pairs changes nothing.
        for (const auto& [person, number] : fixes.takeFirst())
            people[person].staffNumber = number.toUtf8();
        // True means answered, not solved: the import checks the numbers again and asks once more
        // while a repeat is left, as the row "repeated number left" expects.
        return true;
    }
    ImportPlan guessed;
    Fixes fixes; // one per answer; none left: cancel
    QStringList asked;
};

// A table of one title row and one row of cells.
TextTable TableWithTitles(std::initializer_list<const char*> titles)
{
    TextTable table;
    table.startRow();
    for (const char* title : titles)
        table.addCell(gbk(title));
    table.startRow();
    for (size_t i = 0; i < titles.size(); ++i)
        table.addCell("1");
    return table;
}

} // namespace

// The tests go from GuessPlan on tables in memory to whole imports by ImportRoster. For these a
// CSV file is written to the test desktop, its path is queued as the file dialog's answer, and a
// PeopleChooser answers the questions; the result is judged by the people file, the recorded
// questions and the last message. A slot ending in _data feeds the slot of the same name, one run
// for each row.
class TestPeopleImport : public QObject {
    Q_OBJECT

private slots:
    // Columns count from 0 and -1 stands for none. 序号 in column 0 must not be taken for the staff
    // number, which is 员工编号 in column 1.
    void guessesTheColumnsFromTitles()
    {
        TextTable table;
        table.startRow();
        for (const char* title : {"序号", "员工编号", "所属部门", "员工姓名"})
            table.addCell(gbk(title));
        table.startRow();
        for (const char* cell : {"1", "A01", "销售部", "张伟"})
            table.addCell(gbk(cell));
        const ImportPlan plan = GuessPlan(table, ImportTarget::People);
        QVERIFY(plan.headerRow);
        QCOMPARE(plan.column, 3);
        QCOMPARE(plan.staffColumn, 1);
        QCOMPARE(plan.groupColumn, 2);
        QCOMPARE(plan.weightColumn, -1);
        QCOMPARE(GuessPlan(TableWithTitles({"姓名", "权重", "部门"}), ImportTarget::Names).weightColumn, 1);
    }

    // HR exports put a title, a date or blank rows above the titles; the
    // titles are found and never imported, and staff numbers or groups make
    // it the people list.
    void findsTheHeaderRow_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QRect>("merged"); // cells merged in the sheet (none: null)
        QTest::addColumn<int>("preferred"); // ImportTarget
        QTest::addColumn<int>("headerAt"); // -1: no title row
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("entries"); // the names taken, joined by "|"
        const int names = int(ImportTarget::Names);
        const int people = int(ImportTarget::People);
        const int numbers = int(ImportTarget::Numbers);
        // Titles and two people. Where a row below puts lines in front of this text, headerAt is
        // the number of those lines, since rows count from 0.
        const QString staff = QStringLiteral("姓名,工号,部门\r\n张伟,XL0001,销售部\r\n李娜,XL0002,研发部\r\n");
        QTest::newRow("titles in row 1") << staff << QRect() << names << 0 << people << "张伟|李娜";
        QTest::newRow("a title row above")
            << QStringLiteral("2027 年会人员名单,,\r\n") + staff << QRect() << names << 1 << people << "张伟|李娜";
        // The first line holds 员工, which titles such as 员工姓名 hold too, yet the row below it with
        // three real titles must win.
        QTest::newRow("a title that reads like a column title")
            << QStringLiteral("2027 年会员工名单\r\n") + staff << QRect() << names << 1 << people << "张伟|李娜";
        // The rectangle is column, row, width, height: three columns wide and one row high.
        QTest::newRow("merged title cells") << QStringLiteral("2027 年会人员名单,,\r\n") + staff << QRect(0, 0, 3, 1)
                                            << names << 1 << people << "张伟|李娜";
        // The merge covers rows 0 and 1, and the empty second row still counts, so the titles are
        // at 2.
        QTest::newRow("title merged over two rows, titles in row 3") << QStringLiteral("2027 年会人员名单,,\r\n,,\r\n")
                + staff << QRect(0, 0, 3, 2) << names << 2 << people << "张伟|李娜";
        QTest::newRow("blank rows above")
            << QStringLiteral(",,\r\n\r\n") + staff << QRect() << names << 2 << people << "张伟|李娜";
        QTest::newRow("title and export date, titles in row 3")
            << QStringLiteral("2027 年会人员名单\r\n导出日期：2027-01-02,,\r\n") + staff << QRect() << names << 2
            << people << "张伟|李娜";
        // The second title line lies among the people and is dropped, while 王芳 after it is still
        // taken.
        QTest::newRow("titles repeated further down")
            << staff + QStringLiteral("姓名,工号,部门\r\n王芳,XL0003,销售部\r\n") << QRect() << names << 0 << people
            << "张伟|李娜|王芳";
        // No line is a title, so the first one is already a name: 张伟 must not be lost as a header.
        QTest::newRow("names only, no titles")
            << QStringLiteral("张伟\r\n李娜\r\nNoah\r\n") << QRect() << names << -1 << names << "张伟|李娜|Noah";
        QTest::newRow("one column titled 姓名: stays the name list")
            << QStringLiteral("名单\r\n姓名\r\n张伟\r\n李娜\r\n") << QRect() << names << 1 << names << "张伟|李娜";
        // A 工号 column turns a Names import into People; with Numbers preferred the target stays
        // and that column gives the entries.
        QTest::newRow("numbers chosen: 工号 stays the number list")
            << QStringLiteral("说明\r\n工号,部门\r\nXL0001,销售部\r\n") << QRect() << numbers << 1 << numbers
            << "XL0001";
    }
    void findsTheHeaderRow()
    {
        QFETCH(QString, csv);
        QFETCH(QRect, merged);
        QFETCH(int, preferred);
        QFETCH(int, headerAt);
        QFETCH(int, target);
        QFETCH(QString, entries);
        TableRead read = ReadCsvText(ToGbk(csv));
        QVERIFY(read.ok);
        // The CSV text carries no merged cells, so they are added to the table by hand before the
        // guess.
        if (!merged.isNull())
            read.table.mergedCells.append(merged);
        const ImportPlan plan = GuessPlan(read.table, ImportTarget(preferred));
        // headerAt counts just when headerRow is set; without it the row is compared as -1.
        QCOMPARE(plan.headerRow ? int(plan.headerAt) : -1, headerAt);
        QCOMPARE(int(plan.target), target);
        QStringList taken;
        if (plan.target == ImportTarget::People) {
            const PeopleTaken people = TakePeople(read.table, plan);
            QVERIFY2(people.ok, qPrintable(people.problem));
            for (const Person& person : people.people)
                taken << FromGbk(person.name);
        } else {
            const ColumnEntries column = TakeColumn(read.table, plan);
            QVERIFY2(column.ok, qPrintable(column.problem));
            for (const Text& entry : column.entries)
                taken << FromGbk(entry);
        }
        QCOMPARE(taken.join(QLatin1Char('|')), entries);
    }

    // The whole import of such a sheet, as the page starts it with 姓名 chosen.
    void importsASheetWithATitleRow()
    {
        TestEnvironment env;
        PeopleChooser chooser;
        ScopedImportChooser scope(&chooser);
        const QString sheet = env.desktopDir() + QStringLiteral("/hr.csv");
        QFile out(sheet);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QByteArray csv = QStringLiteral("2027 年会人员名单,,\r\n姓名,工号,部门\r\n").toUtf8();
        // Person 1 becomes 员工1,XL0001,部门1: the staff number is padded to four digits and the
        // department is i modulo 7, so departments run from 0 to 6.
        for (int i = 1; i <= 300; ++i)
            csv += QStringLiteral("员工%1,XL%2,部门%3\r\n").arg(i).arg(i, 4, 10, QLatin1Char('0')).arg(i % 7).toUtf8();
        out.write(csv);
        out.close();
        env.fileDialogs.answers << sheet;
        ImportTarget written = ImportTarget::Names;
        QVERIFY(ImportRoster(nullptr, ImportTarget::Names, &written));
        // guessed is the plan from before ChoosePlan forced the target, so this shows that the
        // guess itself moved from Names to People.
        QCOMPARE(chooser.guessed.target, ImportTarget::People);
        QCOMPARE(chooser.guessed.headerAt, qsizetype(1));
        QVERIFY2(env.messages.lastText().contains(QStringLiteral("导入 300 人")), qPrintable(env.messages.lastText()));
        // The file's own title line, then the 300 people and nothing else.
        const QByteArray file = env.readRunFile(kPeople);
        QCOMPARE(file.count("\r\n"), 301);
        QVERIFY(file.startsWith(gbk("姓名,工号,部门\r\n员工1,XL0001,部门1\r\n")));
        QCOMPARE(file.count(gbk("姓名")), 1);
        QVERIFY(!file.contains(gbk("年会")));
    }

    void importsWithColumns_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<Fixes>("fixes");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("file"); // empty: nothing written
        QTest::addColumn<QString>("told");
        QTest::newRow("same names, numbers tell them apart")
            << QStringLiteral("工号,姓名,部门\r\n1001,张伟,销售部\r\n1002,张伟,研发部\r\n,,\r\n1003,李娜,\r\n")
            << Fixes{} << QStringList{}
            << QStringLiteral("姓名,工号,部门\r\n张伟,1001,销售部\r\n张伟,1002,研发部\r\n李娜,1003,\r\n")
            << QStringLiteral("导入 3 人到【人员名单】");
        QTest::newRow("repeated number fixed")
            << QStringLiteral("工号,姓名\r\n1001,张伟\r\n1001,李娜\r\n") << Fixes{{{1, "1009"}}}
            << QStringList{"3 as 2"} << QStringLiteral("姓名,工号,部门\r\n张伟,1001,\r\n李娜,1009,\r\n")
            << QStringLiteral("导入 2 人");
        // Fixes{{}} is one answer with nothing typed, unlike Fixes{}, which cancels at the first
        // question. The repeat is still there, so the same question comes again and meets a
        // used-up script.
        QTest::newRow("repeated number left: asked again, cancelled")
            << QStringLiteral("工号,姓名\r\n1001,张伟\r\n1001,李娜\r\n") << Fixes{{}} << QStringList{"3 as 2", "3 as 2"}
            << QString() << QString();
        QTest::newRow("repeated number cancelled") << QStringLiteral("工号,姓名\r\n7,张伟\r\n8,王芳\r\n7,李娜\r\n")
                                                   << Fixes{} << QStringList{"4 as 2"} << QString() << QString();
        // A number of one space counts as blank. The blank is listed beside the repeat but does
        // not hold up the import: once person 2, 王芳, has 1003, the file is written with 张伟's
        // number empty. The last row has a number but no name and is left out.
        QTest::newRow("blanks shown, kept on import")
            << QStringLiteral("工号,姓名\r\n ,张伟\r\n1002,李娜\r\n1002,王芳\r\n5,\r\n") << Fixes{{{2, "1003"}}}
            << QStringList{"2 blank; 4 as 3"}
            << QStringLiteral("姓名,工号,部门\r\n张伟,,\r\n李娜,1002,\r\n王芳,1003,\r\n")
            << QStringLiteral("其中 1 人没有工号，签到时按姓名找。\r\n跳过了 1 个没有姓名的行");
        // Without a number column even two identical lines are two people, and both are written.
        QTest::newRow("no number column: nothing to ask")
            << QStringLiteral("姓名,部门\r\n张伟,销售部\r\n张伟,销售部\r\n") << Fixes{} << QStringList{}
            << QStringLiteral("姓名,工号,部门\r\n张伟,,销售部\r\n张伟,,销售部\r\n") << QStringLiteral("导入 2 人");
        // A 权重 column is kept (a blank weight is 1); a weight that is no
        // whole number writes nothing and names its row.
        QTest::newRow("weights kept")
            << QStringLiteral("姓名,权重,工号\r\n张伟,3,1001\r\n李娜,,1002\r\n王芳,0,1003\r\n") << Fixes{}
            << QStringList{}
            << QStringLiteral("姓名,工号,部门,权重\r\n张伟,1001,,3\r\n李娜,1002,,1\r\n王芳,1003,,0\r\n")
            << QStringLiteral("导入 3 人");
        QTest::newRow("a fractional weight refused")
            << QStringLiteral("姓名,权重,工号\r\n张伟,3,1001\r\n李娜,2.5,1002\r\n") << Fixes{} << QStringList{}
            << QString() << QStringLiteral("第 3 行：权重“2.5”不是整数");
    }
    void importsWithColumns()
    {
        QFETCH(QString, csv);
        QFETCH(Fixes, fixes);
        QFETCH(QStringList, asked);
        QFETCH(QString, file);
        QFETCH(QString, told);
        TestEnvironment env;
        PeopleChooser chooser;
        chooser.fixes = fixes;
        ScopedImportChooser scope(&chooser);
        const QString sheet = env.desktopDir() + QStringLiteral("/hr.csv");
        QFile out(sheet);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(csv.toUtf8());
        out.close();
        env.fileDialogs.answers << sheet;
        ImportTarget written = ImportTarget::Names;
        // An empty file column stands for a cancelled or refused import, so the return value must
        // be false in just those rows.
        QCOMPARE(ImportRoster(nullptr, ImportTarget::Names, &written), !file.isEmpty());
        QCOMPARE(chooser.asked, asked);
        if (file.isEmpty()) {
            QVERIFY(!QFile::exists(env.runDir() + "/" + kPeople));
            QVERIFY2(env.messages.lastText().contains(told), qPrintable(env.messages.lastText()));
            return;
        }
        QCOMPARE(written, ImportTarget::People);
        // The sheet went in as UTF-8; the people file is compared byte for byte as GB18030, with
        // its columns in the order 姓名, 工号, 部门 whatever the sheet's order was.
        QCOMPARE(env.readRunFile(kPeople), ToGbk(file));
        QVERIFY2(env.messages.lastText().contains(told), qPrintable(env.messages.lastText()));
        // The plain name list is not touched.
        QCOMPARE(env.readRunFile("奖品名单/姓名抽奖名单.txt"), QByteArray());
    }
};

QTEST_MAIN(TestPeopleImport)
#include "test_people_import.moc"
