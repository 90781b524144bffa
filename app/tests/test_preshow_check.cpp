// 开场检查: each line's verdict follows the evening's files and the system
// (check-ins, free space, the seal, the look and music, the stage's screen),
// the key box lights the remote's keys and is done only with its "next" key,
// the test sound waits for the organiser, a rehearsal opens the checklist
// once, and the checklist writes nothing.
#include "app/main_window.h"
#include "app/preshow_check.h"
#include "app/preshow_window.h"
#include "data/draw_music.h"
#include "data/evening_seal.h"
#include "data/program_settings.h"
#include "data/rehearsal.h"
#include "kit/event_look.h"
#include "runtime/key_chain.h"
#include "support/fakes.h"

#include <QDirIterator>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// A 64-bit type, so that sizes such as 40 * 1024 * kMb are worked out without overflowing a 32-bit
// int.
constexpr qint64 kMb = 1024 * 1024;

// A whole WAV file the music check takes (PCM, mono, 8 kHz, 16 bits).
QByteArray Wav()
{
    // Gives the low `bytes` bytes of a number, lowest first, as WAV headers store them: le(8000,
    // 4) is 40 1F 00 00 in hex. `bytes` must not pass 4, or the shift would be wider than the
    // 32-bit value.
    const auto le = [](quint32 value, int bytes) {
        QByteArray b;
        for (int i = 0; i < bytes; ++i)
            b.append(char((value >> (8 * i)) & 0xFF));
        return b;
    };
    // The fields depend on each other: 16 bits mono is 2 bytes a sample, and 8000 samples a second
    // make 16000 bytes a second. Change one and the others must follow. Together they fill the 16
    // bytes that the chunk size below announces.
    const QByteArray fmt = le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2);
    // The data is 400 zero bytes, which is 200 samples or 25 ms of silence. "fmt " is wrapped in a
    // QByteArray because two string literals cannot be added with +.
    const QByteArray body = "WAVE" + QByteArray("fmt ") + le(16, 4) + fmt + "data" + le(400, 4) + QByteArray(400, '\0');
    // The RIFF size leaves out its own 8 bytes of tag and length: the body is 436 bytes here and
    // the whole file 444.
    return "RIFF" + le(quint32(body.size()), 4) + body;
}

// Three people, 1001 to 1003. The "/ 3" in the expected check-in texts comes from this list, so
// adding a person here changes those rows too.
void WritePeople(TestEnvironment& env)
{
    env.writeRunFile("奖品名单/人员名单.csv",
                     gbk("姓名,工号,部门\r\n张伟,1001,销售部\r\n王芳,1002,财务部\r\n"
                         "李娜,1003,研发部\r\n"));
}

// `lines` holds whole records, each ending in \r\n, in the column order of the header put before
// them: time, action, number, name.
void WriteCheckIns(TestEnvironment& env, const char* lines)
{
    env.writeRunFile("奖品名单/签到记录.csv", gbk("时间,操作,工号,姓名\r\n") + gbk(lines));
}

// The free space each folder reports, as the test sets it.
struct Disks {
    // Both folders start far above the low-space bound, so a situation only sets the one it is
    // about and the other cannot make the line fail.
    qint64 data = 40LL * 1024 * kMb;
    qint64 desktop = 40LL * 1024 * kMb;
};

// Keeps a reference to `env` but a copy of `disks`. The returned function must therefore not be
// called after `env` is gone, and later changes to the caller's `disks` do not reach it. The copy
// is also what lets callers pass a temporary {}.
PreShowCheck::FreeSpace Answering(const TestEnvironment& env, const Disks& disks)
{
    return [&env, disks](const QString& folder) {
        // Folders are matched as plain strings, so the check has to ask with exactly the paths the
        // environment gives.
        if (folder == env.runDir())
            return disks.data;
        if (folder == env.desktopDir())
            return disks.desktop;
        // The cast keeps all the returns of the same type, which a lambda without a declared
        // return type requires.
        return qint64(-2); // asked for a folder that is not the evening's
    };
}

// Every file under `folder`, by its relative path, with the SHA-256 of its bytes.
QMap<QString, QByteArray> Digests(const QString& folder)
{
    // Two such maps are equal only if they have the same paths with the same digests, so a file
    // added, removed, renamed or altered between two calls shows up. File times and empty folders
    // are not compared.
    QMap<QString, QByteArray> digests;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened gets no entry, so one that becomes unreadable between two
        // calls also shows as a difference.
        if (file.open(QIODevice::ReadOnly))
            digests.insert(QDir(folder).relativeFilePath(path), Sha256(file.readAll()));
    }
    return digests;
}

// A situation of the evening: it prepares the files (and the disks) and
// adds what the line must say.
using Situation = std::function<void(TestEnvironment&, Disks&, QStringList& says)>;

// The key is the name of the test row: AddRow checks it and the test looks it up by the current
// row's tag. The map is built on the first call and then kept. Each entry only prepares; the
// verdict it should lead to stands in the row of the same name.
const QMap<QString, Situation>& Situations()
{
    static const QMap<QString, Situation> situations = {
        {"no check-in file", [](TestEnvironment& env, Disks&, QStringList&) { WritePeople(env); }},
        {"two of three checked in",
         [](TestEnvironment& env, Disks&, QStringList&) {
             WritePeople(env);
             // Three check-ins and then a cancellation for 1003 leave 1001 and 1002, hence "2 /
             // 3". Counting the lines without reading the action would give a wrong number.
             WriteCheckIns(env,
                           "2027-01-03 18:00:00,签到,1001,张伟\r\n2027-01-03 18:01:00,签到,1002,王芳\r\n"
                           "2027-01-03 18:02:00,签到,1003,李娜\r\n2027-01-03 18:03:00,取消签到,1003,李娜\r\n");
         }},
        {"a check-in line unreadable",
         [](TestEnvironment& env, Disks&, QStringList&) {
             WritePeople(env);
             // 9999 is not in the people list. That line must be reported as one that cannot be
             // read, while the good line before it still counts: "1 / 3" and one bad line.
             WriteCheckIns(env, "2027-01-03 18:00:00,签到,1001,张伟\r\n2027-01-03 18:01:00,签到,9999,无名氏\r\n");
         }},
        {"check-ins without a people list",
         [](TestEnvironment& env, Disks&, QStringList&) {
             // WritePeople is left out on purpose of the case: the check-in itself is well formed,
             // but there is no list to match 1001 against.
             WriteCheckIns(env, "2027-01-03 18:00:00,签到,1001,张伟\r\n");
         }},
        {"disks with room", [](TestEnvironment&, Disks&, QStringList&) {}},
        {"data folder low", [](TestEnvironment&, Disks& disks, QStringList&) { disks.data = 300 * kMb; }},
        {"desktop just below the bound",
         [](TestEnvironment&, Disks& disks, QStringList&) { disks.desktop = kLowDiskBytes - 1; }},
        {"disk exactly at the bound",
         [](TestEnvironment&, Disks& disks, QStringList&) { disks.data = disks.desktop = kLowDiskBytes; }},
        {"free space unknown", [](TestEnvironment&, Disks& disks, QStringList&) { disks.desktop = -1; }},
        {"not sealed", [](TestEnvironment&, Disks&, QStringList&) {}},
        {"sealed",
         [](TestEnvironment& env, Disks&, QStringList& says) {
             env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n"));
             EveningSeal made;
             QVERIFY(MakeSeal(QString(), &made));
             // The code is known only once the seal is made, so it cannot stand in the table of
             // rows. It is added to the words the row already expects.
             says << made.Code();
         }},
        {"sealed, then a list changed",
         [](TestEnvironment& env, Disks&, QStringList& says) {
             env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n"));
             EveningSeal made;
             QVERIFY(MakeSeal(QString(), &made));
             // The list is written again after sealing, with a third name. The order matters:
             // written before MakeSeal, the change would be part of the seal. The line must still
             // show the code of the seal that was made.
             env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n"));
             says << made.Code();
         }},
        {"sealed, the secret gone",
         [](TestEnvironment&, Disks&, QStringList&) {
             QVERIFY(MakeSeal(QString()));
             // Only the secret goes; the seal made just before stays, so this is a different case
             // from "not sealed".
             QVERIFY(QFile::remove(SealSecretPath()));
         }},
        {"classic look, built-in sounds", [](TestEnvironment&, Disks&, QStringList&) {}},
        {"event look, its music there",
         [](TestEnvironment& env, Disks&, QStringList&) {
             EventLook look;
             look.title = QStringLiteral("星澜科技年会");
             look.theme = LookTheme::Blue;
             QString error;
             QVERIFY2(SaveLook(look, &error), qPrintable(error));
             // The file is put where the music setting will look for it, so the line has nothing
             // left to do.
             env.writeRunFile("音乐/开场.wav", Wav());
             QVERIFY(SaveMusic(MusicPhase::Waiting, {QStringLiteral("开场.wav"), 80}));
         }},
        {"event look, reveal music missing",
         [](TestEnvironment& env, Disks&, QStringList&) {
             EventLook look;
             look.theme = LookTheme::Blue;
             QString error;
             QVERIFY2(SaveLook(look, &error), qPrintable(error));
             env.writeRunFile("音乐/开场.wav", Wav());
             QVERIFY(SaveMusic(MusicPhase::Waiting, {QStringLiteral("开场.wav"), 100}));
             // Saving succeeds although this file was never written, so a missing file is for the
             // check to find. The waiting music does exist, which leaves the reveal music as the
             // one thing wrong.
             QVERIFY(SaveMusic(MusicPhase::Reveal, {QStringLiteral("揭晓.mp3"), 100}));
         }},
        {"a round's music missing",
         [](TestEnvironment&, Disks&, QStringList&) {
             // No general music is chosen here, so the line can only fail through the round's own
             // setting.
             QVERIFY(SaveRoundMusic(QStringLiteral("特等奖"), MusicPhase::Rolling, {QStringLiteral("鼓点.mp3"), 100}));
         }},
        {"the look's logo missing",
         [](TestEnvironment&, Disks&, QStringList&) {
             EventLook look;
             // The logo is named but never written. SaveLook still succeeds, so the check has to
             // notice the gap.
             look.logo = QStringLiteral("标志.png");
             QString error;
             QVERIFY2(SaveLook(look, &error), qPrintable(error));
         }},
        {"one screen, none chosen", [](TestEnvironment&, Disks&, QStringList&) {}},
        {"the laptop's screen alone chosen",
         [](TestEnvironment&, Disks&, QStringList&) { QVERIFY(SaveStageScreen(QString::fromUtf8(kStageOnLaptop))); }},
        {"the chosen projector not plugged in",
         [](TestEnvironment&, Disks&, QStringList&) { QVERIFY(SaveStageScreen(QStringLiteral("HDMI-1"))); }},
    };
    return situations;
}

// A mistyped name would otherwise get an empty std::function from the map, and calling that
// throws. The item travels as an int to match its column.
void AddRow(const char* situation, PreShowItem item, bool done, QStringList says)
{
    QVERIFY2(Situations().contains(QString::fromUtf8(situation)), situation);
    QTest::newRow(situation) << int(item) << done << says;
}

} // namespace

class PreShowCheckTest : public QObject {
    Q_OBJECT
private slots:
    void eachLineFollowsTheEvening_data()
    {
        // The columns must keep the order and types in which AddRow streams its values: int, bool,
        // QStringList.
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("says");
        using I = PreShowItem;
        // No check-in file means the evening does not use check-ins, which counts as ready, not as
        // something forgotten.
        AddRow("no check-in file", I::CheckIn, true, {"未使用签到"});
        AddRow("two of three checked in", I::CheckIn, true, {"已签到 2 / 3"});
        AddRow("a check-in line unreadable", I::CheckIn, false, {"已签到 1 / 3", "1 行读不出"});
        AddRow("check-ins without a people list", I::CheckIn, false, {"没有人员名单"});
        AddRow("disks with room", I::Disk, true, {"数据文件夹 40.0 GB 可用", "结果文件夹（桌面） 40.0 GB 可用"});
        AddRow("data folder low", I::Disk, false, {"数据文件夹 300 MB 可用", "至少 500 MB"});
        // One byte under 500 MB has to read 499 MB, so the figure is rounded down. Rounded to the
        // nearest it would say 500 MB and fail a bound of 500 MB.
        AddRow("desktop just below the bound", I::Disk, false, {"结果文件夹（桌面） 499 MB 可用"});
        // Exactly 500 MB is enough: only less than the bound is low.
        AddRow("disk exactly at the bound", I::Disk, true, {"500 MB 可用"});
        // A negative answer stands for unknown. It must be neither shown as a size nor taken as
        // enough room.
        AddRow("free space unknown", I::Disk, false, {"结果文件夹（桌面）查不到可用空间"});
        // Sealing is optional, so having no seal is ready; only a seal that no longer holds is to
        // do.
        AddRow("not sealed", I::Seal, true, {"未封存"});
        AddRow("sealed", I::Seal, true, {"已封存：", "3 月 24 日"});
        AddRow("sealed, then a list changed", I::Seal, false, {"姓名抽奖名单.txt", "被改过", "重新封存"});
        AddRow("sealed, the secret gone", I::Seal, false, {"密钥", "重新封存"});
        AddRow("classic look, built-in sounds", I::LookAndMusic, true,
               {"外观：经典", "等待音乐：程序自带", "揭晓音乐：程序自带"});
        AddRow("event look, its music there", I::LookAndMusic, true,
               {"外观：科技蓝，标题“星澜科技年会”", "等待音乐：开场.wav"});
        AddRow("event look, reveal music missing", I::LookAndMusic, false,
               {"外观：科技蓝", "揭晓音乐：揭晓.mp3", "找不到音乐文件", "揭晓.mp3"});
        AddRow("a round's music missing", I::LookAndMusic, false, {"特等奖有自己的音乐", "鼓点.mp3"});
        AddRow("the look's logo missing", I::LookAndMusic, false, {"标志.png"});
        // This row and the next differ only in the saved choice: one screen is a fault until the
        // organiser has said that the laptop alone is wanted.
        AddRow("one screen, none chosen", I::Screen, false, {"只有本机屏幕", "接上投影仪"});
        AddRow("the laptop's screen alone chosen", I::Screen, true, {"只用本机屏幕"});
        AddRow("the chosen projector not plugged in", I::Screen, false, {"“HDMI-1”没有接上"});
    }

    void eachLineFollowsTheEvening()
    {
        QFETCH(int, item);
        QFETCH(bool, done);
        // A local copy of the row's words, which the situation may extend without touching the
        // table.
        QFETCH(QStringList, says);
        TestEnvironment env;
        Disks disks;
        Situations().value(QString::fromUtf8(QTest::currentDataTag()))(env, disks, says);
        // Built only after the situation has run, since the disks are copied here and nothing
        // later asks the check to look again.
        PreShowCheck check(Answering(env, disks));
        const PreShowLine& line = check.line(PreShowItem(item));
        // Fact and to-do are searched together, so a row need not say which half holds its words.
        // The bar keeps a match from running across the join.
        const QString shown = line.fact + QLatin1Char('|') + line.todo;
        QVERIFY2(line.done == done, qPrintable(shown));
        QCOMPARE(line.StateText(), done ? QStringLiteral("✓ 已就绪") : QStringLiteral("! 待处理"));
        // A line to do says what to do; a line done has nothing left.
        QCOMPARE(line.todo.isEmpty(), done);
        for (const QString& words : says)
            QVERIFY2(shown.contains(words), qPrintable(words + QStringLiteral(" not in ") + shown));
    }

    // The remote's "next" key is the one the draws start and stop with; the
    // others are lit and named, but leave the line to do.
    void theKeysAreDoneOnlyWithTheStartAndStopKey()
    {
        TestEnvironment env;
        PreShowCheck check(Answering(env, {}));
        QVERIFY(!check.line(PreShowItem::Keys).done);
        // Six presses of five different keys, PageUp being both first and last. The verdict is
        // tested after each one, so a failure names the key that caused it.
        for (int key : {int(Qt::Key_PageUp), int(Qt::Key_B), int(Qt::Key_Period), int(Qt::Key_Space), int(Qt::Key_Left),
                        int(Qt::Key_PageUp)}) {
            check.NoteKey(key);
            QVERIFY2(!check.line(PreShowItem::Keys).done, qPrintable(PresenterKeyName(key)));
        }
        QCOMPARE(check.keysPressed().size(), 5); // each once
        QVERIFY(check.line(PreShowItem::Keys).fact.contains(QStringLiteral("PageUp")));
        // One start-and-stop key is enough, and Right counts as well as PageDown. The other keys
        // pressed before it do no harm.
        check.NoteKey(Qt::Key_Right);
        QVERIFY(check.line(PreShowItem::Keys).done);

        // What each key does, as the draws take it.
        const QList<QPair<int, QString>> meanings = {
            {Qt::Key_PageDown, QStringLiteral("开始 / 停止")},      {Qt::Key_Right, QStringLiteral("开始 / 停止")},
            {Qt::Key_PageUp, QStringLiteral("不起作用，按错无妨")}, {Qt::Key_B, QStringLiteral("抽奖窗口不用")},
            {Qt::Key_Period, QStringLiteral("抽奖窗口不用")},       {Qt::Key_F5, QStringLiteral("抽奖窗口不用")},
            {Qt::Key_F11, QStringLiteral("全屏 / 退出全屏")},       {Qt::Key_F9, QStringLiteral("中奖卡片 开 / 关")},
        };
        // The meaning depends on the key code alone: F5, F9 and F11 were never pressed above.
        for (const auto& [key, meaning] : meanings)
            QCOMPARE(PresenterKeyMeaning(key), meaning);
    }

    void theKeyBoxLightsEachKeyPressed()
    {
        // Declared before the window so that it is destroyed after it: the check's free-space
        // function refers to this environment.
        TestEnvironment env;
        PreShowWindow window(nullptr, new PreShowCheck(Answering(env, {})));
        window.show();
        // A widget has focus only in an active window, so the focus test below has to wait until
        // the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PresenterKeyBox* box = window.keyBox();
        QVERIFY(box->hasFocus()); // the remote works at once
        QLabel* down = box->cap(Qt::Key_PageDown);
        QLabel* up = box->cap(Qt::Key_PageUp);
        QLabel* blank = box->cap(Qt::Key_B);
        // These labels are read again after the key presses, so a press must change the existing
        // caps and not replace them.
        QVERIFY(down && up && blank && box->cap(Qt::Key_Period));
        // The accessible name says pressed or not pressed in words, so a screen reader can tell
        // the state as well.
        QVERIFY(up->accessibleName().endsWith(QStringLiteral("未按")));

        QTest::keyClick(box, Qt::Key_PageUp);
        QVERIFY(up->text().startsWith(QStringLiteral("✓ PageUp")));
        QVERIFY(up->accessibleName().endsWith(QStringLiteral("已按")));
        QVERIFY(!down->text().startsWith(QStringLiteral("✓")));
        QCOMPARE(window.stateLabel(PreShowItem::Keys)->text(), QStringLiteral("! 待处理"));
        // The slideshow key's Escape closes nothing.
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        QVERIFY(box->cap(Qt::Key_Escape)->text().startsWith(QStringLiteral("✓")));
        // A key with no cap of its own is named below the caps.
        QTest::keyClick(box, Qt::Key_F9);
        QVERIFY(box->otherKeys()->text().contains(QStringLiteral("F9（中奖卡片 开 / 关）")));
        // Pressed while a button has the keyboard, a key counts all the same.
        auto* again = window.findChild<QPushButton*>(QStringLiteral("按钮_重新检查"));
        again->setFocus();
        // The key goes to the button, not to the box, so the window has to pick up keys whichever
        // of its controls has the focus.
        QTest::keyClick(again, Qt::Key_B);
        QVERIFY(blank->text().startsWith(QStringLiteral("✓ B")));

        // Pressed last, because from here on the keys line is ready and the earlier "to do" test
        // could not hold.
        QTest::keyClick(box, Qt::Key_PageDown);
        QVERIFY(down->text().startsWith(QStringLiteral("✓ PageDown")));
        QCOMPARE(window.stateLabel(PreShowItem::Keys)->text(), QStringLiteral("✓ 已就绪"));
    }

    // The reveal sound plays as the draws play it, and the line is done only
    // when the organiser says it was heard.
    void theTestSoundWaitsForTheOrganiser()
    {
        TestEnvironment env;
        PreShowWindow window(nullptr, new PreShowCheck(Answering(env, {})));
        auto* play = window.findChild<QPushButton*>(QStringLiteral("按钮_试放声音"));
        auto* heard = window.findChild<QPushButton*>(QStringLiteral("按钮_听到了"));
        QVERIFY(play && heard);
        QVERIFY(!heard->isEnabled());
        // The button is disabled, so the method is called directly: the check itself must refuse,
        // not just the window.
        window.check()->ConfirmSoundHeard(); // nothing played yet
        QVERIFY(!window.check()->line(PreShowItem::Sound).done);
        play->click();
        // The whole list is compared, so a second sound or a different one would fail as well.
        QCOMPARE(env.sound.events, QStringList{QStringLiteral("wave:dong.wav")});
        QCOMPARE(window.stateLabel(PreShowItem::Sound)->text(), QStringLiteral("! 待处理"));
        QVERIFY(heard->isEnabled());
        heard->click();
        QCOMPARE(window.stateLabel(PreShowItem::Sound)->text(), QStringLiteral("✓ 已就绪"));
        QVERIFY(window.textLabel(PreShowItem::Sound)->text().contains(QStringLiteral("程序自带的揭晓声音")));

        // The organiser's reveal music plays in its place, once, at its volume;
        // playing again asks again.
        env.writeRunFile("音乐/揭晓.wav", Wav());
        QVERIFY(SaveMusic(MusicPhase::Reveal, {QStringLiteral("揭晓.wav"), 70}));
        // Emptied before each new play, so the next comparison sees only what that click caused.
        env.sound.events.clear();
        play->click();
        // The window was open before this music was chosen, so the click must read the setting
        // afresh. The entry begins with "mp3" although the file is a WAV; it ends in the saved
        // volume, 70.
        QCOMPARE(env.sound.events, QStringList{QStringLiteral("mp3:1:揭晓.wav@70")});
        // The earlier "heard" was for another sound and must not carry over to this one.
        QVERIFY(!window.check()->line(PreShowItem::Sound).done);
        QVERIFY(window.textLabel(PreShowItem::Sound)->text().contains(QStringLiteral("揭晓音乐“揭晓.wav”")));
        // A chosen file that cannot play: the built-in sound, and the line says so.
        QVERIFY(QFile::remove(env.runDir() + QStringLiteral("/音乐/揭晓.wav")));
        env.sound.events.clear();
        play->click();
        // The setting still names the deleted file, yet only the built-in sound may be recorded,
        // with no attempt at the music before it.
        QCOMPARE(env.sound.events, QStringList{QStringLiteral("wave:dong.wav")});
        QVERIFY(window.textLabel(PreShowItem::Sound)->text().contains(QStringLiteral("改放程序自带的声音")));
    }

    void turningTheRehearsalOnOpensTheChecklistOnce()
    {
        TestEnvironment env;
        MainWindow main(env.state);
        // Counts visible windows only, because a closed checklist may still exist as a hidden
        // child of the main window. The number of windows that exist is tested separately.
        const auto shown = [&main] {
            int count = 0;
            for (PreShowWindow* window : main.findChildren<PreShowWindow*>())
                count += window->isVisible() ? 1 : 0;
            return count;
        };
        QCOMPARE(shown(), 0);
        auto* rehearsal = xl::testing::FindControl<QPushButton>(main, "按钮_彩排");
        auto* checklist = xl::testing::FindControl<QPushButton>(main, "按钮_开场检查");
        QCOMPARE(checklist->text(), QStringLiteral("开场检查…"));
        rehearsal->click();
        QVERIFY(InRehearsal());
        QCOMPARE(shown(), 1);
        checklist->click(); // the same window again
        QCOMPARE(main.findChildren<PreShowWindow*>().size(), 1);
        QCOMPARE(shown(), 1);
        // Closed by hand before the rehearsal ends, so the count of 0 below shows that ending a
        // rehearsal does not bring the checklist back.
        main.findChild<PreShowWindow*>()->close();
        rehearsal->click(); // 结束彩排
        QVERIFY(!InRehearsal());
        QCOMPARE(shown(), 0);
        rehearsal->click(); // the next rehearsal
        QCOMPARE(shown(), 1);
        // Opening it for a second rehearsal must not leave two checklists under the main window.
        QCOMPARE(main.findChildren<PreShowWindow*>().size(), 1);
        // InRehearsal() takes no argument, so the state is not tied to this window; it is switched
        // off here so as not to outlast the test.
        QVERIFY(EndRehearsal());
    }

    // Looking is all the checklist does: every file of the data folder and
    // the desktop is as it was.
    void theChecklistChangesNoFile()
    {
        TestEnvironment env;
        WritePeople(env);
        WriteCheckIns(env, "2027-01-03 18:00:00,签到,1001,张伟\r\n2027-01-03 18:01:00,签到,1002,王芳\r\n");
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n"));
        // Made once the lists are final. The look and music are saved after it, and the seal line
        // is still expected to be ready, so those settings must not count as a change to what was
        // sealed.
        QVERIFY(MakeSeal(QString()));
        EventLook look;
        look.theme = LookTheme::Gold;
        look.logo = QStringLiteral("标志.png");
        QString error;
        QVERIFY(SaveLook(look, &error));
        env.writeRunFile("音乐/揭晓.wav", Wav());
        QVERIFY(SaveMusic(MusicPhase::Reveal, {QStringLiteral("揭晓.wav"), 100}));
        // Neither this file nor the logo exists, so the checklist also meets settings that point
        // nowhere and has to leave them as they are.
        QVERIFY(SaveMusic(MusicPhase::Rolling, {QStringLiteral("不见了.mp3"), 100}));
        const QMap<QString, QByteArray> dataBefore = Digests(env.runDir());
        const QMap<QString, QByteArray> desktopBefore = Digests(env.desktopDir());
        // The count guards the comparison at the end: if Digests found nothing, two empty maps
        // would be equal and the test would prove nothing. The missing logo and the missing music
        // add no file.
        QCOMPARE(dataBefore.size(), 7); // people, check-ins, names, seal, secret, settings, music
        {
            // The window lives in its own block, so anything written while it closes or is
            // destroyed also falls before the second set of digests.
            PreShowWindow window(nullptr, new PreShowCheck(Answering(env, {})));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // From here the test uses what could tempt the checklist to store something: the test
            // sound, its confirmation, the keys and a new check.
            window.findChild<QPushButton*>(QStringLiteral("按钮_试放声音"))->click();
            window.findChild<QPushButton*>(QStringLiteral("按钮_听到了"))->click();
            for (int key : {int(Qt::Key_PageDown), int(Qt::Key_B), int(Qt::Key_Escape)})
                QTest::keyClick(window.keyBox(), Qt::Key(key));
            window.findChild<QPushButton*>(QStringLiteral("按钮_重新检查"))->click();
            // 1003 never checked in. This and the seal line show that the files were really read,
            // not just left alone.
            QVERIFY(window.check()->line(PreShowItem::CheckIn).fact.contains(QStringLiteral("已签到 2 / 3")));
            QVERIFY(window.check()->line(PreShowItem::Seal).done);
            window.close();
        }
        QCOMPARE(Digests(env.runDir()), dataBefore);
        QCOMPARE(Digests(env.desktopDir()), desktopBefore);
    }
};

// Creates the application object that widgets need and runs the private slots, the _data one only
// as a source of rows. The moc file is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(PreShowCheckTest)
#include "test_preshow_check.moc"
