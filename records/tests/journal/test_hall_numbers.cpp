// The hall's numbers ("现场随机数"): the stop key they make with the chain
// key, the digits refused, the independence of the streams two digit
// strings give, and the check of a record that took them.
#include "data/program_state.h"
#include "data/program_settings.h"
#include "grid/grid_draw_window.h"
#include "kit/hall_numbers_box.h"
#include "journal/draw_record.h"
#include "records/record_verify.h"
#include "roster/roster_draw_window.h"
#include "runtime/files.h"
#include "runtime/key_chain.h"
#include "support/fakes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

QByteArray Root(int i)
{
    return Sha256("hall-test-root-" + QByteArray::number(i));
}

// The first stop's outcomes of `count` from 1..10 for `root` and `digits`
// (none: the plain chain key).
std::vector<int> FirstStop(const QByteArray& root, const QByteArray& digits, int count = 1)
{
    StopKeyedRandom random(root, 4, 2);
    if (!digits.isEmpty() && !random.SetHallDigits(digits))
        return {};
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(random.Int(1, 10));
    return values;
}

} // namespace

class HallNumbersTest : public QObject {
    Q_OBJECT
private slots:
    void theStopKeyIsTheHmacOfTheChainKeyAndTheDigits()
    {
        QByteArray key;
        for (int i = 1; i <= 32; ++i)
            key.append(char(i));
        QCOMPARE(HallStopKey(key, "123456").toHex(),
                 QByteArray("23357e54b42e9cb03ea9915633861733809a01c7aaa4b512cd5bef0097cac1f9"));
    }

    void digitsRefused_data()
    {
        QTest::addColumn<QByteArray>("digits");
        QTest::addColumn<int>("check");
        QTest::newRow("six digits") << QByteArray("385912") << int(HallDigitsCheck::Fine);
        QTest::newRow("dice, 32 of them") << QByteArray(32, '6') << int(HallDigitsCheck::Fine);
        QTest::newRow("empty") << QByteArray() << int(HallDigitsCheck::Empty);
        QTest::newRow("1000 characters") << QByteArray(1000, '1') << int(HallDigitsCheck::TooLong);
        QTest::newRow("33 digits") << QByteArray(33, '1') << int(HallDigitsCheck::TooLong);
        QTest::newRow("letters") << QByteArray("12a456") << int(HallDigitsCheck::NotDigits);
        QTest::newRow("a blank") << QByteArray("123 456") << int(HallDigitsCheck::NotDigits);
        QTest::newRow("full-width digits") << gbk("１２３") << int(HallDigitsCheck::NotDigits);
    }
    void digitsRefused()
    {
        QFETCH(QByteArray, digits);
        QFETCH(int, check);
        QCOMPARE(int(CheckHallDigits(digits)), check);
        StopKeyedRandom random(Root(0), 4, 2);
        QCOMPARE(random.SetHallDigits(digits), check == int(HallDigitsCheck::Fine));
    }

    void theSameDigitsReplayTheSameStopsAndOnlyBeforeTheFirstDraw()
    {
        const QByteArray root = Root(1);
        const auto stops = [&](const QByteArray& digits) {
            StopKeyedRandom random(root, 4, 2);
            random.SetHallDigits(digits);
            std::vector<int> values;
            for (int stop = 0; stop < 4; ++stop) { // the whole chain
                for (int i = 0; i < 5; ++i)
                    values.push_back(random.Int(1, 1000000));
                random.EndStop();
            }
            return values;
        };
        QCOMPARE(stops("385912"), stops("385912"));
        QVERIFY(stops("385912") != stops("385913"));
        QVERIFY(FirstStop(root, "385912", 5) != FirstStop(root, {}, 5));
        // Once a stop drew, its stream is settled; and digits are taken once.
        StopKeyedRandom drawn(root, 4, 2);
        drawn.Int(1, 10);
        QVERIFY(!drawn.SetHallDigits("385912"));
        StopKeyedRandom twice(root, 4, 2);
        QVERIFY(twice.SetHallDigits("385912"));
        QVERIFY(!twice.SetHallDigits("385912"));
        QCOMPARE(twice.hallDigits(), QByteArray("385912"));
    }

    // Two digit strings give independent stops: over many chains the gap
    // between their first outcomes is uniform (chi-square, 9 degrees of
    // freedom, 1% level 21.67), as it would not be if one decided the other.
    void twoDigitStringsGiveIndependentStops()
    {
        constexpr int kChains = 5000;
        int gaps[10] = {};
        for (int i = 0; i < kChains; ++i) {
            const QByteArray root = Root(100 + i);
            const int a = FirstStop(root, "385912").at(0);
            const int b = FirstStop(root, "385913").at(0);
            ++gaps[(b - a + 10) % 10];
        }
        double chi = 0;
        for (int g : gaps)
            chi += (g - kChains / 10.0) * (g - kChains / 10.0) / (kChains / 10.0);
        QVERIFY2(chi < 21.67, qPrintable(QString::number(chi)));
        // And a gap of 0 (the same outcome) is no likelier than any other.
        QVERIFY(gaps[0] < kChains / 10 * 1.2);
    }

    // A grid opening that took the hall's numbers: it checks, and says them;
    // digits changed afterwards, or a stop drawn before they were entered,
    // is "不一致".
    void aRecordWithTheDigitsChecksAndFailsWhenTheyChange()
    {
        TestEnvironment env;
        env.writeRunFile(QStringLiteral("宫格抽/gongge.ini"),
                         QByteArray("[") + gbk("横排") + "]\r\n100=3\r\n[" + gbk("竖排") + "]\r\n100=2\r\n");
        TextList prizes;
        for (int i = 1; i <= 10; ++i)
            prizes.append("p" + QByteArray::number(i));
        env.state.gridPrizeList = prizes;
        QJsonObject opening;
        {
            GridDrawWindow w(env.state);
            w.show();
            QVERIFY(w.record().SetHallDigits("385912"));
            for (int stop = 0; stop < 4; ++stop) {
                w.Start();
                w.draw().Tick();
                w.Stop();
                while (w.draw().running())
                    w.draw().Tick();
            }
            QVERIFY(!w.record().SetHallDigits("111111")); // after the first stop
            opening = w.record().Opening(true);
            env.messages.answers = {1, 1};
            w.close();
        }
        QCOMPARE(opening.value("hall").toObject().value("digits").toString(), QStringLiteral("385912"));
        const auto verify = [](const QJsonObject& one) {
            const QJsonObject root{
                {"format", QStringLiteral("xinglan-draw-record")}, {"version", 4}, {"openings", QJsonArray{one}}};
            return VerifyRecord(QJsonDocument(root).toJson(), QString());
        };
        const RecordVerdict fine = verify(opening);
        QVERIFY2(fine.exitCode == 0, qPrintable(fine.lines.join('\n')));
        QVERIFY(fine.lines.join('\n').contains(QStringLiteral("现场随机数 385912")));

        // Every stop and the opening say other digits: the replay differs.
        QJsonObject changed = opening;
        QJsonObject hall = changed.value("hall").toObject();
        hall.insert("digits", QStringLiteral("385913"));
        changed.insert("hall", hall);
        QJsonArray stops = changed.value("stops").toArray();
        for (auto&& v : stops) {
            QJsonObject stop = v.toObject();
            stop.insert("hall", QStringLiteral("385913"));
            v = stop;
        }
        changed.insert("stops", stops);
        const RecordVerdict wrong = verify(changed);
        QCOMPARE(wrong.exitCode, 1);
        QVERIFY2(wrong.lines.join('\n').contains(QStringLiteral("不一致：随机数不符")),
                 qPrintable(wrong.lines.join('\n')));

        // The digits entered after the stops were drawn.
        QJsonObject late = opening;
        hall = late.value("hall").toObject();
        hall.insert(
            "time",
            QDateTime::fromString(hall.value("time").toString(), Qt::ISODate).addSecs(60).toString(Qt::ISODate));
        late.insert("hall", hall);
        const RecordVerdict before = verify(late);
        QCOMPARE(before.exitCode, 1);
        QVERIFY2(before.lines.join('\n').contains(
                     QStringLiteral("第 1 次：不一致：本次在现场随机数 385912 输入之前就已抽取")),
                 qPrintable(before.lines.join('\n')));

        // The opening's digits dropped: its stops name digits it never took.
        QJsonObject dropped = opening;
        dropped.remove("hall");
        QCOMPARE(verify(dropped).exitCode, 1);
    }

    // The name draw asks the hall before its first stop: a key draws
    // nothing until digits are taken, bad digits are told in the box, the
    // digits stay on the stage, and the saved record checks with them. The
    // next opening may take the same digits, and says so.
    void theStageAsksTheHallBeforeTheFirstStop()
    {
        TestEnvironment env;
        QByteArray names;
        for (int i = 1; i <= 10; ++i)
            names += gbk("员工") + QByteArray::number(i) + "\r\n";
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", names);
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::HallNumbers, true);
        const QString record = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.record.json");
        for (int opening = 0; opening < 2; ++opening) {
            RosterDrawWindow window(env.state);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* field = xl::testing::FindControl<QLineEdit>(window, "编辑框_现场随机数");
            auto* note = xl::testing::FindControl<QLabel>(window, "标签_现场随机数说明");
            window.setFocus();
            QTest::keyClick(&window, Qt::Key_Space);
            QTest::keyClick(&window, Qt::Key_Space);
            QVERIFY(field->hasFocus()); // the keys drew nothing, they point at the box
            QCOMPARE(window.record().Opening(false).value("stops").toArray().size(), 0);
            QCOMPARE(env.state.roster.nameList.size(), 10);
            for (const auto& [typed, told] : std::initializer_list<std::pair<QString, const char*>>{
                     {QString(), "请先输入来宾报出的数字。"},
                     {QString(1000, QLatin1Char('7')), "数字太长：最多 32 位（现在是 1000 个字符）。"},
                     {QStringLiteral("38a912"), "只能输入数字 0-9，不能有字母、空格或其他符号。"},
                     {QStringLiteral("３８５"), "只能输入数字 0-9，不能有字母、空格或其他符号。"}}) {
                field->setText(typed);
                QTest::keyClick(field, Qt::Key_Return);
                QCOMPARE(note->text(), QString::fromUtf8(told));
                QVERIFY(!field->isHidden());
            }
            field->setText(QStringLiteral("385912"));
            QTest::keyClick(field, Qt::Key_Return);
            QVERIFY(field->isHidden());
            QCOMPARE(xl::testing::FindControl<QLabel>(window, "标签_现场随机数")->text(),
                     QStringLiteral("现场随机数：385912"));
            QCOMPARE(note->text(), opening == 0 ? QString() : QStringLiteral("与上一轮的现场随机数相同"));
            window.setFocus();
            QTest::keyClick(&window, Qt::Key_Space);
            QTest::keyClick(&window, Qt::Key_Space);
            QCOMPARE(window.record().Opening(false).value("stops").toArray().at(0).toObject().value("hall"),
                     QJsonValue(QStringLiteral("385912")));
            env.messages.answers = {0};
            window.close();
        }
        const RecordVerdict verdict =
            VerifyRecord(env.readDesktopFile(record), env.runDir() + QStringLiteral("/奖品名单"));
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
        QCOMPARE(verdict.lines.filter(QStringLiteral("现场随机数 385912")).size(), 2);
    }
};

QTEST_MAIN(HallNumbersTest)
#include "test_hall_numbers.moc"
