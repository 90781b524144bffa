// The grid draw window as a view: controls, layout, a draw end to end with
// the save on closing, keys, and settings the ring cannot hold.
#include "data/program_state.h"
#include "grid/grid_draw_window.h"
#include "kit/winner_card.h"
#include "runtime/gbk.h"
#include "support/fakes.h"
#include "support/scripted_random.h"

#include <QLabel>
#include <QAccessible>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cmath>

using namespace xl;
using xl::testing::gbk;

namespace {

const QString kSaved = QStringLiteral("2013年3月24日9时5分7秒宫格抽奖中奖名单.txt");

void Prepare(testing::TestEnvironment& env, const char* across, const char* down, int prizes)
{
    env.writeRunFile(QStringLiteral("宫格抽/gongge.ini"),
                     QByteArray("[") + gbk("横排") + "]\r\n100=" + across + "\r\n[" + gbk("竖排") + "]\r\n100=" + down
                         + "\r\n");
    TextList list;
    for (int i = 1; i <= prizes; ++i)
        list.append("p" + QByteArray::number(i));
    env.state.gridPrizeList = list;
}

QString LabelText(GridDrawWindow& w, const char* name)
{
    return w.findChild<QLabel*>(QString::fromUtf8(name))->text();
}

} // namespace

class GridWindowTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAndLayout();
    void drawEndToEndAndSave();
    void aWinnerOnItsWayIsSavedAtTheClose();
    void keysStartAndStopOnce();
    void closingWithoutSaving();
    void noSingleClickDiscardsResults();
    void keysOnAStandingGridAddNoResult_data();
    void keysOnAStandingGridAddNoResult();
    void failedSaveIsTold();
    void settingsTheRingCannotHoldAreTold();
    void realTimerRuns();
    void escapeKeepsTheWindowAndLabelsSayWhatTheyShow();
    void scalesToTheScreen_data();
    void scalesToTheScreen();
    void presenterKeyRunsTheWholeDraw();
    void theWinnerCardShowsWhatWasWon();
};

void GridWindowTest::controlsAndLayout()
{
    testing::TestEnvironment env;
    Prepare(env, "3", "2", 10);
    GridDrawWindow w(env.state);
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("  宫格抽  - ")));
    for (const char* name :
         {"动画框1", "图片框1", "透明标签1", "透明标签2", "按钮开始", "按钮停止", "编辑框_宫格抽奖品名单"})
        QVERIFY2(w.findChild<QWidget*>(QString::fromUtf8(name)), name);
    QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("按钮开始"))->text(), QStringLiteral("开始"));
    QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("按钮停止"))->text(), QStringLiteral("停止"));
    // A result is read from the back of the hall: 34 of 768 design pixels.
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("透明标签2"))->font().pixelSize(), 34);
    auto* timer = w.findChild<QTimer*>(QStringLiteral("时钟单"));
    QVERIFY(timer && !timer->isActive());

    w.resize(1366, 768);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.stage()->geometry(), QRect(0, 0, 1366, 768));
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("按钮开始"))->geometry(), QRect(606, 726, 57, 34));
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("按钮停止"))->geometry(), QRect(686, 726, 57, 34));
    // The ring stands clear of the valance (down to 118 of the backdrop's
    // 930 lines) in the middle of the stage above the buttons, 124 below
    // its designed top. The 3 x 2 ring has no room inside for the labels:
    // they stand below it (its lowest frames end at 588) instead of
    // covering its side cells.
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("透明标签1"))->geometry(), QRect(459, 597, 448, 48));
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("透明标签2"))->geometry(), QRect(459, 650, 448, 48));
    QCOMPARE(w.draw().cellRect(1).topLeft(), QPoint(518, 139));
    QVERIFY(w.draw().frameRect(1).top() > 768 * 118 / 930);
    QVERIFY(w.findChild<QWidget*>(QStringLiteral("透明标签2"))->geometry().bottom() < 726);
    {
        // A ring with room inside keeps them where designed.
        Prepare(env, "6", "3", 18);
        GridDrawWindow large(env.state);
        large.resize(1366, 768);
        large.show();
        QVERIFY(QTest::qWaitForWindowExposed(&large));
        QCOMPARE(large.findChild<QWidget*>(QStringLiteral("透明标签2"))->geometry(), QRect(459, 402, 448, 48));
        QCOMPARE(large.findChild<QWidget*>(QStringLiteral("透明标签1"))->geometry(), QRect(459, 349, 448, 48));
        QCOMPARE(large.draw().cellRect(1).top(), 15 + 122);
        Prepare(env, "3", "2", 10);
    }

    // The backdrop is scaled once per size, not per paint.
    w.stage()->grab();
    const int scalings = w.stage()->backgroundScalings();
    w.draw().Start();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 16);
    for (int i = 0; i < 5; ++i) {
        w.draw().Tick();
        w.stage()->grab();
    }
    QCOMPARE(w.stage()->backgroundScalings(), scalings);
}

void GridWindowTest::drawEndToEndAndSave()
{
    testing::TestEnvironment env;
    Prepare(env, "3", "2", 10);
    GridDrawWindow w(env.state);
    testing::ScriptedRandom random;
    random.values = {3};
    w.draw().SetRandom(&random);
    w.show();
    w.findChild<QPushButton*>(QStringLiteral("按钮开始"))->click();
    QVERIFY(w.timer()->isActive());
    w.timer()->stop(); // ticks driven by hand from here
    for (int i = 0; i < 3; ++i)
        w.draw().Tick();
    QCOMPARE(LabelText(w, "透明标签2"), QStringLiteral("p3"));
    w.findChild<QPushButton*>(QStringLiteral("按钮停止"))->click();
    QCOMPARE(LabelText(w, "透明标签1"), QStringLiteral("恭喜中奖！"));
    QCOMPARE(LabelText(w, "透明标签2"), QStringLiteral("奖品为： p3!"));
    QCOMPARE(w.findChild<QPlainTextEdit*>(QStringLiteral("编辑框_宫格抽奖品名单"))->toPlainText(),
             QStringLiteral("1  奖品为： p3!\n"));

    env.messages.answers = {0};
    w.close();
    // The question, then where the results went.
    QCOMPARE(env.messages.shown.size(), 2);
    QCOMPARE(env.messages.shown[0].text, QStringLiteral("是否保存抽奖信息？"));
    QCOMPARE(env.messages.shown[0].title, QStringLiteral("温馨提示："));
    QVERIFY(env.messages.shown[1].text.contains(kSaved));
    // The results text file and, beside it, the draw record and the same results as a workbook.
    QCOMPARE(env.desktopFiles(),
             (QStringList{QString(kSaved).replace(QStringLiteral(".txt"), QStringLiteral(".record.json")), kSaved,
                          QString(kSaved).replace(QStringLiteral(".txt"), QStringLiteral(".xlsx"))}));
    QCOMPARE(env.readDesktopFile(kSaved), gbk("1  奖品为： p3!\r\n"));
    QCOMPARE(env.sound.events.last(), QStringLiteral("stop"));
}

// Closed while the highlight runs on to the drawn cell: the winner is
// announced, logged and saved before the window goes.
void GridWindowTest::aWinnerOnItsWayIsSavedAtTheClose()
{
    testing::TestEnvironment env;
    Prepare(env, "3", "2", 10);
    GridDrawWindow w(env.state);
    testing::ScriptedRandom random;
    random.values = {7};
    w.draw().SetRandom(&random);
    w.show();
    w.draw().Start();
    w.timer()->stop(); // ticks driven by hand from here
    w.draw().Tick();
    w.draw().Stop();
    QVERIFY(w.draw().finishing());
    QVERIFY(w.draw().resultLog().isEmpty());
    env.messages.answers = {0};
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(env.messages.shown.size(), 2); // the question, then where the results went
    QCOMPARE(env.readDesktopFile(kSaved), gbk("1  奖品为： p7!\r\n"));
}

void GridWindowTest::keysStartAndStopOnce()
{
    testing::TestEnvironment env;
    Prepare(env, "2", "0", 4);
    GridDrawWindow w(env.state);
    testing::ScriptedRandom random;
    random.values = {1};
    w.draw().SetRandom(&random);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* stop = w.findChild<QPushButton*>(QStringLiteral("按钮停止"));
    QTest::keyClick(stop, Qt::Key_Return);
    QVERIFY(w.draw().running());
    w.draw().Tick();
    QTest::keyClick(stop, Qt::Key_Space);
    QVERIFY(!w.draw().running());
    // The key is the whole action: the focused button does not stop once more.
    QCOMPARE(FromGbk(w.draw().resultLog()), QStringLiteral("1  奖品为： p1!\r\n"));
    // The winner card stands: the next key only closes it, the one after starts.
    QVERIFY(w.winnerCard()->isVisible());
    QTest::keyClick(w.stage(), Qt::Key_Enter);
    QVERIFY(w.winnerCard()->isHidden());
    QVERIFY(!w.draw().running());
    QTest::keyClick(w.stage(), Qt::Key_Enter);
    QVERIFY(w.draw().running());
    env.messages.answers = {1, 1};
}

void GridWindowTest::closingWithoutSaving()
{
    testing::TestEnvironment env;
    Prepare(env, "2", "0", 4);
    {
        GridDrawWindow w(env.state);
        w.show();
        w.close(); // empty log: nothing asked
    }
    QVERIFY(env.messages.shown.isEmpty());
    {
        GridDrawWindow w(env.state);
        w.show();
        w.Start();
        w.Stop(); // the drawn cell is announced as the window closes
        env.messages.answers = {1, 1};
        w.close();
        QCOMPARE(w.draw().resultCounter(), 1);
    }
    QCOMPARE(env.messages.shown.size(), 2);
    // No results; the record keeps the opening as not saved.
    QVERIFY(env.onlyDiscardedOnDesktop());
    QCOMPARE(env.sound.events.last(), QStringLiteral("stop"));
}

void GridWindowTest::noSingleClickDiscardsResults()
{
    testing::TestEnvironment env;
    Prepare(env, "2", "0", 4);
    GridDrawWindow w(env.state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Start();
    w.Stop();
    // "不保存" once, "返回" (or the close box), "不保存" then "返回": each
    // keeps the window open with its results, and the draw goes on.
    for (const QList<int>& answers : {QList<int>{1}, QList<int>{2}, QList<int>{1, 0}}) {
        env.messages.answers = answers;
        w.close();
        QVERIFY(w.isVisible());
        QCOMPARE(w.draw().resultCounter(), 1);
    }
    QVERIFY(env.messages.shown[1].text.contains(QStringLiteral(" 1 条中奖信息")));
    w.Start();
    QVERIFY(w.draw().running());
    w.Stop();
    while (w.draw().finishing())
        w.draw().Tick();
    QCOMPARE(w.draw().resultCounter(), 2);
    // Only the second "不保存" discards them.
    env.messages.answers = {1, 1};
    w.close();
    QVERIFY(!w.isVisible());
    QVERIFY(env.onlyDiscardedOnDesktop());
}

void GridWindowTest::keysOnAStandingGridAddNoResult_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("PageDown") << int(Qt::Key_PageDown);
}

void GridWindowTest::keysOnAStandingGridAddNoResult()
{
    QFETCH(int, key);
    testing::TestEnvironment env;
    Prepare(env, "2", "0", 4);
    GridDrawWindow w(env.state);
    testing::ScriptedRandom random;
    random.values = {1, 3};
    w.draw().SetRandom(&random);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.timer()->stop();
    // The one key starts the run and stops it, as in the other draw windows.
    QTest::keyClick(w.stage(), Qt::Key(key));
    QVERIFY(w.draw().running());
    w.draw().Tick();
    QTest::keyClick(w.stage(), Qt::Key(key));
    QCOMPARE(w.draw().resultCounter(), 1);
    QVERIFY(!w.draw().running());
    // The grid stands: the 停止 button adds nothing, and the key starts the next run.
    w.findChild<QPushButton*>(QStringLiteral("按钮停止"))->click();
    QCOMPARE(w.draw().resultCounter(), 1);
    QTest::keyClick(w.stage(), Qt::Key(key)); // closes the winner card
    QVERIFY(!w.draw().running());
    QTest::keyClick(w.stage(), Qt::Key(key));
    QVERIFY(w.draw().running());
    QCOMPARE(w.draw().resultCounter(), 1);
    QTest::keyClick(w.stage(), Qt::Key(key));
    while (w.draw().finishing())
        w.draw().Tick();
    QCOMPARE(w.draw().resultCounter(), 2);
    // Only the two draws reach the results and the record.
    env.messages.answers = {0};
    w.close();
    QCOMPARE(env.readDesktopFile(kSaved), gbk("1  奖品为： p1!\r\n2  奖品为： p3!\r\n"));
    const QByteArray record =
        env.readDesktopFile(QString(kSaved).replace(QStringLiteral(".txt"), QStringLiteral(".record.json")));
    QCOMPARE(record.count("\"drawn\""), 2);
    QVERIFY(!record.contains("\"drawn\": false") && !record.contains("\"drawn\":false"));
}

void GridWindowTest::failedSaveIsTold()
{
    testing::TestEnvironment env;
    Prepare(env, "2", "0", 4);
    env.desktop.folder = env.unwritableFolder();
    GridDrawWindow w(env.state);
    w.show();
    w.Start();
    w.Stop();
    env.messages.answers = {0, 1}; // save; the failure: save elsewhere, dialog cancelled
    w.close();
    QCOMPARE(env.messages.shown.size(), 3);
    QVERIFY(env.messages.shown[1].text.startsWith(QStringLiteral("保存失败")));
    // Nothing was saved: the window stays open with its results.
    QVERIFY(w.isVisible());
    // Closed while the highlight runs, it runs on and stops as ever.
    w.Start();
    env.messages.answers = {0, 1};
    w.close();
    QVERIFY(w.isVisible());
    QVERIFY(w.timer()->isActive());
    w.Stop();
    QTRY_VERIFY_WITH_TIMEOUT(!w.timer()->isActive(), 2000);
    QCOMPARE(w.draw().resultCounter(), 2);
    env.messages.answers = {1, 1}; // the window's end: the results are declined
}

void GridWindowTest::settingsTheRingCannotHoldAreTold()
{
    testing::TestEnvironment env;
    Prepare(env, "3", "2", 4);
    GridDrawWindow w(env.state);
    w.show();
    QTRY_COMPARE(env.messages.shown.size(), 1);
    QVERIFY(env.messages.lastText().startsWith(QStringLiteral("宫格设置有误：")));
    QVERIFY(env.messages.lastText().contains(QStringLiteral("宫格奖设置")));
    QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("按钮开始"))->isEnabled());
    QTest::keyClick(w.stage(), Qt::Key_Return);
    QVERIFY(!w.timer()->isActive());
    w.stage()->grab(); // paints without cells
    w.close();
    QCOMPARE(env.messages.shown.size(), 1);
}

void GridWindowTest::realTimerRuns()
{
    testing::TestEnvironment env;
    Prepare(env, "3", "2", 10);
    GridDrawWindow w(env.state);
    w.show();
    w.Start();
    QTRY_VERIFY(w.draw().runPosition() > 5);
    w.Stop();
    // The highlight runs on to the drawn cell (at most a lap) and stops there.
    QTRY_VERIFY_WITH_TIMEOUT(!w.timer()->isActive(), 2000);
    QCOMPARE(w.draw().resultCounter(), 1);
    QCOMPARE(LabelText(w, "透明标签2"),
             QStringLiteral("奖品为： ") + FromGbk(w.draw().prizeOf(w.draw().highlightedCell())) + "!");
    env.messages.answers = {1, 1};
}

void GridWindowTest::escapeKeepsTheWindowAndLabelsSayWhatTheyShow()
{
    testing::TestEnvironment env;
    Prepare(env, "3", "2", 10);
    GridDrawWindow w(env.state);
    testing::ScriptedRandom random;
    random.values = {3};
    w.draw().SetRandom(&random);
    w.show();
    w.Start();
    w.timer()->stop();
    for (int i = 0; i < 3; ++i)
        w.draw().Tick();
    w.Stop();
    auto* stop = w.findChild<QPushButton*>(QStringLiteral("按钮停止"));
    for (QWidget* target : {static_cast<QWidget*>(w.stage()), static_cast<QWidget*>(stop), static_cast<QWidget*>(&w)}) {
        QTest::keyClick(target, Qt::Key_Escape);
        QTest::keyClick(target, Qt::Key_Escape);
    }
    QVERIFY(w.isVisible());
    QVERIFY(env.messages.shown.isEmpty());
    QCOMPARE(FromGbk(w.draw().resultLog()), QStringLiteral("1  奖品为： p3!\r\n"));
    const struct {
        const char* control;
        QString name;
    } table[] = {
        {"透明标签1", QStringLiteral("恭喜中奖！")}, {"透明标签2", QStringLiteral("奖品为： p3!")},
        {"按钮开始", QStringLiteral("开始")},        {"按钮停止", QStringLiteral("停止")},
        {"动画框1", QStringLiteral("动画框1")},
    };
    for (const auto& row : table) {
        QWidget* control = w.findChild<QWidget*>(QString::fromUtf8(row.control));
        QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), row.name);
    }
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("透明标签2"))->textFormat(), Qt::PlainText);
    env.messages.answers = {1, 1};
}

QTEST_MAIN(GridWindowTest)
#include "test_grid_window.moc"

void GridWindowTest::scalesToTheScreen_data()
{
    xl::testing::AddScreenRows();
}

void GridWindowTest::scalesToTheScreen()
{
    QFETCH(QSize, screen);
    testing::TestEnvironment env;
    Prepare(env, "3", "2", 10);
    GridDrawWindow w(env.state);
    w.resize(screen);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const double f = screen.width() / 1366.0;
    QVERIFY(qAbs(w.designStage().factor() - f) < 1e-9);
    const auto r = [f](int v) { return int(std::lround(v * f)); };
    const auto scaled = [&r](QRect d) {
        return QRect(r(d.x()), r(d.y()), r(d.x() + d.width()) - r(d.x()), r(d.y() + d.height()) - r(d.y()));
    };
    // The stage fills the window; the rest is the 1366x768 layout scaled.
    QCOMPARE(w.stage()->geometry(), QRect(QPoint(0, 0), screen));
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("按钮开始"))->geometry(), scaled(QRect(606, 726, 57, 34)));
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("透明标签2"))->geometry(), scaled(QRect(459, 650, 448, 48)));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("透明标签2"))->font().pixelSize(), r(34));
    // The ring centred on the screen's width in design units (a 1366 wide screen here).
    QCOMPARE(w.draw().cellRect(1).topLeft(), QPoint(518, 139));
    QCOMPARE(w.designStage().ToWindow(w.draw().frameRect(1)), scaled(QRect(500, 121, 120, 120)));
}

void GridWindowTest::presenterKeyRunsTheWholeDraw()
{
    testing::TestEnvironment env;
    Prepare(env, "2", "0", 4);
    GridDrawWindow w(env.state);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* stop = w.findChild<QPushButton*>(QStringLiteral("按钮停止"));
    QTest::keyClick(stop, Qt::Key_PageUp);
    QTest::keyClick(stop, Qt::Key_Left);
    QVERIFY(!w.draw().running());
    QTest::keyClick(stop, Qt::Key_PageDown);
    QVERIFY(w.draw().running());
    w.draw().Tick();
    // Held down, the key does not stop the run it started.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(stop, &repeat);
    QVERIFY(w.draw().running());
    QTest::keyClick(w.stage(), Qt::Key_Right);
    // The highlight runs on to the drawn cell (at most one more lap) and stops there.
    for (int i = 0; i < 8 && w.draw().running(); ++i)
        w.draw().Tick();
    QVERIFY(!w.draw().running());
    const QString log = FromGbk(w.draw().resultLog());
    QVERIFY2(QRegularExpression(QStringLiteral("^1  奖品为： p[1-4]!\r\n$")).match(log).hasMatch(), qPrintable(log));
    env.messages.answers = {1, 1};
}

// The card shows the prize of a stop, and nothing for a stop on a standing
// grid, which wins nothing.
void GridWindowTest::theWinnerCardShowsWhatWasWon()
{
    testing::TestEnvironment env;
    Prepare(env, "2", "0", 4);
    GridDrawWindow w(env.state);
    w.show();
    QVERIFY(w.winnerCard()->isOn());
    w.Start();
    w.timer()->stop();
    w.draw().Tick();
    w.Stop();
    while (w.draw().running())
        w.draw().Tick();
    QVERIFY(w.winnerCard()->isVisible());
    const QString prize = w.winnerCard()->content().prize;
    QVERIFY(!prize.isEmpty() && FromGbk(w.draw().prizeLine()).contains(prize));
    QVERIFY(w.winnerCard()->content().winners.isEmpty());
    w.winnerCard()->Dismiss();
    const QString won = FromGbk(w.draw().prizeLine());
    w.Stop();
    QCOMPARE(FromGbk(w.draw().prizeLine()), won);
    QCOMPARE(w.draw().resultCounter(), 1);
    QVERIFY(!w.winnerCard()->isVisible());
    env.messages.answers = {1, 1};
}
