// "彩排" in the main window: the draws of a rehearsal are marked on the stage
// and write only to the rehearsal's folder, and "结束彩排" leaves every file
// of the evening as it was, with the plan and "排除已中奖" where they stood.
#include "app/main_window.h"
#include "data/paths.h"
#include "data/prize_plan.h"
#include "data/program_settings.h"
#include "data/rehearsal.h"
#include "data/winners.h"
#include "grid/grid_draw_window.h"
#include "roster/roster_draw_window.h"
#include "runtime/gbk.h"
#include "runtime/key_chain.h"
#include "support/fakes.h"
#include "wheel/wheel_draw_window.h"

#include <QDirIterator>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// Every file under `folder`, by its relative path, with the SHA-256 of its bytes.
QMap<QString, QByteArray> Digests(const QString& folder)
{
    QMap<QString, QByteArray> digests;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            digests.insert(QDir(folder).relativeFilePath(path), Sha256(file.readAll()));
    }
    return digests;
}

QString Shown(QWidget& window, const char* name)
{
    return xl::testing::FindControl<QLabel>(window, name)->text();
}

} // namespace

class RehearsalTest : public QObject {
    Q_OBJECT
private slots:
    void aRehearsalLeavesTheEveningAsItWas()
    {
        TestEnvironment env;
        QByteArray names;
        for (int i = 1; i <= 10; ++i)
            names += gbk("员工") + QByteArray::number(i) + "\r\n";
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", names);
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::DrawByPlan, true);
        QVERIFY(WritePlanFile(RunPathU8(datafile::kPrizePlan),
                              {{gbk("一等奖"), gbk("电脑"), 1, 1, true}, {gbk("二等奖"), gbk("耳机"), 3, 1, true}})
                    .ok);
        const auto drawAndSave = [&](const char* level, const char* progress, int listAtStart, bool marked) {
            RosterDrawWindow window(env.state);
            window.show();
            QCOMPARE(window.findChild<QLabel*>(QStringLiteral("标签_彩排")) != nullptr, marked);
            QCOMPARE(Shown(window, "标签_计划奖项"), QString::fromUtf8(level));
            QCOMPARE(Shown(window, "标签_计划进度"), QString::fromUtf8(progress));
            QTest::keyClick(&window, Qt::Key_Space);
            QCOMPARE(env.state.roster.nameList.size(), listAtStart);
            QTest::keyClick(&window, Qt::Key_Space);
            env.messages.answers = {0}; // save
            window.close();
        };
        // The evening so far: the first prize drawn and saved in this run.
        drawAndSave("一等奖", "已抽 0 / 1", 10, false);
        const QMap<QString, QByteArray> run = Digests(env.runDir());
        const QMap<QString, QByteArray> desktop = Digests(env.desktopDir());
        QVERIFY(desktop.size() >= 2); // the results and their record

        MainWindow main(env.state);
        auto* button = xl::testing::FindControl<QPushButton>(main, "按钮_彩排");
        auto* newEvent = xl::testing::FindControl<QPushButton>(main, "按钮_新的活动");
        QCOMPARE(button->text(), QStringLiteral("彩排"));
        button->click();
        QVERIFY(InRehearsal());
        QCOMPARE(button->text(), QStringLiteral("结束彩排"));
        QCOMPARE(button->accessibleName(), button->text());
        QVERIFY(!newEvent->isEnabled());

        // The rehearsal draws the plan from its start, its winner marked
        // "彩排", twice (its second opening follows its first), and what it
        // saves goes to its own folder.
        drawAndSave("一等奖", "已抽 0 / 1", 10, true);
        drawAndSave("二等奖", "已抽 0 / 3", 9, true);
        {
            RosterDrawWindow window(env.state);
            QLabel* mark = xl::testing::FindControl<QLabel>(window, "标签_彩排");
            QCOMPARE(mark->text(), QStringLiteral("彩排"));
            QCOMPARE(mark->accessibleName(), QStringLiteral("彩排"));
            env.messages.answers = {1};
        }
        for (QWidget* other : {static_cast<QWidget*>(new GridDrawWindow(env.state)),
                               static_cast<QWidget*>(new WheelDrawWindow(env.state))}) {
            QCOMPARE(Shown(*other, "标签_彩排"), QStringLiteral("彩排"));
            env.messages.answers = {1};
            other->close();
            delete other;
        }
        const QString resultsName = FromGbk(WinnersFileName(DrawKind::Roster));
        QVERIFY(QFile::exists(RehearsalFolderPath() + QStringLiteral("/桌面/") + resultsName));
        QCOMPARE(Digests(env.desktopDir()), desktop);

        button->click(); // 结束彩排
        QVERIFY(!InRehearsal());
        QCOMPARE(button->text(), QStringLiteral("彩排"));
        QVERIFY(newEvent->isEnabled());
        QCOMPARE(Digests(env.runDir()), run);
        QCOMPARE(Digests(env.desktopDir()), desktop);

        // The evening goes on where it stood: the second round, its first
        // winner out of the list.
        drawAndSave("二等奖", "已抽 0 / 3", 9, false);
    }
};

QTEST_MAIN(RehearsalTest)
#include "test_rehearsal.moc"
