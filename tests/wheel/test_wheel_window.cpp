// The wheel draw window: its controls, the wheel's place, the keys, and the
// closing question with the save to the desktop.
#include "app/context.h"
#include "kit/png_control.h"
#include "runtime/gbk.h"
#include "support/fakes.h"
#include "support/scripted_random.h"
#include "wheel/wheel_draw_window.h"
#include "wheel/wheel_timers.h"

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;

namespace {

// Runs a real wheel draw window and judges it from outside: controls are found by object name,
// keys are sent as events, and questions, sounds and desktop files are read back from the test
// environment. The engine is mostly ticked by hand, and Spin() scripts the random draw, so each
// result is known beforehand. Every test makes its TestEnvironment before the window, so the
// window is destroyed first, while the environment still stands.
const QString kWinnersFile = QStringLiteral("2013年3月24日转盘抽奖中奖人员名单.txt");

// One whole spin, driven tick by tick, stopping after `steps` pointer steps
// on the sector drawn for it (the one the next step shows).
void Spin(WheelDrawWindow& window, int steps)
{
    // Static because the engine is given a pointer to it, and windows that used it live on after
    // this call.
    static xl::testing::ScriptedRandom random;
    // The first value names the sector to stop on. The pointer goes round eight sectors, so 3
    // steps give 3 and 8 steps would give 0 again.
    random.values = {steps % 8, 0};
    WheelEngine& engine = window.engine();
    engine.SetRandom(&random);
    // Only the first spin of a window finds this phase; later spins start from Idle, where the
    // closing Announce tick leaves the engine.
    if (engine.phase() == WheelPhase::Opening)
        engine.Tick(WheelTimer::Announce);
    // 32 is the character code of the space key. A failed QVERIFY leaves this helper only, and the
    // calling test runs on.
    QVERIFY(engine.HandleKey(32));
    engine.Tick(WheelTimer::WindUpEnd);
    // Each round makes one pointer step: it looks for the first of the eight step timers that has
    // a period, ticks it and leaves the inner loop. The search starts afresh every time, so a tick
    // may hand over to another timer.
    for (int s = 0; s < steps; ++s)
        for (int i = 0; i < 8; ++i)
            if (engine.period(static_cast<WheelTimer>(i)) > 0) {
                engine.Tick(static_cast<WheelTimer>(i));
                break;
            }
    // Stop comes before Announce: the first ends the pointer's run, the second brings the engine
    // back to Idle.
    engine.Tick(WheelTimer::Stop);
    engine.Tick(WheelTimer::Announce);
}

} // namespace

// Qt Test runs each private slot as a test of its own, with its own environment and window.
class WheelWindowTest : public QObject {
    Q_OBJECT
private slots:
    void controlsStandWhereTheStageNeedsThem()
    {
        xl::testing::TestEnvironment env;
        WheelDrawWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("转盘抽奖"));
        auto* label = window.findChild<QLabel*>(QStringLiteral("透明标签_奖品显示"));
        QVERIFY(label);
        QCOMPARE(label->geometry(), QRect(24, 344, 456, 152));
        QCOMPARE(label->text(), QStringLiteral("【空格键】或者【回车键】开始抽奖！自动停止，无需再按 -_-"));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        auto* log = window.findChild<QPlainTextEdit*>(QStringLiteral("编辑框_转盘奖项"));
        // The window is not shown in this test, so isVisible() would be false for every control.
        // isHidden() is true only for one that would stay away even when its parent is shown.
        QVERIFY(log && log->isHidden() && log->toPlainText().isEmpty());
        QCOMPARE(window.findChild<QWidget*>(QStringLiteral("图片框转盘奖品"))->geometry(), QRect(151, 125, 200, 200));
        QCOMPARE(window.findChild<QWidget*>(QStringLiteral("图片框3"))->geometry(), QRect(26, 9, 450, 80));
        auto* pointer = window.findChild<QWidget*>(QStringLiteral("图片框指针"));
        // As a child of the wheel box the pointer is placed in that box's coordinates: 124 plus
        // half of 252 is 250, the middle of the 500 pixel wide wheel.
        QCOMPARE(pointer->parentWidget(), window.wheelBox());
        QCOMPARE(pointer->geometry(), QRect(124, 127, 252, 252));
        QCOMPARE(window.wheelBox()->objectName(), QStringLiteral("图片框1"));
        QCOMPARE(window.canvasBox()->accessibleName(), QStringLiteral("画板2"));
        for (const char* hidden : {"按钮停止", "按钮大转", "按钮大转停止", "图形按钮抽奖"})
            QVERIFY2(window.findChild<QWidget*>(QString::fromUtf8(hidden))->isHidden(), hidden);
        QCOMPARE(window.popupMenu()->objectName(), QStringLiteral("转盘抽奖菜单"));
        QCOMPARE(window.popupMenu()->actions().size(), 1);
        QCOMPARE(window.popupMenu()->actions().first()->text(), QStringLiteral("退出"));
        // The canvas's right edge 40 pixels from the client area's, the wheel over it.
        QCOMPARE(window.canvasBox()->geometry().right() + 1, window.width() - 40);
        QCOMPARE(window.wheelBox()->geometry(), window.canvasBox()->geometry());
        QCOMPARE(window.wheelBox()->y(), 63);
    }

    void maximisedResizesMoveTheWheelOthersDoNot()
    {
        xl::testing::TestEnvironment env;
        WheelDrawWindow window;
        window.show();
        window.setWindowState(Qt::WindowMaximized);
        // The new size may arrive only through the event loop, so the check is repeated until the
        // width has left its starting value of 1133.
        QTRY_VERIFY(window.width() != 1133);
        QCOMPARE(window.wheelBox()->x(), window.width() - 500 - 40);
        QCOMPARE(window.canvasBox()->x(), window.width() - 500 - 40);
        const int placed = window.wheelBox()->x();
        window.setWindowState(Qt::WindowNoState);
        // At this width the rule for a maximised window would give 1000 - 500 - 40 = 460; the
        // wheel must keep the x it was given before.
        window.resize(1000, 700);
        QTRY_COMPARE(window.width(), 1000);
        QCOMPARE(window.wheelBox()->x(), placed);
    }

    void spaceAndEnterStartOneSpinAtATime()
    {
        xl::testing::TestEnvironment env;
        // The flag lies in the shared state, not in the window, so a new window must be able to
        // start although it is still set.
        State().wheel.spinBusy = 1;   // a window closed mid-spin before
        WheelDrawWindow window;
        QTest::keyClick(&window, Qt::Key_A);
        // A key that is not a start key leaves the phase alone, while Return below starts a spin
        // straight from Opening.
        QCOMPARE(window.engine().phase(), WheelPhase::Opening);
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(window.engine().phase(), WheelPhase::WindingUp);
        QVERIFY(!window.findChild<QToolButton*>(QStringLiteral("图形按钮抽奖"))->isEnabled());
        QVERIFY(window.timers().isActive(WheelTimer::WindUpEnd));
        QVERIFY(window.timers().isActive(WheelTimer::Canvas));
        QTest::keyClick(&window, Qt::Key_Space);   // ignored during the spin
        QCOMPARE(window.announcementLabel()->text(), QString());
        // Keys reaching the (hidden) result box follow the same rule.
        window.engine().Tick(WheelTimer::WindUpEnd);
        window.engine().Tick(WheelTimer::Stop);
        window.engine().Tick(WheelTimer::Announce);
        QCOMPARE(window.engine().phase(), WheelPhase::Idle);
        // Key_Enter is the keypad's key and differs from Key_Return. It goes to the text box
        // itself, which would otherwise handle keys as an editor does.
        QTest::keyClick(window.resultLogBox(), Qt::Key_Enter);
        QCOMPARE(window.engine().phase(), WheelPhase::WindingUp);
    }

    void announcementsShowAndLogAfterEachSpin()
    {
        xl::testing::TestEnvironment env;
        // Only level 5 gets a prize (key 500 = 5 x 100), so the second spin below, which ends on
        // level 6, meets an empty entry.
        env.writeRunFile(QStringLiteral("奖品/jiangpi.ini"), gbk("[奖品]\r\n500=台灯\r\n"));
        // The odd size of 40 x 30 lets the test recognise this picture in the prize control.
        QImage lamp(40, 30, QImage::Format_ARGB32);
        lamp.fill(Qt::yellow);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        lamp.save(&buffer, "PNG");
        // The picture is found by the prize's name, so the file name must match the INI value.
        env.writeRunFile(QStringLiteral("奖品/台灯.png"), png);
        WheelDrawWindow window;
        Spin(window, 0);   // the first step, level 5, still pending at the stop
        QCOMPARE(window.announcementLabel()->text(), QStringLiteral("新鲜出炉！ 五 等奖  \n☆ 奖品为： 台灯  ☆"));
        QCOMPARE(window.prizeControl().image().size(), QSize(40, 30));
        QCOMPARE(window.prizeControl().backType(), 1);
        Spin(window, 2);   // 5, 2 shown, 6 pending: no prize configured
        // The lamp from the spin before must not stay on show beside a level without a prize.
        QVERIFY(window.prizeControl().image().isNull());
        QCOMPARE(window.resultLogBox()->toPlainText(),
                 QStringLiteral("2013年3月24日9时5分7秒  中出五 等奖  一个 ，☆ 奖品为： 台灯  ☆\n"
                                "2013年3月24日9时5分7秒  中出六 等奖  一个 ，☆ 奖品为：   ☆\n"));
    }

    void escapeKeepsTheWindowAndTheLabelSaysWhatItShows()
    {
        xl::testing::TestEnvironment env;
        env.writeRunFile(QStringLiteral("奖品/jiangpi.ini"), gbk("[奖品]\r\n500=<b>台灯</b>\r\n"));
        WheelDrawWindow window;
        window.show();
        Spin(window, 0);
        QTest::keyClick(&window, Qt::Key_Escape);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        // There is a result by now, so closing would ask about saving; no message means that
        // Escape did not start a close.
        QVERIFY(env.messages.shown.isEmpty());
        QLabel* label = window.announcementLabel();
        QCOMPARE(label->textFormat(), Qt::PlainText);   // a prize name is never markup
        QCOMPARE(label->text(), QStringLiteral("新鲜出炉！ 五 等奖  \n☆ 奖品为： <b>台灯</b>  ☆"));
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), label->text());
        env.messages.answers = {1};
    }

    void closingAsksAndSavesOnOk()
    {
        xl::testing::TestEnvironment env;
        {
            WheelDrawWindow window;
            window.show();
            window.close();   // no spin: nothing asked, nothing written
        }
        QVERIFY(env.messages.shown.isEmpty());
        QVERIFY(env.desktopFiles().isEmpty());
        QCOMPARE(env.sound.events.last(), QStringLiteral("stop"));

        QByteArray log;
        {
            WheelDrawWindow window;
            window.show();
            Spin(window, 3);
            Spin(window, 5);
            // Copied while the window lives, as the engine goes with it at the end of the block.
            log = window.engine().resultLog();
            // Answer 0 confirms the save; 1, used in cancelWritesNothing(), declines it.
            env.messages.answers = {0};
            window.close();
        }
        QCOMPARE(env.messages.shown.size(), 1);
        QCOMPARE(env.messages.shown[0].text, QStringLiteral("是否保存抽奖信息？"));
        QCOMPARE(env.messages.shown[0].buttons, 1);
        QCOMPARE(env.messages.shown[0].title, QStringLiteral("温馨提示："));
        // The results and, beside them, the draw record.
        QCOMPARE(env.desktopFiles(), (QStringList{QStringLiteral("2013年3月24日转盘抽奖中奖人员名单.record.json"), kWinnersFile}));
        QCOMPARE(env.readDesktopFile(kWinnersFile), log);
        QCOMPARE(log.count("\r\n"), 2);

        // A second window the same day, closed through "退出": the first
        // window's results stay in the file, the new ones follow.
        {
            WheelDrawWindow window;
            window.show();
            Spin(window, 7);
            // The box shows this window's one spin only; the earlier results are in the file, not
            // in the new window.
            QCOMPARE(window.resultLogBox()->toPlainText().count(QLatin1Char('\n')), 1);
            env.messages.answers = {0};
            window.popupMenu()->actions().first()->trigger();
            QVERIFY(!window.isVisible());
            // The window is closed here but not yet destroyed, so its engine can still be read.
            // The expected file is the old bytes followed by the new.
            log.append(window.engine().resultLog());
        }
        QCOMPARE(env.readDesktopFile(kWinnersFile), log);
        QCOMPARE(log.count("\r\n"), 3);
    }

    void cancelWritesNothing()
    {
        xl::testing::TestEnvironment env;
        WheelDrawWindow window;
        window.show();
        Spin(window, 1);
        env.messages.answers = {1};
        window.close();
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(env.desktopFiles().isEmpty());
        // The sound is stopped on a declined save too, just as on a close without a question.
        QCOMPARE(env.sound.events.last(), QStringLiteral("stop"));
    }

    void aFailedSaveIsTold()
    {
        xl::testing::TestEnvironment env;
        // Sends the save to a folder that refuses it, which brings up the failure branch.
        env.desktop.folder = env.unwritableFolder();
        WheelDrawWindow window;
        window.show();
        Spin(window, 1);
        env.messages.answers = {0, 1};   // save; the failure: save elsewhere, dialog cancelled
        window.close();
        // The save question, the failure that names the file, and one more after the cancelled
        // dialog.
        QCOMPARE(env.messages.shown.size(), 3);
        QVERIFY(env.messages.shown[1].text.contains(kWinnersFile));
        // With the results still unsaved the window must stay open, or they would be lost.
        QVERIFY(window.isVisible());
    }

    void closingMidSpinStopsTheTimersAndTheNextWindowStartsAfresh()
    {
        xl::testing::TestEnvironment env;
        {
            WheelDrawWindow window;
            window.show();
            // A real key press, not Spin(), so that the window's own timers are running when it
            // closes.
            QTest::keyClick(&window, Qt::Key_Space);
            window.close();
            QVERIFY(!window.timers().isActive(WheelTimer::WindUpEnd));
            QVERIFY(!window.timers().isActive(WheelTimer::Trim));
        }
        // The spin had not finished, so there was no result to ask about.
        QVERIFY(env.messages.shown.isEmpty());
        WheelDrawWindow again;
        QVERIFY(again.resultLogBox()->toPlainText().isEmpty());
        QTest::keyClick(&again, Qt::Key_Space);
        QCOMPARE(again.engine().phase(), WheelPhase::WindingUp);
    }
};

QTEST_MAIN(WheelWindowTest)
#include "test_wheel_window.moc"
