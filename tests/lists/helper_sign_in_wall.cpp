// Opens the sign-in wall full screen with guests already arrived, in one of
// the event's themes, for looking at it by eye:
//   XINGLAN_RUN_DIR=<empty folder> helper_sign_in_wall 新春红|科技蓝|典雅金 <guests> [phones]
// With "phones", check-in from phones runs on the loopback address and the
// wall shows its code.
#include "data/checkin.h"
#include "kit/event_look.h"
#include "lists/sign_in_wall.h"
#include "phones/phone_service.h"
#include "runtime/gbk.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString theme = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("新春红");
    const int guests = argc > 2 ? std::max(0, QByteArray(argv[2]).toInt()) : 200;
    xl::EventLook look;
    look.title = QStringLiteral("星澜科技 2027 年会");
    look.subtitle = QStringLiteral("欢迎签到");
    look.theme = xl::ThemeNamed(theme).value_or(xl::LookTheme::Red);
    QString error;
    if (!xl::SaveLook(look, &error))
        qWarning("%s", qPrintable(error));
    const QString surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾");
    const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉萍红建文辉力");
    QList<xl::Person> people;
    for (int i = 0; i < guests; ++i) {
        QString name = surnames.at(i % surnames.size());
        name += given.at((i * 7) % given.size());
        if (i % 3)
            name += given.at((i * 13 + 5) % given.size());
        people.append({xl::ToGbk(name), QByteArray::number(10000 + i), QByteArray()});
    }
    auto store = std::make_shared<xl::CheckInStore>(people);
    store->Open(QDir(qEnvironmentVariable("XINGLAN_RUN_DIR")).filePath(QStringLiteral("checkin.csv")));
    if (argc > 3 && QByteArray(argv[3]) == "phones") {
        const QString why = xl::PhoneCheckIn::Current().Start(store, QHostAddress::LocalHost);
        if (!why.isEmpty())
            qWarning("%s", qPrintable(why));
    }
    xl::SignInWall wall(*store);
    for (int i = 0; i < guests; ++i) {
        store->Mark(i);
        wall.Arrived(i);
    }
    wall.ShowOnStageScreen();
    const int shown = app.exec();
    xl::PhoneCheckIn::Current().Stop();
    return shown;
}
