// Generated evenings of the number and name draw, played through the real
// draw, its stop rule, the plan, the exclusions and forfeits and the
// session's journal, record and save, with a key chain from a fixed root:
// every honest record checks beside its results file, and one winner, one
// prize or one byte of the check-in file changed afterwards fails the check,
// and so does a forfeit line cut from the results file or added to it. The
// record, the results file and the workbook tell the same stops.
// XINGLAN_EVENINGS=<n> plays n evenings instead of the usual 200.
#include "data/paths.h"
#include "data/people.h"
#include "journal/draw_record.h"
#include "kit/draw_session.h"
#include "records/record_verify.h"
#include "roster/earlier_winners.h"
#include "roster/plan_record.h"
#include "roster/plan_run.h"
#include "roster/roster_amends.h"
#include "roster/roster_draw.h"
#include "roster/roster_lines.h"
#include "roster/roster_record.h"
#include "runtime/gbk.h"
#include "support/asking_roster_view.h"
#include "support/evenings.h"
#include "support/fakes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <QtTest>

using namespace xl;
using xl::testing::EditFirstStop;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

const QString kRecord = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.record.json");
const QString kResults = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.txt");
const QString kCheckIns = QStringLiteral("奖品名单/签到记录.csv");

// One opening of the draw window without its widgets: what the window
// does around the draw, in the same calls; the session takes the stops.
class Opening final : public testing::AskingRosterView {
public:
    Opening(ProgramState& state, const QByteArray& root, bool plan)
        : session(DrawKind::Roster, &window, root), draw(state, this), amends(draw, state), run(state.roster.plan)
    {
        session.Attach(draw);
        draw.Open();
        RecordRosterLists(session.record(), state);
        RecordPeople(session.record(), state);
        if (run.Load(RunPathU8(datafile::kPrizePlan))) {
            QHash<Text, qint64> given;
            ReadTodaysLines([&given](const Text& lines) { AddPlanPlaces(lines, &given); });
            run.Resume(given);
        }
        draw.SetPlan(&run);
        planOn = plan && !run.empty();
        planOn ? RecordPlan(session.record(), run) : RecordNoPlan(session.record());
    }

    bool Starting(RosterMode mode) override
    {
        if (planOn)
            return draw.PrepareRound(mode, [this] { LeaveOut(); });
        draw.SetPlanned({}, 0, {}, 0);
        if (exclude)
            LeaveOut();
        return true;
    }
    void Stopping() override { amends.Forget(); }
    void LeaveOut() { amends.LeaveOutEarlierWinners(session.journal().FilePath()); }

    QWidget window;
    DrawSession session;
    RosterDraw draw;
    RosterAmends amends;
    PlanRun run;
    bool planOn = false;
    bool exclude = false;
};

const QList<QByteArray> kGroups{"销售部", "市场部", "管理层"};
const QList<QByteArray> kNames{"张伟", "李娜", "王强", "赵敏", "刘洋", "陈静", "杨帆", "黄磊", "周杰", "吴芳"};

// The evening's files: lists of a few entries (some empty), a people list
// whose names repeat, check-ins, prizes and sometimes a plan.
struct Files {
    QList<Person> people;
    QByteArray checkIns;
    int checkedIn = 0; // people checked in so far, in the list's order
};

Files WriteFiles(TestEnvironment& env, xl::testing::EveningScript& script)
{
    Files files;
    Text names;
    for (int i = script.Pick(0, 8); i > 0; --i)
        names += gbk(script.OneOf(kNames).constData()) + IntegerToText(i) + "\r\n";
    env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), names);
    Text numbers;
    for (int i = script.Pick(0, 8); i > 0; --i)
        numbers += IntegerToText(100 + i) + "\r\n";
    env.writeRunFile(QStringLiteral("奖品名单/号码抽奖名单.txt"), numbers);
    env.writeRunFile(QStringLiteral("奖品名单/固定抽奖名单.txt"), gbk("纪念品\r\n购物卡\r\n"));
    Text people = gbk("姓名,工号,部门\r\n");
    const int count = script.Pick(0, 12);
    for (int i = 0; i < count; ++i) {
        const Person person{gbk(script.OneOf(kNames).mid(0, script.Chance(30) ? 6 : 3).constData()),
                            IntegerToText(5000 + i), gbk(script.OneOf(kGroups).constData())};
        files.people.append(person);
        people += person.name + ',' + person.staffNumber + ',' + person.group + "\r\n";
    }
    // A name that reads like a shown one now and then.
    if (count > 0 && script.Chance(20)) {
        const Person odd{files.people[0].name + G("（") + files.people[0].group + G("）"), "5999", gbk("管理层")};
        files.people.append(odd);
        people += odd.name + ',' + odd.staffNumber + ',' + odd.group + "\r\n";
    }
    if (!files.people.isEmpty())
        env.writeRunFile(QStringLiteral("奖品名单/人员名单.csv"), people);
    files.checkIns = gbk("时间,操作,工号,姓名\r\n");
    env.writeRunFile(kCheckIns, files.checkIns);
    env.state.prizeList.clear();
    for (int i = script.Pick(1, 6); i > 0; --i)
        env.state.prizeList.append(gbk("奖品") + IntegerToText(i));
    if (script.Chance(40)) {
        Text plan = gbk("奖项,奖品,数量,每次抽取,排除已中奖,可中奖部门\r\n");
        plan += gbk("三等奖,蓝牙耳机,") + IntegerToText(script.Pick(1, 4)) + ',' + IntegerToText(script.Pick(1, 3))
            + (script.Chance(50) ? gbk(",是,") : gbk(",否,"))
            + (script.Chance(40) ? gbk(script.OneOf(kGroups).constData()) : Text()) + "\r\n";
        plan += gbk("一等奖,电视,") + IntegerToText(script.Pick(1, 2)) + gbk(",1,是,\r\n");
        env.writeRunFile(QStringLiteral("奖品名单/抽奖计划.csv"), plan);
    }
    return files;
}

// Someone checks in: a whole line, or now and then only the first part of
// one (the rest follows at the next check-in).
void CheckIn(TestEnvironment& env, xl::testing::EveningScript& script, Files& files)
{
    if (files.checkedIn >= files.people.size())
        return;
    const Person& person = files.people[files.checkedIn++];
    // Dated by the clock, as the check-in window dates it: never after a stop that reads it.
    const QByteArray line = env.clock.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + gbk(",签到,")
        + person.staffNumber + ',' + person.name + "\r\n";
    files.checkIns += line;
    const qsizetype cut = script.Chance(20) ? script.Pick(1, int(line.size()) - 1) : line.size();
    env.writeRunFile(kCheckIns, files.checkIns.left(files.checkIns.size() - line.size() + cut));
}

const QList<QByteArray> kCounts{"1", "1", "1", "2", "3", "", "0", "x", "20"};

// One opening's presses and changes.
void PlayOpening(TestEnvironment& env, xl::testing::EveningScript& script, Files& files)
{
    Opening opening(env.state, script.Root(), script.Chance(60));
    RosterDraw& draw = opening.draw;
    draw.UsePeople(script.Chance(70));
    draw.UsePresent(script.Chance(50));
    opening.exclude = script.Chance(40);
    if (script.Chance(30))
        draw.SetGroups(GroupRule::Parse(gbk(script.OneOf(kGroups).constData())));
    for (int action = script.Pick(2, 14); action > 0; --action) {
        const int what = script.Pick(1, 100);
        if (what <= 55) {
            // A draw: started, maybe a prize rolls by and someone checks
            // in, then stopped (the drain-all question now and then
            // answered Cancel).
            draw.Start(script.Chance(25) ? RosterMode::Number : RosterMode::Name);
            for (int tick = script.Pick(0, 3); tick > 0; --tick) {
                draw.RollTick();
                draw.PrizeRollTick();
            }
            if (script.Chance(30))
                CheckIn(env, script, files);
            if (script.Chance(20))
                env.messages.answers = {1};
            draw.Stop(script.OneOf(kCounts));
            env.messages.answers.clear();
        } else if (what <= 63) {
            // "弃奖重抽" for all of the last stop's winners.
            opening.amends.RedrawForAbsentWinners();
        } else if (what <= 71) {
            // For some of them: the rest keep the prize, the absent's
            // places are drawn again.
            const qsizetype winners = opening.amends.lastWinners().size();
            for (qsizetype i = 0; i + 1 < winners; ++i)
                if (script.Chance(50))
                    opening.amends.ToggleAbsent(i);
            if (opening.amends.RedrawForAbsentWinners([&] { opening.Starting(draw.keyMode()); }))
                draw.Stop("1");
        } else if (what <= 77) {
            // A step through the plan, past an unfinished round too.
            if (opening.run.Next() == PlanRun::Step::Unfinished)
                opening.run.Next(true);
        } else if (what <= 80) {
            opening.run.Previous();
        } else if (what <= 85) {
            CheckIn(env, script, files);
        } else if (what <= 88) {
            draw.SetGroups(script.Chance(50) ? GroupRule()
                                             : GroupRule::Parse(G("除 ") + gbk(script.OneOf(kGroups).constData())));
        } else if (what <= 91) {
            draw.ToggleNoPicture(script.Chance(50));
        } else if (what <= 94) {
            draw.ToggleFixedPrize(true);
            draw.ChooseFixedPrize(script.Chance(50) ? gbk("纪念品") : gbk("购物卡"));
        } else if (what <= 96) {
            draw.ToggleFixedPrize(false);
        } else if (what <= 98) {
            draw.UsePresent(!draw.presentOnly());
        } else {
            // Off the plan, and on again when the code includes it.
            opening.planOn = !opening.planOn && opening.session.record().hasList(QStringLiteral("plan"));
        }
    }
    // Now and then the last stop's winners are absent: a forfeit after the
    // opening's last draw, kept with it.
    if (script.Chance(35))
        opening.amends.RedrawForAbsentWinners();
    opening.session.Close();
}

// Changes of a stop's prize that its replay alone cannot tell, since the
// replay takes a fixed prize (or none) as the record says: the results
// file's prize lines must.
struct Forgery {
    const char* what;
    std::function<bool(const QJsonObject&)> wanted;
    std::function<void(QJsonObject&)> edit;
};

bool Fixed(const QJsonObject& stop)
{
    return stop.value("prizeMode") == QLatin1String("fixed") && !stop.value("prize").toString().isEmpty();
}

const std::vector<Forgery> kForgeries{
    {"a fixed prize changed to another one offered", Fixed,
     [](QJsonObject& stop) {
         stop.insert("prize",
                     stop.value("prize") == QStringLiteral("纪念品") ? QStringLiteral("购物卡")
                                                                     : QStringLiteral("纪念品"));
     }},
    {"a fixed prize taken away", Fixed,
     [](QJsonObject& stop) {
         stop.insert("prizeMode", QStringLiteral("none"));
         stop.insert("prize", QString());
     }},
    {"a stop without a prize given a fixed one",
     [](const QJsonObject& stop) {
         return stop.value("prizeMode") == QLatin1String("none") && !stop.contains("round");
     },
     [](QJsonObject& stop) {
         stop.insert("prizeMode", QStringLiteral("fixed"));
         stop.insert("prize", QStringLiteral("购物卡"));
     }},
};

struct Tally {
    int evenings = 0, checked = 0, winnersChanged = 0, prizesChanged = 0, checkInsChanged = 0;
    std::vector<int> forged = std::vector<int>(kForgeries.size());
    int linesChanged = 0;
    int forfeitLinesChanged = 0;
    // What the checked stops held.
    QHash<QString, int> seen;
    void Count(const QByteArray& record)
    {
        for (const QJsonValue& opening : xl::testing::RecordDocument(record).value("openings").toArray()) {
            ++seen["openings"];
            seen["pending"] += opening.toObject().contains("pending") ? 1 : 0;
            for (const QJsonValue& value : opening.toObject().value("stops").toArray()) {
                const QJsonObject stop = value.toObject();
                ++seen["stops"];
                for (const char* field : {"redraw", "leftOut", "round", "planSkipped", "checkIn", "groups", "allDrawn"})
                    seen[QString::fromUtf8(field)] += stop.contains(QLatin1String(field)) ? 1 : 0;
                seen["partial redraw"] += stop.value("prizeMode") == QLatin1String("redraw") ? 1 : 0;
                seen["several winners"] += stop.value("winners").toArray().size() > 1 ? 1 : 0;
                seen["numbers"] += stop.value("mode") == QLatin1String("number") ? 1 : 0;
                seen["fixed"] += stop.value("prizeMode") == QLatin1String("fixed") ? 1 : 0;
            }
        }
    }
};

} // namespace

class RosterEveningsTest : public QObject {
    Q_OBJECT
private slots:
    void everyHonestEveningChecksAndNoChangedOneDoes()
    {
        const int evenings = xl::testing::EveningCount();
        Tally tally;
        for (int seed = 1; seed <= evenings; ++seed) {
            TestEnvironment env;
            xl::testing::EveningScript script{quint64(seed)};
            Files files = WriteFiles(env, script);
            PlayOpening(env, script, files);
            // The second opening of the evening, after someone came in.
            CheckIn(env, script, files);
            PlayOpening(env, script, files);
            ++tally.evenings;
            if (!env.desktopFiles().contains(kRecord))
                continue; // nobody won all evening: nothing to save
            const QByteArray record = env.readDesktopFile(kRecord);
            const Text results = env.readDesktopFile(kResults);
            const QString folder = env.runDir() + QStringLiteral("/奖品名单");
            const RecordVerdict verdict = VerifyRecord(record, folder, &results);
            QVERIFY2(verdict.exitCode == 0,
                     qPrintable(QStringLiteral("evening %1:\n%2").arg(seed).arg(verdict.lines.join('\n'))));
            ++tally.checked;
            tally.Count(record);
            const QString disagree = xl::testing::ThreeFilesDisagree(
                record, results, env.desktopDir() + '/' + QString(kResults).replace(".txt", ".xlsx"),
                [](const QJsonObject& stop) {
                    const TextList winners = FromRecordTexts(stop.value("winners").toArray());
                    return xl::testing::StopTexts{winners, winners};
                });
            QVERIFY2(disagree.isEmpty(), qPrintable(QStringLiteral("evening %1: %2").arg(seed).arg(disagree)));

            const auto fails = [&](const QByteArray& edited, const char* what) {
                const RecordVerdict v = VerifyRecord(edited, folder, &results);
                QVERIFY2(v.exitCode != 0,
                         qPrintable(QStringLiteral("evening %1: %2 changed, yet it checks")
                                        .arg(seed)
                                        .arg(QString::fromUtf8(what))));
            };
            bool found = false;
            // One winner's name changed by a character.
            const QByteArray winner = EditFirstStop(
                record, [](const QJsonObject& stop) { return !stop.value("winners").toArray().isEmpty(); },
                [](QJsonObject& stop) {
                    QJsonArray winners = stop.value("winners").toArray();
                    winners[0] = winners[0].toString() + QStringLiteral("甲");
                    stop.insert("winners", winners);
                },
                &found);
            QVERIFY(found);
            fails(winner, "a winner");
            ++tally.winnersChanged;
            // One prize changed by a character.
            const QByteArray prize = EditFirstStop(
                record, [](const QJsonObject&) { return true; },
                [](QJsonObject& stop) { stop.insert("prize", stop.value("prize").toString() + QStringLiteral("乙")); },
                &found);
            fails(prize, "a prize");
            ++tally.prizesChanged;
            for (size_t f = 0; f < kForgeries.size(); ++f) {
                const QByteArray forged = EditFirstStop(record, kForgeries[f].wanted, kForgeries[f].edit, &found);
                if (!found)
                    continue;
                fails(forged, kForgeries[f].what);
                ++tally.forged[f];
            }
            // A prize line of the results file changed to another fixed prize.
            if (const qsizetype at = results.indexOf(gbk("☆ 奖品为： 纪念品  ☆")); at >= 0) {
                Text edited = results;
                edited.replace(at, gbk("☆ 奖品为： 纪念品  ☆").size(), gbk("☆ 奖品为： 购物卡  ☆"));
                QVERIFY2(
                    VerifyRecord(record, folder, &edited).exitCode != 0,
                    qPrintable(
                        QStringLiteral("evening %1: a prize line of the results changed, yet it checks").arg(seed)));
                ++tally.linesChanged;
            }
            // A forfeit line of the results file cut, or written twice.
            if (const qsizetype at = results.indexOf(gbk("△ 弃奖重抽： ")); at >= 0) {
                const Text line = results.mid(at, results.indexOf('\n', at) + 1 - at);
                for (const Text& edited : {Text(results).remove(at, line.size()), results + line})
                    QVERIFY2(
                        VerifyRecord(record, folder, &edited).exitCode != 0,
                        qPrintable(QStringLiteral("evening %1: a forfeit line cut or added, yet it checks").arg(seed)));
                ++tally.forfeitLinesChanged;
            }
            // One byte of the check-in lines a stop read.
            if (record.contains("\"checkIn\"")) {
                const QByteArray honest = env.readRunFile(kCheckIns);
                QByteArray changed = honest;
                const qsizetype at = changed.indexOf("500");
                QVERIFY(at > 0);
                changed[at + 2] = changed[at + 2] == '9' ? '8' : '9';
                env.writeRunFile(kCheckIns, changed);
                fails(record, "a check-in byte");
                env.writeRunFile(kCheckIns, honest);
                ++tally.checkInsChanged;
            }
        }
        qInfo(
            "%d evenings, %d saved and checked; changed: %d winners, %d prizes, %d check-in files; forged: %d, %d, %d; "
            "prize lines changed: %d, forfeit lines: %d",
            tally.evenings, tally.checked, tally.winnersChanged, tally.prizesChanged, tally.checkInsChanged,
            tally.forged[0], tally.forged[1], tally.forged[2], tally.linesChanged, tally.forfeitLinesChanged);
        QStringList seen;
        for (auto it = tally.seen.cbegin(); it != tally.seen.cend(); ++it)
            seen << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        seen.sort();
        qInfo("%s", qPrintable(seen.join(QStringLiteral(", "))));
        // The evenings reach what they are made for.
        QVERIFY(tally.checked >= evenings / 2);
        QVERIFY(tally.checkInsChanged >= evenings / 10);
        for (size_t f = 0; f < kForgeries.size(); ++f)
            QVERIFY2(tally.forged[f] >= evenings / 20, kForgeries[f].what);
        QVERIFY(tally.linesChanged >= evenings / 20);
        QVERIFY(tally.forfeitLinesChanged >= evenings / 20);
        QVERIFY(tally.seen.value("pending") >= evenings / 20);
    }
};

QTEST_MAIN(RosterEveningsTest)
#include "test_roster_evenings.moc"
