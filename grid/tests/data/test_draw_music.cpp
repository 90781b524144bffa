// The organiser's music: what each cue of the three draws plays, chosen or
// built in, a round's own music, and files that cannot be played.
#include "data/draw_music.h"
#include "data/paths.h"
#include "data/program_settings.h"
#include "grid/grid_draw.h"
#include "runtime/gbk.h"
#include "support/fakes.h"
#include "support/scripted_random.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace xl;
using xl::testing::TestEnvironment;

Q_DECLARE_METATYPE(xl::DrawCue)

namespace {

// MPEG-1 layer III frames at 128 kbit/s and 44.1 kHz: 417 bytes each, silent.
QByteArray Mp3Frames(int count)
{
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x64);
    return frame.repeated(count);
}

QByteArray Id3(qint64 claimed)
{
    QByteArray tag("ID3\x04\x00\x00", 6);
    for (int shift : {21, 14, 7, 0})
        tag.append(char((claimed >> shift) & 0x7F));
    return tag;
}

QByteArray Le(quint32 value, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char((value >> (8 * i)) & 0xFF));
    return b;
}

// PCM, mono, 8 kHz, 16 bits; the data chunk claims `claimed` bytes.
QByteArray Wav(int dataBytes, quint32 claimed)
{
    QByteArray fmt = Le(1, 2) + Le(1, 2) + Le(8000, 4) + Le(16000, 4) + Le(2, 2) + Le(16, 2);
    QByteArray body =
        "WAVE" + QByteArray("fmt ") + Le(16, 4) + fmt + "data" + Le(claimed, 4) + QByteArray(dataBytes, '\0');
    return "RIFF" + Le(quint32(body.size()), 4) + body;
}

QByteArray OggPage(quint8 type, const QByteArray& payload)
{
    return QByteArray("OggS\0", 5) + char(type) + QByteArray(8 + 4 + 4 + 4, '\0') + char(1) + char(payload.size())
        + payload;
}

QByteArray Ogg(bool ended)
{
    return OggPage(0x02, QByteArray("\x01vorbis", 7) + QByteArray(23, '\0')) + OggPage(0x00, QByteArray(200, 'a'))
        + OggPage(ended ? 0x04 : 0x00, QByteArray(100, 'b'));
}

void WriteMusic(const TestEnvironment& env, const QString& name, const QByteArray& bytes)
{
    env.writeRunFile(QStringLiteral("音乐/") + name, bytes);
}

// Every phase chosen: waiting, rolling and reveal pieces at their volumes.
void ChooseAll(const TestEnvironment& env)
{
    WriteMusic(env, QStringLiteral("等.mp3"), Mp3Frames(20));
    WriteMusic(env, QStringLiteral("滚.ogg"), Ogg(true));
    WriteMusic(env, QStringLiteral("揭.wav"), Wav(4000, 4000));
    QVERIFY(SaveMusic(MusicPhase::Waiting, {QStringLiteral("等.mp3"), 40}));
    QVERIFY(SaveMusic(MusicPhase::Rolling, {QStringLiteral("滚.ogg"), 100}));
    QVERIFY(SaveMusic(MusicPhase::Reveal, {QStringLiteral("揭.wav"), 70}));
}

} // namespace

class DrawMusicTest : public QObject {
    Q_OBJECT
private slots:
    // Each cue of each draw: the built-in sound with nothing chosen, the
    // organiser's piece of its phase when chosen (looped while waiting and
    // rolling, once at a reveal, at its volume).
    void eachCuePlaysItsPhase_data()
    {
        QTest::addColumn<DrawCue>("cue");
        QTest::addColumn<QStringList>("builtIn");
        QTest::addColumn<QStringList>("chosen");
        const QString waiting = QStringLiteral("mp3:-1:等.mp3@40");
        const QString rolling = QStringLiteral("mp3:-1:滚.ogg");
        const QString reveal = QStringLiteral("mp3:1:揭.wav@70");
        QTest::newRow("wheel opening") << DrawCue::WheelOpening << QStringList{"wave:dong.wav"} << QStringList{waiting};
        QTest::newRow("wheel wind-up") << DrawCue::WheelWindUp << QStringList{"mp3:2:音效3.mp3"}
                                       << QStringList{rolling};
        QTest::newRow("wheel run") << DrawCue::WheelRun << QStringList{"stop", "mp3:2:音效13.mp3"}
                                   << QStringList{"stop", rolling};
        QTest::newRow("wheel announce") << DrawCue::WheelAnnounce << QStringList{"wave:dong.wav"}
                                        << QStringList{reveal};
        QTest::newRow("grid opening") << DrawCue::GridOpening << QStringList{} << QStringList{waiting};
        QTest::newRow("grid run") << DrawCue::GridRun << QStringList{"mp3:1000:音效9.mp3"} << QStringList{rolling};
        QTest::newRow("grid stop") << DrawCue::GridStop << QStringList{"mp3:1:哦呵.mp3"} << QStringList{reveal};
        QTest::newRow("roster opening") << DrawCue::RosterOpening << QStringList{} << QStringList{waiting};
        QTest::newRow("roster roll") << DrawCue::RosterRoll << QStringList{"mp3:10:音效10.mp3"} << QStringList{rolling};
        QTest::newRow("roster stop") << DrawCue::RosterStop << QStringList{"wave:dong.wav"} << QStringList{reveal};
    }
    void eachCuePlaysItsPhase()
    {
        QFETCH(DrawCue, cue);
        QFETCH(QStringList, builtIn);
        QFETCH(QStringList, chosen);
        TestEnvironment env;
        DrawMusic music;
        QSignalSpy told(&music, &DrawMusic::fellBack);
        music.Play(cue);
        QCOMPARE(env.sound.events, builtIn);
        ChooseAll(env);
        env.sound.events.clear();
        music.Play(cue);
        QCOMPARE(env.sound.events, chosen);
        QCOMPARE(told.size(), 0);
    }

    // The wheel's rolling piece plays on from the wind-up into the run; the
    // built-in sounds change there.
    void theRollingPieceCarriesOnIntoTheWheelsRun()
    {
        TestEnvironment env;
        DrawMusic music;
        music.Play(DrawCue::WheelWindUp);
        music.Play(DrawCue::WheelRun);
        QCOMPARE(env.sound.events, (QStringList{"mp3:2:音效3.mp3", "stop", "mp3:2:音效13.mp3"}));
        ChooseAll(env);
        env.sound.events.clear();
        music.Play(DrawCue::WheelWindUp);
        music.Play(DrawCue::WheelRun);
        QCOMPARE(env.sound.events, QStringList{"mp3:-1:滚.ogg"});
    }

    // A round's own rolling and reveal music wins in that round only; the
    // other rounds and the draws without a plan play every draw's.
    void aRoundsOwnMusicPlaysInThatRound()
    {
        TestEnvironment env;
        ChooseAll(env);
        WriteMusic(env, QStringLiteral("鼓.mp3"), Mp3Frames(12));
        const QString round = QStringLiteral("特等/奖|A"); // the separators of the setting survive
        QVERIFY(SaveRoundMusic(round, MusicPhase::Rolling, {QStringLiteral("鼓.mp3"), 90}));
        QVERIFY(SaveRoundMusic(round, MusicPhase::Reveal, {QStringLiteral("鼓.mp3"), 100}));
        QCOMPARE(RoundMusicFrom(FromGbk(ProgramSettings::Current().TextOf(Setting::MusicRounds))).size(), 2);
        DrawMusic music;
        music.Play(DrawCue::RosterRoll, ToGbk(round));
        music.Play(DrawCue::RosterStop, ToGbk(round));
        music.Play(DrawCue::RosterRoll, G("一等奖"));
        music.Play(DrawCue::RosterRoll);
        music.Play(DrawCue::RosterOpening, ToGbk(round)); // waiting is every round's
        QCOMPARE(
            env.sound.events,
            (QStringList{"mp3:-1:鼓.mp3@90", "mp3:1:鼓.mp3", "mp3:-1:滚.ogg", "mp3:-1:滚.ogg", "mp3:-1:等.mp3@40"}));
        // Taken back, the round plays every draw's again.
        QVERIFY(SaveRoundMusic(round, MusicPhase::Rolling, {}));
        env.sound.events.clear();
        music.Play(DrawCue::RosterRoll, ToGbk(round));
        QCOMPARE(env.sound.events, QStringList{"mp3:-1:滚.ogg"});
    }

    // A chosen file that cannot play: the built-in sound instead, said once
    // to the organiser however often the cue comes.
    void anUnplayableChoiceFallsBackAndSaysSoOnce()
    {
        TestEnvironment env;
        WriteMusic(env, QStringLiteral("歌.mp3"), QByteArray("这不是音乐\r\n").repeated(50));
        QVERIFY(SaveMusic(MusicPhase::Rolling, {QStringLiteral("歌.mp3"), 80}));
        DrawMusic music;
        QSignalSpy told(&music, &DrawMusic::fellBack);
        for (int i = 0; i < 3; ++i)
            music.Play(DrawCue::GridRun);
        QCOMPARE(env.sound.events, QStringList(3, QStringLiteral("mp3:1000:音效9.mp3")));
        QCOMPARE(told.size(), 1);
        const QString sentence = told.at(0).at(0).toString();
        QVERIFY2(sentence.startsWith(QStringLiteral("滚动音乐放不了")) && sentence.contains(QStringLiteral("歌.mp3")),
                 qPrintable(sentence));
        // Mended on disk, it plays at the next cue.
        WriteMusic(env, QStringLiteral("歌.mp3"), Mp3Frames(30));
        env.sound.events.clear();
        music.Play(DrawCue::GridRun);
        QCOMPARE(env.sound.events, QStringList{"mp3:-1:歌.mp3@80"});
    }

    // A file that passes the check but that the system's players cannot
    // decode (an OGG on a Windows without its decoder): the built-in sound
    // of the cue plays instead, said once, and the file is not tried again
    // in this opening. A refusal of a piece no longer playing changes nothing.
    void aChoiceThePlayersRefuseFallsBackOnce()
    {
        TestEnvironment env;
        ChooseAll(env);
        DrawMusic music;
        QSignalSpy told(&music, &DrawMusic::fellBack);
        music.Play(DrawCue::RosterRoll);
        QCOMPARE(env.sound.events, QStringList{"mp3:-1:滚.ogg"});
        QVERIFY(env.sound.refuse);
        const QString rolling = MusicFolder() + QStringLiteral("/滚.ogg");
        env.sound.refuse(rolling);
        QCOMPARE(env.sound.events, (QStringList{"mp3:-1:滚.ogg", "mp3:10:音效10.mp3"}));
        QCOMPARE(told.size(), 1);
        const QString sentence = told.at(0).at(0).toString();
        QVERIFY2(sentence.startsWith(QStringLiteral("滚动音乐放不了")) && sentence.contains(QStringLiteral("滚.ogg")),
                 qPrintable(sentence));
        env.sound.events.clear();
        music.Play(DrawCue::RosterRoll);
        music.Play(DrawCue::RosterStop);
        env.sound.refuse(rolling); // late: the reveal's piece plays on
        QCOMPARE(env.sound.events, (QStringList{"mp3:10:音效10.mp3", "mp3:1:揭.wav@70"}));
        QCOMPARE(told.size(), 1);
    }

    // The grid draw plays the chosen pieces at its start and its stop.
    void theGridDrawPlaysTheChosenPieces()
    {
        TestEnvironment env;
        ChooseAll(env);
        env.state.gridPrizeList = {"a", "b", "c", "d"};
        GridDraw run(env.state);
        xl::testing::ScriptedRandom random;
        random.values = {1};
        run.SetRandom(&random);
        run.Open({1, 1});
        run.Start();
        run.Stop();
        run.Tick();
        QCOMPARE(env.sound.events, (QStringList{"mp3:-1:滚.ogg", "stop", "mp3:1:揭.wav@70"}));
    }

    // Files checked by their size and their first and last bytes.
    void theFileCheck_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem"); // empty: playable
        QTest::newRow("mp3") << Mp3Frames(10) << QString();
        QTest::newRow("mp3 with a tag") << Id3(100) + QByteArray(100, '\0') + Mp3Frames(10) << QString();
        QTest::newRow("wav") << Wav(1000, 1000) << QString();
        QTest::newRow("wav of a stream") << Wav(1000, 0xFFFFFFFFu) << QString();
        QTest::newRow("ogg") << Ogg(true) << QString();
        QTest::newRow("renamed text") << QByteArray("抽奖名单\r\n张三\r\n").repeated(40)
                                      << QStringLiteral("不是 MP3、WAV 或 OGG");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("是空的");
        QTest::newRow("mp3 cut in a frame") << Mp3Frames(10).left(417 * 9 + 100) << QStringLiteral("不完整");
        QTest::newRow("mp3 tag only") << Id3(5000) + QByteArray(300, '\0') << QStringLiteral("不完整");
        QTest::newRow("mp3 header then noise")
            << Mp3Frames(1).left(4) + QByteArray(3000, 'x') << QStringLiteral("不是能播放的 MP3");
        QTest::newRow("wav cut short") << Wav(1000, 50000) << QStringLiteral("不完整");
        QTest::newRow("wav without data") << Wav(0, 0) << QStringLiteral("没有声音");
        QTest::newRow("ogg cut short") << Ogg(false) << QStringLiteral("不完整");
        QTest::newRow("ogg of another codec")
            << OggPage(0x02, QByteArray(30, 'z')) + OggPage(0x04, "x") << QStringLiteral("不是 Vorbis");
    }
    void theFileCheck()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("歌.mp3"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const MusicCheck check = CheckMusicFile(path);
        QCOMPARE(check.ok, problem.isEmpty());
        QVERIFY2(check.problem.contains(problem), qPrintable(check.problem));
        if (!check.ok)
            QVERIFY2(check.problem.contains(QStringLiteral("歌.mp3")), qPrintable(check.problem));
    }

    // Neither a folder, nor a missing file, nor one over the cap is read.
    void foldersMissingAndTooLargeFiles()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("歌.mp3"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(CheckMusicFile(folder).problem.contains(QStringLiteral("文件夹")));
        QVERIFY(CheckMusicFile(dir.filePath(QStringLiteral("无.mp3"))).problem.contains(QStringLiteral("找不到")));
        const QString large = dir.filePath(QStringLiteral("大.mp3"));
        QFile file(large);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Mp3Frames(10));
        QVERIFY(file.resize(kMaxMusicBytes + 1)); // sparse: nothing is written
        file.close();
        QVERIFY(CheckMusicFile(large).problem.contains(QStringLiteral("太大（40 MB，最多 40 MB）")));
        QCOMPARE(kMaxMusicBytes, 40LL * 1024 * 1024);
    }

    // Taking a file copies it into the music folder under its own name; a
    // different file of that name keeps its place.
    void takingAFileCopiesItIntoTheMusicFolder()
    {
        TestEnvironment env;
        QTemporaryDir a, b;
        const QString first = a.filePath(QStringLiteral("喜洋洋.mp3"));
        const QString second = b.filePath(QStringLiteral("喜洋洋.mp3"));
        for (const auto& [path, frames] : {std::pair{first, 10}, std::pair{second, 11}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(Mp3Frames(frames));
        }
        QString error;
        QCOMPARE(TakeMusicFile(first, &error), QStringLiteral("喜洋洋.mp3"));
        QCOMPARE(TakeMusicFile(first, &error), QStringLiteral("喜洋洋.mp3"));
        QCOMPARE(TakeMusicFile(second, &error), QStringLiteral("喜洋洋 (2).mp3"));
        QCOMPARE(env.readRunFile(QStringLiteral("音乐/喜洋洋 (2).mp3")), Mp3Frames(11));
        const QString text = a.filePath(QStringLiteral("假.mp3"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("hello\r\n");
        f.close();
        QVERIFY(TakeMusicFile(text, &error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("不是 MP3、WAV 或 OGG")));
        QVERIFY(!QFileInfo::exists(env.runDir() + QStringLiteral("/音乐/假.mp3")));
    }
};

QTEST_MAIN(DrawMusicTest)
#include "test_draw_music.moc"
