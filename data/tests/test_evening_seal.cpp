// 封存: a seal fixes the bytes of every file the draws read and the switches
// that shape them; each one changed afterwards is told by name, a seal file
// edited by hand or a secret that is missing or another seal's is refused,
// and a new seal names the one it replaces and why.
#include "data/evening_seal.h"
#include "data/program_settings.h"
#include "runtime/files.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// An evening with every sealed file present.
void PrepareEvening(TestEnvironment& env)
{
    env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n"));
    env.writeRunFile("奖品名单/号码抽奖名单.txt", "001\r\n002\r\n");
    env.writeRunFile("奖品名单/固定抽奖名单.txt", gbk("特等奖\r\n"));
    env.writeRunFile("奖品名单/抽奖奖品.txt", gbk("电视\r\n冰箱\r\n"));
    env.writeRunFile("奖品名单/人员名单.csv", gbk("姓名,工号,部门\r\n张三,A1,销售部\r\n"));
    env.writeRunFile("奖品名单/抽奖计划.csv", gbk("奖项,奖品,数量,每次抽取,排除已中奖\r\n一等奖,电视,1,1,是\r\n"));
    env.writeRunFile("奖品名单/宫格抽奖奖品.txt", gbk("杯子\r\n伞\r\n"));
    env.writeRunFile("宫格抽/gongge.ini", gbk("[横排]\r\n100=3\r\n"));
    env.writeRunFile("奖品/jiangpi.ini", gbk("[奖品]\r\n100=电视\r\n"));
}

QJsonObject SealFileJson(const TestEnvironment& env)
{
    return QJsonDocument::fromJson(env.readRunFile("奖品名单/封存.json")).object();
}

void WriteSealFileJson(const TestEnvironment& env, const QJsonObject& root)
{
    env.writeRunFile("奖品名单/封存.json", QJsonDocument(root).toJson());
}

} // namespace

class EveningSealTest : public QObject {
    Q_OBJECT
private slots:
    // The digest is over the lines the header of evening_seal.h gives, in
    // that order: pinned, so that the check of a posted code never moves.
    void theDigestIsOverTheDeclaredLines()
    {
        EveningSeal seal;
        seal.sealed = QDateTime(QDate(2027, 1, 2), QTime(18, 30, 0));
        seal.files = {{"names", QString(64, QLatin1Char('a'))}, {"people", QString()}};
        seal.settings = {{QStringLiteral("姓名号码抽奖/排除已中奖"), QStringLiteral("1")}};
        seal.secretSha256 = QString(64, QLatin1Char('b'));
        QCOMPARE(seal.Lines(),
                 QStringLiteral("xinglan-draw-seal 1\nsealed 2027-01-02T18:30:00\nfile names ")
                     + QString(64, QLatin1Char('a'))
                     + QStringLiteral("\nfile people none\nsetting 姓名号码抽奖/排除已中奖 1\nsecret ")
                     + QString(64, QLatin1Char('b')) + QStringLiteral("\nbefore none\nreason \n"));
        QCOMPARE(seal.Digest(), QStringLiteral("52c3b10a34180945c47424b28e9e901beea6ba8db2710284a36bb09b5841640e"));
        QCOMPARE(seal.Code(), QStringLiteral("52C3-B10A-3418-0945"));
        QCOMPARE(seal.DayText(), QStringLiteral("1 月 2 日"));
        // Every switch of the number and name draw is sealed, and the hall's numbers.
        const std::vector<Setting>& sealed = SealedSettings();
        for (Setting rule :
             {Setting::LeaveOutEarlierWinners, Setting::DrawByPlan, Setting::DrawFromPeople, Setting::DrawByWeight})
            QVERIFY(std::find(sealed.begin(), sealed.end(), rule) != sealed.end());
        QVERIFY(std::find(sealed.begin(), sealed.end(), Setting::HideDetails) == sealed.end());
        QCOMPARE(sealed.back(), Setting::HallNumbers);
    }

    // Sealed, the evening is fine; each sealed file changed, removed or
    // added afterwards is named; so is a sealed switch turned.
    void eachSealedFileChangedIsNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes"); // empty: removed
        QTest::addColumn<QString>("named");
        for (const auto& [file, name] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"奖品名单/姓名抽奖名单.txt", "姓名抽奖名单.txt"},
                 {"奖品名单/号码抽奖名单.txt", "号码抽奖名单.txt"},
                 {"奖品名单/固定抽奖名单.txt", "固定抽奖名单.txt"},
                 {"奖品名单/抽奖奖品.txt", "抽奖奖品.txt"},
                 {"奖品名单/人员名单.csv", "人员名单.csv"},
                 {"奖品名单/抽奖计划.csv", "抽奖计划.csv"},
                 {"奖品名单/宫格抽奖奖品.txt", "宫格抽奖奖品.txt"},
                 {"宫格抽/gongge.ini", "gongge.ini"},
                 {"奖品/jiangpi.ini", "jiangpi.ini"}})
            QTest::newRow(file) << QString::fromUtf8(file) << QByteArray("changed\r\n") << QString::fromUtf8(name);
        QTest::newRow("a list removed") << QStringLiteral("奖品名单/姓名抽奖名单.txt") << QByteArray()
                                        << QStringLiteral("姓名抽奖名单.txt");
        // One byte more: a weight, a line end.
        QTest::newRow("the people list, one byte")
            << QStringLiteral("奖品名单/人员名单.csv") << gbk("姓名,工号,部门\r\n张三,A1,销售部\r\n\r\n")
            << QStringLiteral("人员名单.csv");
    }
    void eachSealedFileChangedIsNamed()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, named);
        TestEnvironment env;
        PrepareEvening(env);
        EveningSeal made;
        QVERIFY(MakeSeal(QString(), &made));
        SealState state = CheckSeal();
        QCOMPARE(int(state.is), int(SealState::Is::Fine));
        QCOMPARE(state.seal->Code(), made.Code());
        QCOMPARE(state.secret.size(), kSealSecretBytes);
        if (bytes.isEmpty())
            QVERIFY(QFile::remove(env.runDir() + QLatin1Char('/') + file));
        else
            env.writeRunFile(file, bytes);
        state = CheckSeal();
        QCOMPARE(int(state.is), int(SealState::Is::Changed));
        QCOMPARE(state.changed, QStringList{named});
        QVERIFY2(state.Sentence().contains(named) && state.Sentence().contains(made.Code()),
                 qPrintable(state.Sentence()));
    }

    void aSwitchTurnedAfterSealingIsNamed()
    {
        TestEnvironment env;
        PrepareEvening(env);
        QVERIFY(SaveSwitch(ProgramSwitch::LeaveOutEarlierWinners, false));
        QVERIFY(MakeSeal(QString()));
        // A switch that only changes what the stage shows is not the seal's.
        QVERIFY(SaveSwitch(ProgramSwitch::HideDetails, true));
        QCOMPARE(int(CheckSeal().is), int(SealState::Is::Fine));
        QVERIFY(SaveSwitch(ProgramSwitch::LeaveOutEarlierWinners, true));
        const SealState state = CheckSeal();
        QCOMPARE(int(state.is), int(SealState::Is::Changed));
        QCOMPARE(state.changed, QStringList{QStringLiteral("设置“排除已中奖”")});
    }

    // The secret: missing, cut short, or the one of another seal.
    void aSecretMissingOrForeignIsRefused()
    {
        TestEnvironment env;
        PrepareEvening(env);
        QVERIFY(MakeSeal(QString()));
        const QByteArray first = env.readRunFile("封存密钥");
        QCOMPARE(first.size(), kSealSecretBytes);
        // Never in the lists folder handed to whoever checks.
        QVERIFY(!SealSecretPath().contains(QStringLiteral("奖品名单")));
        QVERIFY(QFile::remove(SealSecretPath()));
        QCOMPARE(int(CheckSeal().is), int(SealState::Is::SecretMissing));
        env.writeRunFile("封存密钥", first.left(31));
        QCOMPARE(int(CheckSeal().is), int(SealState::Is::SecretMissing));
        env.writeRunFile("封存密钥", first);
        QVERIFY(MakeSeal(QStringLiteral("名单补了一人")));
        QVERIFY(env.readRunFile("封存密钥") != first); // a fresh secret for every seal
        env.writeRunFile("封存密钥", first);
        const SealState foreign = CheckSeal();
        QCOMPARE(int(foreign.is), int(SealState::Is::SecretForeign));
        QVERIFY2(foreign.Sentence().contains(QStringLiteral("来自另一次封存")), qPrintable(foreign.Sentence()));
    }

    // A seal file edited by hand: a digest, a field, a seal left out.
    void aSealFileEditedByHandIsRefused_data()
    {
        QTest::addColumn<int>("edit");
        QTest::newRow("a file's digest") << 0;
        QTest::newRow("the reason") << 1;
        QTest::newRow("the first seal left out") << 2;
        QTest::newRow("not JSON") << 3;
        QTest::newRow("an unknown field") << 4;
    }
    void aSealFileEditedByHandIsRefused()
    {
        QFETCH(int, edit);
        TestEnvironment env;
        PrepareEvening(env);
        QVERIFY(MakeSeal(QString()));
        QVERIFY(MakeSeal(QStringLiteral("奖品换了")));
        QJsonObject root = SealFileJson(env);
        QJsonArray seals = root.value("seals").toArray();
        QJsonObject last = seals.last().toObject();
        switch (edit) {
        case 0: {
            QJsonArray files = last.value("files").toArray();
            QJsonObject names = files[0].toObject();
            names.insert("sha256", QString(64, QLatin1Char('0')));
            files[0] = names;
            last.insert("files", files);
            break;
        }
        case 1: last.insert("reason", QStringLiteral("没有原因")); break;
        case 2: seals.removeFirst(); break;
        case 4: last.insert("winner", QStringLiteral("张三")); break;
        default: break;
        }
        if (edit != 2)
            seals[seals.size() - 1] = last;
        root.insert("seals", seals);
        if (edit == 3)
            env.writeRunFile("奖品名单/封存.json", "{ not json");
        else
            WriteSealFileJson(env, root);
        const SealState state = CheckSeal();
        QCOMPARE(int(state.is), int(SealState::Is::Unreadable));
        QVERIFY(!state.Sentence().isEmpty());
        QVERIFY(!SealInForce());
        // Sealing again needs a reason, and keeps the edited file beside.
        QVERIFY(!MakeSeal(QString()));
        QVERIFY(MakeSeal(QStringLiteral("封存文件被改过")));
        QCOMPARE(int(CheckSeal().is), int(SealState::Is::Fine));
        QCOMPARE(QDir(env.runDir() + QStringLiteral("/奖品名单")).entryList({QStringLiteral("封存（无法读取*")}).size(),
                 1);
    }

    // A new seal over one in force needs a reason, names the old one, and
    // the book keeps both; lifting it lets the draws go as without one.
    void aNewSealNamesTheOldCodeAndTheReason()
    {
        TestEnvironment env;
        PrepareEvening(env);
        EveningSeal first;
        QVERIFY(MakeSeal(QString(), &first));
        QVERIFY(first.before.isEmpty());
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n"));
        const WriteResult noReason = MakeSeal(QStringLiteral("  "));
        QVERIFY(!noReason);
        QCOMPARE(noReason.reason, QStringLiteral("重新封存须写明原因"));
        EveningSeal second;
        QVERIFY(MakeSeal(QStringLiteral("王五入职"), &second));
        QCOMPARE(second.before, first.Digest());
        QCOMPARE(second.reason, QStringLiteral("王五入职"));
        QVERIFY(
            second.Lines().contains(QStringLiteral("before ") + first.Digest() + QStringLiteral("\nreason 王五入职")));
        const SealBook book = ReadSealBook();
        QCOMPARE(book.seals.size(), 2);
        QCOMPARE(book.seals[0].Code(), first.Code());
        QCOMPARE(SealInForce()->Code(), second.Code());
        QCOMPARE(int(CheckSeal().is), int(SealState::Is::Fine));
        QVERIFY(EndSeal(QStringLiteral("晚会结束")));
        QCOMPARE(int(CheckSeal().is), int(SealState::Is::None));
        QVERIFY(!QFile::exists(SealSecretPath()));
        QCOMPARE(ReadSealBook().seals.size(), 2);
    }
};

QTEST_MAIN(EveningSealTest)
#include "test_evening_seal.moc"
