// The check-in window with phones beside the door: the switch starts and
// stops the server and is saved, the QR code and the address show while it
// runs, and a phone's check-in shows in the window's count at once.
#include "data/program_settings.h"
#include "lists/checkin_window.h"
#include "lists/sign_in_wall.h"
#include "phones/phone_service.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include "phone_client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace xl;
using namespace phones_test;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

class TestPhoneWindow : public QObject {
    Q_OBJECT

private slots:
    void switchRunsTheServerAndPhonesCount()
    {
        TestEnvironment env;
        auto store = std::make_shared<CheckInStore>(
            QList<Person>{{gbk("张小三"), "1001", gbk("销售部")}, {gbk("李娜"), "1002", gbk("")}});
        QVERIFY(store->Open(env.runDir() + QStringLiteral("/签到记录.csv")).isEmpty());
        CheckInWindow window(*store);
        window.OfferPhones(store);
        window.show();
        QVERIFY(window.phones());
        QCOMPARE(window.phones()->text(), QStringLiteral("手机签到"));
        QCOMPARE(window.phones()->accessibleName(), QStringLiteral("手机签到"));
        QVERIFY(!window.phones()->isChecked());
        QVERIFY(!window.phoneCode()->isVisible());
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("手机签到提示"))->isVisible(), PhoneAddresses().isEmpty());
        auto* trial = window.findChild<QPushButton*>(QStringLiteral("用手机试一试"));
        QVERIFY(trial && !trial->isEnabled());

        // On this machine the test picks loopback, where the organiser
        // picks the venue's address.
        window.phoneAddress()->addItem(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"));
        window.phoneAddress()->setCurrentIndex(window.phoneAddress()->count() - 1);
        window.phones()->click();
        QVERIFY(PhoneCheckIn::Current().Running());
        QCOMPARE(PhoneCheckIn::Current().Store(), store);
        QVERIFY(window.phones()->isChecked());
        QVERIFY(window.phoneCode()->isVisible());
        QVERIFY(!window.phoneCode()->pixmap().isNull());
        const QUrl page(window.phoneLink()->text());
        QCOMPARE(page.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(window.phoneLink()->accessibleName(), window.phoneLink()->text());
        QVERIFY(trial->isEnabled());
        QCOMPARE(ProgramSettings().Saved(Setting::PhoneCheckIn), std::optional<bool>(true));
        QCOMPARE(FromGbk(ProgramSettings().TextOf(Setting::PhoneAddress)), QStringLiteral("127.0.0.1"));

        Reply reply;
        RunClients({[&] {
            reply = Exchange(quint16(page.port()),
                             Post(page.path().toLatin1(), Form(QStringLiteral("1002"), QStringLiteral("李娜"))));
        }});
        QVERIFY2(QString::fromUtf8(reply.body).contains(QStringLiteral("签到成功")), reply.body.constData());
        QCOMPARE(window.count()->text(), QStringLiteral("已签到 1 / 2"));
        QCOMPARE(window.answer()->text(), QStringLiteral("✓ 李娜已签到"));

        // The wall in the hall: the code while phones check in, the names
        // masked as they arrive (from the door or a phone), the newest first.
        SignInWall* wall = window.OpenWall();
        QVERIFY(wall->isVisible());
        QVERIFY(!wall->code()->pixmap().isNull());
        QCOMPARE(wall->count()->text(), QStringLiteral("已签到 1 / 2"));
        window.input()->setText(QStringLiteral("1001"));
        window.Submit();
        QCOMPARE(wall->count()->text(), QStringLiteral("已签到 2 / 2"));
        QCOMPARE(wall->names().at(0), QStringLiteral("张*三"));
        window.input()->setText(QStringLiteral("1001")); // again: nobody new
        window.Submit();
        QCOMPARE(wall->names().size(), 1);

        trial->click();
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(env.messages.lastText().contains(QStringLiteral("AP 隔离")));

        window.phones()->click();
        QVERIFY(!PhoneCheckIn::Current().Running());
        QVERIFY(!window.phoneCode()->isVisible());
        QVERIFY(!wall->code()->isVisible());
        QCOMPARE(ProgramSettings().Saved(Setting::PhoneCheckIn), std::optional<bool>(false));
        // Off, no port is open.
        Reply after;
        RunClients({[&] { after = Exchange(quint16(page.port()), Get(page.path().toLatin1())); }});
        QCOMPARE(after.status, 0);
    }
};

QTEST_MAIN(TestPhoneWindow)
#include "test_phone_window.moc"
