// 开场检查 with a projector beside the laptop: the stage's screen is to do
// until one is chosen, the choice made in the checklist is the one the draws
// read, and a projector unplugged makes the line to do again. Runs on a
// display of two X screens (support/run_two_screens.sh).
#include "app/preshow_check.h"
#include "app/preshow_window.h"
#include "data/program_settings.h"
#include "support/fakes.h"
#include "support/test_screens.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace xl;
using xl::testing::Projector;
using xl::testing::TestEnvironment;
using xl::testing::TestScreens;

class PreShowTwoScreensTest : public QObject {
    Q_OBJECT
private slots:
    void theStageScreenIsChosenInTheChecklist()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        TestEnvironment env;
        TestScreens screens;
        ScopedScreenList scope(&screens);
        PreShowWindow window(nullptr, new PreShowCheck([](const QString&) { return qint64(1) << 40; }));
        QLabel* state = window.stateLabel(PreShowItem::Screen);
        QLabel* text = window.textLabel(PreShowItem::Screen);
        QCOMPARE(state->text(), QStringLiteral("! 待处理"));
        QVERIFY2(text->text().contains(QStringLiteral("接了屏幕 2（1920×1080），还没有选放映屏幕")),
                 qPrintable(text->text()));

        auto* project = window.findChild<QPushButton*>(QStringLiteral("按钮_放映到"));
        QVERIFY(project);
        QCOMPARE(project->text(), QStringLiteral("放映到屏幕 2（1920×1080）"));
        project->click();
        QCOMPARE(SavedStageScreen(), Projector()->name());
        QCOMPARE(state->text(), QStringLiteral("✓ 已就绪"));
        QVERIFY(text->text().startsWith(QStringLiteral("放映到屏幕 2（1920×1080）")));

        screens.Unplug(Projector());
        QCOMPARE(state->text(), QStringLiteral("! 待处理"));
        QVERIFY(text->text().contains(QStringLiteral("“%1”没有接上").arg(Projector()->name())));
        QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("按钮_放映到"))); // nothing to project to
        screens.PlugIn(Projector());
        QCOMPARE(state->text(), QStringLiteral("✓ 已就绪"));
        QVERIFY(window.findChild<QPushButton*>(QStringLiteral("按钮_放映到")));

        window.findChild<QPushButton*>(QStringLiteral("按钮_只用本机屏幕"))->click();
        QCOMPARE(SavedStageScreen(), QString::fromUtf8(kStageOnLaptop));
        QVERIFY(text->text().startsWith(QStringLiteral("只用本机屏幕（接着的屏幕 2（1920×1080）不放映）")));
        QCOMPARE(state->text(), QStringLiteral("✓ 已就绪"));
    }
};

QTEST_MAIN(PreShowTwoScreensTest)
#include "test_preshow_two_screens.moc"
