// The main window: the level boxes and lists loaded at creation and on
// reload, the toolbar and its drop-down arrows, the tab pages, the skin.
#include "data/program_state.h"
#include "app/help_page.h"
#include "app/main_window.h"
#include "app/standby_window.h"
#include "app/startup.h"
#include "app/toolbar.h"
#include "grid/grid_settings_page.h"
#include "lists/list_tools_page.h"
#include "kit/control_look.h"
#include "kit/page_fit.h"
#include "kit/smart_skin.h"
#include "runtime/gbk.h"
#include "support/fakes.h"
#include "wheel/wheel_settings_page.h"

#include <QAbstractButton>
#include <QFile>
#include <QApplication>
#include <QTabBar>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// Levels count from 1 and the list from 0, so boxes[0] is the box of level 1 and boxes[7] that of
// level 8.
QList<QComboBox*> LevelBoxes(const MainWindow& window)
{
    QList<QComboBox*> boxes;
    for (int level = 1; level <= 8; ++level)
        boxes.append(window.wheelPage()->levelBox(level));
    return boxes;
}

// A macro because QSKIP returns from the function it stands in: inside a helper it would leave the
// helper only and the test would run on with null boxes.
#define REQUIRE_LEVEL_BOXES(window)                                                                                    \
    if (!(window).wheelPage()->levelBox(1))                                                                            \
        QSKIP("the wheel settings page has no level boxes yet");

// Asking for gridPage() makes the page if it does not exist yet, without selecting its tab. The
// result is null when the page has no child of this name, which the caller has to test.
QPlainTextEdit* GridPrizeBox(const MainWindow& window)
{
    return window.gridPage()->findChild<QPlainTextEdit*>(QStringLiteral("编辑框_宫格奖品"));
}

// Clicks the centre of the arrow's own rectangle, which selects a settings page instead of opening
// a draw window. A failed QVERIFY here returns from this helper only; the calling test is marked
// as failed but goes on.
void ClickArrow(MainToolbar* toolbar, int index)
{
    auto* button = qobject_cast<DropDownToolButton*>(toolbar->button(index));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->arrowRect().center());
}

// Clicks 8 pixels from the left edge at half height, to hit the button itself and not an arrow.
void ClickButtonPart(MainToolbar* toolbar, int index)
{
    QToolButton* button = toolbar->button(index);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

} // namespace

// Nearly every test builds its own TestEnvironment and window, and writes the list files before
// the window because the constructor reads them. Clicks and geometry wait until the window is
// exposed. A slot ending in _data fills the rows for which Qt Test runs the slot of the same name,
// once per row.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void levelBoxesListThePrizesInFileOrder();
    void reloadRefillsTheBoxesKeepingTheirText();
    void missingOrEmptyListFilesChangeNothingAndSayNothing();
    void gridPrizeListIsReadAtCreation();
    void toolbarEntries();
    void dropDownArrowsSelectTheSettingsPages_data();
    void dropDownArrowsSelectTheSettingsPages();
    void buttonPartsOpenWindowsAndAboutSelectsHelp();
    void gridPageFillsItsPrizeBoxOnlyOnARealChange();
    void frameAfterSkinning();
    void helpPage();
    void settingsPagesFitTheirTab();
    void pagesMadeLaterTakeTheirTabQuietly();
    void qtDialogsSpeakChinese();
    void helpPageGrowsWithTheWindow_data();
    void helpPageGrowsWithTheWindow();
    void newEventAsksFirstAndShowsWhenItBegan();
    void scalesWithTheScreen_data();
    void scalesWithTheScreen();
    void controlsHaveRoomForTheirTextOnA4kScreen();
    void headerControlsLieApart_data();
    void headerControlsLieApart();
    void standbyWindowIsMadeWhenOpenedOrToResume();
};

void MainWindowTest::levelBoxesListThePrizesInFileOrder()
{
    TestEnvironment env;
    env.writeRunFile("奖品名单/抽奖奖品.txt", gbk("笔记本电脑\r\n智能手机\r\n电饭煲\r\n"));
    MainWindow window(env.state);
    // Checked ahead of the skip below, so the loading of the list is tested even when the page has
    // no level boxes.
    QCOMPARE(env.state.prizeList, (TextList{gbk("笔记本电脑"), gbk("智能手机"), gbk("电饭煲")}));
    REQUIRE_LEVEL_BOXES(window);
    const QStringList expected{QStringLiteral("笔记本电脑"), QStringLiteral("智能手机"), QStringLiteral("电饭煲")};
    for (QComboBox* box : LevelBoxes(window)) {
        QVERIFY(box);
        QCOMPARE(Items(box), expected);
        // A QComboBox selects the first item put into it while empty, so the empty text has to be
        // set on purpose after the filling.
        QCOMPARE(box->currentText(), QString()); // the boxes start with empty text
    }
    QVERIFY(env.messages.shown.isEmpty());
}

void MainWindowTest::reloadRefillsTheBoxesKeepingTheirText()
{
    TestEnvironment env;
    env.writeRunFile("奖品名单/抽奖奖品.txt", gbk("甲\r\n乙\r\n"));
    MainWindow window(env.state);
    REQUIRE_LEVEL_BOXES(window);
    const QList<QComboBox*> boxes = LevelBoxes(window);
    // Index 1 now, but index 2 after the file is rewritten below. The choice must be kept by its
    // text: kept by index, the box would show 甲.
    boxes[0]->setCurrentIndex(1); // chose "乙"
    // Only an editable box can hold a text that is not among its items, and such a text must
    // survive the refill too.
    if (boxes[1]->isEditable())
        boxes[1]->setEditText(QStringLiteral("自备奖品")); // typed

    env.writeRunFile("奖品名单/抽奖奖品.txt", gbk("丙\r\n甲\r\n乙\r\n"));
    // The grid page or the list tools page says the lists changed (after
    // writing the prize file).
    emit window.gridPage()->prizeListsChanged();
    // Reloads a second time on the same file. The exact item lists below show that a refill
    // replaces the old items and does not append to them.
    emit window.listToolsPage()->prizeListsChanged();
    for (QComboBox* box : boxes)
        QCOMPARE(Items(box), (QStringList{QStringLiteral("丙"), QStringLiteral("甲"), QStringLiteral("乙")}));
    QCOMPARE(boxes[0]->currentText(), QStringLiteral("乙"));
    if (boxes[1]->isEditable())
        QCOMPARE(boxes[1]->currentText(), QStringLiteral("自备奖品"));
    // A box where nothing was chosen stays empty after the refill, and does not fall to the first
    // prize.
    QCOMPARE(boxes[2]->currentText(), QString());
    QCOMPARE(env.state.prizeList.size(), 3);
    QVERIFY(SmartSkin::IsSkinned(&window));
    // A reload must not put the frame on again: a second skinning would leave two close buttons.
    QCOMPARE(window.findChildren<QObject*>(QStringLiteral("xl_skin_close")).size(), 1); // skinned once
}

void MainWindowTest::missingOrEmptyListFilesChangeNothingAndSayNothing()
{
    TestEnvironment env;
    {
        // Neither list file exists here. The window must still open, with empty lists, empty boxes
        // and, as the last check shows, no message.
        MainWindow window(env.state);
        QVERIFY(env.state.prizeList.isEmpty());
        QVERIFY(env.state.gridPrizeList.isEmpty());
        if (window.wheelPage()->levelBox(1)) {
            for (QComboBox* box : LevelBoxes(window))
                QCOMPARE(box->count(), 0);
        }
    }
    // An empty file on reload keeps what was loaded before.
    env.writeRunFile("奖品名单/抽奖奖品.txt", gbk("甲\r\n乙\r\n"));
    env.writeRunFile("奖品名单/宫格抽奖奖品.txt", gbk("电视\r\n"));
    MainWindow window(env.state);
    // One list file is emptied and the other deleted, so the reload meets both cases. Each list
    // must keep what the constructor read: two prizes and one.
    env.writeRunFile("奖品名单/抽奖奖品.txt", QByteArray());
    QFile::remove(env.runDir() + "/奖品名单/宫格抽奖奖品.txt");
    window.ReloadMainLists();
    QCOMPARE(env.state.prizeList.size(), 2);
    QCOMPARE(env.state.gridPrizeList, TextList{gbk("电视")});
    if (QComboBox* box = window.wheelPage()->levelBox(8))
        QCOMPARE(box->count(), 2);
    QVERIFY(env.messages.shown.isEmpty());
}

void MainWindowTest::gridPrizeListIsReadAtCreation()
{
    TestEnvironment env;
    // The blank line in the middle keeps its place as an empty entry, and the last line counts
    // though no line break ends it, which makes four entries.
    env.writeRunFile("奖品名单/宫格抽奖奖品.txt", gbk("电视\r\n冰箱\r\n\r\n洗衣机"));
    MainWindow window(env.state);
    QCOMPARE(env.state.gridPrizeList, (TextList{gbk("电视"), gbk("冰箱"), gbk(""), gbk("洗衣机")}));
}

void MainWindowTest::toolbarEntries()
{
    TestEnvironment env;
    MainWindow window(env.state);
    MainToolbar* toolbar = window.findChild<MainToolbar*>(QStringLiteral("工具条1"));
    QVERIFY(toolbar);
    QCOMPARE(toolbar, window.toolbar());
    // Positions count the separators too, so the buttons sit at 1, 3, 5 and 9. These are the
    // numbers ClickArrow and ClickButtonPart are given.
    const QList<int> separators{0, 2, 4, 6, 7, 8, 10};
    const QMap<int, QString> texts{{1, "转盘抽奖"}, {3, "姓+号抽奖"}, {5, "宫格抽奖"}, {9, "关于"}};
    QCOMPARE(toolbar->actions().size(), MainToolbar::kEntryCount);
    for (int i = 0; i < MainToolbar::kEntryCount; ++i) {
        // The toolbar's own answer and the state of the QAction at the same position have to
        // agree.
        QCOMPARE(toolbar->isSeparator(i), separators.contains(i));
        QCOMPARE(toolbar->actions().at(i)->isSeparator(), separators.contains(i));
        if (separators.contains(i))
            continue;
        QToolButton* button = toolbar->button(i);
        QCOMPARE(button->text(), texts.value(i));
        QVERIFY(button->isEnabled());
        QCOMPARE(button->iconSize(), QSize(48, 48));
        // All buttons but 关于 are split into a button and an arrow.
        const bool dropDown = i != 9;
        QCOMPARE(button->popupMode() == QToolButton::MenuButtonPopup, dropDown);
        QCOMPARE(qobject_cast<DropDownToolButton*>(button) != nullptr, dropDown);
        // The arrow has no menu behind it although the popup mode is the one Qt uses for menus; a
        // click on it changes the tab page instead.
        QVERIFY(!button->menu());
    }
}

void MainWindowTest::dropDownArrowsSelectTheSettingsPages_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("page");
    // The entry is twice the page plus one, as separators lie between the buttons: page 0 has
    // entry 1, page 2 has entry 5.
    QTest::newRow("转盘抽奖") << 1 << 0;
    QTest::newRow("姓+号抽奖") << 3 << 1;
    QTest::newRow("宫格抽奖") << 5 << 2;
}

void MainWindowTest::dropDownArrowsSelectTheSettingsPages()
{
    QFETCH(int, entry);
    QFETCH(int, page);
    TestEnvironment env;
    MainWindow window(env.state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Starts from 关于, which no row expects. From the first page, the row for page 0 would pass
    // even if its arrow did nothing.
    window.tabs()->setCurrentIndex(3);
    ClickArrow(window.toolbar(), entry);
    QCOMPARE(window.tabs()->currentIndex(), page);
    QVERIFY(!QApplication::activePopupWidget()); // no menu
}

// "新的活动" asks before anything happens; on OK the event begins now and
// the window says since when.
void MainWindowTest::newEventAsksFirstAndShowsWhenItBegan()
{
    TestEnvironment env;
    MainWindow window(env.state);
    auto* button = window.findChild<QPushButton*>(QStringLiteral("按钮_新的活动"));
    auto* since = window.findChild<QLabel*>(QStringLiteral("标签_当前活动"));
    QVERIFY(button && since);
    QCOMPARE(button->accessibleName(), QStringLiteral("新的活动"));
    // Without a mark file the event counts from midnight of the day the fake clock shows.
    QCOMPARE(since->text(), QStringLiteral("本次活动：3月24日 00:00 起"));
    const QString mark = env.runDir() + QStringLiteral("/奖品名单/当前活动.ini");
    // Only the time moves, not the date, so the new label can differ from the old one in nothing
    // but 19:30.
    env.clock.now.setTime(QTime(19, 30));
    env.messages.answers = {1}; // cancel
    button->click();
    QVERIFY(env.messages.lastText().startsWith(QStringLiteral("开始新的活动？")));
    // The mark file is what records a new event, so a cancelled question must not leave one.
    QVERIFY(!QFile::exists(mark));
    // Two messages come up on this path, the question and then the notice that the event has
    // begun, so two answers are queued.
    env.messages.answers = {0, 0};
    button->click();
    QVERIFY(QFile::exists(mark));
    QVERIFY(env.messages.lastText().startsWith(QStringLiteral("已开始新的活动")));
    QCOMPARE(since->text(), QStringLiteral("本次活动：3月24日 19:30 起"));
    QCOMPARE(since->accessibleName(), since->text());
    // A week later the event goes on until the next 新的活动, and says since when.
    env.clock.now = env.clock.now.addDays(7);
    // A further window works out its label from the moved clock: from 24 to 31 March is 7 days,
    // and the time of day is no longer shown.
    MainWindow later(env.state);
    QCOMPARE(later.findChild<QLabel*>(QStringLiteral("标签_当前活动"))->text(),
             QStringLiteral("本次活动：3月24日起（7 天前）"));
}

// The help page grows with the window as the other pages do: nothing on it
// runs into its neighbour, the art keeps above the data folder block.
void MainWindowTest::helpPageGrowsWithTheWindow_data()
{
    QTest::addColumn<QSize>("screen");
    // A default QSize is invalid, which the test takes as the sign to leave FitToScreen out and
    // keep the designed size.
    QTest::newRow("as designed") << QSize();
    QTest::newRow("1920x1080") << QSize(1920, 1040);
    QTest::newRow("3840x2160") << QSize(3840, 2120);
}
void MainWindowTest::helpPageGrowsWithTheWindow()
{
    QFETCH(QSize, screen);
    TestEnvironment env;
    MainWindow window(env.state);
    if (screen.isValid())
        window.FitToScreen(screen);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.tabs()->setCurrentIndex(3);
    HelpPage* page = window.helpPage();
    // The page may only be shown once the event loop has run, so the check is repeated for a while
    // instead of made once.
    QTRY_VERIFY(page->isVisible());
    const double factor = window.designFactor();
    // Puts the rectangles of widgets with different parents into the coordinates of the tab
    // control, without which they could not be compared.
    const auto onTabs = [&window](const QWidget* w) { return QRect(w->mapTo(window.tabs(), QPoint(0, 0)), w->size()); };
    const QRect help = onTabs(page->helpBox());
    // 480 and 245 are the box's designed width and left edge. At a factor of 2 they would be 960
    // and 490; two pixels either way are allowed for rounding.
    QVERIFY2(qAbs(help.width() - 480 * factor) <= 2 && qAbs(help.left() - 245 * factor) <= 2,
             qPrintable(QStringLiteral("%1 at %2").arg(help.width()).arg(help.left())));
    QVERIFY(window.tabs()->rect().contains(help));
    const QRect label = onTabs(page->dataFolderLabel());
    const QRect button = onTabs(page->openDataFolderButton());
    QVERIFY(!label.intersects(help) && !button.intersects(help) && !label.intersects(button));
    QVERIFY(window.tabs()->rect().contains(button));
    // The art's room ends above the label, and the label's text fits it.
    const QRect art = page->artPanel()->contentsRect().translated(onTabs(page->artPanel()).topLeft());
    // The art must end above the label and to the left of the help text, whatever the factor.
    QVERIFY2(art.bottom() < label.top() && art.right() < help.left(),
             qPrintable(QStringLiteral("art to %1,%2").arg(art.right()).arg(art.bottom())));
    const QMargins margins = page->artPanel()->contentsMargins();
    // The size hint includes the panel's margins while the art rectangle does not, so they are
    // taken off before the heights are compared.
    const int artHeight = page->artPanel()->sizeHint().height() - margins.top() - margins.bottom();
    QVERIFY2(artHeight <= art.height(), qPrintable(QStringLiteral("%1 > %2").arg(artHeight).arg(art.height())));
    QVERIFY(page->dataFolderLabel()->fontMetrics().horizontalAdvance(page->dataFolderLabel()->text())
            <= page->dataFolderLabel()->width());
}

void MainWindowTest::buttonPartsOpenWindowsAndAboutSelectsHelp()
{
    TestEnvironment env;
    MainWindow window(env.state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.tabs()->currentIndex(), 0);
    // Entry 9 has no arrow part, so a click anywhere on it selects the help page.
    ClickButtonPart(window.toolbar(), 9);
    QCOMPARE(window.tabs()->currentIndex(), 3);
    QCOMPARE(window.tabs()->currentWidget(), static_cast<QWidget*>(window.helpPage()));
    QCOMPARE(window.tabs()->tabText(3), QStringLiteral("关于"));
}

void MainWindowTest::gridPageFillsItsPrizeBoxOnlyOnARealChange()
{
    TestEnvironment env;
    env.writeRunFile("奖品名单/抽奖奖品.txt", gbk("甲\r\n乙\r\n"));
    env.writeRunFile("奖品名单/宫格抽奖奖品.txt", gbk("电视\r\n冰箱\r\n"));
    MainWindow window(env.state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Fetching the box makes the grid page while the first tab is still current, so the arrow
    // click below is a real change of page.
    QPlainTextEdit* box = GridPrizeBox(window);
    if (!box)
        QSKIP("the grid settings page has no prize box yet");
    ClickArrow(window.toolbar(), 5);
    QCOMPARE(window.tabs()->currentIndex(), 2);
    // Each prize is followed by a comma, the last one too.
    QCOMPARE(box->toPlainText(), QStringLiteral("电视,冰箱,"));

    // Stands for text the user has typed. The next click on the arrow selects the page already
    // shown, so no change of page happens and the text must not be overwritten.
    box->setPlainText(QStringLiteral("改过的"));
    ClickArrow(window.toolbar(), 5); // already shown: no change
    QCOMPARE(box->toPlainText(), QStringLiteral("改过的"));

    ClickArrow(window.toolbar(), 1);
    // Leaving the page empties the box, the edited text included.
    QCOMPARE(box->toPlainText(), QString());

    // It is prizeList that is cut to one here, while the test leaves the two entries of
    // gridPrizeList alone. The filling depends on the first list though its text comes from the
    // second.
    env.state.prizeList = {gbk("甲")}; // fewer than two prizes: the box stays empty
    ClickArrow(window.toolbar(), 5);
    QCOMPARE(box->toPlainText(), QString());
}

void MainWindowTest::frameAfterSkinning()
{
    TestEnvironment env;
    MainWindow window(env.state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("星澜转盘抽奖软件"));
    // The designed size, which scalesWithTheScreen takes as factor 1.
    QCOMPARE(window.size(), QSize(734, 495));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(SmartSkin::IsSkinned(&window));
    QCOMPARE(SmartSkin::ThemeColour(), QColor(255, 0, 0));
    QCOMPARE(window.toolbar()->pos(), QPoint(3, 82));
    QVERIFY(window.toolbar()->geometry().bottom() < 156); // clear of the tab control
    QCOMPARE(window.tabs()->geometry(), QRect(2, 156, 730, 311));
    QCOMPARE(window.tabs()->objectName(), QStringLiteral("高级选择夹1"));
    const QStringList pages{"转盘奖设置", "号码奖设置", "宫格奖设置", "关于", "抽奖计划", "活动外观"};
    QCOMPARE(window.tabs()->count(), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(window.tabs()->tabText(i), pages[i]);
    // bottom() is the last row inside the rectangle, 156 + 311 - 1 = 466, so the status bar may be
    // at most 28 pixels high before the tabs run into it.
    QVERIFY(window.tabs()->geometry().bottom() < 495 - SmartSkin::kStatusHeight);
    // The skin keeps its text in GBK, so it is converted before the comparison. Only the two ends
    // are compared; what stands between them is left open.
    const QString status = FromGbk(SmartSkin::StatusText(&window));
    QVERIFY2(status.startsWith(QStringLiteral(" o︻$▅▆▇◤   ")) && status.endsWith(QStringLiteral("  欢迎使用！")),
             qPrintable(status));
    QVERIFY(ControlLook::IsEnabled());
}

void MainWindowTest::scalesWithTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("toolbar");
    // The first two rows keep the designed size: the window does not grow on a screen this small,
    // nor shrink on the 1024x600 one.
    QTest::newRow("1366x768") << QSize(1366, 768) << QSize(734, 495) << QPoint(3, 82);
    QTest::newRow("1024x600") << QSize(1024, 600) << QSize(734, 495) << QPoint(3, 82);
    // The factor is 994 / 734, about 1.354. It takes the height from 495 to 670 and the toolbar
    // from (3, 82) to (4, 111).
    QTest::newRow("1920x1040") << QSize(1920, 1040) << QSize(994, 670) << QPoint(4, 111);
    QTest::newRow("3840x2160") << QSize(3840, 2160) << QSize(2063, 1392) << QPoint(8, 231);
}

void MainWindowTest::scalesWithTheScreen()
{
    // The window grows with its screen as a draw window on it does, frame
    // and all: the same composition, larger.
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(QPoint, toolbar);
    TestEnvironment env;
    MainWindow main(env.state);
    main.FitToScreen(screen);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(main.size(), window);
    // Worked out from the expected width and not taken from the window, so the tab geometry below
    // is checked independently of designFactor().
    const double factor = window.width() / 734.0;
    QCOMPARE(main.property("designFactor").toDouble() > 1.0, window.width() > 734);
    QCOMPARE(main.toolbar()->pos(), toolbar);
    // The frame and the contents must use the very same factor, or the title and status bars would
    // drift away from the controls.
    QCOMPARE(SmartSkin::FactorOf(&main), main.designFactor());
    const QRect tabs = main.tabs()->geometry();
    // For the 1920x1040 row this expects tabs about 989 wide starting at about 211; two pixels are
    // allowed because edges are rounded one by one.
    QVERIFY(qAbs(tabs.width() - 730 * factor) <= 2 && qAbs(tabs.top() - 156 * factor) <= 2);
    QVERIFY(main.toolbar()->geometry().bottom() < tabs.top());
    // The tab titles are 13 pixels high by design, which gives 18 at a factor of 1.354.
    QCOMPARE(QFontInfo(main.tabs()->tabBar()->font()).pixelSize(), qRound(13 * main.designFactor()));
}

void MainWindowTest::controlsHaveRoomForTheirTextOnA4kScreen()
{
    // On a 4K screen every button of the pages shows its text on one line
    // with room at both ends, in a face grown with the window.
    TestEnvironment env;
    MainWindow window(env.state);
    window.FitToScreen(QSize(3840, 2160));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Counts the buttons really examined, since the loops below would also pass on pages where
    // they found none.
    int buttons = 0;
    for (int index : {0, 1, 2, 4}) {
        window.tabs()->setCurrentIndex(index);
        QWidget* page = window.tabs()->widget(index);
        QTRY_VERIFY(page->isVisible());
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
            // isVisibleTo asks whether the button would show if the page did, so only buttons
            // hidden on the page itself are passed over.
            if (!button->isVisibleTo(page) || button->text().isEmpty())
                continue;
            ++buttons;
            const QString name = button->objectName();
            // The window grows about 2.81 times on this screen, so 25 pixels stand for a designed
            // size of about 9. A face left unscaled would fail.
            QVERIFY2(QFontInfo(button->font()).pixelSize() >= 25, qPrintable(name));
            const QRect onPage(button->mapTo(page, QPoint(0, 0)), button->size());
            QVERIFY2(page->rect().contains(onPage), qPrintable(name));
            if (qobject_cast<QPushButton*>(button)) {
                // A single "&" marks the shortcut letter and is not drawn, so it is removed before
                // measuring. text() returns a copy, and the button keeps its own text.
                const int text = button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&')));
                // The 8 pixels are for both ends together, 4 on each side of a centred text.
                QVERIFY2(text + 8 <= button->width(), qPrintable(name));
            }
        }
    }
    QVERIFY(buttons > 5);
}

void MainWindowTest::helpPage()
{
    TestEnvironment env;
    MainWindow window(env.state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.tabs()->setCurrentIndex(3);
    // Lets the event loop run, so that work queued by the change of page is done before the
    // geometry is read.
    QTest::qWait(1);
    auto* help = window.helpPage()->findChild<QTextEdit*>(QStringLiteral("编辑框3"));
    QVERIFY(help);
    QVERIFY(help->isReadOnly());
    // The same 245 and 480 that helpPageGrowsWithTheWindow multiplies by the factor; a change of
    // the design has to be made in both tests.
    QCOMPARE(QRect(help->mapTo(window.tabs(), QPoint(0, 0)), help->size()), QRect(245, 28, 480, 280));
    // The lower edge comes to 28 + 280 = 308, within the 311 pixels of the tab control's height.
    QVERIFY(help->mapTo(window.tabs(), QPoint(0, help->height())).y() <= window.tabs()->height());
    QVERIFY(window.helpPage()->findChild<QWidget*>(QStringLiteral("透明标签21")));
    const QString text = help->toPlainText();
    // Twelve points of use and one on checking a draw with its record.
    for (int point = 1; point <= 13; ++point)
        QVERIFY2(text.contains(QStringLiteral("\n%1. ").arg(point)), qPrintable(QString::number(point)));
    QVERIFY(!text.contains(QStringLiteral("14. ")));
    QVERIFY(text.contains(QStringLiteral("本轮校验码")) && text.contains(QStringLiteral("--verify")));
    // The evening step by step comes first, with the people list, check-in,
    // the plan and a new event.
    QVERIFY(text.startsWith(QStringLiteral("【举办一场年会抽奖】")));
    // Only the part before the second heading is searched, so a word that appears in the numbered
    // points alone does not count as a step.
    const QString steps = text.left(text.indexOf(QStringLiteral("【使用说明】")));
    for (const char* step : {"① 导入名单", "② 排好计划", "③ 签到", "④ 排练", "⑤ 抽奖", "⑥ 保存", "⑦ 核对", "人员名单",
                             "抽奖计划", "只抽已签到", "新的活动", ".record.json"})
        QVERIFY2(steps.contains(QString::fromUtf8(step)), step);
    // The keys of the big screen and the presenter clicker.
    for (const char* key : {"F11", "PageDown", "PageUp", "空格键和回车键", "F9", "大屏显示中奖者"})
        QVERIFY2(text.contains(QString::fromUtf8(key)), key);
    QVERIFY(QRegularExpression(QStringLiteral("\\d{4}年\\d{1,2}月\\d{1,2}日$")).match(text).hasMatch());
    // The help text must give no way of reaching a person; upper and lower case are treated alike.
    for (const char* contact : {"QQ", "http", "www", "@", "电话", "作者"})
        QVERIFY2(!text.contains(QString::fromUtf8(contact), Qt::CaseInsensitive), contact);
    // Only the first block, the heading, is checked for being centred. The mask drops the vertical
    // part of the alignment.
    QCOMPARE(help->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Drawn in RGB(128, 128, 255) on white.
    const QImage shot = help->viewport()->grab().toImage();
    // One pixel of exactly this colour is enough. Smoothed glyph edges are blended with the white,
    // so the search goes on until it meets the inside of a stroke.
    bool sawText = false;
    for (int y = 0; y < shot.height() && !sawText; ++y)
        for (int x = 0; x < shot.width() && !sawText; ++x)
            sawText = shot.pixelColor(x, y) == QColor(128, 128, 255);
    QVERIFY(sawText);
    // A point in the corner margin, where no text reaches, shows the plain background.
    QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::white));
}

void MainWindowTest::settingsPagesFitTheirTab()
{
    // Every control of the settings pages and the plan lies inside its page and
    // every designed text fits its box: nothing clipped, nothing running
    // into a neighbour.
    TestEnvironment env;
    MainWindow window(env.state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int index : {0, 1, 2, 4}) {
        window.tabs()->setCurrentIndex(index);
        QWidget* page = window.tabs()->widget(index);
        QTRY_VERIFY(page->isVisible());
        // Takes in controls at every depth, not only the page's direct children, which is why
        // their positions are mapped to the page.
        for (QWidget* control : page->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(page) || control->objectName().isEmpty())
                continue;
            const QRect onPage(control->mapTo(page, QPoint(0, 0)), control->size());
            QVERIFY2(page->rect().contains(onPage), qPrintable(control->objectName()));
            // A negative result means there is nothing to compare for this control. Otherwise the
            // fitting size must be the size in use: a text that needs a smaller face to fit its
            // box fails here.
            const int fitting = FittingPixelSize(control);
            QVERIFY2(fitting < 0 || fitting == QFontInfo(control->font()).pixelSize(),
                     qPrintable(control->objectName()));
        }
    }
    // The numbering note keeps to its own line below the suffix row.
    window.tabs()->setCurrentIndex(1);
    QWidget* listPage = window.tabs()->widget(1);
    auto* note = listPage->findChild<QLabel*>(QStringLiteral("透明标签5"));
    auto* suffix = listPage->findChild<QLineEdit*>(QStringLiteral("编辑框_后缀"));
    QVERIFY(note && suffix);
    QVERIFY(QFontMetrics(note->font()).horizontalAdvance(note->text()) <= note->contentsRect().width());
    // geometry() is relative to the parent, so this comparison means something only while note and
    // suffix field share one parent.
    QVERIFY(!note->geometry().intersects(suffix->geometry()));
}


void MainWindowTest::pagesMadeLaterTakeTheirTabQuietly()
{
    // Only the first page is made with the window; the others are made when
    // asked for or chosen, in their own tab, without a change of page.
    TestEnvironment env;
    MainWindow window(env.state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTabWidget* tabs = window.tabs();
    // Set up before any further page is made, so that a change of tab caused by the making itself
    // would be counted.
    QSignalSpy changes(tabs, &QTabWidget::currentChanged);

    GridSettingsPage* grid = window.gridPage();
    QVERIFY(grid);
    QCOMPARE(window.gridPage(), grid); // made once
    // The page has to sit at its own index, since the arrows and the tests address pages by
    // number.
    QCOMPARE(tabs->widget(2), static_cast<QWidget*>(grid));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(changes.count(), 0);

    tabs->setCurrentIndex(1);
    // Choosing a tab whose page does not exist yet makes the page on the way. That must still
    // count as one change; taking the tab out and putting it back could signal more.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget*>(window.listToolsPage()));
    QTRY_VERIFY(window.listToolsPage()->isVisible());
    QVERIFY(window.listToolsPage()->findChild<QPlainTextEdit*>(QStringLiteral("编辑框编号")));
    const QStringList titles{"转盘奖设置", "号码奖设置", "宫格奖设置", "关于", "抽奖计划", "活动外观"};
    // Putting real pages in must neither add a tab nor lose a title.
    QCOMPARE(tabs->count(), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(tabs->tabText(i), titles[i]);
}

void MainWindowTest::qtDialogsSpeakChinese()
{
    // Qt's standard buttons and file dialog speak Chinese with the program,
    // whatever the system's language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    InstallQtTranslations(*qApp);
    // Built after the translations are installed, as the button texts are looked up when the
    // buttons are made.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    // The lookup goes by Qt's own context and source text, so both must be written exactly as Qt
    // has them, the "&" included.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("文件名称(&N)："));
}


// The window of "备用电脑…" is made when it is first opened, or at start
// when a pairing kept from before is to resume (its line then shows).
void MainWindowTest::standbyWindowIsMadeWhenOpenedOrToResume()
{
    {
        TestEnvironment env;
        MainWindow window(env.state);
        QCOMPARE(window.findChildren<StandbyWindow*>().size(), 0);
        auto* open = window.findChild<QPushButton*>(QStringLiteral("按钮_备用电脑"));
        QVERIFY(open);
        open->click();
        const auto made = window.findChildren<StandbyWindow*>();
        QCOMPARE(made.size(), 1);
        QVERIFY(made.first()->isVisible());
        open->click(); // the same window again
        // Compares the pointers, so a second window made in place of the first would fail as well
        // as one made beside it.
        QCOMPARE(window.findChildren<StandbyWindow*>(), made);
        made.first()->close();
    }
    TestEnvironment env;
    // An empty JSON object is enough: with this file in the data folder the window is made at
    // start with a host.
    env.writeRunFile("备用电脑-主电脑.json", "{}");
    MainWindow window(env.state);
    const auto resumed = window.findChildren<StandbyWindow*>();
    QCOMPARE(resumed.size(), 1);
    QVERIFY(resumed.first()->host());
    // Resuming happens in the background. The window exists so that its status line can be shown,
    // but it does not open by itself.
    QVERIFY(!resumed.first()->isVisible());
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("标签_备用电脑"))->accessibleName(),
             resumed.first()->StatusLine());
}


void MainWindowTest::headerControlsLieApart_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("3840x2160") << QSize(3840, 2160);
}

void MainWindowTest::headerControlsLieApart()
{
    // The buttons and labels placed on the window itself (the evening's
    // buttons, the event's and the standby's lines) cover neither each
    // other nor a toolbar entry, lie inside the window, and show their text
    // whole.
    QFETCH(QSize, screen);
    TestEnvironment env;
    MainWindow window(env.state);
    window.FitToScreen(screen);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QList<QPair<QString, QRect>> placed;
    // Direct children only, which leaves out the buttons and labels inside the tab pages;
    // settingsPagesFitTheirTab looks after those.
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && (qobject_cast<QPushButton*>(child) || qobject_cast<QLabel*>(child)))
            placed.append({child->objectName(), child->geometry()});
    }
    auto* toolbar = window.findChild<MainToolbar*>();
    QVERIFY(toolbar);
    for (int i = 0; i < MainToolbar::kEntryCount; ++i) {
        // Positions without a button are passed over. The others are mapped from the toolbar to
        // the window, to share coordinates with the children collected above.
        if (QToolButton* entry = toolbar->button(i))
            placed.append({entry->text(), QRect(entry->mapTo(&window, QPoint(0, 0)), entry->size())});
    }
    // The toolbar has only four buttons, so this fails if the window's own controls were not found
    // and the pairs below had little to compare.
    QVERIFY(placed.size() > 8);
    for (qsizetype i = 0; i < placed.size(); ++i) {
        QVERIFY2(window.rect().contains(placed[i].second), qPrintable(placed[i].first));
        // Starts after i, so each pair is tested once and no control against itself: 9 controls
        // make 36 pairs.
        for (qsizetype j = i + 1; j < placed.size(); ++j) {
            // Rectangles that merely touch share no pixel and do not intersect, so controls may
            // stand edge to edge.
            QVERIFY2(!placed[i].second.intersects(placed[j].second),
                     qPrintable(placed[i].first + QStringLiteral(" / ") + placed[j].first
                                + QStringLiteral(" %1,%2 %3x%4 / %5,%6 %7x%8")
                                      .arg(placed[i].second.x())
                                      .arg(placed[i].second.y())
                                      .arg(placed[i].second.width())
                                      .arg(placed[i].second.height())
                                      .arg(placed[j].second.x())
                                      .arg(placed[j].second.y())
                                      .arg(placed[j].second.width())
                                      .arg(placed[j].second.height())));
        }
    }
    for (const char* name : {"按钮_封存", "按钮_彩排", "按钮_开场检查", "按钮_新的活动", "按钮_导出活动",
                             "按钮_导入活动", "按钮_备用电脑", "按钮_核对抽奖记录"}) {
        auto* button = window.findChild<QPushButton*>(QString::fromUtf8(name));
        QVERIFY2(button, name);
        // The size hint covers the text with the style's padding around it, so a button narrower
        // than its hint may cut its text. It is measured at both screen sizes, as font and button
        // grow separately.
        QVERIFY2(button->sizeHint().width() <= button->width(),
                 qPrintable(QStringLiteral("%1: %2 > %3")
                                .arg(QString::fromUtf8(name))
                                .arg(button->sizeHint().width())
                                .arg(button->width())));
    }
}

// Makes a main() with a QApplication that runs the slots above. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
