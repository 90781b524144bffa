// The people list: what its file reads and refuses (naming the row), how
// repeated names are told apart on screen, and how private details are
// masked for the hall.
#include "data/people.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/table_read.h"
#include "support/fakes.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// Goes through the same two steps as a real list: GBK bytes to a table, then the table to people.
// A failure in the first step carries the prefix "csv: ", so a failing test shows whether the CSV
// reader or the people rules refused the text.
PeopleRead FromCsv(const QString& csv)
{
    const TableRead table = ReadCsvText(ToGbk(csv));
    if (!table.ok)
        return PeopleRead{false, QStringLiteral("csv: ") + table.problem, {}};
    return PeopleFromTable(table.table);
}

// Takes UTF-8 literals and holds them as GBK bytes, the form the reader yields. An omitted number
// or group is empty, and the weight is left at the type's own default.
Person P(const char* name, const char* number = "", const char* group = "")
{
    return {gbk(name), gbk(number), gbk(group)};
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data runs before its
// namesake and fills the rows that QFETCH takes from, so the two names and the column names must
// stay in step.
class TestPeople : public QObject {
    Q_OBJECT

private slots:
    void fileKeepsPeopleAsTheyAre()
    {
        // Titles in another order, 部门 left out of one row, a comma and a
        // quote in a cell, blank rows skipped; written back it reads the same.
        const PeopleRead read = FromCsv(QStringLiteral("部门,姓名,工号\r\n"
                                                       "销售部,张伟,1001\r\n"
                                                       ",,\r\n"
                                                       "\"研发部, 北京\",\"李\"\"娜\"\"\",1002\r\n"
                                                       ",王芳,\r\n"));
        QVERIFY2(read.ok, qPrintable(read.problem));
        // Person is filled in the order name, number, group, while the text has the group first,
        // so this match holds only if columns are found by title. The row of bare commas gives
        // nobody, but 王芳 with only a name is kept.
        const QList<Person> expected{P("张伟", "1001", "销售部"), P("李\"娜\"", "1002", "研发部, 北京"), P("王芳")};
        QCOMPARE(read.people, expected);

        TestEnvironment env;
        const QString path = env.runDir() + QStringLiteral("/people.csv");
        QVERIFY(WritePeopleFile(path, expected));
        const QByteArray bytes = ReadFileBytes(path);
        // The writer uses its own title order, whatever order the list was read in.
        QVERIFY(bytes.startsWith(gbk("姓名,工号,部门\r\n张伟,1001,销售部\r\n")));
        QCOMPARE(ReadPeopleFile(path).people, expected);
        // A missing file counts as a good read, not as a failure.
        QVERIFY(ReadPeopleFile(env.runDir() + QStringLiteral("/none.csv")).ok);
    }

    // Cells that are inert text in an HR workbook stay text in the CSV
    // files made to be opened in Excel, and read back as they were.
    void cellsExcelWouldRunAreWrittenAsText_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("field");
        // The apostrophe goes inside the quotes: the cell is marked first, then quoted for its
        // commas and quotes. The other way round, the mark would stand before the opening quote
        // and the field would no longer be a quoted one.
        QTest::newRow("hyperlink") << QStringLiteral("=HYPERLINK(\"http://x.cn\",\"点我领奖\")")
                                   << QStringLiteral("\"'=HYPERLINK(\"\"http://x.cn\"\",\"\"点我领奖\"\")\"");
        QTest::newRow("DDE") << QStringLiteral("=cmd|' /C calc'!A0") << QStringLiteral("'=cmd|' /C calc'!A0");
        QTest::newRow("at") << QStringLiteral("@NOW()") << QStringLiteral("'@NOW()");
        QTest::newRow("plus") << QStringLiteral("+1+1") << QStringLiteral("'+1+1");
        QTest::newRow("minus") << QStringLiteral("-2") << QStringLiteral("'-2");
        QTest::newRow("tab") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
        // A carriage return also forces quotes, or it would end the row; the tab above needs only
        // the mark.
        QTest::newRow("carriage return") << QStringLiteral("\r=1") << QStringLiteral("\"'\r=1\"");
        // An apostrophe the reader would take for the mark is marked too.
        QTest::newRow("apostrophe, formula") << QStringLiteral("'=1") << QStringLiteral("''=1");
        // Written unchanged, these two would read back as one, since the reader takes an
        // apostrophe before another for the mark. A third keeps both.
        QTest::newRow("two apostrophes") << QStringLiteral("''") << QStringLiteral("'''");
        // Here a plain character follows the apostrophe, so the reader leaves it alone and no mark
        // is added. The same holds for an apostrophe with nothing after it.
        QTest::newRow("apostrophe, name") << QStringLiteral("'张伟") << QStringLiteral("'张伟");
        QTest::newRow("apostrophe alone") << QStringLiteral("'") << QStringLiteral("'");
        // Only the start of a cell counts; an equals sign further in changes nothing.
        QTest::newRow("formula inside") << QStringLiteral("张=伟") << QStringLiteral("张=伟");
    }
    // Checks both directions for each cell: the exact field written, then the cell read back from
    // a row where a second field follows it. A mark added by CsvField but not removed by
    // ReadCsvText, or the reverse, fails here.
    void cellsExcelWouldRunAreWrittenAsText()
    {
        QFETCH(QString, cell);
        QFETCH(QString, field);
        QCOMPARE(FromGbk(CsvField(ToGbk(cell))), field);
        const TableRead read = ReadCsvText(CsvField(ToGbk(cell)) + ",1\r\n");
        QVERIFY2(read.ok, qPrintable(read.problem));
        QCOMPARE(FromGbk(read.table.cell(0, 0)), cell);
    }

    void peopleFileKeepsFormulasAsText()
    {
        // Each of the three columns holds a cell that needs the mark, the number included: "-1001"
        // is written as '-1001, while 1002 stays bare.
        const QList<Person> people{P("=HYPERLINK(\"http://x.cn\",\"点我领奖\")", "-1001", "@NOW()"),
                                   P("=cmd|' /C calc'!A0", "1002", "+销售部")};
        TestEnvironment env;
        const QString path = env.runDir() + QStringLiteral("/people.csv");
        QVERIFY(WritePeopleFile(path, people));
        QCOMPARE(ReadFileBytes(path),
                 gbk("姓名,工号,部门\r\n"
                     "\"'=HYPERLINK(\"\"http://x.cn\"\",\"\"点我领奖\"\")\",'-1001,'@NOW()\r\n"
                     "'=cmd|' /C calc'!A0,1002,'+销售部\r\n"));
        const PeopleRead read = ReadPeopleFile(path);
        QVERIFY2(read.ok, qPrintable(read.problem));
        QCOMPARE(read.people, people);
    }

    void refusesBadRowsNamingThem_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("problem");
        const QString head = QStringLiteral("姓名,工号,部门\r\n张伟,1001,销售部\r\n");
        QTest::newRow("no name title") << QStringLiteral("名字,工号\r\n张伟,1\r\n") << QStringLiteral("“姓名”");
        QTest::newRow("blank name") << head + QStringLiteral(",1002,销售部\r\n")
                                    << QStringLiteral("第 3 行：姓名是空的");
        // 李娜 is row 3 and 王芳 row 4, whose 1001 repeats the number of 张伟 in row 2. The message
        // names the later row first.
        QTest::newRow("number twice") << head + QStringLiteral("李娜,1002,\r\n王芳,1001,\r\n")
                                      << QStringLiteral("第 4 行与第 2 行的工号都是“1001”");
        // The break stands inside quotes, so the CSV itself is well formed and it is the people
        // rules that refuse the name.
        QTest::newRow("line break") << head + QStringLiteral("\"李\n娜\",1002,\r\n")
                                    << QStringLiteral("第 3 行：姓名里有换行");
        // 201 characters take 402 bytes in GBK.
        QTest::newRow("too long") << head + QStringLiteral("李娜,1002,") + QString(201, QChar(u'部')) + "\r\n"
                                  << QStringLiteral("第 3 行：部门太长");
    }
    void refusesBadRowsNamingThem()
    {
        QFETCH(QString, csv);
        QFETCH(QString, problem);
        const PeopleRead read = FromCsv(csv);
        QVERIFY(!read.ok);
        // A refusal hands back no people at all, not the good rows before the bad one.
        QVERIFY(read.people.isEmpty());
        QVERIFY2(read.problem.contains(problem), qPrintable(read.problem));
    }

    // The 权重 column: whole numbers 0..1000000, blank is 1; anything else
    // refuses the file, naming the row and the value.
    void weightsAsTheSheetGivesThem_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<qint64>("weight"); // -1: refused
        QTest::addColumn<QString>("problem");
        QTest::newRow("0") << "0" << qint64(0) << QString();
        QTest::newRow("missing") << "" << qint64(1) << QString();
        QTest::newRow("blanks around") << " 12 " << qint64(12) << QString();
        QTest::newRow("leading zeros") << "007" << qint64(7) << QString();
        QTest::newRow("the largest") << "1000000" << qint64(1000000) << QString();
        QTest::newRow("one more") << "1000001" << qint64(-1) << QStringLiteral("第 3 行：权重“1000001”太大");
        QTest::newRow("10^9") << "1000000000" << qint64(-1) << QStringLiteral("第 3 行：权重“1000000000”太大");
        // Too many digits for a qint64 must still be reported as too large, not wrap round to a
        // weight that looks valid.
        QTest::newRow("beyond 64 bits") << "99999999999999999999999" << qint64(-1) << QStringLiteral("太大");
        QTest::newRow("negative") << "-3" << qint64(-1) << QStringLiteral("第 3 行：权重“-3”是负数");
        QTest::newRow("fractional") << "1.5" << qint64(-1) << QStringLiteral("第 3 行：权重“1.5”不是整数");
        QTest::newRow("letters") << "abc" << qint64(-1) << QStringLiteral("第 3 行：权重“abc”不是整数");
        // A sign is refused even before a valid number, though leading zeros are accepted.
        QTest::newRow("plus") << "+2" << qint64(-1) << QStringLiteral("不是整数");
    }
    // The tested cell sits in row 3 between a weight of 5 and a blank one, so a pass also shows
    // that the rows around it keep their own values, 5 and 1.
    void weightsAsTheSheetGivesThem()
    {
        QFETCH(QString, cell);
        QFETCH(qint64, weight);
        QFETCH(QString, problem);
        const PeopleRead read =
            FromCsv(QStringLiteral("姓名,权重,工号\r\n张伟,5,1001\r\n李娜,%1,1002\r\n王芳,,1003\r\n").arg(cell));
        // Returns before the checks below, which index into a list that is empty after a refusal.
        // Whatever the fault, the message must also give the allowed range.
        if (weight < 0) {
            QVERIFY(!read.ok && read.people.isEmpty());
            QVERIFY2(read.problem.contains(problem) && read.problem.contains(QStringLiteral("0 到 1000000 的整数")),
                     qPrintable(read.problem));
            return;
        }
        // The title alone makes the list weighted; in the "missing" case the cell is blank and the
        // flag is still set.
        QVERIFY2(read.ok && read.weighted, qPrintable(read.problem));
        QCOMPARE(read.people.size(), 3);
        QCOMPARE(read.people[0].weight, 5);
        QCOMPARE(read.people[1].weight, weight);
        QCOMPARE(read.people[2].weight, 1);
    }

    // Written back, a list with weights keeps its column; one without is
    // written as before, byte for byte, and every weight reads as 1.
    void theWeightColumnIsKeptInTheFile()
    {
        TestEnvironment env;
        const QString path = env.runDir() + QStringLiteral("/people.csv");
        QList<Person> people{P("张伟", "1001", "销售部"), P("李娜")};
        people[0].weight = 0;
        people[1].weight = 1000000;
        // The third argument asks for the weight column. A weight of 0 must be written as a digit,
        // because a blank cell would read back as 1.
        QVERIFY(WritePeopleFile(path, people, true));
        QCOMPARE(ReadFileBytes(path), gbk("姓名,工号,部门,权重\r\n张伟,1001,销售部,0\r\n李娜,,,1000000\r\n"));
        PeopleRead read = ReadPeopleFile(path);
        QVERIFY(read.ok && read.weighted);
        QCOMPARE(read.people, people);
        // Without the argument the column is left out although these people hold weights of 0 and
        // 1000000, so those values are lost and the next read gives 1.
        QVERIFY(WritePeopleFile(path, people));
        QCOMPARE(ReadFileBytes(path), gbk("姓名,工号,部门\r\n张伟,1001,销售部\r\n李娜,,\r\n"));
        read = ReadPeopleFile(path);
        QVERIFY(read.ok && !read.weighted);
        QCOMPARE(read.people[0].weight, 1);
        // The digest a weighted stop commits to follows every weight.
        QList<Person> changed = people;
        changed[1].weight = 999999;
        // The digest is the SHA-256, in lower-case hex, of each weight in decimal followed by a
        // newline, in list order: 0 and 1000000 give "0\n1000000\n". Names and numbers do not
        // enter it, so a change of order shows only where the weights differ.
        QCOMPARE(PeopleWeightsSha256(people),
                 QString::fromLatin1(QCryptographicHash::hash("0\n1000000\n", QCryptographicHash::Sha256).toHex()));
        QVERIFY(PeopleWeightsSha256(changed) != PeopleWeightsSha256(people));
    }

    // A zero byte would end the text there and pass half the list for the
    // whole: the file is refused, naming the line.
    void aZeroByteRefusesTheFile()
    {
        const PeopleRead read = PeopleFromBytes(gbk("姓名,工号\r\n张伟,1001\r\n李娜,10") + QByteArray(1, '\0')
                                                + gbk("02\r\n王芳,1003\r\n"));
        QVERIFY(!read.ok);
        QVERIFY(read.people.isEmpty());
        QVERIFY2(read.problem.startsWith(QStringLiteral("第 3 行有空字符")), qPrintable(read.problem));
    }

    void refusesMorePeopleThanTheCap()
    {
        // One person over the cap, given straight to PeopleProblem, so the limit holds for a list
        // in memory and not just for a file.
        QList<Person> many(kMaxPeople + 1, P("张伟"));
        QCOMPARE(kMaxPeople, qsizetype(1000000));
        QVERIFY(PeopleProblem(many).contains(QStringLiteral("最多 1000000 人")));
    }

    void repeatedNamesAreToldApart()
    {
        // A name gets the least that tells it apart. 李娜 is unique and stays bare; the two 张伟
        // differ by group; two 王芳 share 销售部, so their numbers are added; the two 刘洋 have neither
        // and get their places, 6 and 7, counted from 1.
        const QList<Person> people{P("张伟", "1001", "销售部"), P("张伟", "1002", "研发部"),
                                   P("李娜", "1003", "销售部"), P("王芳", "1004", "销售部"),
                                   P("王芳", "1005", "销售部"), P("刘洋", "", ""),
                                   P("刘洋", "", ""),           P("王芳", "", "")};
        const TextList expected{gbk("张伟（销售部）"),      gbk("张伟（研发部）"),      gbk("李娜"),
                                gbk("王芳（销售部 1004）"), gbk("王芳（销售部 1005）"), gbk("刘洋（第 6 位）"),
                                gbk("刘洋（第 7 位）"),     gbk("王芳（第 8 位）")};
        // The last 王芳 has neither a group nor a number: her place tells her apart.
        QCOMPARE(ShownNames(people), expected);
    }

    void masksPrivateDetails_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        // A name keeps its first and last characters, with a star for each one between. With two
        // characters only the first stays, and a single character is hidden whole.
        QTest::newRow("three-character name") << QStringLiteral("张小三") << QStringLiteral("张*三");
        QTest::newRow("two-character name") << QStringLiteral("张三") << QStringLiteral("张*");
        QTest::newRow("four-character name") << QStringLiteral("欧阳小明") << QStringLiteral("欧**明");
        QTest::newRow("one character") << QStringLiteral("张") << QStringLiteral("*");
        // The first character takes two UTF-16 units but must count as one: a split pair would
        // garble it and add a star.
        QTest::newRow("outside GBK") << QStringLiteral("𠮷小明") << QStringLiteral("𠮷*明");
        // Eleven digits keep two at each end under seven stars; an ID number keeps four at each
        // end, so 18 digits get ten stars and 15 get seven.
        QTest::newRow("mobile") << QStringLiteral("13912345678") << QStringLiteral("13*******78");
        // Full-width digits are recognised too, and come out half-width.
        QTest::newRow("full-width mobile") << QStringLiteral("１３９１２３４５６７８") << QStringLiteral("13*******78");
        QTest::newRow("ID 18") << QStringLiteral("110101199003071234") << QStringLiteral("1101**********1234");
        QTest::newRow("ID with X") << QStringLiteral("11010119900307123X") << QStringLiteral("1101**********123X");
        QTest::newRow("ID 15") << QStringLiteral("110101900307123") << QStringLiteral("1101*******7123");
        QTest::newRow("staff number kept") << QStringLiteral("A1001") << QStringLiteral("A1001");
        // A mobile or ID number is masked wherever it stands in a name cell.
        QTest::newRow("name, mobile") << QStringLiteral("张三 13812345678") << QStringLiteral("张* 13*******78");
        QTest::newRow("mobile, name") << QStringLiteral("13812345678 张三") << QStringLiteral("13*******78 张*");
        // Separators stay in place and only digits are counted: 138-1234-5678 still shows the
        // first two and last two of its eleven.
        QTest::newRow("mobile with dashes") << QStringLiteral("138-1234-5678") << QStringLiteral("13*-****-**78");
        QTest::newRow("mobile with blanks")
            << QStringLiteral("张三 138 1234 5678") << QStringLiteral("张* 13* **** **78");
        QTest::newRow("name, ID in brackets")
            << QStringLiteral("张三（110101199003071234）") << QStringLiteral("张*（1101**********1234）");
        // The ID is found without a gap before it, and a lower-case x counts as its last character
        // and keeps its case.
        QTest::newRow("name glued to an ID")
            << QStringLiteral("李娜11010119900307123x") << QStringLiteral("李*1101**********123x");
        // The country code is not joined to the mobile: 86 and the eleven digits would make
        // thirteen, and the number would no longer be recognised.
        QTest::newRow("code beside a mobile") << QStringLiteral("+86 13812345678") << QStringLiteral("+86 13*******78");
        QTest::newRow("date kept") << QStringLiteral("2027-01-03") << QStringLiteral("2027-01-03");
        // A short number beside a name leaves both as they are; the name is masked in the rows
        // above where it stands alone or next to a mobile or ID number.
        QTest::newRow("staff number and name kept") << QStringLiteral("张伟 1001") << QStringLiteral("张伟 1001");
        // The first eleven digits would pass for a mobile, so the whole run of digits must be
        // measured before it is masked.
        QTest::newRow("12 digits kept") << QStringLiteral("139123456789") << QStringLiteral("139123456789");
    }
    void masksPrivateDetails()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(FromGbk(MaskDetail(ToGbk(text))), masked);
    }
};

QTEST_GUILESS_MAIN(TestPeople)
#include "test_people.moc"
