// The wheel draw window: its controls, the wheel's place, the keys, and the
// closing question with the save to the desktop.
#include "data/program_state.h"
#include "kit/png_control.h"
#include "kit/winner_card.h"
#include "records/record_verify.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "support/fakes.h"
#include "support/scripted_random.h"
#include "wheel/wheel_draw_window.h"
#include "wheel/wheel_stage.h"
#include "kit/draw_timers.h"
#include "runtime/sound_thread.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <cmath>

using namespace xl;
using xl::testing::gbk;

namespace {

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    QHash<QObject*, int> paints;
    void Watch(QWidget* widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return false;
    }
};

const QString kWinnersFile = QStringLiteral("2013年3月24日转盘抽奖中奖人员名单.txt");

// One whole spin, driven tick by tick, stopping after `steps` pointer steps
// on the sector drawn for it (the one the next step shows).
void Spin(WheelDrawWindow& window, int steps)
{
    static xl::testing::ScriptedRandom random;
    random.values = {steps % 8, 0};
    WheelDraw& engine = window.draw();
    engine.SetRandom(&random);
    if (engine.phase() == WheelPhase::Opening)
        engine.Tick(WheelTimer::Announce);
    QVERIFY(engine.HandleKey(DrawKey::Space));
    engine.Tick(WheelTimer::WindUpEnd);
    for (int s = 0; s < steps; ++s)
        for (int i = 0; i < 8; ++i)
            if (engine.period(static_cast<WheelTimer>(i)) > 0) {
                engine.Tick(static_cast<WheelTimer>(i));
                break;
            }
    engine.Tick(WheelTimer::Stop);
    engine.Tick(WheelTimer::Announce);
}

} // namespace

class WheelWindowTest : public QObject {
    Q_OBJECT
private slots:
    void controlsStandWhereTheStageNeedsThem()
    {
        xl::testing::TestEnvironment env;
        WheelDrawWindow window(env.state);
        QCOMPARE(window.windowTitle(), QStringLiteral("转盘抽奖"));
        auto* label = window.findChild<QLabel*>(QStringLiteral("透明标签_奖品显示"));
        QVERIFY(label);
        QCOMPARE(label->geometry(), QRect(24, 335, 553, 330)); // left of the wheel, under the prize
        QCOMPARE(label->text(), QStringLiteral("【空格键】或者【回车键】开始抽奖！自动停止，无需再按 -_-"));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        auto* log = window.findChild<QPlainTextEdit*>(QStringLiteral("编辑框_转盘奖项"));
        QVERIFY(log && log->isHidden() && log->toPlainText().isEmpty());
        QCOMPARE(window.findChild<QWidget*>(QStringLiteral("图片框转盘奖品"))->geometry(), QRect(151, 125, 200, 200));
        QCOMPARE(window.findChild<QWidget*>(QStringLiteral("图片框3"))->geometry(), QRect(26, 9, 450, 80));
        auto* pointer = window.findChild<QWidget*>(QStringLiteral("图片框指针"));
        QCOMPARE(pointer->parentWidget(), window.wheelBox());
        QCOMPARE(pointer->geometry(), QRect(124, 127, 252, 252));
        QCOMPARE(window.wheelBox()->objectName(), QStringLiteral("图片框1"));
        QCOMPARE(window.canvasBox()->accessibleName(), QStringLiteral("画板2"));
        for (const char* hidden : {"按钮停止", "按钮大转", "按钮大转停止", "图形按钮抽奖"})
            QVERIFY2(window.findChild<QWidget*>(QString::fromUtf8(hidden))->isHidden(), hidden);
        QCOMPARE(window.popupMenu()->objectName(), QStringLiteral("转盘抽奖菜单"));
        QCOMPARE(window.popupMenu()->actions().size(), 2);
        QCOMPARE(window.popupMenu()->actions().first()->text(), QStringLiteral("大屏显示中奖者"));
        QVERIFY(window.popupMenu()->actions().first()->isChecked()); // on by default
        QCOMPARE(window.popupMenu()->actions().last()->text(), QStringLiteral("退出"));
        // The canvas's right edge 40 pixels from the client area's, the wheel over it.
        QCOMPARE(window.canvasBox()->geometry().right() + 1, window.width() - 40);
        QCOMPARE(window.wheelBox()->geometry(), window.canvasBox()->geometry());
        QCOMPARE(window.wheelBox()->y(), 63);
    }

    void maximisedResizesMoveTheWheelOthersDoNot()
    {
        xl::testing::TestEnvironment env;
        WheelDrawWindow window(env.state);
        window.show();
        window.setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(window.width() != 1133);
        QCOMPARE(window.wheelBox()->x(), window.width() - 500 - 40);
        QCOMPARE(window.canvasBox()->x(), window.width() - 500 - 40);
        const int placed = window.wheelBox()->x();
        window.setWindowState(Qt::WindowNoState);
        window.resize(1000, 700);
        QTRY_COMPARE(window.width(), 1000);
        QCOMPARE(window.wheelBox()->x(), placed);
    }

    void spaceAndEnterStartOneSpinAtATime()
    {
        xl::testing::TestEnvironment env;
        env.state.wheel.spinBusy = 1; // a window closed mid-spin before
        WheelDrawWindow window(env.state);
        QTest::keyClick(&window, Qt::Key_A);
        QCOMPARE(window.draw().phase(), WheelPhase::Opening);
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(window.draw().phase(), WheelPhase::WindingUp);
        QVERIFY(!window.findChild<QToolButton*>(QStringLiteral("图形按钮抽奖"))->isEnabled());
        QVERIFY(window.timers().isActive(WheelTimer::WindUpEnd));
        QVERIFY(window.timers().isActive(WheelTimer::Canvas));
        QTest::keyClick(&window, Qt::Key_Space); // ignored during the spin
        QCOMPARE(window.announcementLabel()->text(), QString());
        // Keys reaching the (hidden) result box follow the same rule.
        window.draw().Tick(WheelTimer::WindUpEnd);
        window.draw().Tick(WheelTimer::Stop);
        window.draw().Tick(WheelTimer::Announce);
        QCOMPARE(window.draw().phase(), WheelPhase::Idle);
        QTest::keyClick(window.resultLogBox(), Qt::Key_Enter);
        QCOMPARE(window.draw().phase(), WheelPhase::WindingUp);
    }

    void scalesToTheScreen_data() { xl::testing::AddScreenRows(); }

    void scalesToTheScreen()
    {
        QFETCH(QSize, screen);
        xl::testing::TestEnvironment env;
        WheelDrawWindow window(env.state);
        window.show();
        window.resize(screen);
        QTRY_COMPARE(window.size(), screen);
        const double f = screen.width() / 1366.0;
        QVERIFY(qAbs(window.designStage().factor() - f) < 1e-9);
        const auto r = [f](int v) { return int(std::lround(v * f)); };
        // The announcement under the prize, as wide as the room left of the
        // wheel; the hint 24 design pixels high.
        QCOMPARE(window.announcementLabel()->geometry(), QRect(r(24), r(335), r(577) - r(24), r(665) - r(335)));
        QCOMPARE(window.announcementLabel()->font().pixelSize(), r(24));
        QCOMPARE(window.prizeBox()->geometry(), QRect(r(151), r(125), r(351) - r(151), r(325) - r(125)));
        // Not maximised, the wheel keeps its design place (right edge 40 from
        // the 1133 wide design window's), scaled.
        QCOMPARE(window.wheelBox()->geometry(), QRect(r(593), r(63), r(1093) - r(593), r(563) - r(63)));
        QCOMPARE(window.canvasBox()->geometry(), window.wheelBox()->geometry());
        QCOMPARE(window.pointerBox()->geometry(), QRect(r(124), r(127), r(376) - r(124), r(379) - r(127)));
        // Pictures drawn at their natural size grow with the window.
        QVERIFY(qAbs(window.pointerControl().scale() - f) < 1e-9);
        // The menu grows with the stage and stands tall enough for its whole
        // side strip, whose words are at its foot.
        QCOMPARE(window.popupMenu()->stripWidth(), r(20));
        QVERIFY(window.popupMenu()->minimumHeight() >= r(200));
        QCOMPARE(window.popupMenu()->font().pixelSize(), r(15));
        // A result is read from the back of the hall: at least 8 % of the
        // stage's height, and whole.
        env.writeRunFile(QStringLiteral("奖品/jiangpi.ini"),
                         gbk("[奖品]\r\n500=台灯\r\n600=55英寸智能液晶电视机一台\r\n"));
        for (int steps : {0, 2}) {
            Spin(window, steps);
            QLabel* label = window.announcementLabel();
            const QRect needed =
                QFontMetrics(label->font())
                    .boundingRect(label->contentsRect(), Qt::AlignLeft | Qt::TextWordWrap, label->text());
            QVERIFY2(label->contentsRect().contains(needed), qPrintable(label->text()));
            if (steps == 0)
                QVERIFY2(label->font().pixelSize() >= 0.08 * screen.height(),
                         qPrintable(QString::number(label->font().pixelSize())));
        }
        env.messages.answers = {1};
    }

    void presenterKeysAndTheWinnerCard()
    {
        xl::testing::TestEnvironment env;
        env.writeRunFile(QStringLiteral("奖品/jiangpi.ini"), gbk("[奖品]\r\n500=台灯\r\n"));
        WheelDrawWindow window(env.state);
        window.resize(1920, 1080);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.draw().Tick(WheelTimer::Announce);
        // PageUp and Left do nothing; PageDown starts a spin, a held key once.
        QTest::keyClick(&window, Qt::Key_PageUp);
        QTest::keyClick(&window, Qt::Key_Left);
        QCOMPARE(window.draw().phase(), WheelPhase::Idle);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&window, &repeat);
        QCOMPARE(window.draw().phase(), WheelPhase::Idle);
        auto finish = [&window] {
            window.draw().Tick(WheelTimer::WindUpEnd);
            window.draw().Tick(WheelTimer::Stop);
            window.draw().Tick(WheelTimer::Announce);
        };
        QTest::keyClick(&window, Qt::Key_PageDown);
        QCOMPARE(window.draw().phase(), WheelPhase::WindingUp);
        finish();
        // On by default: the level, the prize and its picture, large.
        QVERIFY(window.winnerCard()->isVisible());
        QVERIFY(env.state.wheel.currentLevel >= 1);
        const CardContent& card = window.winnerCard()->content();
        QCOMPARE(card.level, FromGbk(LevelCharacter(env.state.wheel.currentLevel)) + QStringLiteral("等奖"));
        QCOMPARE(card.prize, FromGbk(env.state.wheel.prizeName));
        QVERIFY(card.winners.isEmpty());
        // Large whether the level has a prize or not.
        QVERIFY(window.winnerCard()->levelPixels() >= 0.08 * window.height());
        QTest::keyClick(&window, Qt::Key_Right); // clears it
        QVERIFY(window.winnerCard()->isHidden());
        QCOMPARE(window.draw().phase(), WheelPhase::Idle);
        // Turned off by its key (and remembered), then on again: the result
        // that stands shows at once.
        QTest::keyClick(&window, Qt::Key_F9);
        QVERIFY(!WinnerCard::Enabled());
        QTest::keyClick(&window, Qt::Key_F9);
        QVERIFY(WinnerCard::Enabled());
        QVERIFY(window.winnerCard()->isVisible());
        QTest::keyClick(&window, Qt::Key_Right);
        QVERIFY(window.winnerCard()->isHidden());
        QTest::keyClick(&window, Qt::Key_Right);
        QCOMPARE(window.draw().phase(), WheelPhase::WindingUp);
        finish();
        QVERIFY(window.winnerCard()->isVisible());
        // The next key clears the card and does nothing else.
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(window.winnerCard()->isHidden());
        QCOMPARE(window.draw().phase(), WheelPhase::Idle);
        // F11: full screen and back to the maximised window.
        QTest::keyClick(&window, Qt::Key_F11);
        QVERIFY(window.windowState() & Qt::WindowFullScreen);
        QTest::keyClick(&window, Qt::Key_F11);
        QVERIFY(!(window.windowState() & Qt::WindowFullScreen));
        QVERIFY(window.windowState() & Qt::WindowMaximized);
        env.messages.answers = {1, 1};
    }

    // The key starts the spin at once: the pointer, one arrow, moves on in
    // the first frame and keeps turning through the wind-up, however slow
    // the sound is to start.
    void theFirstFrameAfterTheKeyIsTheSpinsFirst()
    {
        xl::testing::TestEnvironment env;
        SoundThread slowSound([] { return std::make_unique<xl::testing::SlowSound>(1200); });
        ScopedServices services(Services{nullptr, nullptr, &slowSound, nullptr, nullptr, nullptr, nullptr});
        WheelDrawWindow window(env.state);
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.draw().Tick(WheelTimer::Announce); // the opening's sound
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY2(clock.elapsed() < 600, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(window.draw().phase(), WheelPhase::WindingUp);
        // Up-right, one sector on from upright: a picture with one arrow.
        QCOMPARE(QString::fromUtf8(window.draw().pointerPicture()), QStringLiteral("pointer_level5.png"));
        QCOMPARE(window.pointerControl().image().cacheKey(),
                 ReadyPicture("pointer_level5.png", window.designStage().pixelScale()).cacheKey());
        // The arrow moved where the upright one stood: the box is painted anew.
        const QImage frame = window.pointerBox()->grab().toImage();
        const QImage upright = ReadyPicture("pointer_level1.png", 1.0);
        const QPoint shaft(upright.width() / 2, upright.height() / 4); // on the upright arrow's shaft
        QVERIFY(qAlpha(upright.pixel(shaft)) == 255);
        QVERIFY(frame.pixelColor(shaft) != upright.pixelColor(shaft));
        // It keeps turning clockwise; the level stays unset until the run.
        QStringList shown{QString::fromUtf8(window.draw().pointerPicture())};
        for (int tick = 0; tick < 100; ++tick) {
            window.draw().Tick(WheelTimer::Canvas);
            const QString now = QString::fromUtf8(window.draw().pointerPicture());
            if (now != shown.last())
                shown << now;
        }
        QCOMPARE(shown.mid(0, 4),
                 (QStringList{QStringLiteral("pointer_level5.png"), QStringLiteral("pointer_level2.png"),
                              QStringLiteral("pointer_level6.png"), QStringLiteral("pointer_level3.png")}));
        QVERIFY(shown.size() > 40); // steps 80 ms apart at first, then faster: about 50 in 2 s
        QCOMPARE(env.state.wheel.currentLevel, 0);
        QVERIFY(window.draw().targetLevel() == 0);
    }

    // A pointer step repaints the pointer over a picture of the face made
    // once, not the backdrop, canvas and face beneath it.
    void aPointerStepRepaintsOnlyThePointer()
    {
        xl::testing::TestEnvironment env;
        WheelDrawWindow window(env.state);
        window.resize(1920, 1080);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.draw().Tick(WheelTimer::Announce);
        QVERIFY(window.draw().HandleKey(DrawKey::Space));
        window.draw().Tick(WheelTimer::WindUpEnd);
        QCoreApplication::processEvents();
        PaintCounter counter;
        for (QWidget* w :
             std::initializer_list<QWidget*>{&window, window.canvasBox(), window.wheelBox(), window.pointerBox()})
            counter.Watch(w);
        window.draw().Tick(WheelTimer::Ring1);
        QTRY_VERIFY(counter.paints.value(window.pointerBox()) > 0);
        QCOMPARE(counter.paints.value(window.wheelBox()), 0);
        QCOMPARE(counter.paints.value(window.canvasBox()), 0);
        QCOMPARE(counter.paints.value(&window), 0);
        // What shows is the face with the pointer: the hub's middle is the
        // face's, as before the step.
        const QImage frame = window.pointerBox()->grab().toImage();
        QVERIFY(frame.pixelColor(frame.width() / 2, frame.height() - 4).alpha() == 255);
        window.draw().AbandonSpin();
    }

    void announcementsShowAndLogAfterEachSpin()
    {
        xl::testing::TestEnvironment env;
        env.writeRunFile(QStringLiteral("奖品/jiangpi.ini"), gbk("[奖品]\r\n500=台灯\r\n"));
        QImage lamp(40, 30, QImage::Format_ARGB32);
        lamp.fill(Qt::yellow);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        lamp.save(&buffer, "PNG");
        env.writeRunFile(QStringLiteral("奖品/台灯.png"), png);
        WheelDrawWindow window(env.state);
        Spin(window, 0); // the first step, level 5, still pending at the stop
        QCOMPARE(window.announcementLabel()->text(), QStringLiteral("新鲜出炉！ 五 等奖  \n☆ 奖品为： 台灯  ☆"));
        QCOMPARE(window.prizeControl().image().size(), QSize(40, 30));
        QCOMPARE(window.prizeControl().backType(), 1);
        Spin(window, 2); // 5, 2 shown, 6 pending: no prize configured
        QVERIFY(window.prizeControl().image().isNull());
        QCOMPARE(window.resultLogBox()->toPlainText(),
                 QStringLiteral("2013年3月24日9时5分7秒  中出五 等奖  一个 ，☆ 奖品为： 台灯  ☆\n"
                                "2013年3月24日9时5分7秒  中出六 等奖  一个 ，☆ 奖品为：   ☆\n"));
    }

    void escapeKeepsTheWindowAndTheLabelSaysWhatItShows()
    {
        xl::testing::TestEnvironment env;
        env.writeRunFile(QStringLiteral("奖品/jiangpi.ini"), gbk("[奖品]\r\n500=<b>台灯</b>\r\n"));
        WheelDrawWindow window(env.state);
        window.show();
        Spin(window, 0);
        QTest::keyClick(&window, Qt::Key_Escape);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        QVERIFY(env.messages.shown.isEmpty());
        QLabel* label = window.announcementLabel();
        QCOMPARE(label->textFormat(), Qt::PlainText); // a prize name is never markup
        QCOMPARE(label->text(), QStringLiteral("新鲜出炉！ 五 等奖  \n☆ 奖品为： <b>台灯</b>  ☆"));
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), label->text());
        env.messages.answers = {1, 1};
    }

    void closingAsksAndSavesOnOk()
    {
        xl::testing::TestEnvironment env;
        {
            WheelDrawWindow window(env.state);
            window.show();
            window.close(); // no spin: nothing asked, nothing written
        }
        QVERIFY(env.messages.shown.isEmpty());
        QVERIFY(env.desktopFiles().isEmpty());
        QCOMPARE(env.sound.events.last(), QStringLiteral("stop"));

        QByteArray log;
        {
            WheelDrawWindow window(env.state);
            window.show();
            Spin(window, 3);
            Spin(window, 5);
            log = window.draw().resultLog();
            env.messages.answers = {0};
            window.close();
        }
        QCOMPARE(env.messages.shown.size(), 2); // the question, then where the results went
        QCOMPARE(env.messages.shown[0].text, QStringLiteral("是否保存抽奖信息？"));
        QCOMPARE(env.messages.shown[0].title, QStringLiteral("温馨提示："));
        // The results and, beside them, the draw record and the same results as a workbook.
        QCOMPARE(env.desktopFiles(),
                 (QStringList{QStringLiteral("2013年3月24日转盘抽奖中奖人员名单.record.json"), kWinnersFile,
                              QString(kWinnersFile).replace(".txt", ".xlsx")}));
        QCOMPARE(env.readDesktopFile(kWinnersFile), log);
        QCOMPARE(log.count("\r\n"), 2);

        // A second window the same day, closed through "退出": the first
        // window's results stay in the file, the new ones follow.
        {
            WheelDrawWindow window(env.state);
            window.show();
            Spin(window, 7);
            QCOMPARE(window.resultLogBox()->toPlainText().count(QLatin1Char('\n')), 1);
            env.messages.answers = {0};
            window.popupMenu()->actions().last()->trigger(); // "退出"
            QVERIFY(!window.isVisible());
            log.append(window.draw().resultLog());
        }
        QCOMPARE(env.readDesktopFile(kWinnersFile), log);
        QCOMPARE(log.count("\r\n"), 3);
    }

    void notSavingWritesNothing()
    {
        xl::testing::TestEnvironment env;
        WheelDrawWindow window(env.state);
        window.show();
        Spin(window, 1);
        env.messages.answers = {1, 1}; // "不保存", confirmed
        window.close();
        QCOMPARE(env.messages.shown.size(), 2);
        // No results; the record keeps the opening as not saved.
        QVERIFY(env.onlyDiscardedOnDesktop());
        QCOMPARE(env.sound.events.last(), QStringLiteral("stop"));
    }

    void aFailedSaveIsTold()
    {
        xl::testing::TestEnvironment env;
        env.desktop.folder = env.unwritableFolder();
        WheelDrawWindow window(env.state);
        window.show();
        Spin(window, 1);
        env.messages.answers = {0, 1}; // save; the failure: save elsewhere, dialog cancelled
        window.close();
        QCOMPARE(env.messages.shown.size(), 3);
        QVERIFY(env.messages.shown[1].text.contains(kWinnersFile));
        QVERIFY(window.isVisible());
    }

    // The spins announce the levels' prizes as the opening read them, which
    // the code on screen commits to, even when the prize file changes while
    // the window is open; a stop whose announcement is still due when the
    // window closes is announced and saved first. The record checks beside
    // its results.
    void theSpinsAnnounceWhatTheOpeningCommittedTo()
    {
        xl::testing::TestEnvironment env;
        const auto prizes = [](const char* name) {
            QByteArray ini = gbk("[奖品]\r\n");
            for (int level = 1; level <= 8; ++level)
                ini += QByteArray::number(level * 100) + "=" + gbk(name) + QByteArray::number(level) + "\r\n";
            return ini;
        };
        env.writeRunFile(QStringLiteral("奖品/jiangpi.ini"), prizes("奖"));
        int second = 0;
        {
            WheelDrawWindow window(env.state);
            window.show();
            env.writeRunFile(QStringLiteral("奖品/jiangpi.ini"), prizes("新"));
            // The spins take their sectors from the record's keyed stream.
            WheelDraw& engine = window.draw();
            engine.Tick(WheelTimer::Announce);
            QVERIFY(engine.HandleKey(DrawKey::Space));
            engine.Tick(WheelTimer::WindUpEnd);
            const int first = engine.targetLevel();
            engine.Tick(WheelTimer::Stop);
            engine.Tick(WheelTimer::Announce);
            QCOMPARE(window.announcementLabel()->text(),
                     QStringLiteral("新鲜出炉！ %1 等奖  \n☆ 奖品为： 奖%2  ☆")
                         .arg(FromGbk(LevelCharacter(first)))
                         .arg(first));
            QVERIFY(engine.HandleKey(DrawKey::Space));
            engine.Tick(WheelTimer::WindUpEnd);
            second = engine.targetLevel();
            engine.Tick(WheelTimer::Stop);
            QCOMPARE(engine.phase(), WheelPhase::Stopping);
            env.messages.answers = {0};
            window.close();
            QVERIFY(!window.isVisible());
        }
        const QByteArray lines = env.readDesktopFile(kWinnersFile);
        QCOMPARE(lines.count("\r\n"), 2);
        QVERIFY(lines.endsWith(gbk("中出") + LevelCharacter(second) + gbk(" 等奖  一个 ，☆ 奖品为： 奖")
                               + QByteArray::number(second) + gbk("  ☆\r\n")));
        const Text results = DecodeTextFile(lines);
        const RecordVerdict verdict = VerifyRecord(
            env.readDesktopFile(QStringLiteral("2013年3月24日转盘抽奖中奖人员名单.record.json")), QString(), &results);
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
    }

    void closingMidSpinStopsTheTimersAndTheNextWindowStartsAfresh()
    {
        xl::testing::TestEnvironment env;
        {
            WheelDrawWindow window(env.state);
            window.show();
            QTest::keyClick(&window, Qt::Key_Space);
            window.close();
            QVERIFY(!window.timers().isActive(WheelTimer::WindUpEnd));
            QVERIFY(!window.timers().isActive(WheelTimer::Trim));
        }
        QVERIFY(env.messages.shown.isEmpty());
        WheelDrawWindow again(env.state);
        QVERIFY(again.resultLogBox()->toPlainText().isEmpty());
        QTest::keyClick(&again, Qt::Key_Space);
        QCOMPARE(again.draw().phase(), WheelPhase::WindingUp);
    }
};

QTEST_MAIN(WheelWindowTest)
#include "test_wheel_window.moc"
