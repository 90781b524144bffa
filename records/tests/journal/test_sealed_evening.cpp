// A sealed evening (封存): the draw windows show the seal's code, ask the hall
// for digits before anything is drawn (a button refused, not held), draw
// from the evening's secret as well, and the record checks with "名单、计划和
// 规则与 3 月 24 日封存的相同"; a record whose data differs from the seal, or
// whose seal, secret or digits were changed, is "不一致".
#include "data/evening_seal.h"
#include "data/program_settings.h"
#include "grid/grid_draw_window.h"
#include "journal/draw_record.h"
#include "journal/record_replay.h"
#include "records/record_verify.h"
#include "roster/roster_draw_window.h"
#include "runtime/files.h"
#include "runtime/key_chain.h"
#include "support/fakes.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

const QString kRecord = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.record.json");

void PrepareEvening(TestEnvironment& env)
{
    // Enough names that a replay keyed otherwise does not draw the same
    // winners by chance.
    QByteArray names;
    for (int i = 1; i <= 1000; ++i)
        names += gbk("员工") + QByteArray::number(i) + "\r\n";
    env.writeRunFile("奖品名单/姓名抽奖名单.txt", names);
    env.writeRunFile("奖品名单/号码抽奖名单.txt", "001\r\n002\r\n003\r\n");
    env.writeRunFile("奖品名单/抽奖奖品.txt", gbk("电视\r\n手机\r\n音箱\r\n"));
    // As the main window loads it.
    env.state.prizeList = {gbk("电视"), gbk("手机"), gbk("音箱")};
    SaveSwitch(ProgramSwitch::WinnerCard, false);
}

void Click(QWidget& window, const char* name)
{
    window.findChild<QPushButton*>(QString::fromUtf8(name))->click();
}

void TypeHallDigits(QWidget& window, const QString& digits)
{
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    auto* field = xl::testing::FindControl<QLineEdit>(window, "编辑框_现场随机数");
    field->setFocus();
    field->setText(digits);
    QTest::keyClick(field, Qt::Key_Return);
}

// A sealed opening of the name draw: two stops, saved.
QJsonObject SealedRosterRecord(TestEnvironment& env, EveningSeal* seal, bool byPlan = false)
{
    PrepareEvening(env);
    if (byPlan) {
        env.writeRunFile("奖品名单/抽奖计划.csv", gbk("奖项,奖品,数量,每次抽取,排除已中奖\r\n一等奖,电视,3,1,是\r\n"));
        SaveSwitch(ProgramSwitch::DrawByPlan, true);
    }
    if (!MakeSeal(QString(), seal))
        return {};
    {
        RosterDrawWindow window(env.state);
        window.show();
        for (int i = 0; i < 2; ++i) {
            Click(window, "按钮姓名抽奖");
            Click(window, "按钮姓名抽停止");
        }
        TypeHallDigits(window, QStringLiteral("385912"));
        for (int i = 0; i < 2; ++i) {
            Click(window, "按钮姓名抽奖");
            Click(window, "按钮姓名抽停止");
        }
        env.messages.answers = {0};
        window.close();
    }
    return QJsonDocument::fromJson(env.readDesktopFile(kRecord)).object();
}

QJsonObject FirstOpening(const QJsonObject& record)
{
    return record.value("openings").toArray().at(0).toObject();
}

RecordVerdict Verify(const TestEnvironment& env, const QJsonObject& opening)
{
    const QJsonObject root = RecordDocument(QJsonArray{opening});
    return VerifyRecord(QJsonDocument(root).toJson(), env.runDir() + QStringLiteral("/奖品名单"));
}

// The opening's code again after an edit, as a forger who rewrote the
// record would make it: only the seal's own checks are left to catch it.
void Recode(QJsonObject& opening)
{
    opening.insert("code", OpeningCode(opening));
}

} // namespace

class SealedEveningTest : public QObject {
    Q_OBJECT
private slots:
    // The stream key under a seal, pinned: the chain key keyed by the
    // secret, then by the hall's digits; without a secret it is as before.
    void theStreamDependsOnTheSecretAndTheDigits()
    {
        QByteArray key;
        for (int i = 1; i <= 32; ++i)
            key.append(char(i));
        const QByteArray secret(32, '\x5a');
        QCOMPARE(StopStreamKey(key, {}, {}), key);
        QCOMPARE(StopStreamKey(key, {}, "123456"), HallStopKey(key, "123456"));
        QCOMPARE(StopStreamKey(key, secret, {}).toHex(),
                 QByteArray("2fcb3b3c3acaa4ba1023aa7187f33ee2853e06de993eb91c1f4f26356085be2d"));
        QCOMPARE(StopStreamKey(key, secret, "123456"), HallStopKey(StopStreamKey(key, secret, {}), "123456"));
        // Knowing the secret and the chain key does not give the stream
        // the hall's digits make.
        QVERIFY(StopStreamKey(key, secret, "123456") != StopStreamKey(key, secret, "123457"));
        StopKeyedRandom plain(Sha256("root"), 4, 2);
        StopKeyedRandom sealed(Sha256("root"), 4, 2);
        QVERIFY(sealed.SetEveningSecret(secret));
        QVERIFY(!sealed.SetEveningSecret(secret)); // once
        std::vector<int> a, b;
        for (int i = 0; i < 8; ++i) {
            a.push_back(plain.Int(1, 1000000));
            b.push_back(sealed.Int(1, 1000000));
        }
        QVERIFY(a != b);
        QVERIFY(!plain.SetEveningSecret(secret)); // not once a stop drew
    }

    // The whole evening: the window shows the seal, refuses the buttons
    // before the digits (nothing drawn, nothing held for later), draws
    // after them, and the saved record checks against the seal.
    void aSealedEveningVerifies()
    {
        TestEnvironment env;
        PrepareEvening(env);
        EveningSeal seal;
        QVERIFY(MakeSeal(QString(), &seal));
        {
            RosterDrawWindow window(env.state);
            window.show();
            auto* code = xl::testing::FindControl<QLabel>(window, "透明标签_本轮校验码");
            QVERIFY2(code->text().startsWith(QStringLiteral("已封存：") + seal.Code() + QLatin1Char('\n')),
                     qPrintable(code->text()));
            // Asked for the hall's numbers although the switch is off.
            QVERIFY(!SwitchOn(ProgramSwitch::HallNumbers));
            Click(window, "按钮姓名抽奖");
            Click(window, "按钮姓名抽停止");
            Click(window, "按钮号码抽奖");
            QVERIFY(!window.draw().busy());
            QCOMPARE(window.record().Opening(false).value("stops").toArray().size(), 0);
            TypeHallDigits(window, QStringLiteral("385912"));
            QVERIFY(!window.draw().busy()); // the refused start was not held
            for (int stop = 0; stop < 3; ++stop) {
                Click(window, "按钮姓名抽奖");
                Click(window, "按钮姓名抽停止");
            }
            QCOMPARE(window.record().Opening(false).value("stops").toArray().size(), 3);
            env.messages.answers = {0};
            window.close();
        }
        const QJsonObject opening = FirstOpening(QJsonDocument::fromJson(env.readDesktopFile(kRecord)).object());
        QCOMPARE(opening.value("seal").toObject().value("digest").toString(), seal.Digest());
        const RecordVerdict verdict = Verify(env, opening);
        const QString all = verdict.lines.join('\n');
        QVERIFY2(verdict.exitCode == 0, qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("第 1 次打开：一致：名单、计划和规则与 3 月 24 日封存的相同")),
                 qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("封存码 ") + seal.Code()), qPrintable(all));
        // Without its seal the same record does not replay: the seal's
        // secret keyed every stop.
        QJsonObject unsealed = opening;
        unsealed.remove("seal");
        unsealed.remove("eveningSecret");
        Recode(unsealed);
        const RecordVerdict without = Verify(env, unsealed);
        QCOMPARE(without.exitCode, 1);
        QVERIFY2(without.lines.join('\n').contains(QStringLiteral("随机数不符")), qPrintable(without.lines.join('\n')));
    }

    // A sealed rule turned within the window draws nothing until it is as
    // sealed again.
    void aSealedRuleTurnedInTheWindowDrawsNothing()
    {
        TestEnvironment env;
        PrepareEvening(env);
        QVERIFY(MakeSeal(QString()));
        RosterDrawWindow window(env.state);
        window.show();
        TypeHallDigits(window, QStringLiteral("385912"));
        auto* exclude = xl::testing::FindControl<QCheckBox>(window, "选择框_排除已中奖");
        exclude->click();
        Click(window, "按钮姓名抽奖");
        QVERIFY(!window.draw().busy());
        const QString note = xl::testing::FindControl<QLabel>(window, "标签_提示")->text();
        QVERIFY2(note.contains(QStringLiteral("设置“排除已中奖”与封存")), qPrintable(note));
        exclude->click();
        Click(window, "按钮姓名抽奖");
        QVERIFY(window.draw().busy());
        Click(window, "按钮姓名抽停止");
        env.messages.answers = {0};
        window.close();
    }

    // A record changed after the evening, each way it could differ from
    // the seal, even with its code made again to match.
    void aRecordThatDiffersFromTheSealFails_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("said");
        QTest::newRow("a list other than sealed")
            << 0 << QStringLiteral("名单“姓名抽奖名单.txt”与 3 月 24 日封存的不同");
        QTest::newRow("a prize not in the sealed prize list") << 1 << QStringLiteral("不是封存的“抽奖奖品.txt”中的");
        QTest::newRow("the seal edited") << 2 << QStringLiteral("记录中的封存无法核对");
        QTest::newRow("another secret") << 3 << QStringLiteral("晚会密钥不是封存时承诺的那一个");
        QTest::newRow("no hall's numbers") << 4 << QStringLiteral("封存的抽奖没有输入现场随机数");
        QTest::newRow("opened before the seal") << 5 << QStringLiteral("这一次打开在封存之前");
        QTest::newRow("a plan other than sealed") << 6 << QStringLiteral("抽奖计划与 3 月 24 日封存的不同");
    }
    void aRecordThatDiffersFromTheSealFails()
    {
        QFETCH(int, edit);
        QFETCH(QString, said);
        TestEnvironment env;
        EveningSeal seal;
        QJsonObject opening = FirstOpening(SealedRosterRecord(env, &seal, edit == 6));
        QVERIFY(!opening.isEmpty());
        QCOMPARE(Verify(env, opening).exitCode, 0);
        QJsonArray lists = opening.value("lists").toArray();
        switch (edit) {
        case 0:
        case 1:
            for (auto&& v : lists) {
                QJsonObject list = v.toObject();
                if (edit == 0 && list.value("role") == QJsonValue(QStringLiteral("names")))
                    list.insert("sha256", Sha256Hex("other names"));
                if (edit == 1 && list.value("role") == QJsonValue(QStringLiteral("prizes"))) {
                    const TextList items{gbk("汽车")};
                    list.insert("items", RecordTexts(items));
                    list.insert("sha256", Sha256Hex(ItemsBytes(items)));
                    list.insert("entries", 1);
                }
                v = list;
            }
            opening.insert("lists", lists);
            break;
        case 2: {
            QJsonObject edited = opening.value("seal").toObject();
            edited.insert("reason", QStringLiteral("改过"));
            opening.insert("seal", edited);
            break;
        }
        case 3: opening.insert("eveningSecret", QString::fromLatin1(QByteArray(32, '\x11').toHex())); break;
        case 4: opening.remove("hall"); break;
        case 5: opening.insert("opened", seal.sealed.addSecs(-3600).toString(Qt::ISODate)); break;
        case 6:
            QVERIFY(!ListByRole(opening, "plan").isEmpty());
            for (auto&& v : lists) {
                QJsonObject list = v.toObject();
                if (list.value("role") == QJsonValue(QStringLiteral("plan"))) {
                    const TextList items{gbk("一等奖,电视,30,1,是")};
                    list.insert("items", RecordTexts(items));
                    list.insert("sha256", Sha256Hex(ItemsBytes(items)));
                }
                v = list;
            }
            opening.insert("lists", lists);
            break;
        }
        Recode(opening);
        const RecordVerdict verdict = Verify(env, opening);
        const QString all = verdict.lines.join('\n');
        QCOMPARE(verdict.exitCode, 1);
        QVERIFY2(all.contains(QStringLiteral("第 1 次打开：不一致：")) && all.contains(said), qPrintable(all));
        QVERIFY2(!all.contains(QStringLiteral("封存的相同")), qPrintable(all));
    }

    // The grid asks the hall too: its buttons draw nothing before the
    // digits, and an opening without a seal draws as before.
    void theGridRefusesItsButtonsBeforeTheDigits()
    {
        TestEnvironment env;
        env.writeRunFile(QStringLiteral("宫格抽/gongge.ini"),
                         QByteArray("[") + gbk("横排") + "]\r\n100=3\r\n[" + gbk("竖排") + "]\r\n100=2\r\n");
        TextList prizes;
        for (int i = 1; i <= 10; ++i)
            prizes.append("p" + QByteArray::number(i));
        env.state.gridPrizeList = prizes;
        {
            GridDrawWindow plain(env.state);
            plain.show();
            QVERIFY(!plain.findChild<QLineEdit*>(QStringLiteral("编辑框_现场随机数")));
            Click(plain, "按钮开始");
            QVERIFY(plain.draw().running());
            Click(plain, "按钮停止");
            env.messages.answers = {1, 1};
            plain.close();
        }
        QVERIFY(MakeSeal(QString()));
        QCOMPARE(int(CheckSeal().is), int(SealState::Is::Fine));
        GridDrawWindow w(env.state);
        w.show();
        QVERIFY(w.record().sealed());
        QVERIFY(!w.draw().MayDraw());
        Click(w, "按钮开始");
        QVERIFY(!w.draw().running());
        TypeHallDigits(w, QStringLiteral("4"));
        QVERIFY(!w.draw().running());
        Click(w, "按钮开始");
        QVERIFY(w.draw().running());
        QVERIFY(w.record().sealed());
        env.messages.answers = {1, 1};
        w.close();
    }
};

QTEST_MAIN(SealedEveningTest)
#include "test_sealed_evening.moc"
