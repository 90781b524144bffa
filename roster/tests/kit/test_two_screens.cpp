// A draw on two screens: the stage full screen on the projector, the console
// on the laptop. Runs on a display of two X screens (1366x768, 1920x1080) that
// support/run_two_screens.sh starts; a screen list of the test's own unplugs and
// plugs the projector back in.
#include "data/draw_music.h"
#include "data/evening_seal.h"
#include "data/program_settings.h"
#include "grid/grid_draw_window.h"
#include "kit/hall_show.h"
#include "kit/screen_list.h"
#include "kit/stage_command.h"
#include "kit/stage_console.h"
#include "kit/stage_projection.h"
#include "roster/roster_draw_window.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "support/fakes.h"
#include "support/test_screens.h"
#include "wheel/wheel_draw_window.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QMap>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <memory>

using namespace xl;
using xl::testing::gbk;
using xl::testing::Laptop;
using xl::testing::OnProjector;
using xl::testing::Projector;
using xl::testing::TestEnvironment;
using xl::testing::TestScreens;

namespace {

StageConsole* ConsoleOf(QWidget& window)
{
    auto* projection = window.findChild<StageProjection*>();
    return projection ? projection->console() : nullptr;
}

bool ConsoleOnLaptop(QWidget& window)
{
    StageConsole* console = ConsoleOf(window);
    return console && console->isVisible() && console->screen() == Laptop()
        && Laptop()->availableGeometry().contains(console->geometry());
}

// The one winner of the last stop shown in the stage's result column.
QString WinnerOnStage(RosterDrawWindow& window, const QStringList& names)
{
    const QString column = xl::testing::FindControl<QPlainTextEdit>(window, "编辑框_号码姓名抽奖品栏")->toPlainText();
    QString found;
    qsizetype at = -1;
    for (const QString& name : names) {
        const qsizetype where = column.lastIndexOf(name);
        if (where > at) {
            at = where;
            found = name;
        }
    }
    return found;
}

const QStringList kNames{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"),
                         QStringLiteral("赵六")};

struct Roster {
    explicit Roster(TestEnvironment& env)
    {
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n赵六\r\n"));
        window = std::make_unique<RosterDrawWindow>(env.state);
        window->ShowFilling();
        window->show();
    }
    // One name drawn with the console's keys.
    QString DrawOne()
    {
        StageConsole* console = ConsoleOf(*window);
        QTest::keyClick(console, Qt::Key_PageDown);
        if (!window->draw().rolling() || !QTest::qWaitFor([this] { return !window->draw().label().isEmpty(); }))
            return {};
        QTest::keyClick(console, Qt::Key_Space);
        return WinnerOnStage(*window, kNames);
    }
    std::unique_ptr<RosterDrawWindow> window;
};

// The form controls the hall would see on the stage: buttons, switches, list,
// text and log boxes, and the labels that name them; the hall bar's own
// strip (hidden unless the mouse is over it) apart.
QStringList VisibleControls(QWidget& stage)
{
    QStringList shown;
    for (QWidget* w : stage.findChildren<QWidget*>()) {
        if (w->window() != &stage || !w->isVisible() || InHallBar(w))
            continue;
        const auto* label = qobject_cast<QLabel*>(w);
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractScrollArea*>(w) || (label && label->buddy()))
            shown << w->objectName();
    }
    return shown;
}

// The three stages, as the program opens them.
std::unique_ptr<QDialog> OpenStage(int kind, TestEnvironment& env)
{
    env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n赵六\r\n"));
    env.writeRunFile("奖品名单/固定抽奖名单.txt", gbk("电视机\r\n"));
    std::unique_ptr<QDialog> window;
    switch (DrawKind(kind)) {
    case DrawKind::Wheel: {
        auto* w = new WheelDrawWindow(env.state);
        w->ShowFilling();
        window.reset(w);
        break;
    }
    case DrawKind::Roster: {
        auto* w = new RosterDrawWindow(env.state);
        w->ShowFilling();
        window.reset(w);
        break;
    }
    case DrawKind::Grid: {
        auto* w = new GridDrawWindow(env.state);
        w->ShowFilling();
        window.reset(w);
        break;
    }
    }
    window->show();
    return window;
}

} // namespace

class TwoScreensTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(Laptop()->geometry().size(), QSize(1366, 768));
        QCOMPARE(Projector()->geometry().size(), QSize(1920, 1080));
    }

    // Asked at the first opening, the stage fills the projector at that
    // screen's scale and the console stands on the laptop; the next opening
    // remembers the screen and asks nothing.
    void stageFillsTheProjectorConsoleOnTheLaptop_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("wheel") << int(DrawKind::Wheel);
        QTest::newRow("roster") << int(DrawKind::Roster);
        QTest::newRow("grid") << int(DrawKind::Grid);
    }
    void stageFillsTheProjectorConsoleOnTheLaptop()
    {
        QFETCH(int, kind);
        TestEnvironment env;
        TestScreens screens;
        ScopedScreenList scope(&screens);
        for (int opening = 1; opening <= 2; ++opening) {
            std::unique_ptr<QDialog> window;
            const DesignStage* stage = nullptr;
            switch (DrawKind(kind)) {
            case DrawKind::Wheel: {
                auto* w = new WheelDrawWindow(env.state);
                w->ShowFilling();
                stage = &w->designStage();
                window.reset(w);
                break;
            }
            case DrawKind::Roster: {
                auto* w = new RosterDrawWindow(env.state);
                w->ShowFilling();
                stage = &w->designStage();
                window.reset(w);
                break;
            }
            case DrawKind::Grid: {
                auto* w = new GridDrawWindow(env.state);
                w->ShowFilling();
                stage = &w->designStage();
                window.reset(w);
                break;
            }
            }
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            const auto questions = [&] {
                int asked = 0;
                for (const auto& shown : env.messages.shown)
                    asked += shown.text.contains(QStringLiteral("检测到第二块屏幕")) ? 1 : 0;
                return asked;
            };
            QCOMPARE(questions(), 1);
            QVERIFY(env.messages.shown.first().text.contains(QStringLiteral("屏幕 2（1920×1080）")));
            QCOMPARE(env.messages.shown.first().choices,
                     QStringList({QStringLiteral("放映"), QStringLiteral("不放映")}));
            QCOMPARE(SavedStageScreen(), Projector()->name());
            QTRY_VERIFY(OnProjector(*window));
            QVERIFY(window->windowState() & Qt::WindowFullScreen);
            // The stage's scale is the projector's: min(1920 / 1366, 1080 / 768).
            QTRY_COMPARE(stage->factor(), 1920.0 / 1366.0);
            QTRY_VERIFY(ConsoleOnLaptop(*window));
            QCOMPARE(ConsoleOf(*window)->property(kDesignFactorProperty).toDouble(), 1.0);
            QCOMPARE(ConsoleOf(*window)->codeLabel()->text().left(6), QStringLiteral("本轮校验码："));
            // The menu offers both screens, the projector checked.
            QMenu menu;
            window->findChild<StageProjection*>()->AddMenuEntries(&menu);
            QStringList entries;
            for (QAction* entry : menu.actions()) {
                if (!entry->isSeparator())
                    entries << entry->text() + (entry->isChecked() ? QStringLiteral(" *") : QString());
            }
            QCOMPARE(
                entries,
                QStringList({QStringLiteral("放映到：本机屏幕"), QStringLiteral("放映到：屏幕 2（1920×1080） *")}));
            // The wheel's own menu, made once, has them before "退出" each time it opens.
            if (DrawKind(kind) == DrawKind::Wheel) {
                QMenu* side = static_cast<WheelDrawWindow*>(window.get())->popupMenu();
                for (int shown = 0; shown < 2; ++shown) {
                    emit side->aboutToShow();
                    QStringList texts;
                    for (QAction* entry : side->actions())
                        texts << entry->text();
                    QCOMPARE(texts.count(QStringLiteral("放映到：屏幕 2（1920×1080）")), 1);
                    QCOMPARE(texts.last(), QStringLiteral("退出"));
                }
            }
            window->close();
        }
    }

    // The console's twins act through the stage's own controls, its keys
    // reach the draw's key rule, and what the stage shows is on the console.
    void drawRunFromTheConsoleShowsOnTheStage()
    {
        TestEnvironment env;
        SaveSwitch(ProgramSwitch::WinnerCard, false); // every key press draws
        TestScreens screens;
        ScopedScreenList scope(&screens);
        Roster roster(env);
        RosterDrawWindow& window = *roster.window;
        QTRY_VERIFY(ConsoleOnLaptop(window));
        StageConsole* console = ConsoleOf(window);

        // One twin per control of the stage, none of the console's own.
        QCOMPARE(console->findChildren<QPushButton*>(QStringLiteral("按钮开始停止")).size(), 1);
        QCOMPARE(console->findChildren<QPushButton*>(QStringLiteral("按钮姓名抽奖")).size(), 1);
        // A click on the twin is a click on the stage's button.
        auto* nameButton = qobject_cast<QPushButton*>(console->twinOf(QStringLiteral("按钮姓名抽奖")));
        QVERIFY(nameButton);
        QCOMPARE(nameButton->text(), QStringLiteral("姓名抽奖"));
        nameButton->click();
        QVERIFY(window.draw().rolling());
        console->Refresh();
        QCOMPARE(console->stateLabel()->text(), QStringLiteral("状态：正在抽奖"));
        QVERIFY(console->twinOf(QStringLiteral("按钮姓名抽停止"))->isEnabled());
        QTRY_VERIFY(!window.draw().label().isEmpty());
        // Space on the console stops the draw, as on the stage.
        QTest::keyClick(console, Qt::Key_Space);
        QVERIFY(!window.draw().rolling());
        QCOMPARE(console->stateLabel()->text(), QStringLiteral("状态：已停止"));
        const QString first = WinnerOnStage(window, kNames);
        QVERIFY(!first.isEmpty());
        QVERIFY(console->winnersBox()->toPlainText().contains(first));
        QVERIFY(!console->twinOf(QStringLiteral("按钮姓名抽停止"))->isEnabled());
        // The codes the stage shows, the stop's under the opening's, are the console's.
        const QString codes = xl::testing::FindControl<QLabel>(window, "透明标签_本轮校验码")->text();
        QVERIFY2(codes.section('\n', 1).startsWith(QStringLiteral("第 1 次校验码：")), qPrintable(codes));
        QCOMPARE(console->codeLabel()->text(), codes);
        // So is a forfeit's code, shown as soon as it is made.
        env.messages.answers = {0};
        QTest::keyClick(console, Qt::Key_Delete);
        console->Refresh();
        const QString forfeit = xl::testing::FindControl<QLabel>(window, "透明标签_本轮校验码")->text();
        QVERIFY2(forfeit.section('\n', 1).startsWith(QStringLiteral("第 1 次弃奖校验码：")), qPrintable(forfeit));
        QCOMPARE(console->codeLabel()->text(), forfeit);

        // The count box's twin keeps its typing and passes the draw keys on.
        auto* count = qobject_cast<QLineEdit*>(console->twinOf(QStringLiteral("编辑框抽奖次数")));
        QVERIFY(count);
        QCOMPARE(count->accessibleName(), QStringLiteral("抽取人次："));
        count->setFocus();
        count->selectAll();
        QTest::keyClicks(count, QStringLiteral("2"));
        QCOMPARE(xl::testing::FindControl<QLineEdit>(window, "编辑框抽奖次数")->text(), QStringLiteral("2"));
        QTest::keyClick(count, Qt::Key_PageDown);
        QVERIFY(window.draw().rolling());
        QTRY_VERIFY(!window.draw().label().isEmpty());
        QTest::keyClick(count, Qt::Key_Return);
        QVERIFY(!window.draw().rolling());
        QCOMPARE(window.draw().results().count(gbk("中奖啦")), 3);

        // An option: the twin checks the stage's box, and the stage's box the twin.
        auto* exclude = qobject_cast<QCheckBox*>(console->twinOf(QStringLiteral("选择框_排除已中奖")));
        QVERIFY(exclude);
        QCheckBox* stageExclude = xl::testing::FindControl<QCheckBox>(window, "选择框_排除已中奖");
        const bool was = stageExclude->isChecked();
        exclude->click();
        QCOMPARE(stageExclude->isChecked(), !was);
        stageExclude->click();
        QCOMPARE(exclude->isChecked(), was);

        // The miniature shows the stage, as wide as the projector for its height.
        console->RefreshMiniature();
        const QPixmap miniature = console->miniature()->pixmap();
        QVERIFY(!miniature.isNull());
        const QSizeF shown = miniature.deviceIndependentSize();
        QVERIFY(shown.width() <= console->miniature()->width());
        QVERIFY(qAbs(shown.width() / shown.height() - 1920.0 / 1080.0) < 0.02);
        env.messages.answers = {1, 1};
    }

    // A sealed evening on two screens: the console shows the seal as the
    // stage does, and the hall's numbers (asked for under a seal whatever
    // the menu says) are typed on the console while the stage shows them:
    // before they are in, neither a key nor a twin's button draws (refused,
    // not held); Enter in the console's box takes them and only that.
    void theHallsDigitsAreTypedOnTheConsole()
    {
        TestEnvironment env;
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n赵六\r\n"));
        EveningSeal seal;
        QVERIFY(MakeSeal(QString(), &seal));
        TestScreens screens;
        ScopedScreenList scope(&screens);
        Roster roster(env);
        RosterDrawWindow& window = *roster.window;
        QTRY_VERIFY(ConsoleOnLaptop(window));
        StageConsole* console = ConsoleOf(window);
        console->Refresh();
        QVERIFY2(console->codeLabel()->text().startsWith(QStringLiteral("已封存：") + seal.Code()),
                 qPrintable(console->codeLabel()->text()));
        QLineEdit* field = console->hallField();
        QVERIFY(field->isVisibleTo(console));
        QTest::keyClick(console, Qt::Key_Space);
        qobject_cast<QPushButton*>(console->twinOf(QStringLiteral("按钮姓名抽奖")))->click();
        QVERIFY(!window.draw().rolling());
        QTest::keyClick(console, Qt::Key_Space);
        QVERIFY(!window.draw().rolling()); // nothing was held for after the digits
        field->setFocus();
        field->setText(QStringLiteral("38a912"));
        QTest::keyClick(field, Qt::Key_Return);
        const QString refused = QStringLiteral("只能输入数字 0-9，不能有字母、空格或其他符号。");
        QCOMPARE(xl::testing::FindControl<QLabel>(window, "标签_现场随机数说明")->text(), refused);
        QCOMPARE(console->findChild<QLabel*>(QStringLiteral("标签_操作台现场随机数说明"))->text(), refused);
        field->setText(QStringLiteral("385912"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!window.draw().rolling()); // Enter took the digits and did not draw
        QCOMPARE(xl::testing::FindControl<QLabel>(window, "标签_现场随机数")->text(),
                 QStringLiteral("现场随机数：385912"));
        QVERIFY(!field->isVisibleTo(console));
        QVERIFY(console->codeLabel()->text().contains(QStringLiteral("现场随机数：385912")));
        QTest::keyClick(console, Qt::Key_Space);
        QVERIFY(window.draw().rolling());
        QTest::keyClick(console, Qt::Key_Space);
        QCOMPARE(window.record().Opening(false).value("stops").toArray().at(0).toObject().value("hall"),
                 QJsonValue(QStringLiteral("385912")));
        env.messages.answers = {1, 1};
    }

    // A command of the stage is one action: what the window sets on it is on
    // the stage's control and on the console's twin at once, before any
    // timer could run; the console's one-key button draws without a key event.
    void commandsReachStageAndConsoleAtOnce()
    {
        TestEnvironment env;
        TestScreens screens;
        ScopedScreenList scope(&screens);
        Roster roster(env);
        RosterDrawWindow& window = *roster.window;
        QTRY_VERIFY(ConsoleOnLaptop(window));
        StageConsole* console = ConsoleOf(window);
        struct KeyPresses : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                count += event->type() == QEvent::KeyPress ? 1 : 0;
                return false;
            }
        } keys;
        qApp->installEventFilter(&keys);

        auto* stageStop = xl::testing::FindControl<QPushButton>(window, "按钮姓名抽停止");
        auto* twinStop = qobject_cast<QPushButton*>(console->twinOf(QStringLiteral("按钮姓名抽停止")));
        QVERIFY(twinStop);
        QVERIFY(!stageStop->isEnabled() && !twinStop->isEnabled());
        auto* oneKey = console->findChild<QPushButton*>(QStringLiteral("按钮开始停止"));
        QVERIFY(oneKey);
        QCOMPARE(oneKey->text(), QStringLiteral("开始 / 停止（空格）"));
        QCOMPARE(oneKey->accessibleName(), oneKey->text());
        oneKey->click();
        QVERIFY(window.draw().rolling());
        QVERIFY(stageStop->isEnabled() && twinStop->isEnabled());
        CommandOf(stageStop)->setEnabled(false);
        QVERIFY(!stageStop->isEnabled() && !twinStop->isEnabled());
        CommandOf(stageStop)->setEnabled(true);
        QVERIFY(stageStop->isEnabled() && twinStop->isEnabled());

        // A switch: checked on both, acted on by the window, its caption on both.
        QCheckBox* stageExclude = xl::testing::FindControl<QCheckBox>(window, "选择框_排除已中奖");
        auto* twinExclude = qobject_cast<QCheckBox*>(console->twinOf(QStringLiteral("选择框_排除已中奖")));
        QVERIFY(twinExclude && !stageExclude->isChecked() && !twinExclude->isChecked());
        CommandOf(stageExclude)->setChecked(true);
        QVERIFY(stageExclude->isChecked() && twinExclude->isChecked());
        QVERIFY(SwitchOn(Setting::LeaveOutEarlierWinners));
        QCOMPARE(twinExclude->text(), QStringLiteral("排除已中奖（已排除 0 人）"));
        QCOMPARE(twinExclude->accessibleName(), twinExclude->text());
        QCOMPARE(stageExclude->text(), twinExclude->text());

        QTRY_VERIFY(!window.draw().label().isEmpty());
        oneKey->click();
        QVERIFY(!window.draw().rolling());
        QVERIFY(!stageStop->isEnabled() && !twinStop->isEnabled());
        QVERIFY(!WinnerOnStage(window, kNames).isEmpty());
        qApp->removeEventFilter(&keys);
        QCOMPARE(keys.count, 0);
        env.messages.answers = {1, 1};
    }

    // Drawing by the plan, the console tells the round, its prize, what is
    // drawn and left, and the round after it.
    void consoleTellsThePlansRound()
    {
        TestEnvironment env;
        TestScreens screens;
        ScopedScreenList scope(&screens);
        env.writeRunFile("奖品名单/抽奖计划.csv",
                         gbk("奖项,奖品,数量,每次抽取,排除已中奖\r\n三等奖,耳机,3,1,是\r\n二等奖,手机,2,1,是\r\n"));
        Roster roster(env);
        QTRY_VERIFY(ConsoleOnLaptop(*roster.window));
        StageConsole* console = ConsoleOf(*roster.window);
        QVERIFY(console->detailsLabel()->isHidden());
        auto* plan = qobject_cast<QCheckBox*>(console->twinOf(QStringLiteral("选择框_按计划抽奖")));
        QVERIFY(plan);
        plan->click();
        QVERIFY(xl::testing::FindControl<QCheckBox>(*roster.window, "选择框_按计划抽奖")->isChecked());
        console->Refresh();
        QCOMPARE(console->detailsLabel()->text(),
                 QStringLiteral("第 1 / 2 轮：三等奖　耳机\n已抽 0 / 3，还剩 3 个名额\n下一轮：二等奖　手机"));
        QVERIFY(!roster.DrawOne().isEmpty());
        console->Refresh();
        QVERIFY(console->detailsLabel()->text().contains(QStringLiteral("已抽 1 / 3，还剩 2 个名额")));
        QVERIFY(console->winnersBox()->toPlainText().contains(QStringLiteral("耳机")));
        env.messages.answers = {1, 1};
    }

    // Music that cannot play is said once, on the console: never on the
    // projected stage, never in a box; the built-in sound plays instead.
    void consoleTellsTheMusicThatCouldNotPlay()
    {
        TestEnvironment env;
        TestScreens screens;
        ScopedScreenList scope(&screens);
        env.writeRunFile("音乐/歌.mp3", QByteArray("not a song\r\n").repeated(40));
        QVERIFY(SaveMusic(MusicPhase::Rolling, {QStringLiteral("歌.mp3"), 80}));
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        Roster roster(env);
        QTRY_VERIFY(ConsoleOnLaptop(*roster.window));
        StageConsole* console = ConsoleOf(*roster.window);
        QVERIFY(!roster.DrawOne().isEmpty());
        QVERIFY(!roster.DrawOne().isEmpty());
        console->Refresh();
        const QString notes = console->notesLabel()->text();
        QCOMPARE(notes.count(QStringLiteral("滚动音乐放不了")), 1);
        QVERIFY2(notes.contains(QStringLiteral("歌.mp3")), qPrintable(notes));
        QVERIFY(console->notesLabel()->isVisible());
        for (QLabel* label : roster.window->findChildren<QLabel*>())
            QVERIFY2(label->window() != roster.window.get() || !label->isVisible()
                         || !label->text().contains(QStringLiteral("放不了")),
                     qPrintable(label->objectName()));
        for (const auto& shown : env.messages.shown)
            QVERIFY2(!shown.text.contains(QStringLiteral("音乐")), qPrintable(shown.text));
        QCOMPARE(env.sound.events.count(QStringLiteral("mp3:10:音效10.mp3")), 2);
        env.messages.answers = {1, 1};
    }

    // Every question of the draw shows over the console on the laptop; the
    // console's close box closes the draw, through the save question.
    void questionsShowOnTheLaptop()
    {
        TestEnvironment env;
        TestScreens screens;
        ScopedScreenList scope(&screens);
        Roster roster(env);
        RosterDrawWindow& window = *roster.window;
        QTRY_VERIFY(ConsoleOnLaptop(window));
        QVERIFY(!roster.DrawOne().isEmpty());
        QList<QObject*> owners;
        env.messages.onShow = [&] { owners << DialogOwner(); };
        env.messages.answers = {0, 0};
        ConsoleOf(window)->close();
        QVERIFY(!window.isVisible());
        QVERIFY(!ConsoleOf(window)->isVisible());
        QVERIFY(!owners.isEmpty());
        for (QObject* owner : owners) {
            auto* over = qobject_cast<QWidget*>(owner);
            QVERIFY(over);
            QCOMPARE(over, static_cast<QWidget*>(ConsoleOf(window)));
            QCOMPARE(over->screen(), Laptop());
        }
        QVERIFY(env.messages.shown.last().text.contains(QStringLiteral("中奖信息已保存到")));
    }

    // The projector unplugged mid-evening: the stage comes back into the one
    // window on the laptop with its results; plugged in again, it is offered
    // back, and the evening's winners are all saved. The window runs in its
    // own modal loop, as the program opens it, which the moves never end.
    void projectorUnpluggedAndBackKeepsTheResults()
    {
        TestEnvironment env;
        SaveSwitch(ProgramSwitch::WinnerCard, false); // every key press draws
        TestScreens screens;
        ScopedScreenList scope(&screens);
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n赵六\r\n"));
        RosterDrawWindow window(env.state);
        window.setWindowModality(Qt::ApplicationModal);
        window.ShowFilling();
        bool unplugged = false;
        bool walked = false;
        QString first;
        const auto unplug = [&] {
            QTRY_VERIFY(ConsoleOnLaptop(window));
            StageConsole* console = ConsoleOf(window);
            QTest::keyClick(console, Qt::Key_PageDown);
            QTRY_VERIFY(!window.draw().label().isEmpty());
            QTest::keyClick(console, Qt::Key_Space);
            first = WinnerOnStage(window, kNames);
            QVERIFY(!first.isEmpty());
            const Text results = window.draw().results();

            screens.Unplug(Projector());
            QTRY_COMPARE(window.screen(), Laptop());
            QVERIFY(window.isVisible());
            QCOMPARE(window.geometry(), Laptop()->availableGeometry());
            QVERIFY(!console->isVisible());
            QCOMPARE(DialogOwner(), nullptr);
            QCOMPARE(window.draw().results(), results);
            unplugged = true;
        };
        // A later turn of the window's own loop: the move did not end it.
        const auto goOn = [&] {
            StageConsole* console = ConsoleOf(window);
            // The draw goes on in the one window.
            QTest::keyClick(&window, Qt::Key_PageDown);
            QTRY_VERIFY(!window.draw().label().isEmpty());
            QTest::keyClick(&window, Qt::Key_Space);
            const QString second = WinnerOnStage(window, kNames);
            QCOMPARE(window.draw().results().count(gbk("中奖啦")), 2);

            const qsizetype asked = env.messages.shown.size();
            env.messages.answers = {0};
            screens.PlugIn(Projector());
            QTRY_COMPARE(env.messages.shown.size(), asked + 1);
            QVERIFY(env.messages.lastText().contains(QStringLiteral("放映屏幕又接上了")));
            QTRY_VERIFY(OnProjector(window));
            QVERIFY(window.isVisible());
            QTRY_VERIFY(ConsoleOnLaptop(window));
            console->Refresh();
            QVERIFY(console->winnersBox()->toPlainText().contains(first));
            QVERIFY(console->winnersBox()->toPlainText().contains(second));
            env.messages.answers = {0, 0};
            walked = true;
        };
        const auto end = [&] {
            if (!walked)
                env.messages.answers = {1, 1}; // not saved: the test failed already
            window.close();
        };
        QTimer::singleShot(0, &window, [&] {
            unplug();
            if (!unplugged)
                return end();
            QTimer::singleShot(50, &window, [&] {
                goOn();
                end();
            });
        });
        window.exec();
        QVERIFY(walked);
        QVERIFY(!window.isVisible());
        QStringList texts;
        for (const QString& name : env.desktopFiles()) {
            if (name.endsWith(QLatin1String(".txt")))
                texts << FromGbk(env.readDesktopFile(name));
        }
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.first().count(QStringLiteral("中奖啦")), 2);
    }

    // On the projector the stage shows the show only: no control, no log
    // box, none of the labels naming them, whatever the window's layout does
    // meanwhile; the console keeps the twins as the layout has them. Back on
    // the laptop, every control is as the layout has it.
    void projectedStageShowsNoControl_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("wheel") << int(DrawKind::Wheel);
        QTest::newRow("roster") << int(DrawKind::Roster);
        QTest::newRow("grid") << int(DrawKind::Grid);
    }
    void projectedStageShowsNoControl()
    {
        QFETCH(int, kind);
        TestEnvironment env;
        TestScreens screens;
        ScopedScreenList scope(&screens);
        env.messages.answers = {0};
        std::unique_ptr<QDialog> window = OpenStage(kind, env);
        QTRY_VERIFY(OnProjector(*window));
        QTRY_VERIFY(ConsoleOnLaptop(*window));
        QCOMPARE(VisibleControls(*window), QStringList());
        StageConsole* console = ConsoleOf(*window);
        if (DrawKind(kind) == DrawKind::Roster) {
            QVERIFY(console->twinOf(QStringLiteral("按钮姓名抽奖"))->isVisible());
            // "固定奖品抽" on the console: the layout shows the prize box,
            // which the console offers and the hall does not see.
            auto* fixed = qobject_cast<QCheckBox*>(console->twinOf(QStringLiteral("选择框2")));
            QVERIFY(fixed);
            fixed->click();
            auto* combo = xl::testing::FindControl<QComboBox>(*window, "组合框1");
            QVERIFY(ShownOnStage(combo));
            QVERIFY(console->twinOf(QStringLiteral("组合框1"))->isVisible());
            QCOMPARE(VisibleControls(*window), QStringList());
            // Turned off again, the layout hides it: it stays hidden below.
            fixed->click();
            QVERIFY(!ShownOnStage(combo));
            QVERIFY(!console->twinOf(QStringLiteral("组合框1"))->isVisible());
        }
        window->findChild<StageProjection*>()->Gather();
        QTRY_COMPARE(window->screen(), Laptop());
        const QStringList back = VisibleControls(*window);
        if (DrawKind(kind) == DrawKind::Roster) {
            for (const char* name :
                 {"按钮姓名抽奖", "选择框1", "透明标签4", "编辑框抽奖次数", "编辑框_号码姓名抽奖品栏"})
                QVERIFY2(back.contains(QString::fromUtf8(name)), name);
            QVERIFY(!back.contains(QStringLiteral("组合框1")));
        } else if (DrawKind(kind) == DrawKind::Grid) {
            QVERIFY(back.contains(QStringLiteral("按钮开始")));
        }
        env.messages.answers = {1, 1};
        window->close();
    }

    // With one screen, full screen shows the show only unless the organiser
    // turned "大屏只显示抽奖" off; the controls are in a translucent bar
    // that shows only while the mouse is over the stage's bottom edge, and
    // the menu offers the choices. "打开时全屏" opens the next stage full screen.
    void oneScreenFullScreenShowsTheShow()
    {
        TestEnvironment env;
        TestScreens screens;
        screens.shown = {Laptop()};
        ScopedScreenList scope(&screens);
        QCursor::setPos(Laptop()->geometry().center());
        std::unique_ptr<QDialog> window = OpenStage(int(DrawKind::Roster), env);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(!(window->windowState() & Qt::WindowFullScreen));
        QVERIFY(VisibleControls(*window).contains(QStringLiteral("按钮姓名抽奖")));

        QTest::keyClick(window.get(), Qt::Key_F11);
        QTRY_VERIFY(window->windowState() & Qt::WindowFullScreen);
        QCOMPARE(VisibleControls(*window), QStringList());
        HallBar* bar = window->findChild<StageProjection*>()->hall()->bar();
        QVERIFY(bar);
        QVERIFY(!bar->isVisible());
        // The mouse at the bottom edge: the bar with the twins.
        QCursor::setPos(window->mapToGlobal(QPoint(window->width() / 2, window->height() - 5)));
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(bar->geometry().bottom() == window->height() - 1);
        auto* name = qobject_cast<QPushButton*>(bar->twinOf(QStringLiteral("按钮姓名抽奖")));
        QVERIFY(name && name->isVisible());
        name->click();
        QVERIFY(static_cast<RosterDrawWindow*>(window.get())->draw().rolling());
        QCursor::setPos(window->mapToGlobal(QPoint(window->width() / 2, window->height() / 2)));
        QTRY_VERIFY(!bar->isVisible());

        // The menu's choices, saved.
        QMenu menu;
        window->findChild<StageProjection*>()->hall()->AddMenuEntries(&menu);
        QMap<QString, QAction*> entries;
        for (QAction* entry : menu.actions())
            entries.insert(entry->text(), entry);
        QCOMPARE(entries.value(QStringLiteral("全屏显示（F11）"))->isChecked(), true);
        QCOMPARE(entries.value(QStringLiteral("大屏只显示抽奖"))->isChecked(), true);
        entries.value(QStringLiteral("大屏只显示抽奖"))->trigger();
        QCOMPARE(SavedSwitch(ProgramSwitch::StageShowOnly), std::optional<bool>(false));
        QVERIFY(VisibleControls(*window).contains(QStringLiteral("按钮姓名抽奖")));
        QVERIFY(!bar->isVisible());
        entries.value(QStringLiteral("打开时全屏"))->trigger();
        QCOMPARE(SavedSwitch(ProgramSwitch::StageFullScreen), std::optional<bool>(true));
        SaveSwitch(ProgramSwitch::StageShowOnly, true);
        env.messages.answers = {1, 1};
        window->close();

        std::unique_ptr<QDialog> next = OpenStage(int(DrawKind::Grid), env);
        QTRY_VERIFY(next->windowState() & Qt::WindowFullScreen);
        QCOMPARE(VisibleControls(*next), QStringList());
        next->close();
    }

    // With one screen the window is as it always was: nothing asked, no
    // console, no screen entries in the menu.
    void oneScreenChangesNothing()
    {
        TestEnvironment env;
        TestScreens screens;
        screens.shown = {Laptop()};
        ScopedScreenList scope(&screens);
        Roster roster(env);
        QVERIFY(QTest::qWaitForWindowExposed(roster.window.get()));
        QVERIFY(env.messages.shown.isEmpty());
        QCOMPARE(roster.window->screen(), Laptop());
        QCOMPARE(ConsoleOf(*roster.window), nullptr);
        QMenu menu;
        roster.window->findChild<StageProjection*>()->AddMenuEntries(&menu);
        QVERIFY(menu.actions().isEmpty());
        env.messages.answers = {1, 1};
    }
};

QTEST_MAIN(TwoScreensTest)
#include "test_two_screens.moc"
