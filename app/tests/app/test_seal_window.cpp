// "封存…": the window seals and seals again (naming the old code, never
// without a reason), and a draw window does not open on a file changed since
// the seal: the organiser is told which file and may seal again, after which
// the draw opens under the new seal.
#include "app/draw_windows.h"
#include "app/seal_window.h"
#include "data/evening_seal.h"
#include "data/program_settings.h"
#include "roster/roster_draw_window.h"
#include "support/fakes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

void PrepareEvening(TestEnvironment& env)
{
    env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n"));
    SaveSwitch(ProgramSwitch::WinnerCard, false);
}

// Acts on the modal windows as they come up: the seal window gets `reason`
// and seals again; a draw window is noted (its code label) and closed.
class ModalHand : public QObject {
public:
    explicit ModalHand(QString reason) : reason_(std::move(reason))
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (!top->isVisible())
                    continue;
                if (auto* seal = qobject_cast<SealWindow*>(top)) {
                    seal->reasonBox()->setText(reason_);
                    seal->findChild<QPushButton*>(QStringLiteral("按钮_封存"))->click();
                    sealCodes << seal->codeLabel()->text();
                    seal->accept();
                } else if (auto* draw = qobject_cast<RosterDrawWindow*>(top)) {
                    drawCodes << draw->findChild<QLabel*>(QStringLiteral("透明标签_本轮校验码"))->text();
                    draw->close();
                }
            }
        });
        timer_.start();
    }
    QStringList sealCodes;
    QStringList drawCodes;

private:
    QString reason_;
    QTimer timer_;
};

} // namespace

class SealWindowTest : public QObject {
    Q_OBJECT
private slots:
    void theWindowSealsAndSealsAgainWithAReason()
    {
        TestEnvironment env;
        PrepareEvening(env);
        SealWindow window;
        QCOMPARE(window.stateLabel()->text(), QStringLiteral("现在没有封存：抽奖和平时一样。"));
        auto* seal = window.findChild<QPushButton*>(QStringLiteral("按钮_封存"));
        QCOMPARE(seal->text(), QStringLiteral("封存"));
        seal->click();
        const QString first = SealInForce()->Code();
        QCOMPARE(window.codeLabel()->text(), first);
#ifdef XL_SEAL_QR
        QVERIFY(!window.qrLabel()->pixmap().isNull());
#endif
        QCOMPARE(seal->text(), QStringLiteral("重新封存"));
        // Again, without a reason: refused and said.
        seal->click();
        QCOMPARE(window.stateLabel()->text(), QStringLiteral("没有封存：重新封存须写明原因"));
        QCOMPARE(SealInForce()->Code(), first);
        window.reasonBox()->setText(QStringLiteral("奖品换了"));
        seal->click();
        QVERIFY(SealInForce()->Code() != first);
        QCOMPARE(window.codeLabel()->text(), SealInForce()->Code());
        QCOMPARE(SealCode(SealInForce()->before), first);
        QCOMPARE(SealInForce()->reason, QStringLiteral("奖品换了"));
    }

    void aFileChangedSinceTheSealKeepsTheDrawWindowShut()
    {
        TestEnvironment env;
        PrepareEvening(env);
        QVERIFY(MakeSeal(QString()));
        const QString first = SealInForce()->Code();
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n"));
        // "取消": no window, and the message names the file and the seal.
        {
            ModalHand hand{QString()};
            env.messages.answers = {1};
            OpenDrawWindow(DrawKind::Roster, env.state, nullptr);
            QVERIFY(hand.drawCodes.isEmpty());
            QCOMPARE(env.messages.shown.size(), 1);
            const QString told = env.messages.lastText();
            QVERIFY2(told.contains(QStringLiteral("姓名抽奖名单.txt")) && told.contains(first), qPrintable(told));
            QVERIFY(told.contains(QStringLiteral("要重新封存吗")));
        }
        // "重新封存…": sealed again with its reason, then the draw opens under it.
        {
            ModalHand hand(QStringLiteral("李四以外的人离职"));
            env.messages.answers = {0};
            OpenDrawWindow(DrawKind::Roster, env.state, nullptr);
            QCOMPARE(hand.sealCodes.size(), 1);
            const EveningSeal now = *SealInForce();
            QCOMPARE(SealCode(now.before), first);
            QCOMPARE(now.reason, QStringLiteral("李四以外的人离职"));
            QCOMPARE(hand.drawCodes.size(), 1);
            QVERIFY2(hand.drawCodes[0].startsWith(QStringLiteral("已封存：") + now.Code()),
                     qPrintable(hand.drawCodes[0]));
        }
        // The secret gone: told so, and nothing opens.
        {
            QVERIFY(QFile::remove(SealSecretPath()));
            ModalHand hand{QString()};
            env.messages.answers = {1};
            OpenDrawWindow(DrawKind::Roster, env.state, nullptr);
            QVERIFY(hand.drawCodes.isEmpty());
            QVERIFY2(env.messages.lastText().contains(QStringLiteral("晚会密钥文件")),
                     qPrintable(env.messages.lastText()));
        }
    }
};

QTEST_MAIN(SealWindowTest)
#include "test_seal_window.moc"
