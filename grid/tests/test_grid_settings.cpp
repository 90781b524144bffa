// The page "宫格奖设置": grid size, set prizes (custom and random), the
// picture listing, the background and the fill rule after a page change.
#include "data/program_state.h"
#include "grid/grid_settings_page.h"
#include "runtime/gbk.h"
#include "runtime/ini.h"
#include "data/paths.h"
#include "support/fakes.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QAccessible>
#include <QTimer>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;

namespace {

// Both paths are relative to the run folder of the test environment, which the tests read and
// write through readRunFile and writeRunFile. The ini holds the two sizes and the background path;
// the list file holds one prize a line, each ended by CR LF.
const QString kIni = QStringLiteral("宫格抽/gongge.ini");
const QString kList = QStringLiteral("奖品名单/宫格抽奖奖品.txt");

// Writes the whole ini, so whatever it held before is gone, a background path included. The sizes
// go in as raw text, which lets a test store "2.5" or a number too large for the ring.
void StoreSize(const testing::TestEnvironment& env, const char* across, const char* down)
{
    // Starting from a QByteArray makes each + append bytes. For 1 and 2 the file reads [横排],
    // 100=1, [竖排], 100=2, with the section names in GBK.
    env.writeRunFile(kIni,
                     QByteArray("[") + gbk("横排") + "]\r\n100=" + across + "\r\n[" + gbk("竖排") + "]\r\n100=" + down
                         + "\r\n");
}

// Reads key 100 of the given section straight from the file, so a test compares what was stored
// and not what the page remembers. The sizes and the background path share this key under
// different sections.
QString IniValue(const char* section)
{
    return FromGbk(ReadIniValue(RunPathU8("\\宫格抽\\gongge.ini"), G(section), "100"));
}

} // namespace

// Drives the grid settings page against a throwaway run folder and fake message boxes and file
// dialogs, then checks the texts shown, the page's boxes and the bytes left on disk. Qt Test runs
// each private slot as a test and feeds a slot from the one named after it with _data. Each test
// builds its own TestEnvironment first and the page on env.state second, so no state passes
// between tests. Answers for the fakes must be queued before the call that asks, and the messages
// shown add up over a test.
class GridSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void controlsStandWhereDesigned();
    void gridSize_data();
    void gridSize();
    void customPrizes_data();
    void customPrizes();
    void tooFewCancelledChangesNothing();
    void customAskingBeyondTheRingIsRefused();
    void randomModeListsThePictures();
    void updateRunsOnceAtATime();
    void fillRuleAfterAPageChange();
    void backgroundChoice();
    void failedWritesAreTold();
};

void GridSettingsTest::controlsStandWhereDesigned()
{
    testing::TestEnvironment env;
    GridSettingsPage page(env.state);
    auto* group = page.findChild<QGroupBox*>(QStringLiteral("分组框3"));
    // QVERIFY leaves the test on failure, so group is not null in the lines below.
    QVERIFY(group);
    QCOMPARE(group->geometry(), QRect(8, 31, 296, 85));
    QCOMPARE(group->title(), QStringLiteral("行列奖项个数设置"));
    auto* across = group->findChild<QLineEdit*>(QStringLiteral("编辑框_宫格行"));
    QVERIFY(across && across->text().isEmpty());
    // Geometry is relative to the parent, here the group box and not the page.
    QCOMPARE(across->geometry(), QRect(41, 23, 48, 24));
    QCOMPARE(across->accessibleName(), QStringLiteral("编辑框_宫格行"));
    auto* ok = group->findChild<QPushButton*>(QStringLiteral("按钮_宫格行列设置"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("确  定"));
    QCOMPARE(ok->geometry(), QRect(208, 52, 77, 27));
    QCOMPARE(page.findChild<QPushButton*>(QStringLiteral("按钮_宫格底图"))->geometry(), QRect(677, 35, 40, 32));
    QCOMPARE(page.findChild<QPushButton*>(QStringLiteral("按钮_宫格抽更新奖品名单1"))->text(),
             QStringLiteral("更新奖品名单"));
    QCOMPARE(page.findChild<QPushButton*>(QStringLiteral("按钮_宫格设置奖品"))->geometry(), QRect(621, 204, 96, 96));
    auto* box = page.findChild<QPlainTextEdit*>(QStringLiteral("编辑框_宫格奖品"));
    QCOMPARE(box->geometry(), QRect(5, 148, 600, 152));
    // The commas in this sample text are full-width, so read as a custom list it is one prize, not
    // three. customPrizes covers that case.
    QCOMPARE(box->toPlainText(), QStringLiteral("等离子电视，谢谢参与，Iphone 5"));
    // Random mode is the starting choice, which is why tests of typed prizes check customChoice
    // first.
    QVERIFY(page.findChild<QRadioButton*>(QStringLiteral("单选框_随机"))->isChecked());
    QVERIFY(!page.findChild<QRadioButton*>(QStringLiteral("单选框_自定义"))->isChecked());
    QVERIFY(page.findChild<QLabel*>(QStringLiteral("透明标签_总奖个数"))->text().isEmpty());
    QCOMPARE(page.findChild<QLabel*>(QStringLiteral("透明标签20"))->parentWidget(), group);
}

void GridSettingsTest::gridSize_data()
{
    QTest::addColumn<QString>("across");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("label"); // "" when nothing is stored
    QTest::addColumn<QString>("message"); // "" when nothing is shown
    // The count is twice the sum of both numbers: (3 + 2) * 2 = 10.
    QTest::newRow("3 and 2") << "3"
                             << "2"
                             << "共：10 个奖项！"
                             << "已生成！\r\n共：10 个奖项！";
    // The label counts with the fraction: (2.5 + 3) * 2 = 11. SetPrizes counts differently, as it
    // reads a stored 2.5 as 2.
    QTest::newRow("2.5 and 3") << "2.5"
                               << "3"
                               << "共：11 个奖项！"
                               << "已生成！\r\n共：11 个奖项！";
    // A zero is turned down silently: no message, no label, nothing stored.
    QTest::newRow("0 and 3") << "0"
                             << "3"
                             << ""
                             << "";
    QTest::newRow("both empty") << ""
                                << ""
                                << ""
                                << "请输入行数";
    QTest::newRow("empty first") << ""
                                 << "3"
                                 << ""
                                 << "请输入行数";
    // The empty boxes are checked before the values, so the missing second number is reported
    // although the first is 0.
    QTest::newRow("0 and empty") << "0"
                                 << ""
                                 << ""
                                 << "请输入列数";
    QTest::newRow("not a number") << "abc"
                                  << "2"
                                  << ""
                                  << "";
}

// Clicks the real button, so the connection to the handler is tested too. A row with an empty
// label must leave the ini unwritten; a row with an empty message must show no box at all.
void GridSettingsTest::gridSize()
{
    QFETCH(QString, across);
    QFETCH(QString, down);
    QFETCH(QString, label);
    QFETCH(QString, message);
    testing::TestEnvironment env;
    GridSettingsPage page(env.state);
    page.acrossBox()->setText(across);
    page.downBox()->setText(down);
    page.findChild<QPushButton*>(QStringLiteral("按钮_宫格行列设置"))->click();
    QCOMPARE(page.countLabel()->text(), label);
    if (message.isEmpty()) {
        QVERIFY(env.messages.shown.isEmpty());
    } else {
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.lastText(), message);
        // Only a stored size brings the congratulation title; the prompts for a missing number are
        // not checked for theirs.
        if (!label.isEmpty())
            QCOMPARE(env.messages.shown.last().title, QStringLiteral("恭喜你！"));
    }
    if (label.isEmpty()) {
        QVERIFY(env.readRunFile(kIni).isEmpty());
    } else {
        // Stored as typed, not as the number read from it.
        QCOMPARE(IniValue("横排"), across);
        QCOMPARE(IniValue("竖排"), down);
    }
}

void GridSettingsTest::customPrizes_data()
{
    QTest::addColumn<QByteArray>("across");
    QTest::addColumn<QByteArray>("down");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("question"); // the too-few question, "" when none
    QTest::addColumn<QString>("stored"); // the list file afterwards
    // The sizes give (1 + 2) * 2 = 6 places, and the text splits into four entries, one of them
    // blank. Once the question is accepted, the blank entry and the two missing ones all become
    // 谢谢参与.
    QTest::newRow("n=6, a,b,,c") << QByteArray("1") << QByteArray("2") << "a,b,,c"
                                 << "设置奖品过少！！，请设置 6 个奖项\r\n如果省略，将用[谢谢参与]替代！"
                                 << "a\r\nb\r\n谢谢参与\r\nc\r\n谢谢参与\r\n谢谢参与\r\n";
    // Four entries for four places raise no question, so the blank one is kept as an empty line.
    // Replacement happens only on the too-few path.
    QTest::newRow("n=4, a,b,,c") << QByteArray("1") << QByteArray("1") << "a,b,,c"
                                 << ""
                                 << "a\r\nb\r\n\r\nc\r\n";
    // The stored 2.5 counts as 2 here, giving (2 + 0) * 2 = 4.
    QTest::newRow("n=4 from 2.5 and 0") << QByteArray("2.5") << QByteArray("0") << "a,b,c,d"
                                        << ""
                                        << "a\r\nb\r\nc\r\nd\r\n";
    QTest::newRow("full-width comma is part of a name")
        << QByteArray("1") << QByteArray("0") << "等离子电视，谢谢参与，Iphone 5"
        << "设置奖品过少！！，请设置 2 个奖项\r\n如果省略，将用[谢谢参与]替代！"
        << "等离子电视，谢谢参与，Iphone 5\r\n谢谢参与\r\n";
    // The box as an earlier setting left it (one prize a line) reads back as
    // the same prizes, not as one name spanning lines.
    QTest::newRow("one prize a line") << QByteArray("1") << QByteArray("1") << "a\nb\n\nc\n"
                                      << ""
                                      << "a\r\nb\r\n\r\nc\r\n";
}

void GridSettingsTest::customPrizes()
{
    QFETCH(QByteArray, across);
    QFETCH(QByteArray, down);
    QFETCH(QString, typed);
    QFETCH(QString, question);
    QFETCH(QString, stored);
    testing::TestEnvironment env;
    StoreSize(env, across.constData(), down.constData());
    // A list that differs from the typed prizes shows that the box ends up with the stored text
    // and is not refilled from this state.
    env.state.gridPrizeList = {"old"};
    GridSettingsPage page(env.state);
    page.customChoice()->setChecked(true);
    page.prizeBox()->setPlainText(typed);
    page.SetPrizes();
    if (question.isEmpty()) {
        // One message means that only the success was shown, without a question before it.
        QCOMPARE(env.messages.shown.size(), 1);
    } else {
        QCOMPARE(env.messages.shown.size(), 2);
        QCOMPARE(env.messages.shown[0].text, question);
        QCOMPARE(env.messages.shown[0].buttons, 1);
    }
    QCOMPARE(env.messages.lastText(), QStringLiteral("设置成功！快去你的幸运之旅吧！"));
    QCOMPARE(FromGbk(env.readRunFile(kList)), stored);
    // QPlainTextEdit returns its lines parted by \n, so the CR LF of the file is converted before
    // comparing.
    QCOMPARE(page.prizeBox()->toPlainText(), QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void GridSettingsTest::tooFewCancelledChangesNothing()
{
    testing::TestEnvironment env;
    StoreSize(env, "1", "2");
    env.writeRunFile(kList, "x\r\n");
    GridSettingsPage page(env.state);
    page.customChoice()->setChecked(true);
    page.prizeBox()->setPlainText(QStringLiteral("a,b"));
    // Answer 1 declines the question, while 0 accepts it. Two prizes for six places is what raises
    // it.
    env.messages.answers = {1};
    page.SetPrizes();
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(page.prizeBox()->toPlainText(), QStringLiteral("a,b"));
    QCOMPARE(env.readRunFile(kList), QByteArray("x\r\n"));

    // Too many: told, nothing changed.
    page.prizeBox()->setPlainText(QStringLiteral("a,b,c,d,e,f,g"));
    page.SetPrizes();
    QCOMPARE(env.messages.lastText(), QStringLiteral("设置奖品过多！！，请设置 6 个奖项"));
    QCOMPARE(env.readRunFile(kList), QByteArray("x\r\n"));

    // Without stored sizes any prize is one too many.
    env.writeRunFile(kIni, "");
    page.prizeBox()->setPlainText(QStringLiteral("a"));
    page.SetPrizes();
    QCOMPARE(env.messages.lastText(), QStringLiteral("设置奖品过多！！，请设置 0 个奖项"));

    // An empty box does nothing.
    const int shown = env.messages.shown.size();
    page.prizeBox()->clear();
    page.SetPrizes();
    QCOMPARE(env.messages.shown.size(), shown);
}

void GridSettingsTest::customAskingBeyondTheRingIsRefused()
{
    testing::TestEnvironment env;
    // The count would be (1000000000 + 1000000000) * 2 = 4000000000, more than a 32-bit int holds.
    // The limit of 50 has to apply before the list is padded to that length.
    StoreSize(env, "1000000000", "1000000000");
    GridSettingsPage page(env.state);
    page.customChoice()->setChecked(true);
    page.prizeBox()->setPlainText(QStringLiteral("a"));
    page.SetPrizes();
    // A single message shows that the refusal comes instead of the too-few question, not after it.
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY(env.messages.lastText().contains(QStringLiteral("最多只能放 50 个")));
    QVERIFY(env.readRunFile(kList).isEmpty());
}

void GridSettingsTest::randomModeListsThePictures()
{
    testing::TestEnvironment env;
    env.writeRunFile(QStringLiteral("宫格抽/奖品/电视.jpg"), "x");
    // The name is cut at the first dot, so a.b.jpg is listed as "a". The png below is left out.
    env.writeRunFile(QStringLiteral("宫格抽/奖品/a.b.jpg"), "x");
    env.writeRunFile(QStringLiteral("宫格抽/奖品/skip.png"), "x");
    // The wheel list needs more than one entry, or the box would stay empty at the end; see
    // fillRuleAfterAPageChange.
    env.state.prizeList = {"p1", "p2"};
    env.state.gridPrizeList = {"old1", "old2"};
    GridSettingsPage page(env.state);
    page.SetPrizes(); // random is selected at start
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.lastText(), QStringLiteral("更新奖品成功！"));
    TextList listed = SplitText(env.readRunFile(kList), "\r\n");
    // The order in which a folder lists its files is not fixed, so the names are sorted before
    // comparing.
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, (TextList{"a", gbk("电视")}));
    QVERIFY(env.readRunFile(kList).endsWith("\r\n"));
    // The box shows the grid prize list loaded earlier; it is not reloaded.
    QCOMPARE(env.state.gridPrizeList, (TextList{"old1", "old2"}));
    QCOMPARE(page.prizeBox()->toPlainText(), QStringLiteral("old1,old2,"));

    // An empty folder writes an empty list and still reports success.
    QDir(env.runDir() + QStringLiteral("/宫格抽/奖品")).removeRecursively();
    QDir(env.runDir()).mkpath(QStringLiteral("宫格抽/奖品"));
    page.UpdatePrizeList();
    // The file held two names before, so it is empty only if the update really rewrote it.
    QVERIFY(env.readRunFile(kList).isEmpty());
    QCOMPARE(env.messages.lastText(), QStringLiteral("更新奖品成功！"));
}

void GridSettingsTest::updateRunsOnceAtATime()
{
    testing::TestEnvironment env;
    for (const char* name : {"宫格抽/奖品/a.jpg", "宫格抽/奖品/b.jpg", "宫格抽/奖品/c.jpg"})
        env.writeRunFile(QString::fromUtf8(name), "x");
    GridSettingsPage page(env.state);
    // The radio buttons say their captions to a screen reader.
    QCOMPARE(QAccessible::queryAccessibleInterface(page.customChoice())->text(QAccessible::Name),
             QStringLiteral("自定义奖品"));
    QCOMPARE(QAccessible::queryAccessibleInterface(page.randomChoice())->text(QAccessible::Name),
             QStringLiteral("随机奖品"));
    // A second click while the pictures are being listed is not a second listing.
    int clicks = 0;
    // A zero timer fires at the next event processing. Nothing here runs an event loop except the
    // outer UpdatePrizeList, so the nested call lands in the middle of its listing.
    QTimer::singleShot(0, &page, [&] {
        ++clicks;
        page.UpdatePrizeList();
    });
    page.UpdatePrizeList();
    // Without this check the single message below would prove nothing, as the nested call might
    // not have happened.
    QCOMPARE(clicks, 1);
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.lastText(), QStringLiteral("更新奖品成功！"));
}

void GridSettingsTest::fillRuleAfterAPageChange()
{
    testing::TestEnvironment env;
    env.state.prizeList = {"p1", "p2"};
    env.state.gridPrizeList = {"a", "b", "c"};
    GridSettingsPage page(env.state);
    page.FillPrizeBox(true);
    QCOMPARE(page.prizeBox()->toPlainText(), QStringLiteral("a,b,c,"));
    // False empties the box even though both lists in the state are filled.
    page.FillPrizeBox(false);
    QVERIFY(page.prizeBox()->toPlainText().isEmpty());

    // The filled text counts exactly the listed prizes.
    page.FillPrizeBox(true);
    StoreSize(env, "1", "0.5"); // 0.5 reads as 0: n = 2
    page.customChoice()->setChecked(true);
    page.SetPrizes();
    QCOMPARE(env.messages.lastText(), QStringLiteral("设置奖品过多！！，请设置 2 个奖项"));
    StoreSize(env, "1", "0");
    // Three prizes for (2 + 0) * 2 = 4 places raise the question, and accepting it fills the last
    // place with 谢谢参与. Were the final comma counted, there would be four entries, no question and
    // a blank last line.
    StoreSize(env, "2", "0"); // n = 4: one too few
    env.messages.answers = {0};
    page.SetPrizes();
    QCOMPARE(env.readRunFile(kList), gbk("a\r\nb\r\nc\r\n谢谢参与\r\n"));

    // A wheel prize list of one entry leaves the box empty.
    env.state.prizeList = {"only"};
    page.FillPrizeBox(true);
    QVERIFY(page.prizeBox()->toPlainText().isEmpty());
}

void GridSettingsTest::backgroundChoice()
{
    testing::TestEnvironment env;
    GridSettingsPage page(env.state);
    // Kept to show that choosing a picture leaves the working directory of the process as it was.
    const QString cwd = QDir::currentPath();
    // With no answer queued the fake dialog acts as cancelled, yet it still records the filter it
    // was given.
    page.ChooseBackground(); // cancelled
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(env.readRunFile(kIni).isEmpty());
    QVERIFY(env.fileDialogs.filters.last().contains(QStringLiteral("*.jpg")));

    const QString picture = env.runDir() + QStringLiteral("/舞台.jpg");
    env.fileDialogs.answers = {picture};
    page.ChooseBackground();
    QCOMPARE(page.backgroundBox()->text(), QDir::toNativeSeparators(picture));
    // The path is stored with the platform's own separators, the same text the box shows.
    QCOMPARE(IniValue("背景图片"), QDir::toNativeSeparators(picture));
    QCOMPARE(env.messages.lastText(), QStringLiteral("更改底图成功！"));
    QCOMPARE(QDir::currentPath(), cwd);

    // A path with characters beyond GBK is kept whole (the file is GB18030).
    const QString foreign = env.runDir() + QStringLiteral("/\u00e9\u0e01\U00020BB7.jpg");
    env.fileDialogs.answers = {foreign};
    page.ChooseBackground();
    QCOMPARE(env.messages.lastText(), QStringLiteral("更改底图成功！"));
    QCOMPARE(IniValue("背景图片"), QDir::toNativeSeparators(foreign));
}

void GridSettingsTest::failedWritesAreTold()
{
    testing::TestEnvironment env;
    // With their folders gone, neither the list nor the ini can be written, which makes all three
    // actions below fail.
    QDir(env.runDir() + QStringLiteral("/奖品名单")).removeRecursively();
    QDir(env.runDir() + QStringLiteral("/宫格抽")).removeRecursively();
    GridSettingsPage page(env.state);
    page.acrossBox()->setText(QStringLiteral("3"));
    page.downBox()->setText(QStringLiteral("2"));
    page.SetGridSize();
    QCOMPARE(env.messages.shown.size(), 1);
    QVERIFY(env.messages.lastText().startsWith(QStringLiteral("保存失败")));
    // The count label is set only after a successful save, so it never announces a size that was
    // not stored.
    QVERIFY(page.countLabel()->text().isEmpty());

    page.UpdatePrizeList();
    QVERIFY(env.messages.lastText().startsWith(QStringLiteral("保存失败")));

    env.fileDialogs.answers = {QStringLiteral("/tmp/x.jpg")};
    page.ChooseBackground();
    QVERIFY(env.messages.lastText().startsWith(QStringLiteral("保存失败")));
    // One message for each failed action, so no success text follows a failure.
    QCOMPARE(env.messages.shown.size(), 3);
}

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(GridSettingsTest)
#include "test_grid_settings.moc"
