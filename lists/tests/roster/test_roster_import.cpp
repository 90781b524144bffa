// Importing rosters from the files people bring: Excel workbooks (made here
// with libxlsxwriter), CSV files and text lists, and every bad input.
#include "data/paths.h"
#include "lists/list_tools_page.h"
#include "lists/roster_import.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/table_read.h"
#include "support/fakes.h"
#include "support/peak_memory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <xlsxwriter.h>
#include <zip.h>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// Checks the import in two ways: by calling the table readers and list helpers directly, and by
// running ListToolsPage::ImportList from end to end. In an end-to-end case the file path comes
// from the scripted file dialog, the choices from a FakeChooser, and the result is judged by the
// bytes of the list file and the message shown. The chooser must be installed and the old list
// written before ImportList runs. A refused or cancelled import must leave the old list byte for
// byte as it was.
const char* kNames = "奖品名单/姓名抽奖名单.txt";
const char* kNumbers = "奖品名单/号码抽奖名单.txt";

// Answers the import's choices by script.
class FakeChooser final : public ImportChooser {
public:
    // Records what the page guessed before changing anything, so a test can check the guess and
    // still import with other choices. Returning false stands for a cancelled dialog and leaves
    // the plan untouched.
    bool ChoosePlan(const QString& fileName, const TextTable& table, ImportPlan& plan) override
    {
        ++plansAsked;
        guessed = plan;
        seenFile = fileName;
        seenRows = table.rowCount();
        if (!accept)
            return false;
        // A negative column or header and an empty target keep the page's guess. Append has no
        // such state: it is overwritten whenever the plan is accepted.
        if (column >= 0)
            plan.column = column;
        if (header >= 0)
            plan.headerRow = header == 1;
        if (target)
            plan.target = *target;
        plan.append = append;
        return true;
    }
    Duplicates ChooseDuplicates(qsizetype count, const TextList& examples) override
    {
        duplicatesTold = count;
        shownExamples = examples;
        return duplicates;
    }
    bool accept = true;
    int column = -1;
    // Three states: -1 keeps the guess, 0 says that the first row is an entry, 1 says that it is a
    // title row.
    int header = -1;
    std::optional<ImportTarget> target;
    bool append = false;
    Duplicates duplicates = Duplicates::Keep;
    int plansAsked = 0;
    ImportPlan guessed;
    QString seenFile;
    qsizetype seenRows = 0;
    // Starts at -1 so that a test can tell never having been asked from having been told of zero
    // duplicates.
    qsizetype duplicatesTold = -1;
    TextList shownExamples;
};

// Replaces a file of the same name and returns the path, ready to be used as a dialog answer. The
// QFile closes when the function returns, so the bytes are on disk before a reader opens the path.
QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

// An HR sheet: 工号 (numbers), 姓名 (shared or inline strings), 部门, with
// `people` rows.
QString WriteHrWorkbook(const QString& path, int people, bool constantMemory = false)
{
    lxw_workbook_options options{};
    // In this mode libxlsxwriter stores strings inside the cells instead of in the shared table,
    // and it needs the rows written from top to bottom, as the loop below does.
    options.constant_memory = constantMemory ? 1 : 0;
    lxw_workbook* book = workbook_new_opt(path.toUtf8().constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "员工");
    worksheet_write_string(sheet, 0, 0, "工号", nullptr);
    worksheet_write_string(sheet, 0, 1, "姓名", nullptr);
    worksheet_write_string(sheet, 0, 2, "部门", nullptr);
    for (int i = 1; i <= people; ++i) {
        // Person 1 gets 1001 and person 5000 gets 6000. With the title in row 0 the sheet has
        // people + 1 rows.
        worksheet_write_number(sheet, i, 0, 1000 + i, nullptr);
        worksheet_write_string(sheet, i, 1, QStringLiteral("员工%1号").arg(i).toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, i, 2, "研发部", nullptr);
    }
    // Closing is what writes the workbook to disk and frees it, so the path must not be read
    // before this call.
    workbook_close(book);
    return path;
}

TextList Lines(const QByteArray& bytes)
{
    return SplitLines(bytes);
}

// A part of a hand-made workbook, written in pieces so that a part of
// hundreds of MB takes no memory here.
using Write = std::function<void(const QByteArray&)>;
using PartWriter = std::function<void(const Write&)>;

void AddPart(zipFile zip, const char* name, const PartWriter& part)
{
    // Only one entry of a zip can be open at a time, so each part is opened, filled and closed
    // before the next. Level 1 is the fastest compression, which matters for parts of hundreds of
    // MB.
    QCOMPARE(zipOpenNewFileInZip64(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 1), ZIP_OK);
    part([zip](const QByteArray& bytes) { zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())); });
    QCOMPARE(zipCloseFileInZip(zip), ZIP_OK);
}

// A workbook made with minizip as anyone could make one: a first sheet whose
// XML `sheetData` writes between its opening and closing tags, and shared
// strings when `shared` writes them.
QString WriteHandMadeWorkbook(const QString& path, const PartWriter& sheetData, const PartWriter& shared = {})
{
    zipFile zip = zipOpen64(path.toUtf8().constData(), APPEND_STATUS_CREATE);
    // Just the parts needed here are written, without the content types and relationships that
    // Excel would add.
    AddPart(zip, "xl/workbook.xml", [](const Write& write) {
        write("<workbook><sheets><sheet name=\"S\" sheetId=\"1\"/></sheets></workbook>");
    });
    // The default argument is an empty function, which tests false, and then the workbook has no
    // shared strings part at all.
    if (shared)
        AddPart(zip, "xl/sharedStrings.xml", [&](const Write& write) {
            write("<sst>");
            shared(write);
            write("</sst>");
        });
    AddPart(zip, "xl/worksheets/sheet1.xml", [&](const Write& write) {
        write("<worksheet><sheetData>");
        sheetData(write);
        write("</sheetData></worksheet>");
    });
    zipClose(zip, nullptr);
    return path;
}

// Writes `bytes` `times` times, a megabyte at a time.
void Repeat(const Write& write, const QByteArray& bytes, qint64 times)
{
    // At least one copy per piece, or the loop would never count down when `bytes` is longer than
    // a megabyte. `bytes` must not be empty, because its size is the divisor. Example: a row of 35
    // bytes gives 29,959 copies per piece, so 100,000 rows are three pieces and a last one of
    // 10,123.
    const qint64 perPiece = std::max<qint64>(1, (1 << 20) / bytes.size());
    const QByteArray piece = bytes.repeated(perPiece);
    for (; times >= perPiece; times -= perPiece)
        write(piece);
    write(bytes.repeated(times));
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table of rows
// for the slot it is named after, which then runs once per row and gets its values with QFETCH.
class RosterImportTest : public QObject {
    Q_OBJECT
private slots:
    void csvParsing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<QByteArray>>("cells"); // the column, every row
        using L = QList<QByteArray>;
        QTest::newRow("plain") << QByteArray("a,b\r\nc,d\r\n") << 1 << L{"b", "d"};
        QTest::newRow("lf, no final break") << QByteArray("a,b\nc,d") << 0 << L{"a", "c"};
        // Inside quotes a doubled quote stands for one quote, and the comma of the first field
        // does not split it, so the second field is column 1.
        QTest::newRow("quotes") << QByteArray("\"x, y\",\"say \"\"hi\"\"\"\r\n") << 1 << L{"say \"hi\""};
        QTest::newRow("comma in quotes") << QByteArray("\"x, y\",z\r\n") << 0 << L{"x, y"};
        // A line break inside quotes belongs to the field, so this text has two rows and not
        // three.
        QTest::newRow("break in quotes") << QByteArray("\"a\r\nb\",c\r\nd,e\r\n") << 1 << L{"c", "e"};
        QTest::newRow("empty fields") << QByteArray("a,,c\r\n,,\r\n") << 1 << L{"", ""};
        // The second row has one field. Asking for its third gives an empty cell instead of
        // reading past the end of the row.
        QTest::newRow("short rows") << QByteArray("a,b,c\r\nd\r\n") << 2 << L{"c", ""};
        // The separator is worked out from the text itself: the reader is given nothing but the
        // bytes, here and in the row with tabs.
        QTest::newRow("semicolons") << QByteArray("a;b\r\nc;d\r\n") << 1 << L{"b", "d"};
        QTest::newRow("tabs") << QByteArray("a\tb\r\nc\td\r\n") << 1 << L{"b", "d"};
        QTest::newRow("gbk") << gbk("号码,姓名\r\n1,韦唯\r\n") << 1 << L{gbk("姓名"), gbk("韦唯")};
    }

    void csvParsing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, column);
        QFETCH(QList<QByteArray>, cells);
        const TableRead read = ReadCsvText(bytes);
        QVERIFY2(read.ok, qPrintable(read.problem));
        QList<QByteArray> got;
        for (qsizetype r = 0; r < read.table.rowCount(); ++r)
            got << read.table.cell(r, column);
        QCOMPARE(got, cells);
    }

    void filesAreReadInTheirEncoding()
    {
        TestEnvironment env;
        const QString folder = env.desktopDir();
        // GBK names that are valid UTF-8 too, and UTF-8 without a mark.
        const TableRead gbkCsv = ReadTableFile(WriteFile(folder, "gbk.csv", gbk("号码,姓名\r\n1,韦唯\r\n2,郑爽\r\n")));
        QVERIFY(gbkCsv.ok);
        QCOMPARE(gbkCsv.table.cell(1, 1), gbk("韦唯"));
        QCOMPARE(gbkCsv.table.cell(2, 1), gbk("郑爽"));
        // One text mixes LF and a lone CR, and both end a line, so there are three rows. The input
        // is UTF-8, yet the cells come out in GBK like those of the CSV above.
        const TableRead utf8Txt = ReadTableFile(WriteFile(folder, "names.txt", QByteArray("张伟\n王芳\r李娜")));
        QVERIFY(utf8Txt.ok);
        QCOMPARE(utf8Txt.table.rowCount(), 3);
        QCOMPARE(utf8Txt.table.cell(2, 0), gbk("李娜"));
    }

    void utf8CsvImportsWithTitles()
    {
        TestEnvironment env;
        FakeChooser chooser;
        chooser.target = ImportTarget::Names; // the organiser keeps the plain name list
        // Declared after the chooser, so it is destroyed first and the installed pointer never
        // outlives the object it points to.
        ScopedImportChooser scope(&chooser);
        env.writeRunFile(kNames, gbk("旧名单\r\n"));
        // Five rows follow the titles. The name column gives 张伟, 王芳 with its spaces trimmed, a
        // blank that is skipped, 李"娜 and 张伟 again: four entries, one blank and one duplicate, as
        // the message must say. The quoted line break in the remarks of row 4 must not start
        // another row.
        const QByteArray csv = "\xEF\xBB\xBF"
            + QByteArray("工号,姓名,备注\r\n1,张伟,\"技术部, 北京\"\r\n2,  王芳 ,\r\n3,,空\r\n"
                         "4,\"李\"\"娜\",\"两行\r\n备注\"\r\n5,张伟,\r\n");
        env.fileDialogs.answers << WriteFile(env.desktopDir(), "员工.csv", csv);
        ListToolsPage page;
        QVERIFY(page.ImportList());
        // The title row and the name column were guessed.
        QVERIFY(chooser.guessed.headerRow);
        QCOMPARE(chooser.guessed.column, 1);
        // Staff numbers: the people list is offered first.
        QCOMPARE(chooser.guessed.target, ImportTarget::People);
        QCOMPARE(chooser.duplicatesTold, 1);
        QCOMPARE(chooser.shownExamples, TextList{gbk("张伟")});
        QCOMPARE(env.readRunFile(kNames), gbk("张伟\r\n王芳\r\n李\"娜\r\n张伟\r\n"));
        const QString told = env.messages.lastText();
        QVERIFY2(told.contains(QStringLiteral("已从 员工.csv 导入 4 条到【姓名名单】")), qPrintable(told));
        QVERIFY(told.contains(QStringLiteral("跳过了 1 个空白单元格")));
        QVERIFY(told.contains(QStringLiteral("保留了 1 个重复的条目")));
    }

    void xlsxImportsNumbersAsShownAndTextExactly()
    {
        TestEnvironment env;
        // Made under a plain name (libxlsxwriter opens files through the C
        // library, which takes no Unicode path on Windows), read under a
        // Chinese one.
        const QString path = env.desktopDir() + QStringLiteral("/名单.xlsx");
        const QString made = env.desktopDir() + QStringLiteral("/made.xlsx");
        lxw_workbook* book = workbook_new(QFile::encodeName(made).constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        worksheet_write_string(sheet, 0, 0, "号码", nullptr);
        worksheet_write_number(sheet, 1, 0, 12, nullptr);
        worksheet_write_number(sheet, 2, 0, 2.5, nullptr);
        // Excel keeps 15 digits of a number, so an 18-digit ID survives only as text and has to
        // come through unchanged.
        worksheet_write_string(sheet, 3, 0, "110101199001011234", nullptr); // an ID number kept as text
        worksheet_write_number(sheet, 4, 0, 13800138000.0, nullptr);
        // As a double this sum is 0.30000000000000004. The import must give 0.3, as Excel shows
        // it.
        worksheet_write_number(sheet, 5, 0, 0.1 + 0.2, nullptr);
        worksheet_write_string(sheet, 7, 0, "𠮷野", nullptr); // row 7 left empty above
        worksheet_write_string(sheet, 8, 3, "far away", nullptr);
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        // The rename has to wait for workbook_close, which writes the file.
        QVERIFY(QFile::rename(made, path));

        const TableRead read = ReadTableFile(path);
        QVERIFY2(read.ok, qPrintable(read.problem));
        QList<QByteArray> column;
        for (qsizetype r = 0; r < read.table.rowCount(); ++r)
            column << read.table.cell(r, 0);
        // The cell in D9 makes the table nine rows long, so column A has empty cells at index 6,
        // which was never written, and at index 8. Both must keep their place here, or the rows
        // would shift.
        QCOMPARE(column,
                 (QList<QByteArray>{gbk("号码"), "12", "2.5", "110101199001011234", "13800138000", "0.3", "",
                                    ToGbk(QStringLiteral("𠮷野")), ""}));
        QCOMPARE(read.table.cell(8, 3), QByteArray("far away"));

        FakeChooser chooser;
        ScopedImportChooser scope(&chooser);
        env.fileDialogs.answers << path;
        ListToolsPage page;
        QVERIFY(page.ImportList());
        QCOMPARE(chooser.guessed.target, ImportTarget::Names); // the page's selected list
        QVERIFY(chooser.guessed.headerRow);
        // The title and the two empty cells are gone and six entries remain. The numbers are
        // written as plain digits, the phone number without an exponent.
        QCOMPARE(env.readRunFile(kNames),
                 QByteArray("12\r\n2.5\r\n110101199001011234\r\n13800138000\r\n0.3\r\n")
                     + ToGbk(QStringLiteral("𠮷野\r\n")));
    }

    void hrSheetOfFiveThousand_data()
    {
        QTest::addColumn<bool>("constantMemory"); // shared strings, or inline strings
        QTest::newRow("shared strings") << false;
        QTest::newRow("inline strings") << true;
    }

    void hrSheetOfFiveThousand()
    {
        QFETCH(bool, constantMemory);
        TestEnvironment env;
        FakeChooser chooser;
        chooser.target = ImportTarget::Numbers;
        chooser.column = 0;
        chooser.append = true;
        chooser.duplicates = ImportChooser::Duplicates::Drop;
        ScopedImportChooser scope(&chooser);
        env.writeRunFile(kNumbers, "1001\r\n9999"); // no final break
        env.fileDialogs.answers << WriteHrWorkbook(env.desktopDir() + "/hr.xlsx", 5000, constantMemory);
        ListToolsPage page;
        QVERIFY(page.ImportList());
        QCOMPARE(chooser.seenRows, 5001);
        QCOMPARE(chooser.duplicatesTold, 1); // 1001 is on the list already
        const TextList numbers = Lines(env.readRunFile(kNumbers));
        // Two old lines plus 5,000 imported numbers less the one dropped, 1001. The old file ended
        // without a break, so 9999 being a line of its own shows that one was added before the new
        // entries.
        QCOMPARE(numbers.size(), 2 + 4999);
        QCOMPARE(numbers.at(1), QByteArray("9999"));
        QCOMPARE(numbers.at(2), QByteArray("1002"));
        QCOMPARE(numbers.last(), QByteArray("6000"));
        QVERIFY(env.messages.lastText().contains(QStringLiteral("导入 4999 条到【号码名单】（追加在原名单后面）")));

        // The names of the same sheet replace the name list.
        chooser.target = ImportTarget::Names;
        // The same chooser is changed between imports. Its duplicates choice is still Drop, but
        // the 5,000 names all differ, so none is lost.
        chooser.column = 1;
        chooser.append = false;
        env.fileDialogs.answers << env.desktopDir() + "/hr.xlsx";
        // The spy starts after the import into the number list. It must stay at 0 through the
        // import of names and reach 1 with the prizes.
        QSignalSpy prizesChanged(&page, &ListToolsPage::prizeListsChanged);
        QVERIFY(page.ImportList());
        const TextList names = Lines(env.readRunFile(kNames));
        QCOMPARE(names.size(), 5000);
        QCOMPARE(names.first(), gbk("员工1号"));

        // Into the prize list, the program is told to read its lists again.
        QCOMPARE(prizesChanged.size(), 0);
        chooser.target = ImportTarget::Prizes;
        chooser.column = 2;
        env.fileDialogs.answers << env.desktopDir() + "/hr.xlsx";
        QVERIFY(page.ImportList());
        QCOMPARE(prizesChanged.size(), 1);
        // The message must not speak of the next start, since the signal already has the lists
        // read again.
        QVERIFY(!env.messages.lastText().contains(QStringLiteral("下次启动")));
    }

    void cancellingChangesNothing()
    {
        TestEnvironment env;
        FakeChooser chooser;
        ScopedImportChooser scope(&chooser);
        env.writeRunFile(kNames, gbk("旧\r\n"));
        ListToolsPage page;
        // No path has been scripted yet, which acts as a cancelled file dialog. The import has to
        // stop before the chooser is asked.
        QVERIFY(!page.ImportList()); // the file dialog cancelled
        QCOMPARE(chooser.plansAsked, 0);
        // 甲 stands twice so that the third try has a duplicate to ask about and can be cancelled
        // at that question.
        env.fileDialogs.answers << WriteFile(env.desktopDir(), "a.txt", gbk("甲\n乙\n甲\n"));
        chooser.accept = false;
        QVERIFY(!page.ImportList());
        chooser.accept = true;
        chooser.duplicates = ImportChooser::Duplicates::Cancel;
        env.fileDialogs.answers << env.desktopDir() + "/a.txt";
        QVERIFY(!page.ImportList());
        QCOMPARE(env.readRunFile(kNames), gbk("旧\r\n"));
        // Cancelling is the user's own choice, so none of the three ways to cancel may show a
        // message.
        QVERIFY(env.messages.shown.isEmpty());
    }

    void badInputs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem"); // a part of the message
        QTest::newRow("not a zip") << "fake.xlsx" << QStringLiteral("不是有效的 Excel 工作簿");
        QTest::newRow("zip without a sheet") << "other.xlsx" << QStringLiteral("没有工作表");
        QTest::newRow("password") << "secret.xlsx" << QStringLiteral("密码");
        QTest::newRow("old xls") << "old.xls" << QStringLiteral(".xls");
        QTest::newRow("empty sheet") << "empty.xlsx" << QStringLiteral("空的");
        QTest::newRow("formulas") << "formulas.xlsx" << QStringLiteral("公式");
        QTest::newRow("merged cells") << "merged.xlsx" << QStringLiteral("合并");
        QTest::newRow("line break in a cell") << "breaks.xlsx" << QStringLiteral("A3 里有换行");
        QTest::newRow("unclosed quote") << "open.csv" << QStringLiteral("第 2 行的引号没有配对");
        QTest::newRow("too big") << "huge.csv" << QStringLiteral("最大为 150 MB");
        QTest::newRow("too many rows") << "rows.csv" << QStringLiteral("1048576");
        QTest::newRow("vanished") << "gone.csv" << QStringLiteral("文件不存在");
        QTest::newRow("blank column") << "blank.csv" << QStringLiteral("没有任何内容");
        QTest::newRow("a cell too long for a list") << "long.csv" << QStringLiteral("单元格 A2 太长");
    }

    void badInputs()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        TestEnvironment env;
        const QString folder = env.desktopDir();
        const QString path = folder + QLatin1Char('/') + name;
        const QByteArray utf8Path = path.toUtf8();
        // The name of the data row decides which file is made. The special workbooks must come
        // before the general .xlsx branch, which would otherwise take them. gone.csv matches no
        // branch and so never exists, and empty.xlsx gets a sheet without cells.
        if (name == "fake.xlsx") {
            WriteFile(folder, name, "just text, no workbook");
        } else if (name == "other.xlsx") {
            zipFile zip = zipOpen(utf8Path.constData(), APPEND_STATUS_CREATE);
            QVERIFY(zip);
            QCOMPARE(zipOpenNewFileInZip(zip, "readme.txt", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6),
                     ZIP_OK);
            zipWriteInFileInZip(zip, "hello", 5);
            zipCloseFileInZip(zip);
            zipClose(zip, nullptr);
        } else if (name == "secret.xlsx" || name == "old.xls") {
            // Both names get the same 512 bytes, so a difference in how they are treated can come
            // only from the name.
            WriteFile(folder, name, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
        } else if (name.endsWith(".xlsx")) {
            lxw_workbook* book = workbook_new(utf8Path.constData());
            lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
            if (name == "formulas.xlsx") {
                worksheet_write_string(sheet, 0, 0, "姓名", nullptr);
                worksheet_write_formula(sheet, 1, 0, "=B2&C2", nullptr);
                worksheet_write_formula(sheet, 2, 0, "=B3&C3", nullptr);
            } else if (name == "merged.xlsx") {
                worksheet_write_string(sheet, 0, 0, "姓名", nullptr);
                // The range covers A2 to A4, with the text in its first cell.
                worksheet_merge_range(sheet, 1, 0, 3, 0, "张三", nullptr);
            } else if (name == "breaks.xlsx") {
                worksheet_write_string(sheet, 0, 0, "张三", nullptr);
                worksheet_write_string(sheet, 1, 0, "李四", nullptr);
                // Row index 2 is the third row of the sheet, hence A3 in the expected message.
                worksheet_write_string(sheet, 2, 0, "王\n五", nullptr);
            }
            workbook_close(book);
        } else if (name == "open.csv") {
            WriteFile(folder, name, "a,b\r\nc,\"d\r\ne,f\r\n");
        } else if (name == "huge.csv") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(300LL * 1024 * 1024)); // sparse: no time or space taken
        } else if (name == "rows.csv") {
            WriteFile(folder, name, QByteArray("1\n").repeated(kMaxImportRows + 1));
        } else if (name == "blank.csv") {
            // The second column holds nothing in one row and two spaces in the other. Both count
            // as blank, so there is nothing to import.
            WriteFile(folder, name, "a,\r\nb,  \r\n");
        } else if (name == "long.csv") {
            WriteFile(folder, name, "a\r\n" + QByteArray(401, 'x') + "\r\n");
        }
        FakeChooser chooser;
        // Only blank.csv is imported from its second column, the blank one. Column A there holds a
        // and b and would give a valid list.
        chooser.column = name == "blank.csv" ? 1 : 0;
        // For these two workbooks the first row is a title, which leaves just the formula or
        // merged cells as entries. In the others the first row is an entry too, so their cell and
        // line numbers count from the top.
        chooser.header = name == "formulas.xlsx" || name == "merged.xlsx" ? 1 : 0;
        ScopedImportChooser scope(&chooser);
        env.writeRunFile(kNames, gbk("旧名单\r\n"));
        env.fileDialogs.answers << path;
        ListToolsPage page;
        QVERIFY(!page.ImportList());
        QCOMPARE(env.messages.shown.size(), 1);
        const QString told = env.messages.lastText();
        // The message has to name the file with the separators of the platform, so the path is
        // converted before the comparison.
        QVERIFY2(told.contains(QDir::toNativeSeparators(path)) && told.contains(problem), qPrintable(told));
        QVERIFY(told.contains(QStringLiteral("名单没有任何改动")));
        QCOMPARE(env.readRunFile(kNames), gbk("旧名单\r\n"));
    }

    // Files made to take the program down: each import ends in a message
    // within a bounded time and memory, and the lists stay as they were.
    void hostileFilesEndInAMessage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem"); // a part of the message
        QTest::addColumn<int>("maxSeconds");
        QTest::addColumn<int>("maxMegabytes"); // peak memory growth
        // 100,000 rows each naming cell XFD1: the empty cells before it take no room.
        QTest::newRow("cell XFD1 in every row") << "xfd.xlsx" << QStringLiteral("A 列没有任何内容") << 10 << 32;
        // A 10 MB shared string shown by 1,000 cells is kept once, cut to
        // what Excel can hold, and refused as an entry.
        QTest::newRow("10 MB shared string 1,000 times")
            << "shared.xlsx" << QStringLiteral("单元格 A1 太长") << 10 << 64;
        // A sheet that unpacks beyond what the program reads is not unpacked.
        QTest::newRow("sheet unpacking to 300 MB")
            << "bomb.xlsx" << QStringLiteral("工作表太大（解压后超过 250 MB）") << 10 << 16;
        // A text of 100 MB without a tag is no workbook.
        QTest::newRow("100 MB without a tag") << "run.xlsx" << QStringLiteral("超过 16 MB 而不分段") << 10 << 64;
        // Rows of many cells: the table stops at its cell limit.
        QTest::newRow("csv of 9 million cells")
            << "cells.csv" << QStringLiteral("有内容的单元格超过 8388608 个") << 10 << 200;
        QTest::newRow("csv row of 20,000 fields") << "wide.csv" << QStringLiteral("列数超过 16384 列") << 10 << 16;
        // 20 million short lines: the rows stop at Excel's limit.
        QTest::newRow("text of 20 million lines") << "lines.txt" << QStringLiteral("行数超过 1048576 行") << 10 << 100;
    }

    void hostileFilesEndInAMessage()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        QFETCH(int, maxSeconds);
        QFETCH(int, maxMegabytes);
        TestEnvironment env;
        const QString path = env.desktopDir() + QLatin1Char('/') + name;
        if (name == "xfd.xlsx") {
            // XFD is column 16,384, the last one in Excel. Storing the empty cells before it would
            // take over 1.6 billion cells for 100,000 rows. The import reads column A, which is
            // empty in all of them, and so ends in a message.
            WriteHandMadeWorkbook(
                path, [](const Write& write) { Repeat(write, "<row><c r=\"XFD1\"><v>1</v></c></row>", 100000); });
        } else if (name == "shared.xlsx") {
            WriteHandMadeWorkbook(
                path,
                [](const Write& write) {
                    // Each cell refers to shared string 0, the single one in the workbook. A copy
                    // per cell would need about 10 GB, far above the 64 MB allowed.
                    for (int row = 1; row <= 1000; ++row)
                        write(
                            QStringLiteral("<row r=\"%1\"><c r=\"A%1\" t=\"s\"><v>0</v></c></row>").arg(row).toUtf8());
                },
                [](const Write& write) {
                    write("<si><t>");
                    Repeat(write, "x", 10 << 20);
                    write("</t></si>");
                });
        } else if (name == "bomb.xlsx") {
            // A run of spaces compresses to a small file, so the size on disk gives no hint. What
            // has to stop the read is the limit of 250 MB on the unpacked sheet.
            WriteHandMadeWorkbook(path, [](const Write& write) { Repeat(write, " ", 300 << 20); });
        } else if (name == "run.xlsx") {
            WriteHandMadeWorkbook(path, [](const Write& write) {
                write("<row><c t=\"inlineStr\"><is><t>");
                // At 100 MB the sheet stays under the unpacking limit, so it is the limit of 16 MB
                // without a tag that must end this read.
                Repeat(write, "y", 100 << 20);
                write("</t></is></c></row>");
            });
        } else if (name == "cells.csv") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray row = QByteArray("a,").repeated(15) + "a\n";
            // That makes 9.6 million cells in about 19 MB. The file is below the size limit and
            // the rows below the row limit, so the cell limit is the one reached, after 524,288
            // rows.
            file.write(row.repeated(600000)); // 16 cells a row
        } else if (name == "wide.csv") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // With the first field the row has 20,001 fields, above the 16,384 columns of an Excel
            // sheet.
            file.write("name" + QByteArray(",x").repeated(20000) + "\n");
        } else if (name == "lines.txt") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 40 MB is allowed by the file size limit, so the row limit has to stop the read,
            // about a twentieth of the way in.
            file.write(QByteArray("1\n").repeated(20000000));
        }
        FakeChooser chooser;
        chooser.column = 0;
        chooser.header = 0;
        ScopedImportChooser scope(&chooser);
        env.writeRunFile(kNames, gbk("旧名单\r\n"));
        env.fileDialogs.answers << path;
        ListToolsPage page;
        QElapsedTimer timer;
        // Started once the file exists, so the time spent making it does not count against the
        // import.
        timer.start();
        const PeakMemory memory;
        QVERIFY(!page.ImportList());
        // Whole seconds, rounded down: 9,999 ms counts as 9 and passes a limit of 10, while 10,000
        // ms fails.
        const qint64 seconds = timer.elapsed() / 1000;
        QCOMPARE(env.messages.shown.size(), 1);
        const QString told = env.messages.lastText();
        QVERIFY2(told.contains(QDir::toNativeSeparators(path)) && told.contains(problem), qPrintable(told));
        QVERIFY(told.contains(QStringLiteral("名单没有任何改动")));
        QCOMPARE(env.readRunFile(kNames), gbk("旧名单\r\n"));
        QVERIFY2(seconds < maxSeconds, qPrintable(QStringLiteral("%1 s").arg(seconds)));
        // Where the peak cannot be measured the memory limit is left unchecked, and the time limit
        // still holds.
        if (memory.measured())
            QVERIFY2(memory.growthMb() < maxMegabytes, qPrintable(QStringLiteral("%1 MB").arg(memory.growthMb())));
        qInfo("%s: %lld ms, %lld MB", qPrintable(name), timer.elapsed(), memory.growthMb());
    }

    void anythingThrownOnTheWorkerIsAProblem()
    {
        TestEnvironment env;
        ReadProgress progress;
        // The function's exception must not escape: it comes back as the text of the problem.
        // Running out of memory has a fixed message, while another standard exception is quoted by
        // its what() text, here disk.
        QCOMPARE(RunWithProgress(nullptr, QStringLiteral("读"), progress, [] { throw std::bad_alloc(); }),
                 QStringLiteral("内存不足，无法处理这个文件"));
        QCOMPARE(RunWithProgress(nullptr, QStringLiteral("读"), progress, [] { throw std::runtime_error("disk"); }),
                 QStringLiteral("处理时出错（disk）"));
        bool ran = false;
        // An empty string means success. The flag proves that the function really ran, which an
        // empty result alone would not.
        QCOMPARE(RunWithProgress(nullptr, QStringLiteral("读"), progress, [&] { ran = true; }), QString());
        QVERIFY(ran);
    }

    void listHelpers()
    {
        // Repeats are counted after the first appearance: a stands three times, which makes 2.
        QCOMPARE(CountDuplicates({"a", "b", "a", "a"}), 2);
        // The second list holds entries that are already there, so c counts as a duplicate
        // although it appears once in the import.
        QCOMPARE(CountDuplicates({"a", "c"}, {"c"}), 1);
        // The first a is kept and its repeat dropped, and c goes because the old list has it. The
        // order of the rest does not change.
        QCOMPARE(DropDuplicates({"a", "b", "a", "c"}, {"c"}), (TextList{"a", "b"}));
        // Appending to text without a final break first adds one, or the result would be the
        // single entry xa. The next line shows that a lone LF already counts as a break and is
        // kept as it is.
        QCOMPARE(ImportedListText("x", {"a"}, true), QByteArray("x\r\na\r\n"));
        QCOMPARE(ImportedListText("x\n", {"a"}, true), QByteArray("x\na\r\n"));
        // Without appending, the old text has no part in the result.
        QCOMPARE(ImportedListText("x\r\n", {"a", "b"}, false), QByteArray("a\r\nb\r\n"));
        QCOMPARE(ColumnName(0), QStringLiteral("A"));
        // Columns count from 0 and the letters go on after Z as in Excel: 25 is Z, 26 is AA, 27 is
        // AB.
        QCOMPARE(ColumnName(27), QStringLiteral("AB"));
    }

    void importButtonIsOnThePage()
    {
        TestEnvironment env;
        ListToolsPage page;
        // The button is looked up by its object name, so renaming that object breaks this case
        // even if the label stays the same.
        auto* button = page.findChild<QPushButton*>(QStringLiteral("按钮_导入名单"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("导入名单…"));
        QCOMPARE(button->accessibleName(), button->text());
    }
};

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// below, after the class.
QTEST_MAIN(RosterImportTest)
#include "test_roster_import.moc"
