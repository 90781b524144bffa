// The spin engine without a window: phases and keys, the pointer ring, the
// stop and its announcement, the turning canvas.
#include "data/program_state.h"
#include "data/paths.h"
#include "journal/journal.h"
#include "runtime/gbk.h"
#include "support/chi_squared.h"
#include "support/fakes.h"
#include "support/scripted_random.h"
#include "wheel/wheel_draw.h"
#include "kit/draw_timers.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::ScriptedRandom;

namespace {

struct RecordingView : WheelView {
    QStringList pointers;
    QList<Bytes> prizePictures;
    int idleShown = 0;
    int prizeCleared = 0;
    QList<Text> announcements;
    QList<Text> lines;
    void ShowPointer(const char* name) override { pointers.append(QString::fromUtf8(name)); }
    void ShowPrizePicture(const Bytes& bytes) override { prizePictures.append(bytes); }
    void ShowIdlePicture() override { ++idleShown; }
    void ClearPrizePicture() override { ++prizeCleared; }
    void SetAnnouncement(const Text& text) override { announcements.append(text); }
    void AppendResultLine(const Text& line) override { lines.append(line); }
};

int ArmedRingTimers(const WheelDraw& engine)
{
    int armed = 0;
    for (int i = 0; i < 8; ++i)
        armed += engine.period(static_cast<WheelTimer>(i)) > 0;
    return armed;
}

// Runs the ring's armed timer once; returns the level it set.
int Step(WheelDraw& engine, const ProgramState& state)
{
    for (int i = 0; i < 8; ++i) {
        if (engine.period(static_cast<WheelTimer>(i)) > 0) {
            engine.Tick(static_cast<WheelTimer>(i));
            return state.wheel.currentLevel;
        }
    }
    return -1;
}

// Opening announcement, a key, the wind-up end: the ring is running.
void RunToRing(WheelDraw& engine)
{
    engine.Tick(WheelTimer::Announce);
    QVERIFY(engine.HandleKey(DrawKey::Space));
    engine.Tick(WheelTimer::WindUpEnd);
}

QImage Pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)));
    return image;
}

} // namespace

class WheelDrawTest : public QObject {
    Q_OBJECT
private slots:
    void openingAnnouncesTheIdlePictureOnce()
    {
        xl::testing::TestEnvironment env;
        env.state.wheel.currentLevel = 7;
        env.state.wheel.spinBusy = 1; // left by a window closed mid-spin
        RecordingView view;
        WheelDraw engine(env.state, &view);
        engine.Open();
        QCOMPARE(env.state.wheel.currentLevel, 0);
        QCOMPARE(env.state.wheel.spinBusy, 0);
        QCOMPARE(engine.phase(), WheelPhase::Opening);
        QCOMPARE(engine.period(WheelTimer::Announce), 200);
        QCOMPARE(engine.period(WheelTimer::Trim), 500);
        QCOMPARE(QString::fromUtf8(engine.pointerPicture()), QStringLiteral("pointer_level1.png"));

        engine.Tick(WheelTimer::Announce);
        QCOMPARE(env.sound.events, QStringList{QStringLiteral("wave:dong.wav")});
        QCOMPARE(view.idleShown, 1);
        QVERIFY(view.announcements.isEmpty());
        QVERIFY(view.lines.isEmpty());
        QCOMPARE(engine.announcement(), WheelDraw::IdleAnnouncement());
        QCOMPARE(engine.period(WheelTimer::Announce), 0);
        QCOMPARE(engine.phase(), WheelPhase::Idle);
    }

    void keysStartASpinOnlyWhenNoneIsUnderWay()
    {
        xl::testing::TestEnvironment env;
        WheelDraw engine(env.state);
        engine.Open();
        // Opening: Space, Enter start; other keys never do.
        QVERIFY(!engine.HandleKey(DrawKey::None));
        QVERIFY(!engine.HandleKey(DrawKey::Back));
        QVERIFY(engine.HandleKey(DrawKey::Enter));
        QCOMPARE(engine.phase(), WheelPhase::WindingUp);
        QCOMPARE(env.state.wheel.spinBusy, 1);
        QVERIFY(!engine.HandleKey(DrawKey::Space));
        QVERIFY(!engine.HandleKey(DrawKey::Enter));
        engine.Tick(WheelTimer::Announce); // the opening announcement, still due
        engine.Tick(WheelTimer::WindUpEnd);
        QCOMPARE(engine.phase(), WheelPhase::Running);
        QVERIFY(!engine.HandleKey(DrawKey::Space));
        QVERIFY(!engine.HandleKey(DrawKey::Enter));
        Step(engine, env.state);
        engine.Tick(WheelTimer::Stop);
        QCOMPARE(engine.phase(), WheelPhase::Stopping);
        QCOMPARE(env.state.wheel.spinBusy, 0);
        QVERIFY(!engine.HandleKey(DrawKey::None));
        engine.Tick(WheelTimer::Announce);
        QCOMPARE(engine.phase(), WheelPhase::Idle);
        QVERIFY(!engine.HandleKey(DrawKey::None));
        QVERIFY(engine.HandleKey(DrawKey::Space));
        QCOMPARE(engine.phase(), WheelPhase::WindingUp);
    }

    void aSpinRunsClockwiseAndAnnouncesTheSectorShown()
    {
        xl::testing::TestEnvironment env;
        env.writeRunFile(QStringLiteral("奖品/jiangpi.ini"), gbk("[奖品]\r\n300=谢谢参与\r\n600=电视机\r\n"));
        const QByteArray png = "\x89PNG fake picture bytes";
        env.writeRunFile(QStringLiteral("奖品/电视机.png"), png);
        env.state.currentPrize = gbk("笔记本");
        RecordingView view;
        WheelDraw engine(env.state, &view);
        engine.Open();
        ScriptedRandom random;
        random.values = {2, 0, 3, 0}; // the sectors of 时钟3 (六) and 时钟4 (三)
        engine.SetRandom(&random);
        engine.Tick(WheelTimer::Announce);
        env.sound.events.clear();

        QVERIFY(engine.HandleKey(DrawKey::Space));
        QVERIFY(env.state.currentPrize.isEmpty());
        QCOMPARE(view.prizeCleared, 1);
        QCOMPARE(view.announcements, QList<Text>{Text()});
        // The pointer moves on at once, one arrow, up-right; no level yet.
        QCOMPARE(QString::fromUtf8(engine.pointerPicture()), QStringLiteral("pointer_level5.png"));
        QCOMPARE(env.state.wheel.currentLevel, 0);
        QCOMPARE(env.sound.events, (QStringList{QStringLiteral("stop"), QStringLiteral("mp3:2:音效3.mp3")}));
        QCOMPARE(engine.period(WheelTimer::Canvas), 20);
        QCOMPARE(engine.period(WheelTimer::WindUpEnd), 5000);

        env.sound.events.clear();
        engine.Tick(WheelTimer::WindUpEnd);
        QCOMPARE(env.sound.events, (QStringList{QStringLiteral("stop"), QStringLiteral("mp3:2:音效13.mp3")}));
        QCOMPARE(engine.period(WheelTimer::Canvas), 0);
        QCOMPARE(engine.period(WheelTimer::WindUpEnd), 0);
        QCOMPARE(engine.period(WheelTimer::Ring1), 20);
        QVERIFY(engine.period(WheelTimer::Stop) >= 10 && engine.period(WheelTimer::Stop) <= 6000);
        QCOMPARE(env.state.wheel.spinSpeed, 20);

        // Clockwise from up-right, one armed ring timer at a time.
        QList<int> levels;
        for (int i = 0; i < 10; ++i) {
            levels.append(Step(engine, env.state));
            QCOMPARE(ArmedRingTimers(engine), 1);
        }
        QCOMPARE(levels, (QList<int>{5, 2, 6, 3, 7, 4, 8, 1, 5, 2}));

        // Stop with the step to "六等奖" still pending: it shows before the
        // announcement, which then names the sector on show.
        engine.Tick(WheelTimer::Stop);
        QCOMPARE(engine.period(WheelTimer::Stop), 0);
        QCOMPARE(engine.period(WheelTimer::Announce), 10);
        QCOMPARE(ArmedRingTimers(engine), 1);
        engine.Tick(WheelTimer::Announce);
        QCOMPARE(ArmedRingTimers(engine), 0);
        QCOMPARE(env.state.wheel.currentLevel, 6);
        QCOMPARE(QString::fromUtf8(engine.pointerPicture()), QStringLiteral("pointer_level6.png"));
        QCOMPARE(env.state.wheel.prizeName, gbk("电视机"));
        QCOMPARE(view.prizePictures, QList<Bytes>{png});
        QCOMPARE(engine.announcement(), gbk("新鲜出炉！ 六 等奖  \r\n☆ 奖品为： 电视机  ☆"));
        QCOMPARE(engine.resultLog(), gbk("2013年3月24日9时5分7秒  中出六 等奖  一个 ，☆ 奖品为： 电视机  ☆\r\n"));
        QCOMPARE(engine.phase(), WheelPhase::Idle);

        // The second spin stops with the step to "三等奖" pending: two
        // result lines, the label shows only the last announcement.
        QVERIFY(engine.HandleKey(DrawKey::Enter));
        engine.Tick(WheelTimer::WindUpEnd);
        Step(engine, env.state);
        Step(engine, env.state);
        Step(engine, env.state); // 5, 2, 6 shown; the step to 3 pending
        engine.Tick(WheelTimer::Stop);
        engine.Tick(WheelTimer::Announce);
        QCOMPARE(env.state.wheel.currentLevel, 3);
        QCOMPARE(engine.announcement(), gbk("新鲜出炉！ 三 等奖  \r\n☆ 奖品为： 谢谢参与  ☆"));
        QCOMPARE(view.lines.size(), 2);
        QCOMPARE(engine.resultLog(), view.lines[0] + view.lines[1]);
        QVERIFY(view.lines[1].endsWith(gbk("中出三 等奖  一个 ，☆ 奖品为： 谢谢参与  ☆\r\n")));
        QCOMPARE(view.prizePictures.last(), Bytes()); // no picture of that name
    }

    void aStopBelowTwentyMillisecondsAnnouncesTheFirstStep()
    {
        xl::testing::TestEnvironment env;
        RecordingView view;
        WheelDraw engine(env.state, &view);
        engine.Open();
        ScriptedRandom random;
        random.values = {0, 0}; // the sector of 时钟1, stopped after 10 ms
        engine.SetRandom(&random);
        RunToRing(engine);
        QCOMPARE(engine.period(WheelTimer::Stop), 10);
        // The stop comes before the first pointer step.
        engine.Tick(WheelTimer::Stop);
        QCOMPARE(env.state.wheel.currentLevel, 0);
        engine.Tick(WheelTimer::Announce);
        QCOMPARE(env.state.wheel.currentLevel, 5);
        QCOMPARE(QString::fromUtf8(engine.pointerPicture()), QStringLiteral("pointer_level5.png"));
        QCOMPARE(view.lines.size(), 1);
        QVERIFY(view.lines[0].contains(gbk("中出五 等奖")));
        // The ring timer's own tick, had it been queued already, is stale.
        engine.Tick(WheelTimer::Ring1);
        QCOMPARE(QString::fromUtf8(engine.pointerPicture()), QStringLiteral("pointer_level5.png"));
        QCOMPARE(ArmedRingTimers(engine), 0);
    }

    void withRealTimersTheAnnouncedLevelIsTheSectorShown()
    {
        for (const int stopMs : {10, 15, 19, 20, 21, 30, 47, 90}) {
            xl::testing::TestEnvironment env;
            RecordingView forward;
            DrawTimers timers;
            WheelDraw engine(env.state, &forward);
            timers.Run(&engine);
            engine.Open();
            engine.stopTimeSource = [stopMs] { return stopMs; };
            engine.AnnounceTick();
            engine.StartSpin();
            engine.WindUpEndTick();
            QTRY_COMPARE_WITH_TIMEOUT(engine.phase(), WheelPhase::Idle, 2000);
            QTest::qWait(60); // a late ring step would show here
            QCOMPARE(forward.lines.size(), 1);
            const int level = env.state.wheel.currentLevel;
            QVERIFY2(level >= 1, qPrintable(QStringLiteral("stop after %1 ms").arg(stopMs)));
            QCOMPARE(QString::fromUtf8(engine.pointerPicture()), QString::fromUtf8(PointerPictureName(level)));
            QVERIFY(forward.lines[0].contains(gbk("中出") + LevelCharacter(level) + gbk(" 等奖")));
            QCOMPARE(ArmedRingTimers(engine), 0);
        }
    }

    // The sector is drawn first, each of the eight equally likely; the stop
    // time drawn with it ends the run exactly there, over the whole range.
    void everyLevelIsEquallyLikely()
    {
        SeedRandom(8);
        std::vector<long long> levels(8);
        int shortest = 6000, longest = 0;
        for (int spin = 0; spin < 100000; ++spin) {
            const WheelStop stop = DrawWheelStop(FairRandom());
            if (stop.stopMs < 10 || stop.stopMs > 6000 || stop.stopMs % 20 == 0
                || RingIndexAfter(stop.stopMs) != stop.ringIndex)
                QFAIL(qPrintable(
                    QStringLiteral("stop after %1 ms for ring index %2").arg(stop.stopMs).arg(stop.ringIndex)));
            ++levels[RingLevel(static_cast<WheelTimer>(stop.ringIndex)) - 1];
            shortest = std::min(shortest, stop.stopMs);
            longest = std::max(longest, stop.stopMs);
        }
        const double chi = xl::testing::ChiSquared(levels);
        QVERIFY2(chi < xl::testing::ChiSquaredLimit(7), qPrintable(QString::number(chi)));
        QVERIFY(shortest < 30 && longest > 5970);
    }

    // Driven step by step as the timers would, the run ends on the drawn
    // sector for the shortest, a middle and the longest stop of each sector.
    void theRunEndsOnTheDrawnSector()
    {
        xl::testing::TestEnvironment env;
        for (int ring = 0; ring < 8; ++ring) {
            for (int pick : {0, 150, 100000}) {
                RecordingView view;
                WheelDraw engine(env.state, &view);
                engine.Open();
                ScriptedRandom random;
                random.values = {ring, pick};
                engine.SetRandom(&random);
                RunToRing(engine);
                const int stopMs = engine.period(WheelTimer::Stop);
                const int level = RingLevel(static_cast<WheelTimer>(ring));
                QCOMPARE(engine.targetLevel(), level);
                for (int steps = (stopMs - 1) / 20; steps > 0; --steps)
                    Step(engine, env.state);
                engine.Tick(WheelTimer::Stop);
                QCOMPARE(Step(engine, env.state), level); // the pending step shows the drawn sector
                engine.Tick(WheelTimer::Announce);
                QCOMPARE(view.lines.size(), 1);
                QVERIFY(view.lines[0].contains(gbk("中出") + LevelCharacter(level) + gbk(" 等奖")));
            }
        }
    }

    // A message during the announcement (the journal cannot be written)
    // runs the event loop: the announcement is disarmed before it, so it
    // cannot run a second time inside.
    void theAnnouncementIsDisarmedBeforeAnyMessage()
    {
        xl::testing::TestEnvironment env;
        SetRunDirectory(env.unwritableFolder());
        ResultsJournal journal(DrawKind::Wheel);
        journal.OnTrouble([] { ShowMessage("journal", 0); }); // as the window's session tells it
        RecordingView view;
        WheelDraw engine(env.state, &view);
        engine.Open();
        // Takes each stop, as the window's session does.
        QObject::connect(&engine, &DrawModel::stopped,
                         [&journal](const DrawStop& stop) { journal.Log(*stop.outcome); });
        RunToRing(engine);
        engine.Tick(WheelTimer::Stop);
        int armed = -1;
        env.messages.onShow = [&] { armed = engine.period(WheelTimer::Announce); };
        engine.Tick(WheelTimer::Announce);
        QCOMPARE(env.messages.shown.size(), 1); // the journal's notice
        QCOMPARE(armed, 0);
        QCOMPARE(view.lines.size(), 1);
        env.messages.onShow = nullptr;
    }

    void aMissingPrizeFileStillAnnounces()
    {
        xl::testing::TestEnvironment env;
        RecordingView view;
        WheelDraw engine(env.state, &view);
        engine.Open();
        ScriptedRandom random;
        random.values = {6, 0}; // the sector of 时钟7 (八)
        engine.SetRandom(&random);
        RunToRing(engine);
        for (int i = 0; i < 6; ++i)
            Step(engine, env.state); // 5 2 6 3 7 4
        engine.StopSpin(); // the step to "八等奖" is pending
        engine.Tick(WheelTimer::Announce);
        QCOMPARE(env.state.wheel.currentLevel, 8);
        QVERIFY(env.state.wheel.prizeName.isEmpty());
        QCOMPARE(view.prizePictures, QList<Bytes>{Bytes()});
        QCOMPARE(engine.announcement(), gbk("新鲜出炉！ 八 等奖  \r\n☆ 奖品为：   ☆"));
        QCOMPARE(engine.resultLog(), gbk("2013年3月24日9时5分7秒  中出八 等奖  一个 ，☆ 奖品为：   ☆\r\n"));
    }

    void aKeyWhileStoppingAnnouncesThePreviousSpinFirst()
    {
        xl::testing::TestEnvironment env;
        RecordingView view;
        WheelDraw engine(env.state, &view);
        engine.Open();
        ScriptedRandom random;
        random.values = {1, 0}; // the sector of 时钟2 (二)
        engine.SetRandom(&random);
        RunToRing(engine);
        Step(engine, env.state);
        engine.Tick(WheelTimer::Stop);
        QVERIFY(engine.HandleKey(DrawKey::Space)); // before the announcement's tick
        QCOMPARE(view.lines.size(), 1);
        QVERIFY(view.lines[0].contains(gbk("中出二 等奖")));
        QCOMPARE(engine.period(WheelTimer::Announce), 0);
        QCOMPARE(engine.phase(), WheelPhase::WindingUp);
        QCOMPARE(engine.announcement(), Text()); // the new spin's stage is clear
        QCOMPARE(env.state.wheel.currentLevel, 0);
    }

    void quarterTurnRoundsAndTurnsClockwise()
    {
        xl::testing::TestEnvironment env;
        WheelCanvas canvas;
        canvas.Resize({501, 203});
        const QImage picture = Pattern(501, 203);
        canvas.SetBackgroundImage(picture);

        QuarterTurn(canvas);
        QCOMPARE(canvas.size(), QSize(204, 500));
        // The rounded canvas was 500x204: picture rows 0..202, then one row
        // of the canvas colour. Turned: dst(r, c) = src(H - 1 - c, r).
        const QImage turned = canvas.ToImage();
        QCOMPARE(turned.size(), QSize(204, 500));
        for (int r = 0; r < 500; ++r) {
            for (int c = 0; c < 204; ++c) {
                const int srcRow = 203 - c;
                const QRgb expected = srcRow < 203 ? picture.pixel(r, srcRow) : qRgb(232, 29, 15);
                if (turned.pixel(c, r) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(c).arg(r)));
            }
        }
        QuarterTurn(canvas);
        QCOMPARE(canvas.size(), QSize(500, 204));
        QuarterTurn(canvas);
        QCOMPARE(canvas.size(), QSize(204, 500));
        // Four turns of a square bring the picture back.
        WheelCanvas square;
        square.SetBackgroundImage(Pattern(500, 500));
        const QImage before = square.ToImage();
        for (int i = 0; i < 4; ++i)
            QuarterTurn(square);
        QCOMPARE(square.ToImage(), before);
        QuarterTurn(square);
        QCOMPARE(square.ToImage().pixel(499, 0), Pattern(500, 500).pixel(0, 0));
    }

    void theCanvasTurnsDuringTheWindUpAndShowsThePlateAfter()
    {
        xl::testing::TestEnvironment env;
        WheelDraw engine(env.state);
        engine.Open();
        const QImage initial = engine.canvas().ToImage();
        QCOMPARE(engine.canvas().size(), QSize(500, 500));
        engine.HandleKey(DrawKey::Space);
        engine.Tick(WheelTimer::Canvas);
        engine.Tick(WheelTimer::Canvas);
        QCOMPARE(engine.canvas().size(), QSize(500, 500));
        QCOMPARE(engine.canvas().ToImage().size(), initial.size());
        engine.Tick(WheelTimer::WindUpEnd);
        QCOMPARE(engine.period(WheelTimer::Canvas), 0);
        engine.Tick(WheelTimer::Canvas); // stale: nothing turns
        QCOMPARE(engine.canvas().size(), QSize(500, 500));
    }
};

QTEST_MAIN(WheelDrawTest)
#include "test_wheel_draw.moc"
