// The number and name draw without its window: rolling, single and multiple
// stops, prizes rolled, fixed or none, and the closing save.
#include "kit/save_dialogs.h"
#include "data/program_state.h"
#include "journal/journal.h"
#include "kit/draw_session.h"
#include "runtime/files.h"
#include "roster/earlier_winners.h"
#include "roster/roster_draw.h"
#include "roster/roster_lines.h"
#include "runtime/random.h"
#include "support/chi_squared.h"
#include "support/asking_roster_view.h"
#include "support/fakes.h"
#include "support/scripted_random.h"

#include <QtTest>

#include <random>
#include <set>

using namespace xl;
using xl::testing::gbk;
using xl::testing::ScriptedRandom;
using xl::testing::TestEnvironment;

namespace {

const char* kNames = "奖品名单/姓名抽奖名单.txt";
const char* kNumbers = "奖品名单/号码抽奖名单.txt";
const char* kFixed = "奖品名单/固定抽奖名单.txt";

QByteArray Lines(int count, const char* prefix)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += QByteArray(prefix) + QByteArray::number(i) + "\r\n";
    return text;
}

// Ticks the rolling display until it shows `entry` (at most one round).
bool RollTo(RosterDraw& draw, const ProgramState& state, const QByteArray& entry)
{
    for (qsizetype i = 0; i <= state.roster.drawPool.size() + 1; ++i) {
        draw.RollTick();
        if (draw.label() == entry)
            return true;
    }
    return false;
}

QByteArray Winner(const char* utf8)
{
    return RosterWinnerLine(gbk(utf8));
}

// Simulated organisers: how long each holds before pressing "停止" (ms);
// 0 stands for one who holds uniformly between 1 and 5 seconds.
const int kHolds[] = {500, 2000, 7300, 0};

} // namespace

class RosterDrawTest : public QObject {
    Q_OBJECT
private slots:
    void rollsThroughEveryEntryAndDrawsTheListOut()
    {
        TestEnvironment env;
        env.writeRunFile(kNames, "A\r\nB\r\nC\r\n");
        testing::AskingRosterView asking;
        RosterDraw draw(env.state, &asking);
        ScriptedRandom random;
        random.values = {2, 1}; // B of A, B, C; then A of A, C
        draw.SetRandom(&random);
        draw.Open();
        draw.StartDraw(RosterMode::Name);
        QCOMPARE(draw.caption(), gbk("姓名： "));
        QVERIFY(draw.rolling());
        QVERIFY(draw.stopEnabled());
        QByteArrayList shown;
        for (int i = 0; i < 5; ++i) {
            draw.RollTick();
            shown << draw.label();
        }
        // A, B, C, one pause tick that keeps C, then A again.
        QCOMPARE(shown, QByteArrayList({"A", "B", "C", "C", "A"}));
        QCOMPARE(env.sound.events.last(), QStringLiteral("mp3:10:音效10.mp3"));

        QVERIFY(RollTo(draw, env.state, "C")); // what rolls plays no part in the draw
        draw.StopDraw("1");
        QCOMPARE(draw.results(), Winner("B"));
        QCOMPARE(draw.label(), QByteArray("B")); // the label shows the winner
        QCOMPARE(random.asked.last(), std::make_pair(1, 3)); // drawn from the whole list
        QCOMPARE(env.state.roster.nameList, QByteArrayList({"A", "C"}));
        QVERIFY(!draw.stopEnabled());
        QVERIFY(!draw.rolling());
        QCOMPARE(env.sound.events.last(), QStringLiteral("wave:dong.wav"));

        draw.StartDraw(RosterMode::Name);
        QVERIFY(RollTo(draw, env.state, "C"));
        draw.StopDraw(""); // an empty count is a single stop
        draw.StartDraw(RosterMode::Name);
        draw.StopDraw("1"); // no tick needed: the only one left wins
        QCOMPARE(draw.results(), Winner("B") + Winner("A") + Winner("C"));
        QCOMPARE(draw.label(), gbk("姓名已抽取完毕，再次回来！"));
        // The last winner leaves the list too: nobody can win twice.
        QVERIFY(env.state.roster.nameList.isEmpty());

        draw.StartDraw(RosterMode::Name);
        draw.RollTick();
        draw.StopDraw("1");
        QCOMPARE(draw.results(), Winner("B") + Winner("A") + Winner("C"));
        QVERIFY(env.messages.lastText().contains(QStringLiteral("无人可抽")));
    }

    void blankEntriesAreNeverShownOrDrawn()
    {
        TestEnvironment env;
        env.writeRunFile(kNames, "\r\nA\r\n\r\n  \r\n\t\r\nB");
        env.writeRunFile(kNumbers, "\r\n\r\n");
        testing::AskingRosterView asking;
        RosterDraw draw(env.state, &asking);
        draw.Open();
        QCOMPARE(env.state.roster.nameList, QByteArrayList({"A", "B"}));
        QVERIFY(env.state.roster.numberList.isEmpty());
        draw.StartDraw(RosterMode::Name);
        for (int i = 0; i < 9; ++i) {
            draw.RollTick();
            QVERIFY(draw.label() == "A" || draw.label() == "B");
        }
        draw.StopDraw("5"); // more than the list: everyone, in list order
        QCOMPARE(draw.results(), Winner("A") + Winner("B"));
    }

    // A stop with nothing on show logs nobody, keeps the prize and says why.
    void noPhantomWinner()
    {
        TestEnvironment env;
        env.writeRunFile(kNames, "A\r\nB\r\n");
        env.state.prizeList = {gbk("电视"), gbk("手机")};
        testing::AskingRosterView asking;
        RosterDraw draw(env.state, &asking);
        ScriptedRandom random;
        random.values = {1, 1}; // the prize 电视, then the winner A
        draw.SetRandom(&random);
        draw.Open();
        // "停止" before the first draw of this opening.
        draw.StopDraw("1");
        QVERIFY(draw.results().isEmpty());
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(env.messages.lastText().contains(QStringLiteral("无人可抽")));

        // An empty number list: the label keeps an earlier winner's text.
        draw.StartDraw(RosterMode::Name);
        draw.PrizeRollTick();
        QVERIFY(RollTo(draw, env.state, "A"));
        draw.StopDraw("1");
        const QByteArray afterA = draw.results();
        QCOMPARE(env.state.prizeList, QByteArrayList({gbk("手机")}));
        draw.StartDraw(RosterMode::Number);
        draw.PrizeRollTick();
        draw.PrizeRollTick();
        QCOMPARE(env.state.currentPrize, gbk("手机"));
        for (int i = 0; i < 3; ++i)
            draw.RollTick();
        draw.StopDraw("1");
        QCOMPARE(draw.results(), afterA);
        QVERIFY(env.messages.lastText().contains(QStringLiteral("号码名单中没有可抽取的号码")));
        QCOMPARE(env.state.prizeList, QByteArrayList({gbk("手机")})); // nobody won it

        // A stop right after the start, before any roll tick, draws all the same.
        draw.StartDraw(RosterMode::Name);
        draw.StopDraw("1");
        QCOMPARE(draw.results(), afterA + Winner("B") + RosterPrizeLine(gbk("手机")));
        QVERIFY(env.state.roster.nameList.isEmpty());
    }

    void multipleStopDrawsDistinctWinnersAndOnePrize()
    {
        TestEnvironment env;
        env.writeRunFile(kNames, Lines(10, "N"));
        env.state.prizeList = {gbk("电视"), gbk("手机")};
        testing::AskingRosterView asking;
        RosterDraw draw(env.state, &asking);
        ScriptedRandom random;
        random.values = {1, 4, 4, 4}; // the prize 电视, then three winners
        draw.SetRandom(&random);
        draw.Open();
        draw.StartDraw(RosterMode::Name);
        QVERIFY(draw.prizeRolling());
        draw.PrizeRollTick();
        QCOMPARE(env.state.currentPrize, gbk("电视"));
        QCOMPARE(draw.picture(), RosterPicture::Prize);
        draw.RollTick();
        draw.StopDraw("3");
        const QByteArrayList lines = draw.results().split('\n');
        QCOMPARE(lines.size(), 7); // 3 x (winner, prize) and the empty rest
        std::set<QByteArray> winners;
        const QByteArrayList original = SplitText(Lines(10, "N"), "\r\n");
        for (int i = 0; i < 6; i += 2) {
            const QByteArray winner = lines[i].mid(gbk("□  恭喜， ").size()).chopped(gbk(" 中奖啦！ □ \r").size());
            QVERIFY(original.contains(winner));
            QVERIFY(!env.state.roster.nameList.contains(winner));
            winners.insert(winner);
            QCOMPARE(lines[i + 1] + '\n', RosterPrizeLine(gbk("电视")));
        }
        QCOMPARE(winners.size(), size_t(3));
        // The others keep their order.
        QByteArrayList rest = original;
        rest.removeIf([&](const QByteArray& e) { return winners.count(e) > 0; });
        QCOMPARE(env.state.roster.nameList, rest);
        QCOMPARE(env.state.prizeList, QByteArrayList({gbk("手机")}));
    }

    void countAtLeastTheListAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << 0;
        QTest::newRow("Cancel") << 1;
    }
    void countAtLeastTheListAsksFirst()
    {
        QFETCH(int, answer);
        TestEnvironment env;
        env.writeRunFile(kNumbers, Lines(5, "0"));
        env.state.prizeList = {gbk("电视"), gbk("手机")};
        testing::AskingRosterView asking;
        RosterDraw draw(env.state, &asking);
        ScriptedRandom random;
        random.values = {1}; // the prize 电视
        draw.SetRandom(&random);
        draw.Open();
        draw.StartDraw(RosterMode::Number);
        draw.PrizeRollTick();
        draw.RollTick();
        env.messages.answers = {answer};
        draw.StopDraw("5");
        QCOMPARE(env.messages.shown[0].text, QStringLiteral("剩余人员小于设定人次，是否将剩余人员一次性抽取？"));
        QCOMPARE(env.messages.shown[0].buttons, 1);
        if (answer == 0) {
            QByteArray expected;
            for (int i = 1; i <= 5; ++i)
                expected += RosterWinnerLine("0" + QByteArray::number(i)) + RosterPrizeLine(gbk("电视"));
            QCOMPARE(draw.results(), expected);
            QVERIFY(env.state.roster.numberList.isEmpty());
            QCOMPARE(env.messages.lastText(), QStringLiteral("所有人员全部抽取完毕！恭喜中奖人员！"));
            QVERIFY(env.state.currentPrize.isEmpty());
            // The prize the five won is awarded, so it leaves the prize list.
            QCOMPARE(env.state.prizeList, QByteArrayList({gbk("手机")}));
        } else {
            QVERIFY(draw.results().isEmpty());
            QCOMPARE(env.state.roster.numberList.size(), 5);
            QCOMPARE(env.state.prizeList.size(), 2);
        }
    }

    void noPictureDrawCarriesNoPrize()
    {
        TestEnvironment env;
        env.writeRunFile(kNames, "A\r\nB\r\n");
        env.state.prizeList = {gbk("电视"), gbk("手机")};
        env.state.currentPrize = gbk("电视");
        testing::AskingRosterView asking;
        RosterDraw draw(env.state, &asking);
        ScriptedRandom random;
        random.values = {1};
        draw.SetRandom(&random);
        draw.Open();
        draw.ToggleNoPicture(true);
        draw.StartDraw(RosterMode::Name);
        QVERIFY(!draw.prizeRolling());
        QVERIFY(env.state.currentPrize.isEmpty());
        QCOMPARE(draw.picture(), RosterPicture::Empty);
        draw.RollTick();
        draw.StopDraw("1");
        QCOMPARE(draw.results(), Winner("A"));
        QCOMPARE(env.state.prizeList.size(), 2);
    }

    void fixedPrizeNamesTheChosenItemOnEveryStop()
    {
        TestEnvironment env;
        env.writeRunFile(kNames, Lines(6, "N"));
        env.writeRunFile(kFixed, gbk("笔记本\r\n手机"));
        env.state.prizeList = {gbk("电视"), gbk("音箱")};
        testing::AskingRosterView asking;
        RosterDraw draw(env.state, &asking);
        draw.Open();
        draw.ToggleFixedPrize(true);
        QVERIFY(draw.comboVisible());
        draw.ToggleFixedPrize(false);
        QVERIFY(!draw.comboVisible());
        draw.ToggleFixedPrize(true);
        QCOMPARE(draw.comboItems(), QByteArrayList({gbk("笔记本"), gbk("手机")}));
        draw.ChooseFixedPrize(gbk("手机"));
        QCOMPARE(draw.pictureName(), gbk("手机"));
        for (int stop = 0; stop < 2; ++stop) {
            draw.StartDraw(RosterMode::Name);
            QVERIFY(!draw.prizeRolling());
            QCOMPARE(env.state.currentPrize, gbk("手机"));
            draw.RollTick();
            draw.StopDraw("2");
        }
        QCOMPARE(draw.results().count(RosterPrizeLine(gbk("手机"))), 4);
        QCOMPARE(env.state.prizeList.size(), 2);
        // With "取消图片抽" ticked as well, the box stays while fixed is ticked.
        draw.ToggleNoPicture(true);
        QVERIFY(draw.comboVisible());
    }

    void lastPrizeEndsTheNameDraw()
    {
        TestEnvironment env;
        env.writeRunFile(kNames, "A\r\nB\r\nC\r\n");
        env.state.prizeList = {gbk("电视")};
        testing::AskingRosterView asking;
        RosterDraw draw(env.state, &asking);
        ScriptedRandom random;
        random.values = {1};
        draw.SetRandom(&random);
        draw.Open();
        draw.StartDraw(RosterMode::Name);
        draw.PrizeRollTick();
        draw.RollTick();
        draw.StopDraw("1");
        QCOMPARE(draw.results(), Winner("A") + RosterPrizeLine(gbk("电视")));
        QCOMPARE(env.messages.lastText(), QStringLiteral("奖品已全部抽取完毕，谢谢参与！"));
        QCOMPARE(env.messages.shown.last().title, QStringLiteral("温馨提示"));
        QVERIFY(!draw.nameButtonEnabled());
        QCOMPARE(draw.label(), gbk("奖品全部抽取完毕，再次回来！"));
        QCOMPARE(env.state.prizeList, QByteArrayList({gbk("电视")}));
    }

    void resultsReachTheJournalBeforeTheScreen()
    {
        // The journal's lines as the results column holds them.
        static const auto Lines = [](const QByteArray& journal) {
            Text lines;
            for (const Text& line : JournalLinesIn(journal))
                lines += line + "\r\n";
            return lines;
        };
        TestEnvironment env;
        env.writeRunFile(kNames, "A\r\nB\r\nC\r\n");
        ResultsJournal journal(DrawKind::Roster);
        // Whenever the window is told to show the draw, every result line
        // it can show is already in the journal.
        struct JournalCheck : testing::AskingRosterView {
            const RosterDraw* draw = nullptr;
            ResultsJournal* journal = nullptr;
            int checks = 0;
            void Changed() override
            {
                const QByteArray onDisk =
                    journal->FilePath().isEmpty() ? QByteArray() : ReadFileBytes(journal->FilePath());
                QCOMPARE(Lines(onDisk), draw->results());
                ++checks;
            }
        } view;
        RosterDraw draw(env.state, &view);
        view.draw = &draw;
        view.journal = &journal;
        QObject::connect(&draw, &DrawModel::stopped, [&](const DrawStop& stop) { journal.Log(*stop.outcome); });
        draw.Open();
        draw.StartDraw(RosterMode::Name);
        draw.RollTick();
        draw.StopDraw("2");
        QVERIFY(view.checks >= 3);
        QCOMPARE(draw.results().count('\n'), 2);
        QCOMPARE(Lines(ReadFileBytes(journal.FilePath())), draw.results());
    }

    void closingOffersToSave()
    {
        TestEnvironment env;
        env.writeRunFile(kNames, "A\r\nB\r\n");
        const QString file = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.txt");
        // The roster window's session around the draw: every stop goes to
        // the session; its close holds the rolls, then offers the results.
        struct SessionDraw : testing::AskingRosterView {
            QWidget window;
            DrawSession session{DrawKind::Roster, &window};
            RosterDraw draw;
            explicit SessionDraw(ProgramState& state) : draw(state, this)
            {
                session.Attach(draw);
                draw.Open();
            }
        };
        {
            SessionDraw opening(env.state);
            RosterDraw& draw = opening.draw;
            QVERIFY(opening.session.Close());
            QVERIFY(env.messages.shown.isEmpty());
            QVERIFY(env.desktopFiles().isEmpty());
        }
        QByteArray first;
        {
            SessionDraw opening(env.state);
            RosterDraw& draw = opening.draw;
            draw.StartDraw(RosterMode::Name);
            draw.RollTick();
            draw.StopDraw("1");
            first = draw.results();
            QVERIFY(opening.session.Close());
            // The question, then where the results went.
            QCOMPARE(env.messages.shown.size(), 2);
            QCOMPARE(env.messages.shown[0].text, QStringLiteral("是否保存抽奖信息？"));
            QCOMPARE(env.messages.shown[0].title, QStringLiteral("温馨提示："));
            QCOMPARE(env.readDesktopFile(file), first);
        }
        {
            // "不保存", confirmed, writes nothing.
            SessionDraw opening(env.state);
            RosterDraw& draw = opening.draw;
            draw.StartDraw(RosterMode::Name);
            draw.RollTick();
            draw.StopDraw("1");
            env.messages.answers = {1, 1};
            QVERIFY(opening.session.Close());
            QCOMPARE(env.readDesktopFile(file), first);
        }
        {
            // A second save of the day keeps the first.
            SessionDraw opening(env.state);
            RosterDraw& draw = opening.draw;
            draw.StartDraw(RosterMode::Name);
            draw.RollTick();
            draw.StopDraw("1");
            QVERIFY(opening.session.Close());
            QCOMPARE(env.readDesktopFile(file), first + draw.results());
        }
    }

    // Whatever the organiser's habit, every entry and every rolled prize is
    // equally likely: a chi-squared test per list size and organiser.
    void singleStopsAreUniformAndIndependentWhateverTheHold_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {2, 3, 10, 50})
            QTest::addRow("%d entries", size) << size;
    }
    void singleStopsAreUniformAndIndependentWhateverTheHold()
    {
        QFETCH(int, size);
        TestEnvironment env;
        SeedRandom(size);
        const TextList names = SplitText(Lines(size, "N"), "\r\n");
        QHash<Text, int> index;
        for (int i = 0; i < size; ++i)
            index.insert(names[i], i);
        const TextList prizes = {"P1", "P2", "P3", "P4", "P5"};
        std::mt19937 organiserDice(size);
        constexpr int kStops = 100000;
        for (const int hold : kHolds) {
            testing::AskingRosterView asking;
            RosterDraw draw(env.state, &asking);
            std::vector<long long> winners(size), awarded(prizes.size());
            // The step from one winner to the next in the list: under a
            // fixed hold it must not follow the last winner either.
            std::vector<long long> gaps(size);
            int last = -1;
            for (int stop = 0; stop < kStops; ++stop) {
                env.state.roster.nameList = names;
                env.state.prizeList = prizes;
                draw.StartDraw(RosterMode::Name);
                const int ms = hold ? hold : std::uniform_int_distribution<int>(1000, 5000)(organiserDice);
                // A lap of the roll is size + 1 ticks of 5 ms, of the prize
                // roll 6 ticks of 100 ms: a hold leaves both rolls where its
                // remainder of laps would.
                for (int t = (ms / 100) % (int(prizes.size()) + 1); t > 0; --t)
                    draw.PrizeRollTick();
                for (int t = (ms / 5) % (size + 1); t > 0; --t)
                    draw.RollTick();
                draw.StopDraw("1");
                const int w = index.value(draw.label(), -1);
                const qsizetype p = prizes.indexOf(env.state.currentPrize);
                if (w < 0 || p < 0)
                    QFAIL("the label or the prize is not an entry of its list");
                ++winners[w];
                ++awarded[p];
                if (last >= 0)
                    ++gaps[(w - last + size) % size];
                last = w;
                if (stop % 4096 == 0)
                    env.sound.events.clear();
            }
            const double chiWinners = xl::testing::ChiSquared(winners);
            const double chiPrizes = xl::testing::ChiSquared(awarded);
            QVERIFY2(chiWinners < xl::testing::ChiSquaredLimit(size - 1),
                     qPrintable(QStringLiteral("hold %1 ms: winners chi2 %2").arg(hold).arg(chiWinners)));
            QVERIFY2(chiPrizes < xl::testing::ChiSquaredLimit(int(prizes.size()) - 1),
                     qPrintable(QStringLiteral("hold %1 ms: prizes chi2 %2").arg(hold).arg(chiPrizes)));
            const double chiGaps = xl::testing::ChiSquared(gaps);
            QVERIFY2(chiGaps < xl::testing::ChiSquaredLimit(size - 1),
                     qPrintable(QStringLiteral("hold %1 ms: gaps chi2 %2").arg(hold).arg(chiGaps)));
            QVERIFY(winners.front() > 0 && winners.back() > 0);
        }
    }

    // The clock set back a day after today's draws were saved: today's
    // winners stay excluded, yesterday's are not, and the organiser is told
    // before a draw; a grid file of a later hour today tells it too.
    void aClockSetBackKeepsTodaysWinnersAndIsTold()
    {
        TestEnvironment env;
        const auto save = [&](const char* name, const char* winner) {
            QFile file(env.desktopDir() + QLatin1Char('/') + QString::fromUtf8(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(gbk("□  恭喜， ") + gbk(winner) + gbk(" 中奖啦！ □ \r\n"));
        };
        save("2013年3月23日姓名号码抽奖中奖人员名单.txt", "李四");
        save("2013年3月24日姓名号码抽奖中奖人员名单.txt", "张三");
        QVERIFY(!WarnIfClockBehind());
        env.clock.now = env.clock.now.addDays(-1);
        EarlierWinners earlier;
        QCOMPARE(earlier.NewToday({}), QSet<Text>{gbk("张三")});
        QVERIFY(env.messages.shown.isEmpty());
        QVERIFY(WarnIfClockBehind());
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(env.messages.lastText().contains(QStringLiteral("2013年3月23日9时5分7秒")));
        QVERIFY(env.messages.lastText().contains(QStringLiteral("2013年3月24日")));
        env.clock.now = env.clock.now.addDays(1);
        save("2013年3月24日10时宫格抽奖中奖名单.txt", "x");
        QVERIFY(WarnIfClockBehind());
        env.clock.now.setTime(QTime(10, 0, 1));
        QVERIFY(!WarnIfClockBehind());
    }

    // A single stop over a list longer than 32,768 entries reaches its end:
    // a draw whose choice stopped at 32,768 entries never would.
    void aSingleStopReachesTheEndOfALongList()
    {
        TestEnvironment env;
        SeedRandom(40000);
        constexpr int kSize = 40000;
        const TextList names = SplitText(Lines(kSize, "N"), "\r\n");
        QHash<Text, int> index;
        for (int i = 0; i < kSize; ++i)
            index.insert(names[i], i);
        testing::AskingRosterView asking;
        RosterDraw draw(env.state, &asking);
        int highest = -1;
        int beyond = 0;
        for (int stop = 0; stop < 600; ++stop) {
            env.state.roster.nameList = names;
            draw.StartDraw(RosterMode::Name);
            draw.RollTick();
            draw.StopDraw("1");
            const int w = index.value(draw.label(), -1);
            QVERIFY(w >= 0);
            highest = std::max(highest, w);
            beyond += w >= 32768;
            if (stop % 256 == 0)
                env.sound.events.clear();
        }
        // About 18 % of stops land beyond 32,768, 2.5 % in the last 1,000.
        QVERIFY2(beyond > 60, qPrintable(QString::number(beyond)));
        QVERIFY2(highest >= kSize - 1000, qPrintable(QString::number(highest)));
    }

    // The fast draw picks exactly what "RandomInt over the current size,
    // then remove that entry" picks.
    void drawPositionsMatchOneByOneRemoval()
    {
        for (int size : {1, 2, 7, 100, 1000}) {
            for (int count : {1, 2, size / 2, size}) {
                if (count < 1 || count > size)
                    continue;
                SeedRandom(size * 31 + count);
                QList<int> list;
                for (int i = 1; i <= size; ++i)
                    list << i;
                QList<qsizetype> expected;
                for (int k = 0; k < count; ++k)
                    expected << list.takeAt(RandomInt(1, int(list.size())) - 1);
                SeedRandom(size * 31 + count);
                const std::vector<qsizetype> got = RosterDraw::DrawPositions(size, count);
                QCOMPARE(QList<qsizetype>(got.begin(), got.end()), expected);
            }
        }
    }

    // In a list of 1,000,000 the last entries win as often as the first.
    void everyEntryCanWin()
    {
        SeedRandom(20130324);
        const qsizetype size = 1000000;
        int low = 0, high = 0, lastThousand = 0;
        for (int round = 0; round < 5; ++round) {
            for (qsizetype pos : RosterDraw::DrawPositions(size, 10000)) {
                low += pos <= size / 10;
                high += pos > size - size / 10;
                lastThousand += pos > size - 1000;
            }
        }
        // 50,000 winners: about 5,000 in each tenth (sd ~67), 50 in the last thousand.
        QVERIFY2(low > 4700 && low < 5300, qPrintable(QString::number(low)));
        QVERIFY2(high > 4700 && high < 5300, qPrintable(QString::number(high)));
        QVERIFY2(lastThousand > 20, qPrintable(QString::number(lastThousand)));
    }

    // The stage's column, read from the top: each prize line above its
    // winners; lines that are not a stop's winners stay where they are.
    void theStageShowsThePrizeAboveItsWinners_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("shown");
        const QByteArray a = RosterWinnerLine(gbk("张三"));
        const QByteArray b = RosterWinnerLine(gbk("李四"));
        const QByteArray c = RosterWinnerLine(gbk("王五"));
        const QByteArray tv = RosterPrizeLine(gbk("电视"));
        const QByteArray planned = RosterPrizeLine(gbk("耳机"), gbk("三等奖"));
        const QByteArray forfeit = gbk("△ 弃奖重抽： 张三 未到场，奖品 电视 重新抽取 △\r\n");
        QTest::newRow("one winner") << a + tv << tv + a;
        QTest::newRow("three winners") << a + tv + b + tv + c + tv << tv + a + b + c;
        QTest::newRow("by the plan") << a + planned + b + planned << planned + a + b;
        QTest::newRow("no prize") << a + b << a + b;
        QTest::newRow("a forfeit stays") << forfeit + b + tv << forfeit + tv + b;
        QTest::newRow("two prizes") << a + tv + b + planned << tv + a + planned + b;
        QTest::newRow("a lone prize line") << tv << tv;
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }

    void theStageShowsThePrizeAboveItsWinners()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, shown);
        QCOMPARE(RosterStageLines(stored), shown);
    }
};

QTEST_MAIN(RosterDrawTest)
#include "test_roster_draw.moc"
