// Opens the number and name draw full screen in a look of the event's with a
// pool of names turning on the sphere, for looking at it by eye, and takes a
// screenshot of the screen:
//   helper_sphere_stage NAMES THEME rolling|flying|card WINNERS [SHOT.png [PRIZES_FOLDER]]
#include "data/program_settings.h"
#include "kit/event_look.h"
#include "kit/name_sphere_stage.h"
#include "roster/roster_draw_window.h"
#include "roster/roster_sphere.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

using namespace xl;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 300;
    const QString theme = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("科技蓝");
    const QString phase = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("rolling");
    const int winners = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 1;
    const QString shot = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    const QString prizes = argc > 6 ? QString::fromLocal8Bit(argv[6]) : QString();
    testing::TestEnvironment env;
    // Names as an HR sheet gives them: a surname and one or two given characters.
    const QString surnames = QStringLiteral(
        "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤");
    const QString given = QStringLiteral(
        "伟芳娜秀敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉萍红娥玲芬燕彬鹏辉斌宇浩凯健俊帆帅旭宁龙林欣佳琪雪梅慧晨阳婷瑶怡");
    Text names;
    for (int i = 0; i < count; ++i) {
        QString name = QString(surnames[i % surnames.size()]) + given[(i / surnames.size() + i * 7) % given.size()];
        if (i % 3 != 0)
            name += given[(i * 13 + i / 97) % given.size()];
        names += ToGbk(name) + "\r\n";
    }
    env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), names);
    if (!prizes.isEmpty()) {
        QDir().mkpath(env.runDir() + QStringLiteral("/奖品"));
        for (const QString& file : QDir(prizes).entryList({QStringLiteral("*.png")})) {
            QFile::copy(prizes + QLatin1Char('/') + file, env.runDir() + QStringLiteral("/奖品/") + file);
            env.state.prizeList << ToGbk(file.chopped(4));
        }
    }
    EventLook look;
    look.title = QStringLiteral("星澜科技 2027 年会");
    look.subtitle = QStringLiteral("感恩同行 · 共赴新程");
    look.theme = ThemeNamed(theme).value_or(LookTheme::Blue);
    QString error;
    SaveLook(look, &error);
    RosterDrawWindow window(env.state);
    // Full screen, where the stage shows the show only (no window manager
    // here: the geometry too).
    window.setGeometry(window.screen()->geometry());
    window.showFullScreen();
    window.findChild<QLineEdit*>(QStringLiteral("编辑框抽奖次数"))->setText(QString::number(winners));
    QTimer::singleShot(500, [&] { window.draw().Start(RosterMode::Name); });
    int shotAt = 2600;
    if (phase != QLatin1String("rolling")) {
        QTimer::singleShot(2500, [&] { window.draw().Stop(); });
        shotAt = phase == QLatin1String("flying") ? 2500 + 450 : 2500 + 1600;
    }
    if (!shot.isEmpty()) {
        QTimer::singleShot(shotAt, [&] {
            window.screen()->grabWindow(0).save(shot);
            const NameSphereStage* stage = window.sphere()->stage();
            qInfo("phase %d at %.2f s of the flight", int(stage->phase()), stage->flightSeconds());
            qInfo("names %lld, wall %d, cards made %d, frames %lld", static_cast<long long>(stage->names()),
                  stage->onWall(), stage->cardsMade(), static_cast<long long>(stage->frames()));
            app.quit();
        });
    }
    return app.exec();
}
