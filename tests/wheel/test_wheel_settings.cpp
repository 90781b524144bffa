// The wheel prize settings page and the picture name listing.
#include "data/paths.h"
#include "runtime/gbk.h"
#include "runtime/ini.h"
#include "support/fakes.h"
#include "data/picture_listing.h"
#include "wheel/wheel_prizes.h"
#include "wheel/wheel_settings_page.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;

namespace {

// The path ends in a slash, and listingEdgeCases counts on it: it appends "nowhere" and "loop.png"
// directly and chops one character to get the form without a separator.
QString PrizeFolder(const xl::testing::TestEnvironment& env)
{
    return env.runDir() + QStringLiteral("/奖品/");
}

// Splits a listing into its names, taking LF or CRLF line ends, so "car\r\ntv\r\n" gives "car" and
// "tv".
TextList Lines(const Text& listing)
{
    TextList lines = listing.split('\n');
    for (Text& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // A final line end leaves one empty piece after the split. Only that one is dropped, because
    // an empty line can also be a real entry: "a\r\n\r\n" splits into "a", "" and "", and must
    // come out as "a" and "".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test of its own. Every slot builds its TestEnvironment
// before the page, since the page takes its stored prizes from the program folder when it is
// constructed, and locals are destroyed in reverse, so the environment outlives the page.
class WheelSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // Each box completes what is typed from its own items, inline and
    // ignoring case, as an editable combo box does; the completer is made
    // when the box is first used, from the items it holds then.
    void levelBoxesCompleteTypedTextFromTheirItems()
    {
        xl::testing::TestEnvironment env;
        WheelSettingsPage page;
        page.levelBox(1)->addItems({QStringLiteral("iPad 平板"), QStringLiteral("华为手机")});
        page.levelBox(2)->addItems({QStringLiteral("Kindle 阅读器")});
        // Adding items to an empty combo box selects the first one and puts its text in the edit
        // line. That has to go, or the keys typed below would land in existing text instead of
        // starting a new entry.
        for (int k = 1; k <= 3; ++k) {
            page.levelBox(k)->setCurrentIndex(-1);
            page.levelBox(k)->clearEditText();
        }
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.levelBox(1)->setFocus();
        QTest::keyClicks(page.levelBox(1), QStringLiteral("ip"));
        QCOMPARE(page.levelBox(1)->currentText(), QStringLiteral("ipad 平板")); // the typed letters stay
        // The completed part is left selected, so the next key typed replaces it: "iPad 平板" less
        // the two typed letters is "ad 平板".
        QCOMPARE(page.levelBox(1)->lineEdit()->selectedText(), QStringLiteral("ad 平板"));
        page.levelBox(2)->setFocus();
        QTest::keyClicks(page.levelBox(2), QStringLiteral("kin"));
        QCOMPARE(page.levelBox(2)->currentText(), QStringLiteral("kindle 阅读器"));
        // Not the first box's items.
        page.levelBox(3)->setFocus();
        // This box was given no items, so nothing may be added to the typed text. A completer
        // shared with box 1 would turn it into "ipad 平板".
        QTest::keyClicks(page.levelBox(3), QStringLiteral("ip"));
        QCOMPARE(page.levelBox(3)->currentText(), QStringLiteral("ip"));
    }

    void pageHoldsItsControls()
    {
        xl::testing::TestEnvironment env;
        WheelSettingsPage page;
        struct Expect {
            const char* name;
            QRect geometry;
            const char* text;
        };
        const Expect labels[] = {
            {"透明标签25", {253, 44, 192, 32}, "八格转盘奖品设置"}, {"透明标签7", {10, 83, 51, 24}, "一等奖："},
            {"透明标签1", {192, 83, 51, 24}, "二等奖："},           {"透明标签2", {379, 83, 51, 24}, "三等奖："},
            {"透明标签4", {558, 83, 51, 24}, "四等奖："},           {"透明标签3", {11, 117, 51, 24}, "五等奖："},
            {"透明标签15", {193, 117, 51, 24}, "六等奖："},         {"透明标签16", {380, 117, 51, 24}, "七等奖："},
            {"透明标签17", {559, 117, 51, 24}, "八等奖："},
        };
        for (const Expect& e : labels) {
            auto* label = page.findChild<QLabel*>(QString::fromUtf8(e.name));
            QVERIFY2(label, e.name);
            QCOMPARE(label->geometry(), e.geometry);
            QCOMPARE(label->text(), QString::fromUtf8(e.text));
            QVERIFY(!label->autoFillBackground());
        }
        QVERIFY(page.findChild<QLabel*>(QStringLiteral("透明标签22"))
                    ->text()
                    .startsWith(QStringLiteral("注：1.如果奖项为空")));
        // Entry k - 1 belongs to level k: levels 1 to 4 form the upper row and 5 to 8 the lower,
        // with 182 pixels from one box to the next.
        const QRect boxes[8] = {{57, 85, 120, 20},  {239, 85, 120, 20},  {421, 85, 120, 20},  {603, 85, 120, 20},
                                {58, 119, 120, 20}, {240, 119, 120, 20}, {422, 119, 120, 20}, {604, 119, 120, 20}};
        for (int k = 1; k <= 8; ++k) {
            QComboBox* box = page.levelBox(k);
            QCOMPARE(box->objectName(), QStringLiteral("组合框%1").arg(k));
            QCOMPARE(box->accessibleName(), box->objectName());
            QCOMPARE(box->geometry(), boxes[k - 1]);
            QVERIFY(box->isEditable());
            // A fresh program folder stores no prizes, so there is nothing to show yet.
            QVERIFY(box->currentText().isEmpty());
        }
        // Levels count from 1 to 8; a number just outside that range gives a null pointer.
        QVERIFY(!page.levelBox(0) && !page.levelBox(9));
        const struct {
            const char* name;
            QRect geometry;
            const char* text;
        } buttons[] = {{"按钮2", {281, 172, 106, 40}, "自定义生成"},
                       {"按钮_更新奖品名单", {242, 230, 86, 45}, "刷新奖品名单"},
                       {"按钮_更新", {349, 230, 86, 45}, "程序更新升级"}};
        for (const auto& b : buttons) {
            auto* button = page.findChild<QPushButton*>(QString::fromUtf8(b.name));
            QVERIFY2(button, b.name);
            QCOMPARE(button->geometry(), b.geometry);
            QCOMPARE(button->text(), QString::fromUtf8(b.text));
        }
        QCOMPARE(page.listingBuffer()->objectName(), QStringLiteral("编辑框_奖品"));
        // isHidden tells whether the control itself is hidden. isVisible would prove nothing here,
        // being false for every control of a page that was not shown.
        QVERIFY(page.listingBuffer()->isHidden());
    }

    void saveWritesEveryLevel()
    {
        xl::testing::TestEnvironment env;
        WheelSettingsPage page;
        const QString ini = RunPathU8("\\奖品\\jiangpi.ini");
        // All empty: "谢谢参与" under every key, and the success message.
        page.findChild<QPushButton*>(QStringLiteral("按钮2"))->click();
        // The key of a level is its number times 100, so level 3 is stored under "300".
        for (int k = 1; k <= 8; ++k)
            QCOMPARE(ReadIniValue(ini, gbk("奖品"), IntegerToText(k * 100)), gbk("谢谢参与"));
        QCOMPARE(env.messages.lastText(), QStringLiteral("转盘奖品自定义成功，愿君好运！"));
        QCOMPARE(env.messages.shown.last().buttons, 0);

        // A typed prize that is no item of the list is saved as typed, blanks kept.
        page.levelBox(1)->addItem(QStringLiteral("电视机"));
        page.levelBox(1)->setCurrentIndex(0);
        page.levelBox(3)->setEditText(QStringLiteral(" 自行车 "));
        page.SaveCustomPrizes();
        QCOMPARE(ReadIniValue(ini, gbk("奖品"), "100"), gbk("电视机"));
        // The raw bytes are searched, so the check on the blanks around the prize does not depend
        // on how ReadIniValue treats them.
        QVERIFY(env.readRunFile(QStringLiteral("奖品/jiangpi.ini")).contains(gbk("300= 自行车 ")));
        QCOMPARE(ReadIniValue(ini, gbk("奖品"), "800"), gbk("谢谢参与"));
    }

    // The boxes show the stored prizes when the page opens: choosing one
    // level and saving keeps the seven others.
    void boxesShowTheStoredPrizesAndASaveKeepsTheOthers()
    {
        xl::testing::TestEnvironment env;
        TextList prizes;
        for (const char* name : {"电视机", "手机", "耳机", "音箱", "台灯", "水杯", "雨伞", "谢谢参与"})
            prizes.append(gbk(name));
        // This must come before the page is constructed, because the boxes are filled at that
        // moment.
        QVERIFY(WriteWheelPrizes(prizes));
        WheelSettingsPage page;
        for (int k = 1; k <= 8; ++k)
            QCOMPARE(page.levelBox(k)->currentText(), xl::FromGbk(prizes[k - 1]));
        page.levelBox(3)->setEditText(QStringLiteral("自行车"));
        page.SaveCustomPrizes();
        // Level 3 is index 2 of the list; the whole list is then compared, so a change to another
        // level fails as well.
        prizes[2] = gbk("自行车");
        QCOMPARE(ReadWheelPrizes(), prizes);
    }

    void aFailedWriteIsToldNotPraised()
    {
        xl::testing::TestEnvironment env;
        WheelSettingsPage page;
        // rmpath removes only an empty folder, so this also fails if constructing the page has put
        // a file there.
        QVERIFY(QDir(env.runDir()).rmpath(QStringLiteral("奖品")));
        QVERIFY(QDir(env.runDir() + QStringLiteral("/奖品名单")).removeRecursively());
        page.SaveCustomPrizes();
        // Exactly one message: the failure is told and no success message goes with it.
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(env.messages.lastText().contains(QStringLiteral("jiangpi.ini")));
        page.RefreshPrizeList();
        QCOMPARE(env.messages.shown.size(), 2);
        QVERIFY(env.messages.lastText().contains(QStringLiteral("抽奖奖品.txt")));
    }

    void refreshListsThePrizePictures()
    {
        xl::testing::TestEnvironment env;
        // The listed name stops at the first dot, so "tv.large.png" becomes "tv", and the pattern
        // ignores case, so "X.PNG" counts.
        env.writeRunFile(QStringLiteral("奖品/car.png"), "x");
        env.writeRunFile(QStringLiteral("奖品/tv.large.png"), "x");
        env.writeRunFile(QStringLiteral("奖品/X.PNG"), "x");
        env.writeRunFile(QStringLiteral("奖品/notes.txt"), "x");
        env.writeRunFile(QStringLiteral("奖品/jiangpi.ini"), "x");
        // A sub-folder is searched only when its own name matches the pattern too: "old.png"
        // yields "sofa", while "old" is passed over and "chair" stays out.
        env.writeRunFile(QStringLiteral("奖品/old.png/sofa.png"), "x");
        env.writeRunFile(QStringLiteral("奖品/old/chair.png"), "x");
        WheelSettingsPage page;
        page.findChild<QPushButton*>(QStringLiteral("按钮_更新奖品名单"))->click();
        QCOMPARE(env.messages.lastText(), QStringLiteral("更新奖品成功！"));
        const Text file = env.readRunFile(QStringLiteral("奖品名单/抽奖奖品.txt"));
        QVERIFY(file.endsWith("\r\n"));
        const TextList lines = Lines(file);
        QCOMPARE(lines.size(), 4);
        // The folder's own pictures first (in the file system's order), then the sub-folder's.
        QCOMPARE(QSet<Text>(lines.begin(), lines.begin() + 3), (QSet<Text>{"car", "tv", "X"}));
        QCOMPARE(lines[3], Text("sofa"));
        // The hidden box receives the same listing; the last name has its line break too, hence
        // four breaks for four names.
        QCOMPARE(ToGbk(page.listingBuffer()->toPlainText()).count('\n'), 4);
    }

    void listingEdgeCases()
    {
        xl::testing::TestEnvironment env;
        const QString folder = PrizeFolder(env);
        // Empty folder, missing folder: nothing.
        QCOMPARE(PictureNameListing(folder, "*.png"), Text());
        QCOMPARE(PictureNameListing(folder + QStringLiteral("nowhere"), "*.png"), Text());
        WheelSettingsPage page;
        page.RefreshPrizeList();
        // An empty listing still creates the file.
        QVERIFY(QFile::exists(env.runDir() + QStringLiteral("/奖品名单/抽奖奖品.txt")));
        QCOMPARE(env.readRunFile(QStringLiteral("奖品名单/抽奖奖品.txt")), Text());

        // With or without a trailing separator; a nameless ".png"; the pattern given.
        env.writeRunFile(QStringLiteral("奖品/a.b.png"), "x");
        env.writeRunFile(QStringLiteral("奖品/.png"), "x");
        env.writeRunFile(QStringLiteral("奖品/grid.jpg"), "x");
        // "a.b.png" is cut to "a", and ".png" has nothing before its first dot, so it gives an
        // empty name.
        const QSet<Text> expected{"a", ""};
        const TextList withSlash = Lines(PictureNameListing(folder, "*.png"));
        QCOMPARE(QSet<Text>(withSlash.begin(), withSlash.end()), expected);
        // A set swallows duplicates, so the count is checked separately.
        QCOMPARE(withSlash.size(), 2);
        QCOMPARE(PictureNameListing(folder.chopped(1), "*.png"), PictureNameListing(folder, "*.png"));
        QCOMPARE(PictureNameListing(folder, "*.jpg"), Text("grid\r\n"));

        // Sub-folders beginning with "." are not searched; a link back up the
        // tree is searched once, not for ever.
        env.writeRunFile(QStringLiteral("奖品/.hidden.png/secret.png"), "x");
        // The link is named like a picture so that the pattern lets the search consider it as a
        // sub-folder.
        QVERIFY(QFile::link(folder, folder + QStringLiteral("loop.png")));
        // Windows makes a shortcut file, which is no way back up the tree.
        if (!QFileInfo(folder + QStringLiteral("loop.png")).isSymbolicLink())
            QVERIFY(QFile::remove(folder + QStringLiteral("loop.png")));
        const TextList looped = Lines(PictureNameListing(folder, "*.png"));
        // Still "a" and the empty name, once each: the link back to the folder adds no second
        // copy.
        QCOMPARE(looped.size(), 2);
        // ".hidden.png" matches the pattern, so only its leading dot keeps it from being searched.
        QVERIFY(!looped.contains("secret"));
    }
};

// Supplies main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(WheelSettingsTest)
#include "test_wheel_settings.moc"
