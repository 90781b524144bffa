// The list tools page: numbering, list entry and the two generator buttons,
// with the counts people really type.
#include "data/program_state.h"
#include "lists/generators.h"
#include "lists/list_tools_page.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// The paths are relative to the run folder that each TestEnvironment provides, and are written in
// UTF-8.
const char* kNames = "奖品名单/姓名抽奖名单.txt";
const char* kNumbers = "奖品名单/号码抽奖名单.txt";
const char* kFixed = "奖品名单/固定抽奖名单.txt";
// Compared as a whole, so the "\r\n" breaks inside the message are part of what is checked.
const QString kNumberingDone =
    QStringLiteral("自定义编号已生成！\r\n这将会在号码抽奖中显示！\r\n从下面编辑框再次【修改】，点【生成】即可");

// The caller names the widget type along with the control's name, as in Find<QLineEdit>(page,
// "编辑框2").
template <typename W>
W* Find(QWidget& page, const char* name)
{
    return xl::testing::FindControl<W>(page, name);
}

// click() runs the connected slots before it returns, so a test can look at the files and messages
// on its next line. A disabled button would ignore the call.
void Click(QWidget& page, const char* name)
{
    Find<QPushButton>(page, name)->click();
}
// Replaces whatever the box held; it doesn't add to it.
void Type(QWidget& page, const char* name, const char* utf8)
{
    Find<QLineEdit>(page, name)->setText(QString::fromUtf8(utf8));
}
// The editor's text has "\n" between lines while the files use "\r\n", which is why tests convert
// it before comparing it with a file's bytes.
QString Editor(ListToolsPage& page)
{
    return page.listEditor()->toPlainText();
}

} // namespace

// Drives the page as a user would: fill a box, click a button, then compare the file written, the
// editor and the last message. Each test creates its TestEnvironment before the page, so the page
// is destroyed first and the environment outlasts it.
class ListToolsPageTest : public QObject {
    Q_OBJECT
private slots:
    // The page isn't shown here, so these positions must already be set when its constructor
    // returns. geometry() is relative to the parent widget, so a control inside a group box is
    // measured from that box.
    void layoutFollowsTheDesign()
    {
        TestEnvironment env;
        ListToolsPage page;
        struct Expect {
            const char* name;
            QRect rect;
            const char* text;
        };
        const Expect groups[] = {
            {"分组框5", {6, 28, 344, 279}, "按下面内容生成"},
            {"分组框4", {355, 32, 365, 112}, "自定义生成抽奖编号"},
            {"分组框1", {355, 148, 365, 80}, "随机姓名生成"},
            {"分组框2", {355, 235, 360, 72}, "随机身份证号生成"},
        };
        for (const Expect& g : groups) {
            QGroupBox* box = Find<QGroupBox>(page, g.name);
            QCOMPARE(box->geometry(), g.rect);
            QCOMPARE(box->title(), QString::fromUtf8(g.text));
        }
        QCOMPARE(Find<QPlainTextEdit>(page, "编辑框编号")->geometry(), QRect(6, 23, 266, 243));
        QCOMPARE(Find<QPlainTextEdit>(page, "编辑框编号")->accessibleName(), QStringLiteral("编辑框编号"));
        QVERIFY(Find<QRadioButton>(page, "单选框_姓名")->isChecked());
        QCOMPARE(Find<QPushButton>(page, "按钮_编号生成")->geometry(), QRect(230, 55, 106, 33));
        QCOMPARE(Find<QPushButton>(page, "按钮_生成随机身份证")->text(), QStringLiteral("生成随机身份证"));
        QCOMPARE(Find<QLineEdit>(page, "编辑框2")->geometry(), QRect(53, 25, 141, 24));
    }

    // The values of a row must follow the order of the columns: count, prefix, suffix, expected
    // bytes.
    void numberingWritesPrefixNumberSuffixLines_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("A1-1") << "3"
                              << "A"
                              << "-1" << QByteArray("A1-1\r\nA2-1\r\nA3-1\r\n");
        // Twelve lines take the numbers from one digit to two, so "9" must be followed by "10"
        // with no line padded to "09".
        QByteArray twelve;
        for (int i = 1; i <= 12; ++i)
            twelve += QByteArray::number(i) + "\r\n";
        QTest::newRow("no leading zeros") << "12"
                                          << ""
                                          << "" << twelve;
        // A full-width digit counts like a plain one. The spaces around the prefix and suffix are
        // kept as typed: " 第 ", 1 and "号 " join to " 第 1号 ".
        QTest::newRow("full-width count, Chinese and spaces") << "２"
                                                              << " 第 "
                                                              << "号 " << gbk(" 第 1号 \r\n 第 2号 \r\n");
    }
    void numberingWritesPrefixNumberSuffixLines()
    {
        QFETCH(QString, count);
        QFETCH(QString, prefix);
        QFETCH(QString, suffix);
        QFETCH(QByteArray, expected);
        TestEnvironment env;
        ListToolsPage page;
        Find<QRadioButton>(page, "单选框_固定奖")->setChecked(true); // the radio buttons play no part
        Find<QLineEdit>(page, "编辑框数量")->setText(count);
        Find<QLineEdit>(page, "编辑框_前缀")->setText(prefix);
        Find<QLineEdit>(page, "编辑框_后缀")->setText(suffix);
        Click(page, "按钮_编号生成");
        QCOMPARE(env.readRunFile(kNumbers), expected);
        // The editor is brought to the file's encoding and line breaks first, so this checks that
        // it shows exactly the list that was written.
        QCOMPARE(ToGbk(Editor(page)).replace("\n", "\r\n"), expected);
        QCOMPARE(env.messages.lastText(), kNumberingDone);
        // The count stays in its box after numbering, whereas the two generators empty theirs.
        QCOMPARE(Find<QLineEdit>(page, "编辑框数量")->text(), count);
    }

    // Counts that are not 1..1,000,000: a clear message, nothing written.
    void badCountsWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        const QString range = QStringLiteral("数量应为 1 到 1000000 之间的整数，请重新输入！");
        const struct {
            const char* tool;
            const char* button;
            const char* box;
        } tools[] = {
            {"numbering", "按钮_编号生成", "编辑框数量"},
            {"names", "按钮_生成随机姓名", "编辑框_姓名随机生成数量"},
            {"ids", "按钮_生成随机身份证", "编辑框2"},
        };
        // Crosses the three tools with the same bad counts. Both ends are tried just outside the
        // range, 0 and 1000001, and 99999999999 is too large for a 32-bit integer.
        for (const auto& t : tools) {
            for (const char* count : {"abc", "-3", "0", "99999999999", "1e9", "1000001"})
                QTest::addRow("%s %s", t.tool, count)
                    << QByteArray(t.button) << QByteArray(t.box) << QString::fromUtf8(count) << range;
            // An empty box gets a message of its own from numbering only; the two generators
            // answer it with the range message.
            QTest::addRow("%s empty", t.tool)
                << QByteArray(t.button) << QByteArray(t.box) << QString()
                << (QByteArray(t.tool) == "numbering" ? QStringLiteral("请输入数量！") : range);
        }
        // Numbering refuses a fraction, while the generators cut it down to its integer part, so
        // this row belongs to numbering alone.
        QTest::addRow("numbering 2.7") << QByteArray("按钮_编号生成") << QByteArray("编辑框数量")
                                       << QStringLiteral("2.7") << range;
    }
    void badCountsWriteNothing()
    {
        QFETCH(QByteArray, button);
        QFETCH(QByteArray, box);
        QFETCH(QString, count);
        QFETCH(QString, message);
        TestEnvironment env;
        // Between them these two files cover all three tools, as numbering and ID numbers both go
        // to the number list. The old content shows that a refused count neither empties nor
        // rewrites a file.
        env.writeRunFile(kNumbers, "keep\r\n");
        env.writeRunFile(kNames, "keep\r\n");
        ListToolsPage page;
        page.listEditor()->setPlainText(QStringLiteral("old"));
        Find<QLineEdit>(page, box.constData())->setText(count);
        Click(page, button.constData());
        // Exactly one message: a refusal must not be followed by a second one, such as the success
        // message.
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastText(), message);
        QCOMPARE(env.readRunFile(kNumbers), QByteArray("keep\r\n"));
        QCOMPARE(env.readRunFile(kNames), QByteArray("keep\r\n"));
        // The editor is emptied even though the count was refused, so the old text doesn't remain
        // there looking like a result.
        QVERIFY(Editor(page).isEmpty());
    }

    // Fractions are cut, not rounded: 2.7 gives 2 lines and 1.5 gives 1. Names go to the name list
    // and ID numbers to the number list.
    void generatorsTakeTheIntegerPartOfTheCount_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("lines");
        QTest::newRow("names 2.7") << QByteArray("按钮_生成随机姓名") << QByteArray("编辑框_姓名随机生成数量")
                                   << QString::fromUtf8(kNames) << "2.7" << 2;
        QTest::newRow("names full-width") << QByteArray("按钮_生成随机姓名") << QByteArray("编辑框_姓名随机生成数量")
                                          << QString::fromUtf8(kNames) << "１２" << 12;
        QTest::newRow("ids 2") << QByteArray("按钮_生成随机身份证") << QByteArray("编辑框2")
                               << QString::fromUtf8(kNumbers) << "2" << 2;
        QTest::newRow("ids 1.5") << QByteArray("按钮_生成随机身份证") << QByteArray("编辑框2")
                                 << QString::fromUtf8(kNumbers) << "1.5" << 1;
    }
    void generatorsTakeTheIntegerPartOfTheCount()
    {
        QFETCH(QByteArray, button);
        QFETCH(QByteArray, box);
        QFETCH(QString, file);
        QFETCH(QString, count);
        QFETCH(int, lines);
        TestEnvironment env;
        // ID numbers take their first six digits from the region codes, so the table is loaded
        // before the click.
        QVERIFY(LoadRegionCodes());
        ListToolsPage page;
        Find<QLineEdit>(page, box.constData())->setText(count);
        Click(page, button.constData());
        const QByteArray written = env.readRunFile(file);
        // Only the ID row with 1.5 comes here. A single ID number is written without a line break,
        // so counting breaks would give 0 and its 18 bytes are checked instead.
        if (lines == 1) {
            // One ID number, without a line break.
            QCOMPARE(written.size(), 18);
        } else {
            QCOMPARE(written.count("\r\n"), lines);
            QVERIFY(written.endsWith("\r\n"));
        }
        QCOMPARE(ToGbk(Editor(page)).replace("\n", "\r\n"), written);
        // A successful run empties the count box.
        QVERIFY(Find<QLineEdit>(page, box.constData())->text().isEmpty());
        QCOMPARE(env.messages.lastText(), QStringLiteral("自定义生成成功！"));
    }

    // Follows one page through its states in order: empty box, cancelled question, then a save to
    // each of the three lists. Later steps rely on what earlier ones left, such as the text still
    // in the box after the cancel.
    void listEntrySavesTheBoxAsTyped()
    {
        TestEnvironment env;
        ListToolsPage page;
        // An empty box: no question, no file.
        Click(page, "按钮_姓名号码生成");
        // No message at all means that the empty box is noticed before the question is asked.
        QVERIFY(env.messages.shown.isEmpty());
        QVERIFY(env.readRunFile(kNames).isEmpty());

        // Cancel: nothing written, the box keeps its text.
        env.writeRunFile(kNames, "old\r\n");
        page.listEditor()->setPlainText(QStringLiteral("张三\n李四\n"));
        // The answer serves only the next question. The second click below sets none, and its
        // question counts as confirmed.
        env.messages.answers = {1};
        Click(page, "按钮_姓名号码生成");
        QCOMPARE(env.messages.lastText(), QStringLiteral("确认加入【姓名名单】"));
        QCOMPARE(env.messages.shown.last().buttons, 1);
        QCOMPARE(env.readRunFile(kNames), QByteArray("old\r\n"));
        QCOMPARE(Editor(page), QStringLiteral("张三\n李四\n"));

        // OK on the name list, then the fixed prizes without a final line break.
        Click(page, "按钮_姓名号码生成");
        // The file is replaced, not added to: "old" is gone. Each "\n" of the box becomes "\r\n"
        // in GBK text.
        QCOMPARE(env.readRunFile(kNames), gbk("张三\r\n李四\r\n"));
        QVERIFY(Editor(page).isEmpty());
        Find<QRadioButton>(page, "单选框_固定奖")->setChecked(true);
        page.listEditor()->setPlainText(QStringLiteral("笔记本\n手机"));
        Click(page, "按钮_姓名号码生成");
        QCOMPARE(env.messages.lastText(), QStringLiteral("确认加入【固定奖品名单】"));
        // No line break is added at the end when none was typed.
        QCOMPARE(env.readRunFile(kFixed), gbk("笔记本\r\n手机"));
        QVERIFY(Editor(page).isEmpty());

        Find<QRadioButton>(page, "单选框_号码")->setChecked(true);
        // Blank lines and leading zeros must survive, so the box has to be saved as text, without
        // trimming or reading it as numbers.
        page.listEditor()->setPlainText(QStringLiteral("\n007\n\n"));
        Click(page, "按钮_姓名号码生成");
        QCOMPARE(env.messages.lastText(), QStringLiteral("确认加入【号码名单】"));
        QCOMPARE(env.readRunFile(kNumbers), QByteArray("\r\n007\r\n\r\n"));
    }

    // The editor shows at most 20000 lines whole. Beyond that the page has to keep the full list
    // apart from the box, and this test follows that list until it is saved.
    void longListsAreShownInPartButSavedWhole()
    {
        TestEnvironment env;
        ListToolsPage page;
        // One line more than the limit, the smallest count that is shown in part.
        Type(page, "编辑框数量", "20001");
        Click(page, "按钮_编号生成");
        // Builds the expected text without a page; the empty arguments are the prefix and the
        // suffix.
        const QByteArray whole = ListToolsPage::NumberingText(20001, {}, {});
        QCOMPARE(env.readRunFile(kNumbers), whole);
        QVERIFY(page.showsPartOfList());
        // Saving takes the whole list and not the box, so anything typed into the partial text
        // would be lost.
        QVERIFY(page.listEditor()->isReadOnly());
        QVERIFY(page.listEditor()->toPlainText().contains(QStringLiteral("共 20001 条")));
        // The list entry tool saves the whole list, not what the box shows.
        Find<QRadioButton>(page, "单选框_姓名")->setChecked(true);
        Click(page, "按钮_姓名号码生成");
        QCOMPARE(env.readRunFile(kNames), whole);
        // Saving ends the partial state. If it stayed set, the box would remain locked, and a
        // later save could write the old list again.
        QVERIFY(!page.showsPartOfList());
        QVERIFY(!page.listEditor()->isReadOnly());
        QVERIFY(Editor(page).isEmpty());
        // Exactly the limit of shown lines is shown whole.
        Type(page, "编辑框数量", "20000");
        Click(page, "按钮_编号生成");
        QVERIFY(!page.showsPartOfList());
    }

    void failedWritesAreTold()
    {
        TestEnvironment env;
        // With the folder gone the files can't be opened for writing. The saves are expected to
        // fail, not to create the folder again.
        QVERIFY(QDir(env.runDir() + QStringLiteral("/奖品名单")).removeRecursively());
        ListToolsPage page;
        Type(page, "编辑框数量", "3");
        Click(page, "按钮_编号生成");
        // Only the start of the message is compared, which leaves the rest of its wording free.
        QVERIFY(env.messages.lastText().startsWith(QStringLiteral("保存失败")));
        page.listEditor()->setPlainText(QStringLiteral("张三"));
        Click(page, "按钮_姓名号码生成");
        QVERIFY(env.messages.lastText().startsWith(QStringLiteral("保存失败")));
        QCOMPARE(Editor(page), QStringLiteral("张三")); // nothing typed is lost
    }
};

// The pages are widgets, which need a QApplication before the first one is made; this macro's
// main() creates it and then runs the tests.
QTEST_MAIN(ListToolsPageTest)
#include "test_list_tools_page.moc"
