// The name draw from the people list: only the groups allowed and, with
// "只抽已签到", only people checked in can win; two people of one name stay
// apart; "隐藏个人信息" masks the stage while the files keep names whole;
// and the record check replays groups and presence.
#include "data/checkin.h"
#include "data/paths.h"
#include "data/people.h"
#include "data/program_settings.h"
#include "data/starter_lists.h"
#include "journal/journal.h"
#include "kit/hall_show.h"
#include "roster/roster_lines.h"
#include "data/winners_workbook.h"
#include "records/record_verify.h"
#include "roster/people_stage.h"
#include "roster/roster_draw.h"
#include "roster/roster_draw_window.h"
#include "roster/roster_record.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/table_read.h"
#include "support/asking_roster_view.h"
#include "support/fakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// Draws names from the people list at two levels: RosterDraw driven by direct calls, and
// RosterDrawWindow driven through its widgets, switches and keys. The tests that draw write the
// input files and switches into a fresh TestEnvironment first, then open the draw or window, and
// afterwards compare what is left in env.state, the messages shown and the results. The two window
// tests go on to the files left on the desktop once the window is closed: they pass the record to
// VerifyRecord as written, then with single entries changed, and expect a particular complaint for
// each change.
const QString kRecord = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.record.json");
// Record, text and workbook share one stem and differ only in the ending. The day in it has to
// match the day the program sees under TestEnvironment, or the desktop lookups find nothing.
const QString kResults = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.txt");
const QString kWorkbook = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.xlsx");

// Two 张伟 in different groups, a phone-number-like name to mask.
const char* const kPeople = "姓名,工号,部门\r\n"
                            "张伟,1001,销售部\r\n"
                            "张伟,1002,市场部\r\n"
                            "李娜,1003,销售部\r\n"
                            "王强,1004,管理层\r\n"
                            "赵敏,1005,市场部\r\n"
                            "刘洋,1006,销售部\r\n"
                            "陈静,1007,管理层\r\n";

// Has to run before the draw or window is opened. The seven people split into 销售部 with three
// (1001, 1003, 1006), 市场部 with two (1002, 1005) and 管理层 with two (1004, 1007); the expected counts
// below all rest on this split.
void WritePeople(TestEnvironment& env)
{
    env.writeRunFile(QStringLiteral("奖品名单/人员名单.csv"), gbk(kPeople));
}

// A check-in file marking `numbers` present (and one taken back).
QByteArray CheckIns(const QStringList& numbers)
{
    QByteArray text = gbk("时间,操作,工号,姓名\r\n");
    for (const QString& number : numbers)
        text += gbk("2013-03-24 09:00:00,签到,") + number.toLatin1() + gbk(",某人\r\n");
    return text;
}

// The starter data's sample name list, as the build laid it beside the
// program; empty when that copy was changed.
QByteArray StarterNames()
{
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/../奖品名单/姓名抽奖名单.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return IsStarterNameList(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()))
        ? bytes
        : QByteArray();
}

// A set drops order and repeats, which suits draws whose order is random; where the count matters,
// the caller compares the list's size as well.
QSet<QString> Decoded(const TextList& texts)
{
    QSet<QString> set;
    for (const Text& t : texts)
        set.insert(FromGbk(t));
    return set;
}

// The same folder the tests write their lists and check-ins to, so VerifyRecord sees whatever was
// written there last.
QString ListsFolder(const TestEnvironment& env)
{
    return env.runDir() + QStringLiteral("/奖品名单");
}

// The record with `edit` applied to its (only) opening's stop `index`.
QByteArray EditStop(const QByteArray& record, int index, const std::function<void(QJsonObject&)>& edit)
{
    // Qt's JSON values are copies, so each level is taken out, changed and put back into its
    // parent on the way up; leaving out one insert would lose the edit. The index must name a stop
    // that exists.
    QJsonObject document = QJsonDocument::fromJson(record).object();
    QJsonArray openings = document.value("openings").toArray();
    QJsonObject opening = openings[0].toObject();
    QJsonArray stops = opening.value("stops").toArray();
    QJsonObject stop = stops[index].toObject();
    edit(stop);
    stops[index] = stop;
    opening.insert("stops", stops);
    openings[0] = opening;
    document.insert("openings", openings);
    return QJsonDocument(document).toJson();
}

// The record saved beside the results when the window closed, checked
// beside them; the verdict's lines when it fails.
QString CheckedBeside(const TestEnvironment& env)
{
    const Text results = env.readDesktopFile(kResults);
    const RecordVerdict verdict = VerifyRecord(env.readDesktopFile(kRecord), ListsFolder(env), &results);
    return verdict.exitCode == 0 ? QString() : verdict.lines.join('\n');
}

qsizetype RecordedStops(RosterDrawWindow& window)
{
    return window.record().Opening(false).value("stops").toArray().size();
}

const QString kCheckIns = QStringLiteral("奖品名单/签到记录.csv");

// What the window showed: the code before the first stop, then each stop's.
struct ShownCodes {
    QString opening;
    QStringList stops;
};

// Two stops of one winner each among the people checked in, no prize; 王强
// (1004) checks in between them.
ShownCodes CheckedInEvening(TestEnvironment& env)
{
    WritePeople(env);
    env.writeRunFile(kCheckIns, CheckIns({"1001", "1002", "1005"}));
    SaveSwitch(ProgramSwitch::WinnerCard, false);
    SaveSwitch(ProgramSwitch::DrawFromPeople, true);
    ShownCodes shown;
    RosterDrawWindow window(env.state);
    window.show();
    window.findChild<QCheckBox*>(QStringLiteral("选择框1"))->setChecked(true); // "取消图片抽"
    auto* code = window.findChild<QLabel*>(QStringLiteral("透明标签_本轮校验码"));
    shown.opening = code->text().section(QStringLiteral("："), 1);
    for (int stop = 0; stop < 2; ++stop) {
        if (stop == 1)
            env.writeRunFile(kCheckIns, CheckIns({"1001", "1002", "1005", "1004"}));
        window.draw().Start(RosterMode::Name);
        window.draw().Stop("1");
        // Under the opening's code: "第 2 次校验码：" and the stop's.
        const QStringList lines = code->text().split('\n');
        shown.stops << (lines.size() == 2 && lines[1].startsWith(QStringLiteral("第 %1 次校验码：").arg(stop + 1))
                            ? lines[1].section(QStringLiteral("："), 1)
                            : QString());
    }
    env.messages.answers = {0};
    window.close();
    return shown;
}

// The codes the check says must have been on screen, in its order.
ShownCodes PrintedCodes(const RecordVerdict& verdict)
{
    ShownCodes printed;
    static const QRegularExpression opening(QStringLiteral("第 1 次打开：校验码 ([0-9a-f]{16})"));
    static const QRegularExpression stop(QStringLiteral("本次校验码 ([0-9a-f]{12})"));
    for (const QString& line : verdict.lines) {
        if (const auto m = opening.match(line); m.hasMatch())
            printed.opening = m.captured(1);
        if (const auto m = stop.match(line); m.hasMatch())
            printed.stops << m.captured(1);
    }
    return printed;
}

} // namespace

class PeopleDrawTest : public QObject {
    Q_OBJECT
private slots:
    void theDrawTakesOnlyWhoMayWin_data()
    {
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QStringList>("present"); // empty: everyone may win
        QTest::addColumn<QStringList>("winners");
        QTest::newRow("only one group") << "销售部" << QStringList{} << QStringList{"张伟（销售部）", "李娜", "刘洋"};
        QTest::newRow("all but two groups")
            << "除 管理层、销售部" << QStringList{} << QStringList{"张伟（市场部）", "赵敏"};
        QTest::newRow("only people present")
            << "" << QStringList{"1002", "1004"} << QStringList{"张伟（市场部）", "王强"};
        QTest::newRow("a group and present")
            << "销售部" << QStringList{"1002", "1003", "1006"} << QStringList{"李娜", "刘洋"};
    }
    void theDrawTakesOnlyWhoMayWin()
    {
        QFETCH(QString, groups);
        QFETCH(QStringList, present);
        QFETCH(QStringList, winners);
        TestEnvironment env;
        WritePeople(env);
        env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), gbk("甲\r\n乙\r\n"));
        testing::AskingRosterView asking;
        RosterDraw draw(env.state, &asking);
        draw.Open();
        draw.UsePeople(true);
        QVERIFY(draw.fromPeople());
        draw.SetGroups(GroupRule::Parse(ToGbk(groups)));
        if (!present.isEmpty()) {
            std::vector<bool> bits(7);
            for (const QString& number : present)
                bits[size_t(number.toInt() - 1001)] = true;
            draw.SetPresence(true, bits, 10, QStringLiteral("x"));
        }
        QCOMPARE(draw.PeoplePoolSize(), qsizetype(winners.size()));
        // Stop after stop until nobody may win: exactly those who may win
        // have won, each once, and the others stay in the list.
        // Only they roll by.
        draw.Start(RosterMode::Name);
        QCOMPARE(env.state.roster.drawPool.size(), qsizetype(winners.size()));
        draw.Stop("1");
        for (int stop = 1; stop < 10 && env.messages.shown.isEmpty(); ++stop) {
            draw.Start(RosterMode::Name);
            draw.Stop("1");
        }
        QCOMPARE(env.messages.lastText(), QStringLiteral("本轮可中奖的人员中没有可抽取的人，无人可抽！"));
        QCOMPARE(env.state.roster.peopleList.size(), qsizetype(7 - winners.size()));
        QSet<QString> lines;
        for (const Text& line : SplitLines(draw.results()))
            if (line.startsWith(gbk("□  恭喜， ")))
                lines.insert(FromGbk(line.mid(gbk("□  恭喜， ").size()).chopped(gbk(" 中奖啦！ □ ").size())));
        QCOMPARE(lines, QSet<QString>(winners.begin(), winners.end()));
        // The plain name list is untouched.
        QCOMPARE(Decoded(env.state.roster.nameList), (QSet<QString>{"甲", "乙"}));
    }

    void aNarrowedStopOfSeveralDrawsAmongThoseWhoMayWin()
    {
        TestEnvironment env;
        WritePeople(env);
        testing::AskingRosterView asking;
        RosterDraw draw(env.state, &asking);
        draw.Open();
        draw.UsePeople(true);
        draw.SetGroups(GroupRule::Parse(gbk("销售部")));
        // Two of the three: never anyone of another group.
        draw.Start(RosterMode::Name);
        draw.Stop("2");
        QVERIFY(env.messages.shown.isEmpty());
        QCOMPARE(env.state.roster.peopleList.size(), qsizetype(5));
        // Three asked for, one left who may win: asked, then only that one.
        env.messages.answers = {0};
        draw.Start(RosterMode::Name);
        draw.Stop("3");
        QCOMPARE(env.state.roster.peopleList.size(), qsizetype(4));
        QCOMPARE(Decoded(env.state.roster.peopleList), (QSet<QString>{"张伟（市场部）", "王强", "赵敏", "陈静"}));
    }

    void masking_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("masked");
        QTest::newRow("a name") << "张伟"
                                << "张*";
        QTest::newRow("a name told apart by group") << "张伟（销售部）"
                                                    << "张*（销售部）";
        QTest::newRow("by group and number") << "欧阳明（销售部 1001）"
                                             << "欧*明（销售部 1001）";
        QTest::newRow("a mobile number") << "13812345678"
                                         << "13*******78";
        QTest::newRow("an ID number") << "11010519491231002X"
                                      << "1101**********002X";
        QTest::newRow("an ID number in the brackets") << "张三（110101199003071234）"
                                                      << "张*（1101**********1234）";
        QTest::newRow("a mobile number beside the group") << "张伟（销售部 13812345678）"
                                                          << "张*（销售部 13*******78）";
    }
    void masking()
    {
        QFETCH(QString, shown);
        QFETCH(QString, masked);
        QCOMPARE(FromGbk(MaskShownName(ToGbk(shown))), masked);
    }

    void groupRulesReadAsTheOrganiserWritesThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("allowed"); // of 销售部, 市场部, 管理层
        QTest::newRow("everyone") << ""
                                  << ""
                                  << "销售部 市场部 管理层";
        QTest::newRow("one group") << " 销售部 "
                                   << "销售部"
                                   << "销售部";
        // Commas, the mark 、 and the full-width semicolon all separate groups on reading, while
        // ToText writes 、 alone; after 除 it writes one space, whether or not one was typed.
        QTest::newRow("two groups, commas") << "销售部,市场部"
                                            << "销售部、市场部"
                                            << "销售部 市场部";
        QTest::newRow("all but") << "除管理层"
                                 << "除 管理层"
                                 << "销售部 市场部";
        QTest::newRow("all but two") << "除 管理层；销售部"
                                     << "除 管理层、销售部"
                                     << "市场部";
    }
    void groupRulesReadAsTheOrganiserWritesThem()
    {
        QFETCH(QString, text);
        QFETCH(QString, normal);
        QFETCH(QString, allowed);
        const GroupRule rule = GroupRule::Parse(ToGbk(text));
        QCOMPARE(FromGbk(rule.ToText()), normal);
        QStringList got;
        // The allowed column lists its groups in this loop's order, because the two are compared
        // as joined text.
        for (const char* group : {"销售部", "市场部", "管理层"})
            if (rule.Allows(gbk(group)))
                got << QString::fromUtf8(group);
        QCOMPARE(got.join(' '), allowed);
    }

    // "隐藏个人信息" masks the names on the label, never the draw's own texts.
    void theLabelMasksNamesButNotItsOwnTexts()
    {
        TestEnvironment env;
        env.writeRunFile(QStringLiteral("奖品名单/人员名单.csv"),
                         gbk("姓名,工号,部门\r\n张三 13812345678,1001,销售部\r\n李娜,1002,销售部\r\n"
                             "王强,1003,销售部\r\n"));
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::DrawFromPeople, true);
        SaveSwitch(ProgramSwitch::HideDetails, true);
        RosterDrawWindow window(env.state);
        window.show();
        auto* label = window.findChild<QLabel*>(QStringLiteral("透明标签1"));
        QVERIFY(label);
        const QSet<QString> masked{QStringLiteral("张* 13*******78"), QStringLiteral("李*"), QStringLiteral("王*")};
        window.draw().Start(RosterMode::Name);
        window.draw().RollTick();
        QVERIFY2(masked.contains(label->text()), qPrintable(label->text()));
        window.draw().Stop("2");
        QCOMPARE(label->text(), QStringLiteral("本轮共抽出 2 人，恭喜中奖！"));
        window.draw().Start(RosterMode::Name);
        window.draw().Stop("1");
        QCOMPARE(label->text(), QStringLiteral("姓名已抽取完毕，再次回来！"));
        env.messages.answers = {1};
        window.close();
    }

    // A check-in file read in part is never shown as whole: the lines left
    // out are told at opening, and the console keeps them in view. One of
    // lone CR line ends reads whole, and 只抽已签到 comes on.
    void checkInFilesAsTheyCome_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("told"); // the line told, empty: nothing
        QTest::addColumn<QString>("pool");
        QTest::newRow("a zero byte") << CheckIns({"1001"}) + QByteArray(1, '\0') + CheckIns({"1002"}).mid(21)
                                     << QStringLiteral("第 3 行有空字符")
                                     << QStringLiteral("本轮参与：全部 已签到 1 人");
        QTest::newRow("lone CR line ends") << CheckIns({"1001", "1002"}).replace("\r\n", "\r") << QString()
                                           << QStringLiteral("本轮参与：全部 已签到 2 人");
    }
    void checkInFilesAsTheyCome()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, told);
        QFETCH(QString, pool);
        TestEnvironment env;
        WritePeople(env);
        env.writeRunFile(QStringLiteral("奖品名单/签到记录.csv"), file);
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::DrawFromPeople, true);
        RosterDrawWindow window(env.state);
        auto* people = window.findChild<PeopleStage*>();
        QVERIFY(people);
        if (told.isEmpty()) {
            QVERIFY(env.messages.shown.isEmpty());
            QVERIFY(people->ConsoleLines().isEmpty());
        } else {
            QCOMPARE(env.messages.shown.size(), 1);
            QVERIFY2(env.messages.lastText().startsWith(QStringLiteral("签到记录没有全部读入："))
                         && env.messages.lastText().contains(told),
                     qPrintable(env.messages.lastText()));
            QCOMPARE(people->ConsoleLines().size(), 2);
            QVERIFY(people->ConsoleLines()[1].startsWith(told));
        }
        QVERIFY(window.findChild<QCheckBox*>(QStringLiteral("选择框_只抽已签到"))->isChecked());
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("标签_本轮参与"))->text(), pool);
    }

    // Mid-evening the check-in file is opened in Excel and saved as "CSV
    // UTF-8" (a byte-order mark, the dates reformatted); check-ins go on at
    // the door. The next stop sees all of them, and the check tells the
    // stop before the rewrite from the ones after it.
    void theCheckInFileSavedByExcelMidEvening()
    {
        TestEnvironment env;
        WritePeople(env);
        const QString log = QStringLiteral("奖品名单/签到记录.csv");
        env.writeRunFile(log, CheckIns({"1001", "1002", "1003", "1004"}));
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::DrawFromPeople, true);
        QJsonArray stops;
        {
            RosterDrawWindow window(env.state);
            window.show();
            auto* pool = window.findChild<QLabel*>(QStringLiteral("标签_本轮参与"));
            QVERIFY(pool && window.findChild<QCheckBox*>(QStringLiteral("选择框_只抽已签到"))->isChecked());
            window.draw().Start(RosterMode::Name);
            window.draw().Stop("1");
            QCOMPARE(pool->text(), QStringLiteral("本轮参与：全部 已签到 3 人"));

            QString saved = QStringLiteral("时间,操作,工号,姓名\r\n");
            for (const char* number : {"1001", "1002", "1003", "1004"})
                saved += QStringLiteral("2013/3/24 18:00,签到,%1,某人\r\n").arg(QLatin1String(number));
            env.writeRunFile(log, "\xEF\xBB\xBF" + saved.toUtf8());
            {
                CheckInStore door(ReadPeopleFile(env.runDir() + QStringLiteral("/奖品名单/人员名单.csv")).people);
                QVERIFY(door.Open(env.runDir() + '/' + log).isEmpty());
                QCOMPARE(door.PresentCount(), 4);
                for (const char* number : {"1005", "1006", "1007"})
                    QCOMPARE(door.Scan(number).answer, CheckInStore::Answer::CheckedIn);
                QCOMPARE(FromGbk(door.CountText()), QStringLiteral("已签到 7 / 7"));
            }
            window.draw().Start(RosterMode::Name);
            QCOMPARE(pool->text(), QStringLiteral("本轮参与：全部 已签到 6 人"));
            window.draw().Stop("1");
            env.messages.answers = {0};
            window.close();
        }
        const QByteArray record = env.readDesktopFile(kRecord);
        stops =
            QJsonDocument::fromJson(record).object().value("openings").toArray()[0].toObject().value("stops").toArray();
        QCOMPARE(stops.size(), 2);
        QCOMPARE(stops[1].toObject().value("checkIn").toObject().value("present").toInt(), 7);
        const RecordVerdict verdict = VerifyRecord(record, ListsFolder(env));
        QCOMPARE(verdict.exitCode, 1);
        // The opening's line, then one per stop.
        QVERIFY2(verdict.lines.size() >= 3 && verdict.lines[1].contains(QStringLiteral("不一致"))
                     && verdict.lines[1].contains(QStringLiteral("它在这次停止之后被改写过")),
                 qPrintable(verdict.lines.join('\n')));
        QVERIFY2(verdict.lines[2].contains(QStringLiteral("一致"))
                     && !verdict.lines[2].contains(QStringLiteral("不一致")),
                 qPrintable(verdict.lines.join('\n')));
    }

    // The window: the people list chosen, check-ins read, the stage masked,
    // the files whole, the record replayed.
    // After importing the staff, a name list still holding the starter's
    // sample (or nothing) gives way to the people list, said once; a list
    // of the organiser's own stays. A sample about to be drawn from is said
    // to the organiser before the first draw (where, below).
    void theStarterSampleGivesWayToThePeopleList_data()
    {
        QTest::addColumn<QString>("names"); // "sample", "empty" or "own"
        QTest::addColumn<bool>("people");
        QTest::addColumn<bool>("fromPeople");
        QTest::addColumn<QString>("told"); // the message at the first opening; empty: none
        QTest::addColumn<bool>("sampleShown");
        QTest::newRow("sample and people") << "sample" << true << true << "还是程序自带的示例名单" << false;
        QTest::newRow("empty and people") << "empty" << true << true << "是空的" << false;
        QTest::newRow("own names and people") << "own" << true << false << "" << false;
        QTest::newRow("sample, no people") << "sample" << false << false << "" << true;
    }
    void theStarterSampleGivesWayToThePeopleList()
    {
        QFETCH(QString, names);
        QFETCH(bool, people);
        QFETCH(bool, fromPeople);
        QFETCH(QString, told);
        QFETCH(bool, sampleShown);
        TestEnvironment env;
        const QByteArray sample = StarterNames();
        if (sample.isEmpty())
            QSKIP("the starter name list beside the program was changed");
        if (names == QLatin1String("sample"))
            env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), sample);
        else if (names == QLatin1String("own"))
            env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), gbk("甲\r\n乙\r\n"));
        if (people)
            WritePeople(env);
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        for (int opening = 0; opening < 2; ++opening) {
            env.messages.shown.clear();
            RosterDrawWindow window(env.state);
            window.show();
            QCOMPARE(window.findChild<QCheckBox*>(QStringLiteral("选择框_按人员名单抽"))->isChecked(), fromPeople);
            QCOMPARE(window.draw().fromPeople(), fromPeople);
            // Told at the first opening only.
            if (opening == 0 && !told.isEmpty()) {
                QCOMPARE(env.messages.shown.size(), 1);
                QVERIFY2(env.messages.lastText().contains(told) && env.messages.lastText().contains("人员名单（7 人）"),
                         qPrintable(env.messages.lastText()));
            } else {
                QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.lastText()));
            }
            auto* notice = window.findChild<QLabel*>(QStringLiteral("标签_提示"));
            QCOMPARE(notice && notice->isVisible(), sampleShown);
            if (sampleShown)
                QVERIFY2(notice->text().contains(QStringLiteral("30 个示例姓名")), qPrintable(notice->text()));
            QTest::keyClick(&window, Qt::Key_Space);
            QCOMPARE(env.state.roster.drawPool.size(), fromPeople ? 7 : names == QLatin1String("own") ? 2 : 30);
            QTest::keyClick(&window, Qt::Key_Space);
            QVERIFY(!notice || !notice->isVisible());
            env.messages.answers = {1, 0}; // not saved, confirmed
            window.close();
        }
    }

    // The sample notice is the organiser's: on the laptop's own window, but
    // never on the stage while the hall sees it (full screen, show only);
    // then it waits in the bar of the one screen. The console's is in the
    // two-screen test.
    void theSampleNoticeNeverShowsToTheHall()
    {
        TestEnvironment env;
        const QByteArray sample = StarterNames();
        if (sample.isEmpty())
            QSKIP("the starter name list beside the program was changed");
        env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), sample);
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        RosterDrawWindow window(env.state);
        window.show();
        auto* notice = window.findChild<QLabel*>(QStringLiteral("标签_提示"));
        QVERIFY(notice && notice->isVisible());
        window.showFullScreen();
        QTRY_VERIFY(window.findChild<HallBar*>());
        QVERIFY(!notice->isVisible());
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (label->isVisible() && !InHallBar(label))
                QVERIFY2(!label->text().contains(QStringLiteral("示例姓名")), qPrintable(label->objectName()));
        }
        auto* inBar = window.findChild<HallBar*>()->notesLabel();
        QVERIFY2(inBar->text().contains(QStringLiteral("30 个示例姓名")), qPrintable(inBar->text()));
        // Back in the window, the notice is back on it.
        window.showNormal();
        QTRY_VERIFY(notice->isVisible());
        env.messages.answers = {1, 0};
    }

    // Drawing by the plan with a people list takes the people list, whatever
    // "按人员名单抽" says, and the controls the round rules are not shown
    // while it does.
    void aPlanRoundDrawsFromThePeopleListAndRulesTheControls()
    {
        TestEnvironment env;
        WritePeople(env);
        env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), gbk("甲\r\n乙\r\n丙\r\n"));
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::DrawFromPeople, false);
        SaveSwitch(ProgramSwitch::DrawByPlan, true);
        env.writeRunFile(QStringLiteral("奖品名单/抽奖计划.csv"),
                         gbk("奖项,奖品,数量,每次抽取,排除已中奖\r\n三等奖,蓝牙耳机,4,4,是\r\n"));
        RosterDrawWindow window(env.state);
        window.show();
        auto* people = window.findChild<QCheckBox*>(QStringLiteral("选择框_按人员名单抽"));
        auto* exclude = window.findChild<QCheckBox*>(QStringLiteral("选择框_排除已中奖"));
        auto* count = window.findChild<QLineEdit*>(QStringLiteral("编辑框抽奖次数"));
        auto* plan = window.findChild<QCheckBox*>(QStringLiteral("选择框_按计划抽奖"));
        QVERIFY(people && exclude && count && plan);
        QVERIFY(plan->isChecked());
        QVERIFY(window.draw().fromPeople());
        for (QWidget* ruled : std::initializer_list<QWidget*>{people, exclude, count})
            QVERIFY2(!ruled->isVisible(), qPrintable(ruled->objectName()));
        QTest::keyClick(&window, Qt::Key_Space);
        QCOMPARE(env.state.roster.drawPool.size(), qsizetype(7));
        QTest::keyClick(&window, Qt::Key_Space);
        QCOMPARE(env.state.roster.peopleList.size(), qsizetype(3));
        // Without the plan, the organiser's switches again.
        plan->click();
        QVERIFY(!window.draw().fromPeople());
        for (QWidget* ruled : std::initializer_list<QWidget*>{people, exclude, count})
            QVERIFY2(ruled->isVisible(), qPrintable(ruled->objectName()));
        QVERIFY(!people->isChecked());
        env.messages.answers = {1, 0};
    }

    // Reopened after some people won: the pool on show does not count the
    // earlier winners the next start leaves out.
    void thePoolOnShowLeavesOutEarlierWinnersBeforeTheFirstDraw()
    {
        TestEnvironment env;
        WritePeople(env);
        SaveSwitch(ProgramSwitch::DrawFromPeople, true);
        SaveSwitch(ProgramSwitch::LeaveOutEarlierWinners, true);
        QFile saved(env.desktopDir() + QLatin1Char('/') + kResults);
        QVERIFY(saved.open(QIODevice::WriteOnly));
        saved.write(RosterWinnerLine(gbk("李娜")) + RosterWinnerLine(gbk("王强")));
        saved.close();
        RosterDrawWindow window(env.state);
        window.show();
        auto* pool = window.findChild<QLabel*>(QStringLiteral("标签_本轮参与"));
        QCOMPARE(pool->text(), QStringLiteral("本轮参与：全部 5 人"));
        window.findChild<QCheckBox*>(QStringLiteral("选择框_排除已中奖"))->click();
        QCOMPARE(pool->text(), QStringLiteral("本轮参与：全部 7 人"));
        window.findChild<QCheckBox*>(QStringLiteral("选择框_排除已中奖"))->click();
        window.draw().Start(RosterMode::Name);
        QCOMPARE(pool->text(), QStringLiteral("本轮参与：全部 5 人"));
        QCOMPARE(env.state.roster.drawPool.size(), qsizetype(5));
        env.messages.answers = {1, 0};
    }

    // A stop of a plan round that finds nobody who may win (the check-in
    // file was saved over meanwhile, with nobody marked) says so; by then
    // the lock of the day's results is free, so a second copy of the
    // program does not wait on the organiser's click.
    void aPlanStopWithNobodyToDrawTellsWithTheResultsUnlocked()
    {
        TestEnvironment env;
        WritePeople(env);
        env.writeRunFile(kCheckIns, CheckIns({"1001"}));
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::DrawFromPeople, true);
        SaveSwitch(ProgramSwitch::DrawByPlan, true);
        env.writeRunFile(QStringLiteral("奖品名单/抽奖计划.csv"),
                         gbk("奖项,奖品,数量,每次抽取,排除已中奖\r\n一等奖,电脑,1,1,是\r\n"));
        RosterDrawWindow window(env.state);
        window.show();
        QVERIFY(window.findChild<QCheckBox*>(QStringLiteral("选择框_只抽已签到"))->isChecked());
        window.draw().Start(RosterMode::Name);
        QVERIFY(window.draw().busy());
        env.writeRunFile(kCheckIns, CheckIns({}));
        const QString results = env.desktopDir() + QLatin1Char('/') + kResults;
        QStringList told;
        env.messages.onShow = [&] {
            const FileLock second(results, 0);
            told << env.messages.lastText() + (second.held() ? QString() : QStringLiteral("（结果文件被锁住）"));
        };
        window.draw().Stop("1");
        env.messages.onShow = {};
        QCOMPARE(told, QStringList{QStringLiteral("本轮可中奖的人员中没有可抽取的人，无人可抽！")});
        QCOMPARE(RecordedStops(window), qsizetype(0));
        env.messages.answers = {1, 0};
    }

    void anEveningOfPeopleCheckedIn()
    {
        TestEnvironment env;
        WritePeople(env);
        env.writeRunFile(QStringLiteral("奖品名单/签到记录.csv"), CheckIns({"1001", "1002", "1005"}));
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::DrawFromPeople, true);
        SaveSwitch(ProgramSwitch::HideDetails, true);
        QByteArray record;
        {
            RosterDrawWindow window(env.state);
            window.show();
            auto* present = window.findChild<QCheckBox*>(QStringLiteral("选择框_只抽已签到"));
            auto* pool = window.findChild<QLabel*>(QStringLiteral("标签_本轮参与"));
            QVERIFY(present && pool);
            // On, since people have checked in.
            QVERIFY(present->isChecked());
            QCOMPARE(pool->text(), QStringLiteral("本轮参与：全部 已签到 3 人"));
            auto* groups = window.findChild<QComboBox*>(QStringLiteral("组合框_可中奖部门"));
            groups->setCurrentIndex(groups->findText(QStringLiteral("除 销售部")));
            QCOMPARE(pool->text(), QStringLiteral("本轮参与：除 销售部 已签到 2 人"));
            // One more checks in during the evening; the stop reads it.
            env.writeRunFile(QStringLiteral("奖品名单/签到记录.csv"), CheckIns({"1001", "1002", "1005", "1004"}));
            // Three asked for, three who may win: all of them, on OK.
            env.messages.answers = {0, 0};
            window.draw().Start(RosterMode::Name);
            window.draw().Stop("3");
            // The stage masks; the results keep the names whole.
            const QString column = window.findChild<QPlainTextEdit*>()->toPlainText();
            QVERIFY2(column.contains(QStringLiteral("张*（市场部）")) && column.contains(QStringLiteral("王*"))
                         && column.contains(QStringLiteral("赵*")) && !column.contains(QStringLiteral("赵敏")),
                     qPrintable(column));
            const QString results = FromGbk(window.draw().results());
            QVERIFY2(results.contains(QStringLiteral("张伟（市场部）")) && results.contains(QStringLiteral("王强"))
                         && results.contains(QStringLiteral("赵敏")),
                     qPrintable(results));
            env.messages.answers = {0};
            window.close();
        }
        // The workbook names each winner's 工号 and 部门.
        QList<WinnerRow> rows;
        QString reason;
        QVERIFY(ReadWinnerRows(env.desktopDir() + '/' + kWorkbook, rows, reason));
        QCOMPARE(rows.size(), 3);
        QSet<QString> numbers;
        for (const WinnerRow& row : rows)
            numbers.insert(FromGbk(row.staffNumber) + ' ' + FromGbk(row.group));
        QCOMPARE(numbers, (QSet<QString>{"1002 市场部", "1004 管理层", "1005 市场部"}));

        record = env.readDesktopFile(kRecord);
        const QJsonObject stop = QJsonDocument::fromJson(record)
                                     .object()
                                     .value("openings")
                                     .toArray()[0]
                                     .toObject()
                                     .value("stops")
                                     .toArray()[0]
                                     .toObject();
        QCOMPARE(stop.value("list").toString(), QStringLiteral("people"));
        QCOMPARE(stop.value("groups").toString(), QStringLiteral("除 销售部"));
        QCOMPARE(stop.value("checkIn").toObject().value("present").toInt(), 4);
        const Text results = env.readDesktopFile(kResults);
        RecordVerdict verdict = VerifyRecord(record, ListsFolder(env), &results);
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));

        // A winner who had not checked in, or outside the groups allowed.
        const auto caught = [&](const QByteArray& edited, const QString& says) {
            const RecordVerdict v = VerifyRecord(edited, ListsFolder(env));
            const QString all = v.lines.join('\n');
            QVERIFY2(v.exitCode == 1 && all.contains(QStringLiteral("不一致")) && all.contains(says), qPrintable(all));
        };
        const auto firstWinner = [](const char* name) {
            return [name](QJsonObject& s) {
                QJsonArray winners = s.value("winners").toArray();
                winners[0] = QString::fromUtf8(name);
                s.insert("winners", winners);
            };
        };
        caught(EditStop(record, 0, firstWinner("张伟（销售部）")), QStringLiteral("不在本轮可中奖的部门"));
        caught(EditStop(record, 0, firstWinner("陈静")), QStringLiteral("抽奖时没有签到"));
        // Presence as recorded, but the file's lines changed: 1004 marked
        // present by a line that was not there at the stop.
        QByteArray changed = CheckIns({"1001", "1002", "1005", "1003"});
        env.writeRunFile(QStringLiteral("奖品名单/签到记录.csv"), changed);
        caught(record, QStringLiteral("它在这次停止之后被改写过"));
        // Without 1004 checked in, the recorded presence cannot be right.
        env.writeRunFile(QStringLiteral("奖品名单/签到记录.csv"), CheckIns({"1001", "1002", "1005", "1004"}));
        caught(EditStop(record, 0,
                        [](QJsonObject& s) {
                            QJsonObject checkIn = s.value("checkIn").toObject();
                            checkIn.insert("present", 3);
                            s.insert("checkIn", checkIn);
                        }),
               QStringLiteral("签到人数不符"));
    }

    // Rewritten after the evening so that someone else wins a stop drawn
    // only among people checked in: the check refuses what it can tell, and
    // whatever it lets through gives codes other than those the hall saw.
    void rewrittenCheckInsAreCaught_data()
    {
        QTest::addColumn<QString>("forgery");
        QTest::addColumn<QString>("says"); // empty: the check agrees, and then
        QTest::addColumn<bool>("openingAsShown"); // whether the codes it prints were on screen
        QTest::addColumn<bool>("stopsAsShown");
        QTest::newRow("honest") << "none" << QString() << true << true;
        QTest::newRow("everyone present unchecked and 李娜 checked in after the evening")
            << "after" << QStringLiteral("晚于这一次抽取") << false << false;
        QTest::newRow("the same with lines dated before the stop") << "backdated" << QString() << true << false;
        QTest::newRow("the stops' check-ins swapped")
            << "shrinks" << QStringLiteral("签到记录只会增加") << false << false;
        QTest::newRow("a pool one larger") << "pool" << QStringLiteral("抽取范围不符") << false << false;
        QTest::newRow("the last stop's time moved, as past a check-in added after it")
            << "later stop" << QString() << true << false;
        QTest::newRow("the opening made one of version 3") << "version 3" << QString() << false << false;
    }
    void rewrittenCheckInsAreCaught()
    {
        QFETCH(QString, forgery);
        QFETCH(QString, says);
        QFETCH(bool, openingAsShown);
        QFETCH(bool, stopsAsShown);
        TestEnvironment env;
        const ShownCodes shown = CheckedInEvening(env);
        QCOMPARE(shown.stops.size(), 2);
        QVERIFY(!shown.stops[0].isEmpty() && !shown.stops[1].isEmpty() && shown.stops[0] != shown.stops[1]);
        QByteArray record = env.readDesktopFile(kRecord);
        Text results = env.readDesktopFile(kResults);
        const QJsonArray stops = QJsonDocument::fromJson(record).object().value("openings")[0]["stops"].toArray();
        QCOMPARE(stops.size(), 2);

        // The forger's way with the second stop: everyone present unmarked
        // and 李娜 marked present, the stop made to have read it, with the
        // values and winner the check asks for.
        const auto giveTheLastStopToLiNa = [&](const char* time) {
            QByteArray checkIns = env.readRunFile(kCheckIns);
            for (const char* number : {"1001", "1002", "1004", "1005"})
                checkIns += QByteArray(time) + gbk(",取消签到,") + number + gbk(",某人\r\n");
            checkIns += QByteArray(time) + gbk(",签到,1003,李娜\r\n");
            env.writeRunFile(kCheckIns, checkIns);
            const QString was = stops[1].toObject().value("winners")[0].toString();
            record = EditStop(record, 1, [&](QJsonObject& s) {
                s.insert(
                    "checkIn",
                    QJsonObject{{"bytes", double(checkIns.size())}, {"sha256", Sha256Hex(checkIns)}, {"present", 1}});
                s.insert("values", QJsonArray{QJsonArray{1, 1, 1}});
                s.insert("winners", QJsonArray{QStringLiteral("李娜")});
                s.insert("pool", QJsonObject{{"entries", 1}, {"sha256", RosterPoolSha256(s)}});
            });
            results.replace(ToGbk(was), gbk("李娜"));
        };
        if (forgery == "after") {
            giveTheLastStopToLiNa("2013-03-24 23:00:00");
        } else if (forgery == "later stop") {
            record =
                EditStop(record, 1, [](QJsonObject& s) { s.insert("time", QStringLiteral("2013-03-24T23:30:00")); });
        } else if (forgery == "backdated") {
            giveTheLastStopToLiNa("2013-03-24 09:00:00");
        } else if (forgery == "shrinks") {
            record = EditStop(record, 0, [&](QJsonObject& s) { s.insert("checkIn", stops[1]["checkIn"]); });
            record = EditStop(record, 1, [&](QJsonObject& s) { s.insert("checkIn", stops[0]["checkIn"]); });
        } else if (forgery == "pool") {
            record = EditStop(record, 0, [&](QJsonObject& s) {
                QJsonObject pool = s.value("pool").toObject();
                pool.insert("entries", pool.value("entries").toInt() + 1);
                s.insert("pool", pool);
            });
        } else if (forgery == "version 3") {
            QJsonObject document = QJsonDocument::fromJson(record).object();
            QJsonArray openings = document.value("openings").toArray();
            QJsonObject opening = openings[0].toObject();
            opening.remove("form");
            QJsonArray older;
            for (const QJsonValue& stop : opening.value("stops").toArray()) {
                QJsonObject s = stop.toObject();
                s.remove("pool");
                older.append(s);
            }
            opening.insert("stops", older);
            opening.insert("code", OpeningCode(opening));
            openings[0] = opening;
            document.insert("openings", openings);
            record = QJsonDocument(document).toJson();
        }
        const RecordVerdict verdict = VerifyRecord(record, ListsFolder(env), &results);
        const QString all = verdict.lines.join('\n');
        if (says.isEmpty()) {
            QVERIFY2(verdict.exitCode == 0 && all.contains(QStringLiteral("全部一致")), qPrintable(all));
        } else {
            QVERIFY2(verdict.exitCode == 1 && all.contains(QStringLiteral("不一致")) && all.contains(says),
                     qPrintable(all));
        }
        if (!says.isEmpty())
            return;
        const ShownCodes printed = PrintedCodes(verdict);
        QVERIFY2((printed.opening == shown.opening) == openingAsShown && (printed.stops == shown.stops) == stopsAsShown,
                 qPrintable(QStringLiteral("shown %1 %2, printed %3 %4")
                                .arg(shown.opening, shown.stops.join(' '), printed.opening, printed.stops.join(' '))));
    }

    // Twenty people, five of them checked in: five stops draw the five, and
    // a sixth press, with a prize on show, draws nobody and is no stop. The
    // evening checks whole beside its results.
    void anHonestCheckInEveningChecks()
    {
        TestEnvironment env;
        QByteArray people = gbk("姓名,工号,部门\r\n");
        for (int i = 1; i <= 20; ++i)
            people += gbk("员工") + QByteArray::number(i) + ',' + QByteArray::number(3000 + i) + gbk(",研发部\r\n");
        env.writeRunFile(QStringLiteral("奖品名单/人员名单.csv"), people);
        env.writeRunFile(QStringLiteral("奖品名单/签到记录.csv"), CheckIns({"3002", "3005", "3009", "3013", "3020"}));
        env.state.prizeList = {gbk("笔记本电脑"), gbk("手机"), gbk("音箱"), gbk("耳机"),
                               gbk("台灯"),       gbk("水杯"), gbk("背包")};
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::DrawFromPeople, true);
        {
            RosterDrawWindow window(env.state);
            window.show();
            QVERIFY(window.findChild<QCheckBox*>(QStringLiteral("选择框_只抽已签到"))->isChecked());
            for (int stop = 0; stop < 5; ++stop) {
                window.draw().Start(RosterMode::Name);
                window.draw().PrizeRollTick();
                window.draw().Stop("1");
            }
            QVERIFY(env.messages.shown.isEmpty());
            QCOMPARE(RecordedStops(window), qsizetype(5));
            const Text results = window.draw().results();
            const QByteArray journal = ReadFileBytes(window.record().JournalPath());
            // A prize rolls by on show when "停止" is pressed.
            window.draw().Start(RosterMode::Name);
            while (env.state.currentPrize.isEmpty())
                window.draw().PrizeRollTick();
            window.draw().Stop("1");
            QCOMPARE(env.messages.lastText(), QStringLiteral("本轮可中奖的人员中没有可抽取的人，无人可抽！"));
            QCOMPARE(RecordedStops(window), qsizetype(5));
            QCOMPARE(window.draw().results(), results);
            QCOMPARE(ReadFileBytes(window.record().JournalPath()), journal);
            env.messages.answers = {0};
            window.close();
        }
        const QString problems = CheckedBeside(env);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // A person named "张伟（销售部）" in 管理层 beside the 张伟 of 销售部: a
    // round of 管理层 only gives prizes to 管理层, and the workbook names
    // each winner's own 工号.
    void aShownNameIsNobodyElses()
    {
        TestEnvironment env;
        env.writeRunFile(QStringLiteral("奖品名单/人员名单.csv"),
                         gbk("姓名,工号,部门\r\n"
                             "张伟,1001,销售部\r\n"
                             "张伟,1002,市场部\r\n"
                             "张伟（销售部）,1003,管理层\r\n"
                             "王强,1004,管理层\r\n"
                             "李娜,1005,销售部\r\n"));
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::DrawFromPeople, true);
        {
            RosterDrawWindow window(env.state);
            window.show();
            auto* groups = window.findChild<QComboBox*>(QStringLiteral("组合框_可中奖部门"));
            groups->setCurrentIndex(groups->findText(QStringLiteral("仅 管理层")));
            QCOMPARE(window.draw().PeoplePoolSize(), qsizetype(2));
            for (int stop = 0; stop < 2; ++stop) {
                window.draw().Start(RosterMode::Name);
                window.draw().Stop("1");
            }
            QVERIFY(env.messages.shown.isEmpty());
            QCOMPARE(Decoded(env.state.roster.peopleList),
                     (QSet<QString>{"张伟（销售部 1001）", "张伟（市场部）", "李娜"}));
            env.messages.answers = {0};
            window.close();
        }
        QList<WinnerRow> rows;
        QString reason;
        QVERIFY(ReadWinnerRows(env.desktopDir() + '/' + kWorkbook, rows, reason));
        QSet<QString> won;
        for (const WinnerRow& row : rows)
            won.insert(FromGbk(row.winner) + ' ' + FromGbk(row.staffNumber) + ' ' + FromGbk(row.group));
        QCOMPARE(won, (QSet<QString>{"张伟（销售部） 1003 管理层", "王强 1004 管理层"}));
        const QString problems = CheckedBeside(env);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Someone checks in while the names roll: the stop counts them.
    void aCheckInDuringTheRollCountsAtTheStop()
    {
        TestEnvironment env;
        WritePeople(env);
        env.writeRunFile(QStringLiteral("奖品名单/签到记录.csv"), CheckIns({"1002"}));
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::DrawFromPeople, true);
        {
            RosterDrawWindow window(env.state);
            window.show();
            window.draw().Start(RosterMode::Name);
            window.draw().Stop("1");
            QCOMPARE(FromGbk(window.draw().label()), QStringLiteral("张伟（市场部）"));
            // Nobody present is left as the roll starts; 王强 checks in.
            window.draw().Start(RosterMode::Name);
            QCOMPARE(env.state.roster.drawPool.size(), qsizetype(0));
            env.writeRunFile(QStringLiteral("奖品名单/签到记录.csv"), CheckIns({"1002", "1004"}));
            window.draw().Stop("1");
            QVERIFY2(env.messages.shown.isEmpty(), qPrintable(env.messages.lastText()));
            QCOMPARE(FromGbk(window.draw().label()), QStringLiteral("王强"));
            env.messages.answers = {0};
            window.close();
        }
        const QString problems = CheckedBeside(env);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // A round of the plan names who may win it: the stop draws among them,
    // and the check holds the stop to its round's groups.
    void aPlannedRoundOfOneGroup()
    {
        TestEnvironment env;
        WritePeople(env);
        SaveSwitch(ProgramSwitch::WinnerCard, false);
        SaveSwitch(ProgramSwitch::DrawFromPeople, true);
        SaveSwitch(ProgramSwitch::DrawByPlan, true);
        // One round of two places, two per stop, for 市场部. That group has exactly two people, so a
        // single stop fills the round and uses up the group.
        env.writeRunFile(QStringLiteral("奖品名单/抽奖计划.csv"),
                         gbk("奖项,奖品,数量,每次抽取,排除已中奖,可中奖部门\r\n三等奖,蓝牙耳机,2,2,是,市场部\r\n"));
        {
            RosterDrawWindow window(env.state);
            window.show();
            QCOMPARE(window.findChild<QLabel*>(QStringLiteral("标签_本轮参与"))->text(),
                     QStringLiteral("本轮参与：市场部 2 人"));
            // The first press starts the names rolling and the second stops them.
            QTest::keyClick(&window, Qt::Key_Space);
            QTest::keyClick(&window, Qt::Key_Space);
            // Both of the round's group, without asking; the others stay.
            QCOMPARE(env.messages.shown.size(), 1);
            QCOMPARE(env.messages.lastText(), QStringLiteral("本轮可中奖的人员全部抽取完毕！恭喜中奖人员！"));
            QCOMPARE(env.state.roster.peopleList.size(), qsizetype(5));
            env.messages.answers = {0};
            window.close();
        }
        const Text results = env.readDesktopFile(kResults);
        QVERIFY2(FromGbk(results).contains(QStringLiteral("张伟（市场部）"))
                     && FromGbk(results).contains(QStringLiteral("赵敏")),
                 qPrintable(FromGbk(results)));
        const QByteArray record = env.readDesktopFile(kRecord);
        const RecordVerdict verdict = VerifyRecord(record, ListsFolder(env), &results);
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
        for (const auto& [groups, says] : {std::pair{"销售部", "不是本轮计划的"}, {"", "本轮计划只许"}}) {
            // An empty text stands for taking the entry out, otherwise the groups are replaced.
            // The capture copies the pointer under its own name because a structured binding
            // cannot be captured directly before C++20.
            const QByteArray edited = EditStop(record, 0, [groups = groups](QJsonObject& s) {
                if (*groups)
                    s.insert("groups", QString::fromUtf8(groups));
                else
                    s.remove("groups");
            });
            const RecordVerdict v = VerifyRecord(edited, ListsFolder(env));
            const QString all = v.lines.join('\n');
            QVERIFY2(v.exitCode == 1 && all.contains(QString::fromUtf8(says)), qPrintable(all));
        }
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(PeopleDrawTest)
#include "test_people_draw.moc"
