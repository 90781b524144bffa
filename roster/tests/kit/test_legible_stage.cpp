// Read from the back of the hall: on every screen from 1366x768 to 3840x2160
// and on 4:3, the rolling name is at least 8 % of the stage's height, and a
// result and the plan's round at least 4 %.
#include "grid/grid_draw_window.h"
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
};

QTEST_MAIN(LegibleStageTest)
#include "test_legible_stage.moc"
