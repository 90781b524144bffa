// Read from the back of the hall: on every screen from 1366x768 to 3840x2160
// and on 4:3, the rolling name is at least 8 % of the stage's height, and a
// result and the plan's round at least 4 %.
#include "data/program_settings.h"
#include "grid/grid_draw_window.h"
#include "kit/hall_show.h"
#include "roster/roster_controls.h"
#include "roster/roster_draw_window.h"
#include "runtime/gbk.h"
#include "support/fakes.h"
#include "wheel/wheel_draw_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

using namespace xl;
using xl::testing::FindControl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

double Share(const QFont& font, const QWidget& window)
{
    return double(font.pixelSize()) / window.height();
}

} // namespace

class LegibleStageTest : public QObject {
    Q_OBJECT
private slots:
    void textHeightsOnEveryScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        for (const QSize size : {QSize(1366, 768), QSize(1600, 900), QSize(1920, 1080), QSize(2560, 1440),
                                 QSize(3840, 2160), QSize(1024, 768), QSize(1600, 1200), QSize(2048, 1536)})
            QTest::addRow("%dx%d", size.width(), size.height()) << size;
    }
    void textHeightsOnEveryScreen()
    {
        QFETCH(QSize, screen);
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("欧阳明月\r\n司马相如\r\n"));
        env.writeRunFile("奖品名单/抽奖计划.csv",
                         gbk("奖项,奖品,数量,每次抽取,排除已中奖\r\n三等奖,蓝牙耳机,2,1,是\r\n"));
        {
            RosterDrawWindow window(env.state);
            window.resize(screen);
            window.show();
            auto* rolling = FindControl<QLabel>(window, "透明标签1");
            rolling->setText(QStringLiteral("欧阳明月"));
            // The font the label paints with, after fitting its width.
            const QFont painted = FitLineFont(rolling->text(), rolling->font(), rolling->width());
            QVERIFY2(Share(painted, window) >= 0.08, qPrintable(QString::number(painted.pixelSize())));
            QVERIFY(Share(FindControl<QLabel>(window, "标签_中奖结果")->font(), window) >= 0.04);
            FindControl<QCheckBox>(window, "选择框_按计划抽奖")->setChecked(true);
            auto* round = FindControl<QLabel>(window, "标签_计划奖项");
            QVERIFY(round->isVisible());
            QVERIFY(Share(round->font(), window) >= 0.04);
            env.messages.answers = {1};
            window.close();
        }
        {
            WheelDrawWindow window(env.state);
            window.resize(screen);
            window.show();
            // A long prize name shrinks, never below 4 %.
            window.SetAnnouncement(gbk("恭喜您抽中一等奖！奖品为：全自动智能扫地机器人套装礼盒（含十二个月耗材）"));
            QVERIFY(Share(window.announcementLabel()->font(), window) >= 0.04);
            window.close();
        }
        {
            GridDrawWindow window(env.state);
            window.resize(screen);
            window.show();
            for (const char* name : {"透明标签1", "透明标签2"})
                QVERIFY2(Share(FindControl<QLabel>(window, name)->font(), window) >= 0.04, name);
            window.close();
        }
    }

    // The name draw's stage in show-only mode: the rolling entry in the
    // middle, large, the result under it filling the lower half, every
    // winner's name whole on its line, all inside the stage.
    void hallStageOnEveryScreen_data() { textHeightsOnEveryScreen_data(); }
    void hallStageOnEveryScreen()
    {
        QFETCH(QSize, screen);
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt",
                         gbk("欧阳明月\r\n司马相如\r\n诸葛晓雯\r\n上官云飞\r\n"
                             "杨丽娟\r\n陈思远\r\n林嘉怡\r\n王子轩\r\n"));
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        RosterDrawWindow window(env.state);
        window.showFullScreen();
        window.resize(screen);
        QTRY_VERIFY(window.findChild<HallBar*>());
        QTRY_COMPARE(window.size(), screen);
        auto* rolling = FindControl<QLabel>(window, "透明标签1");
        QVERIFY(!FindControl<QWidget>(window, "编辑框_号码姓名抽奖品栏")->isVisible());
        window.draw().Start(RosterMode::Name);
        rolling->setText(QStringLiteral("欧阳明月"));
        const QFont painted = FitLineFont(rolling->text(), rolling->font(), rolling->width());
        QVERIFY2(Share(painted, window) >= 0.08, qPrintable(QString::number(painted.pixelSize())));
        const QRect roll = rolling->geometry();
        QVERIFY2(std::abs(roll.center().x() - screen.width() / 2) <= screen.width() / 50,
                 qPrintable(QString::number(roll.center().x())));
        QVERIFY(roll.top() > FindControl<QWidget>(window, "图片框奖品姓号")->geometry().bottom());
        window.draw().Stop("5");
        auto* result = FindControl<QLabel>(window, "标签_中奖结果");
        QVERIFY(result->isVisible());
        QVERIFY(Share(result->font(), window) >= 0.04);
        const QRect line = result->geometry();
        QVERIFY(line.top() >= roll.bottom());
        QVERIFY(line.top() < screen.height() / 2 + screen.height() / 5);
        QVERIFY(line.bottom() < screen.height());
        // Five names and the prize, each name whole on one line, each line
        // as wide as the label takes.
        const QStringList lines = result->text().split(QLatin1Char('\n'));
        const QFontMetrics metrics(result->font());
        int names = 0;
        for (const QString& text : lines) {
            QVERIFY2(metrics.horizontalAdvance(text) <= line.width(), qPrintable(text));
            for (const QString& part : text.split(QStringLiteral("　"), Qt::SkipEmptyParts))
                names += part.size() >= 3 && !part.startsWith(QStringLiteral("获得")) ? 1 : 0;
        }
        QCOMPARE(names, 5);
        QVERIFY(result->accessibleName().startsWith(QStringLiteral("恭喜 ")));
        env.messages.answers = {1};
        window.close();
    }
};

QTEST_MAIN(LegibleStageTest)
#include "test_legible_stage.moc"
