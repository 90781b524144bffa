// The draw record: the seeded stream, the commitment on screen, the record
// beside the results with a key per stop, the journal a crash leaves and
// that no file tells a coming draw, and the check that follows the keys and
// recomputes every stop (with a table of tamperings it must catch), for
// records of both versions.
#include "app/startup.h"
#include "data/program_state.h"
#include "grid/grid_draw_window.h"
#include "journal/draw_record.h"
#include "wheel/wheel_prizes.h"
#include "wheel/wheel_record.h"
#include "records/record_verify.h"
#include "roster/roster_draw_window.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/key_chain.h"
#include "runtime/seeded_random.h"
#include "runtime/working_set.h"
#include "roster/remaining_entries.h"
#include "roster/roster_draw.h"
#include "roster/roster_lines.h"
#include "wheel/wheel_draw.h"
#include "support/fakes.h"
#include "wheel/wheel_draw_window.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <random>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// The date in this name is the day the test environment's clock stands at, so a test that moves
// the clock past midnight must look for another name. RosterResults reads the results file under
// the same stem with .txt in place of .record.json.
const QString kRosterRecord = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.record.json");

// Numbers run from 1 to count without padding: Lines(3, "N") gives N1, N2 and N3, and a count of 0
// gives no bytes. The last entry ends in CRLF as well, so two results can be joined, as
// PrepareDayWithEarlierWinners does, without running two entries together.
QByteArray Lines(int count, const char* prefix)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += QByteArray(prefix) + QByteArray::number(i) + "\r\n";
    return text;
}

// PrepareRoster writes its lists into this folder and VerifyRecord is handed it to find them
// again. Passing an empty string to VerifyRecord instead is how the tests check a record without
// its list files.
QString ListsFolder(const TestEnvironment& env)
{
    return env.runDir() + QStringLiteral("/奖品名单");
}

// The name is the button's object name in UTF-8 and must exist in the window, since the pointer is
// used at once. Qt ignores click() on a disabled button, so a step made at the wrong moment does
// nothing and shows only later, as a missing stop.
void Click(QWidget& window, const char* name)
{
    window.findChild<QPushButton*>(QString::fromUtf8(name))->click();
}

// A roster opening with single, multiple, fixed-prize and drain-all stops.
void RunRosterEvening(TestEnvironment& env, RosterDrawWindow& window)
{
    auto* count = window.findChild<QLineEdit*>(QStringLiteral("编辑框抽奖次数"));
    // The box of winners per stop is not touched before this first draw, so the stop takes the
    // window's own starting number. The same stop button ends both name and number draws; only the
    // start button decides which list is drawn.
    Click(window, "按钮姓名抽奖");
    Click(window, "按钮姓名抽停止");
    count->setText(QStringLiteral("3"));
    Click(window, "按钮姓名抽奖");
    Click(window, "按钮姓名抽停止");
    count->setText(QStringLiteral("1"));
    Click(window, "按钮号码抽奖");
    Click(window, "按钮姓名抽停止");
    // Nine is more than the list still holds: PrepareRoster gives four numbers and the previous
    // stop took one, so three are left. That brings up the question whether to draw the rest, and
    // the fourth stop takes all three.
    count->setText(QStringLiteral("9"));
    env.messages.answers = {0, 0}; // draw the rest; the message after it
    Click(window, "按钮号码抽奖");
    Click(window, "按钮姓名抽停止");
}

// The sizes are relied on elsewhere: the count tampering writes 13 for these 12 names, N99 is
// chosen as somebody not on the list, and the evening's fourth stop needs fewer than nine numbers
// left. Five prizes cover the four stops. Call this before the window is made.
void PrepareRoster(TestEnvironment& env)
{
    env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), Lines(12, "N"));
    env.writeRunFile(QStringLiteral("奖品名单/号码抽奖名单.txt"), Lines(4, "0"));
    env.state.prizeList = {gbk("电视"), gbk("手机"), gbk("音箱"), gbk("台灯"), gbk("相机")};
}

// One more opening of the roster draw, with one stop, saved.
void SaveOneStopOpening(TestEnvironment& env)
{
    // The window reads the lists already in the environment, so PrepareRoster must have run. As
    // the clock has not moved, the save goes to the same file name, and the new opening is added
    // to the record there.
    RosterDrawWindow window(env.state);
    window.show();
    Click(window, "按钮姓名抽奖");
    Click(window, "按钮姓名抽停止");
    // The single answer is for the question asked on closing, and 0 is the choice that saves. It
    // is set after the stop, because assigning replaces whatever answers were still queued.
    env.messages.answers = {0};
    window.close();
}

// Besides returning the record, this leaves the list files and the saved results in env, so the
// caller can go on to verify with ListsFolder(env) or save another opening over it.
QByteArray SavedRosterRecord(TestEnvironment& env)
{
    PrepareRoster(env);
    {
        // The inner scope destroys the window before the record is read, so what is returned is
        // what the finished opening left on the desktop.
        RosterDrawWindow window(env.state);
        window.show();
        RunRosterEvening(env, window);
        env.messages.answers = {0};
        window.close();
    }
    return env.readDesktopFile(kRosterRecord);
}

// A record of version 1 (one seed per opening) as the program wrote them
// before each stop had its own key: "roster" is SavedRosterRecord's evening
// over PrepareRoster's lists.
QByteArray VersionOneRecord(const char* kind)
{
    // The kind fills the middle of the name, so "roster" finds version1-roster.record.json. The
    // files are kept as they were written and must not be regenerated, since the tests hold the
    // program to its old output.
    const QString path =
        QFINDTESTDATA(QStringLiteral("journal/records/version1-%1.record.json").arg(QLatin1String(kind)));
    return ReadFileBytes(path);
}

// Bytes that are not a JSON object give an empty object and no error. Every lookup in it then
// yields 0, an empty string or an empty array, so a missing record shows up as a failed comparison
// in the caller.
QJsonObject Json(const QByteArray& bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}
// Writes Qt's indented form, which need not match the layout the program used. The edited records
// therefore rely on the check going by values and not by the file's exact bytes.
QByteArray JsonBytes(const QJsonObject& o)
{
    return QJsonDocument(o).toJson();
}

// Applies `edit` to an opening's object (the first unless told).
QByteArray EditOpening(const QByteArray& record, const std::function<void(QJsonObject&)>& edit, int index = 0)
{
    QJsonObject root = Json(record);
    QJsonArray openings = root.value("openings").toArray();
    // A JSON object taken out of an array is a copy, so editing it changes nothing in the record.
    // Each level has to be put back in turn: the opening into the array, the array into the root.
    // The index must name an opening that exists.
    QJsonObject opening = openings[index].toObject();
    edit(opening);
    openings[index] = opening;
    root.insert("openings", openings);
    return JsonBytes(root);
}

// The opening comes in by value and the edited copy is returned, so a caller must assign the
// result, as in o = EditStop(o, 0, ...). The index counts from 0 while the verdict's text counts
// from 1: index 1 is reported as 第 2 次.
QJsonObject EditStop(QJsonObject opening, int index, const std::function<void(QJsonObject&)>& edit)
{
    QJsonArray stops = opening.value("stops").toArray();
    QJsonObject stop = stops[index].toObject();
    edit(stop);
    stops[index] = stop;
    opening.insert("stops", stops);
    return opening;
}

// Runs one roster opening by a script of steps and saves it: "exclude"
// ticks 排除已中奖, "count=N" sets the winners per stop, "names" and
// "numbers" start, "stop" stops, "absent=N" marks the stop's N-th winner
// absent, "redraw" confirms 弃奖重抽. Every question is answered OK.
void RunRosterScript(TestEnvironment& env, const QString& script)
{
    RosterDrawWindow window(env.state);
    window.show();
    // Answers left over from an earlier evening in the same environment would otherwise be handed
    // to this script's questions, and a leftover 1 could refuse a save or a redraw.
    env.messages.answers.clear();
    for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Steps with a number carry it straight after the equals sign: "count=99" puts 99 in the
        // box, and "absent=2" presses the digit key Qt::Key_0 + 2, which is Key_2. Only one digit
        // can be pressed this way. A misspelt step aborts the run, so that a script cannot quietly
        // do less than it says.
        if (step == QLatin1String("exclude"))
            window.findChild<QCheckBox*>(QStringLiteral("选择框_排除已中奖"))->click();
        else if (step.startsWith(QLatin1String("count=")))
            window.findChild<QLineEdit*>(QStringLiteral("编辑框抽奖次数"))->setText(step.mid(6));
        else if (step == QLatin1String("names"))
            Click(window, "按钮姓名抽奖");
        else if (step == QLatin1String("numbers"))
            Click(window, "按钮号码抽奖");
        else if (step == QLatin1String("stop"))
            Click(window, "按钮姓名抽停止");
        else if (step == QLatin1String("redraw"))
            Click(window, "按钮弃奖重抽");
        else if (step.startsWith(QLatin1String("absent=")))
            QTest::keyClick(&window, Qt::Key(Qt::Key_0 + step.mid(7).toInt()));
        else
            qFatal("unknown step %s", qPrintable(step));
    }
    // Closing is part of the script because it is what saves: when this returns, the opening is in
    // the record on the desktop and a second call adds another opening to it.
    window.close();
}

// Names that all occur twice, so that leaving out a winner's name also
// leaves out its twin; an earlier opening of the day (one name, one number).
void PrepareDayWithEarlierWinners(TestEnvironment& env)
{
    // Sixteen lines, N1 to N8 and then N1 to N8 again. One earlier winner therefore costs the next
    // opening two entries when winners are excluded, which leaves 14 to draw from.
    env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), Lines(8, "N") + Lines(8, "N"));
    env.writeRunFile(QStringLiteral("奖品名单/号码抽奖名单.txt"), Lines(6, "0"));
    env.state.prizeList = {gbk("电视"), gbk("手机"), gbk("音箱"), gbk("台灯"), gbk("相机")};
    // This becomes openings[0] of the day's record, with one name and one number won. The opening
    // a test runs next is openings[1], the index used with StopWith and EditOpening.
    RunRosterScript(env, QStringLiteral("names stop numbers stop"));
}

// The index of the first stop of the opening that has `field`, or -1.
int StopWith(const QByteArray& record, int opening, const char* field)
{
    // Only the presence of the field counts, not its value. Tests use it both to find the stop to
    // tamper with and to make sure that a script really produced an exclusion or a redraw.
    const QJsonArray stops = Json(record).value("openings").toArray()[opening].toObject().value("stops").toArray();
    for (int i = 0; i < stops.size(); ++i)
        if (stops[i].toObject().contains(QLatin1String(field)))
            return i;
    return -1;
}


// The results file saved beside kRosterRecord, as text.
Text RosterResults(const TestEnvironment& env)
{
    // The text is what VerifyRecord takes as its third argument to compare winners in both
    // directions. It is read as text of the program's own encoding, so lines added to it must be
    // in GBK too.
    return DecodeTextFile(env.readDesktopFile(QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.txt")));
}

// A stored record (or results file) under journal/records/, kept as the program
// wrote it. "version3-roster" and "version4-roster" are SavedRosterRecord's evening over
// PrepareRoster's lists with its results file; "version3-grid" and
// "version3-wheel" are gridAndWheelRoundTrip's openings; "version2-roster"
// the roster evening in the form of version 2.
QByteArray StoredRecord(const char* name)
{
    // Takes the whole file name with its extension, unlike VersionOneRecord, because a record and
    // its results file are both fetched through here.
    return ReadFileBytes(QFINDTESTDATA(QStringLiteral("journal/records/%1").arg(QLatin1String(name))));
}

// The opening's code recomputed from its fields, as a forger would write it.
void Recode(QJsonObject& opening)
{
    // This has to be the last edit of an opening. A field changed afterwards leaves the code
    // stale, and the check would then fail on the code and not on what the test is about.
    opening.insert("code", OpeningCode(opening));
}

// The list of `role` in an opening, edited.
void EditList(QJsonObject& opening, const char* role, const std::function<void(QJsonObject&)>& edit)
{
    // A role that no list has leaves the opening as it was, without any report. The test would
    // then be checking an honest record, so the role must be spelt as the record spells it, such
    // as "fixed-prizes".
    QJsonArray lists = opening.value("lists").toArray();
    for (qsizetype i = 0; i < lists.size(); ++i) {
        QJsonObject list = lists[i].toObject();
        if (list.value("role").toString() == QLatin1String(role)) {
            edit(list);
            lists[i] = list;
        }
    }
    opening.insert("lists", lists);
}

// The names of the fields whose values differ between two JSON values; a
// winners-per-stop box ("count") changed between numbers that draw one
// winner is left out.
void ChangedFields(const QJsonValue& a, const QJsonValue& b, const QString& field, QSet<QString>* changed)
{
    // Both sides must be numbers of at most 1 for the change to be left out. A count going from 1
    // to 0 or to -3 is passed over; from 1 to 2, from 3 to 1, or from 1 to a string is reported.
    if (field == QLatin1String("count") && a.isDouble() && b.isDouble() && a.toDouble() <= 1 && b.toDouble() <= 1)
        return;
    if (a.isObject() && b.isObject()) {
        const QJsonObject x = a.toObject(), y = b.toObject();
        // The keys of both sides are joined, so a field present on one side only is compared with
        // an undefined value and reported. Damage inside a key's name thus reports two fields, the
        // old name and the new one.
        QSet<QString> keys;
        for (const QString& k : x.keys() + y.keys())
            keys.insert(k);
        for (const QString& k : keys)
            ChangedFields(x.value(k), y.value(k), k, changed);
    } else if (a.isArray() && b.isArray() && a.toArray().size() == b.toArray().size()) {
        // Elements are reported under the array's own name, so a changed roll inside a stop
        // appears as "values", while objects in an array go on to their own field names. Arrays of
        // different length are not compared element by element; they fall through to the plain
        // comparison and count as one change.
        for (qsizetype i = 0; i < a.toArray().size(); ++i)
            ChangedFields(a.toArray()[i], b.toArray()[i], field, changed);
    } else if (a != b) {
        changed->insert(field);
    }
}

} // namespace

// QtTest runs each private slot as a test of its own, with the slot of the same name ending in
// _data supplying the rows. The tests share no members: those that need files build their own
// TestEnvironment, so they can run singly and in any order.
class DrawRecordTest : public QObject {
    Q_OBJECT
private slots:
    // Two streams from one seed are drawn in step and must agree at each of 70,000 draws, while a
    // third from a fresh seed must part from them at some point. The counts of the first then
    // serve to check that the seven values come up equally often.
    void theSeededStreamIsReproducibleAndUniform()
    {
        // The seed is fixed, so the counts and the sum computed from them are the same in each
        // run, and the uniformity check cannot fail by chance on one run and pass on the next.
        const QByteArray seed = QByteArray::fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
        SeededRandom a(seed), b(seed), c(NewSeed());
        bool differs = false;
        std::vector<long long> counts(7);
        for (int i = 0; i < 70000; ++i) {
            const int x = a.Int(1, 7);
            QCOMPARE(b.Int(1, 7), x);
            differs |= c.Int(1, 7) != x;
            ++counts[x - 1];
        }
        QVERIFY(differs);
        // The sum weighs each value's distance from its expected 10,000, which is 70,000 draws
        // over 7 values. A value drawn 10,100 times adds 100 × 100 / 10,000 = 1, and one drawn
        // 10,300 times adds 9, so a few small deviations pass and one large one does not.
        double chi = 0;
        for (long long n : counts)
            chi += (n - 10000.0) * (n - 10000.0) / 10000.0;
        QVERIFY2(chi < 22.458, qPrintable(QString::number(chi)));
        // The bounds rules of RandomInt.
        QCOMPARE(a.Int(5, 5), 5);
        // Bounds given the wrong way round still draw between them, here 3 to 9, and a range
        // wholly below zero, as in the next call, gives 0. Recorded draws are recomputed through
        // the same calls, so changing either rule would change how old records check.
        const int swapped = a.Int(9, 3);
        QVERIFY(swapped >= 3 && swapped <= 9);
        QCOMPARE(a.Int(-4, -1), 0);
        QCOMPARE(NewSeed().size(), kSeedBytes);
        QVERIFY(NewSeed() != NewSeed());
        // This is the well-known SHA-256 of "abc". It pins the commitment to the plain hash of the
        // bytes in lower-case hex, without salt or prefix, so that anybody can recompute it with
        // an ordinary tool.
        QCOMPARE(SeedCommitment(QByteArray("abc")),
                 QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    }

    // The code on screen before the first stop is key 0 of the opening's
    // chain; the first stop's key hashes to it, no seed is written, and
    // every stop of each draw checks.
    void rosterRoundTrip()
    {
        TestEnvironment env;
        PrepareRoster(env);
        // Kept outside the block because the label goes away with its window, and the text is
        // needed afterwards to compare with the code in the saved record. It is read before the
        // first stop, which is what makes it a commitment.
        QString shown;
        {
            RosterDrawWindow window(env.state);
            window.show();
            auto* label = window.findChild<QLabel*>(QStringLiteral("透明标签_本轮校验码"));
            QVERIFY(label && label->isVisible());
            shown = label->text();
            QVERIFY(shown.startsWith(QStringLiteral("本轮校验码：")));
            // In the bottom-right corner, inside the window.
            QVERIFY(label->geometry().right() < window.width() && label->geometry().bottom() < window.height());
            QVERIFY(label->x() > window.width() / 2 && label->y() > window.height() / 2);
            RunRosterEvening(env, window);
            env.messages.answers = {0};
            window.close();
        }
        const QJsonObject root = Json(env.readDesktopFile(kRosterRecord));
        QCOMPARE(root.value("version").toInt(), 4);
        const QJsonObject opening = root.value("openings").toArray()[0].toObject();
        // The code on screen commits to the chain, the lists and the settings.
        const QString code =
            OpeningCode(QStringLiteral("roster"), opening.value("generator").toString(), 100000,
                        opening.value("commitment").toString(), QJsonObject(), opening.value("lists").toArray(), 4);
        // The expected code is built from literals for the kind, the chain length and the version,
        // and from the record's own lists. An empty settings object stands for a roster opening.
        // Changing the order or choice of the inputs breaks this comparison.
        QCOMPARE(opening.value("code").toString(), code);
        // The screen has room for the first 16 of the hex digits, that is 64 bits of the code, and
        // the full code is in the record. Other tests compare with the same 16 digits.
        QCOMPARE(QStringLiteral("本轮校验码：") + code.left(16), shown);
        // Each key of the chain is the hash of the one after it, so hashing the first stop's key
        // must give key 0, the commitment. The key could not be worked out from the commitment
        // before the stop, yet anybody can confirm it afterwards.
        const QJsonObject first = opening.value("stops").toArray()[0].toObject();
        QCOMPARE(Sha256(QByteArray::fromHex(first.value("key").toString().toLatin1())).toHex(),
                 opening.value("commitment").toString().toLatin1());
        QVERIFY(!opening.contains("seed"));
        QCOMPARE(opening.value("chain").toInt(), 100000);
        // The length is written as a number here as well as in the constant. Changing kLength
        // fails this test, a reminder that the check accepts only the program's own chain length
        // and that records already saved state 100,000.
        QCOMPARE(KeyChain::kLength, 100000);
        QCOMPARE(opening.value("kind").toString(), QStringLiteral("roster"));
        QCOMPARE(opening.value("stops").toArray().size(), 4);
        // The digest is taken over the list file's bytes as they lie on disk, line ends included.
        // Saving the same names with other line ends gives another digest, and the check would no
        // longer accept the file.
        QCOMPARE(opening.value("lists").toArray()[0].toObject().value("sha256").toString(),
                 Sha256Hex(env.readRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"))));

        const RecordVerdict verdict = VerifyRecord(env.readDesktopFile(kRosterRecord), ListsFolder(env));
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
        // One line for the opening, one for each of the four stops and one for the total. No
        // results were passed, so there is no line for the comparison with them; the tests that
        // pass results expect one more.
        QCOMPARE(verdict.lines.size(), 1 + 4 + 1);
        QVERIFY(verdict.lines.last().contains(QStringLiteral("全部一致")));
        // Without the list files the winners cannot be checked by name:
        // never a plain "一致" for them.
        const RecordVerdict blind = VerifyRecord(env.readDesktopFile(kRosterRecord), QString());
        // Status 1 covers what could not be checked as well as what did not match. The two lines
        // after this tell them apart: the text must speak of names left unchecked and must report
        // no mismatch.
        QCOMPARE(blind.exitCode, 1);
        QVERIFY(blind.lines.join('\n').contains(QStringLiteral("未能按名单核对")));
        QVERIFY(!blind.lines.join('\n').contains(QStringLiteral("：不一致")));

        // A second save the same day adds an opening to the record.
        SaveOneStopOpening(env);
        // The second opening has a commitment and a chain of its own, and the check has to go
        // through both. Had the save replaced the file, only one opening would be left here.
        QCOMPARE(Json(env.readDesktopFile(kRosterRecord)).value("openings").toArray().size(), 2);
        QCOMPARE(VerifyRecord(env.readDesktopFile(kRosterRecord), ListsFolder(env)).exitCode, 0);
    }

    // Both draws are driven by hand through their engines, without waiting for timers. The
    // verdicts are taken without a lists folder, since these records carry their prizes inside,
    // but with the results file that was saved beside them.
    void gridAndWheelRoundTrip()
    {
        TestEnvironment env;
        env.writeRunFile(QStringLiteral("宫格抽/gongge.ini"),
                         QByteArray("[") + gbk("横排") + "]\r\n100=3\r\n[" + gbk("竖排") + "]\r\n100=2\r\n");
        TextList prizes;
        for (int i = 1; i <= 10; ++i)
            prizes.append("p" + QByteArray::number(i));
        env.state.gridPrizeList = prizes;
        // The grid's file name carries the time down to the second, unlike the roster's and the
        // wheel's, which carry only the day. The name holds because the test clock stands still.
        const QString gridRecord = QStringLiteral("2013年3月24日9时5分7秒宫格抽奖中奖名单.record.json");
        {
            GridDrawWindow w(env.state);
            w.show();
            for (int stop = 0; stop < 3; ++stop) {
                w.Start();
                // One tick lets the ring move before it is stopped. Stop() does not end the run at
                // once, so the loop ticks on until the engine comes to rest; starting the next
                // round earlier would cut this one off.
                w.draw().Tick();
                w.Stop();
                while (w.draw().running())
                    w.draw().Tick();
            }
            w.Stop(); // the grid stands: no stop, nothing recorded
            env.messages.answers = {0};
            w.close();
        }
        // Checked as --verify checks it: beside the results file saved with it.
        const auto besideResults = [&env](const QString& record) {
            // The results name is made from the record's by swapping the ending, the pairing that
            // makes them belong together. The pointer to the local text is used only during the
            // call, so it need not outlive it.
            QString results = record;
            results.replace(QStringLiteral(".record.json"), QStringLiteral(".txt"));
            const Text lines = ReadFileText(env.desktopDir() + QLatin1Char('/') + results);
            return VerifyRecord(env.readDesktopFile(record), QString(), &lines);
        };
        RecordVerdict verdict = besideResults(gridRecord);
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
        // One opening line, three stops, the comparison with the results and the total. The
        // comparison is therefore at index 4, after the opening at 0 and the stops at 1 to 3; the
        // wheel's five spins move it to index 6.
        QCOMPARE(verdict.lines.size(), 1 + 3 + 1 + 1);
        QCOMPARE(verdict.lines[4], QStringLiteral("一致：结果文件中的 3 条中奖结果与记录的各次逐一对应"));

        env.writeRunFile(QStringLiteral("奖品/jiangpi.ini"), gbk("[奖品]\r\n100=汽车\r\n500=台灯\r\n800=谢谢参与\r\n"));
        {
            WheelDrawWindow window(env.state);
            window.show();
            WheelDraw& engine = window.draw();
            // The wheel's timers are fired by hand in the order a real evening would: this first
            // Announce brings it to where Space is accepted, and each spin then goes through
            // WindUpEnd, Stop and Announce. A step left out would make the next Space fail its
            // check.
            engine.Tick(WheelTimer::Announce);
            for (int spin = 0; spin < 5; ++spin) {
                QVERIFY(engine.HandleKey(DrawKey::Space));
                engine.Tick(WheelTimer::WindUpEnd);
                engine.Tick(WheelTimer::Stop);
                engine.Tick(WheelTimer::Announce);
            }
            env.messages.answers = {0};
            window.close();
        }
        verdict = besideResults(QStringLiteral("2013年3月24日转盘抽奖中奖人员名单.record.json"));
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
        QCOMPARE(verdict.lines.size(), 1 + 5 + 1 + 1);
        QCOMPARE(verdict.lines[6], QStringLiteral("一致：结果文件中的 5 条中奖结果与记录的各次逐一对应"));
    }

    // A wheel that stayed open after its results could not be saved cuts
    // off the spin under way; the record says so, and the opening checks.
    void anAbandonedSpinChecks()
    {
        TestEnvironment env;
        env.writeRunFile(QStringLiteral("奖品/jiangpi.ini"), gbk("[奖品]\r\n100=汽车\r\n500=台灯\r\n800=谢谢参与\r\n"));
        // The folder is remembered because it is swapped for an unwritable one further down and
        // has to be put back before the second close, which is meant to succeed.
        const QString desktop = env.desktop.folder;
        {
            WheelDrawWindow window(env.state);
            window.show();
            WheelDraw& engine = window.draw();
            engine.Tick(WheelTimer::Announce);
            // With toTheEnd false the spin stops after WindUpEnd, when its sector has been drawn
            // but not announced. That is the moment of interest: the random value is used up, so
            // the record has to account for the spin although nobody won.
            const auto spin = [&engine](bool toTheEnd) {
                QVERIFY(engine.HandleKey(DrawKey::Space));
                engine.Tick(WheelTimer::WindUpEnd); // the sector is drawn
                if (!toTheEnd)
                    return;
                engine.Tick(WheelTimer::Stop);
                engine.Tick(WheelTimer::Announce);
            };
            spin(true);
            spin(false); // still running when the window is closed
            env.desktop.folder = env.unwritableFolder();
            env.messages.answers = {0, 1}; // save; the failure: save elsewhere, cancelled
            window.close();
            // The window stays because the save failed and the offer to save elsewhere was
            // cancelled. The close has already cut the running spin short, so the engine must be
            // idle again and able to take the third spin.
            QVERIFY(window.isVisible());
            QCOMPARE(engine.phase(), WheelPhase::Idle);
            spin(true);
            env.desktop.folder = desktop;
            env.messages.answers = {0};
            window.close();
        }
        const RecordVerdict verdict = VerifyRecord(
            env.readDesktopFile(QStringLiteral("2013年3月24日转盘抽奖中奖人员名单.record.json")), QString());
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
        // Three stops are expected although only two spins were finished. The abandoned one keeps
        // its place, at index 2 of the lines, because leaving it out would leave a gap in the
        // chain of keys.
        QCOMPARE(verdict.lines.size(), 1 + 3 + 1);
        QVERIFY2(verdict.lines[2].contains(QStringLiteral("无人中奖")), qPrintable(verdict.lines[2]));
    }

    void tamperingIsCaught_data()
    {
        // Only version 1 is told apart in the test, where it picks the stored record; any other
        // number takes a record saved just then by the running code, which writes version 4. Exit
        // code 2 means the file could not be read as a record, 1 that something in it did not
        // check.
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("tampering");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("truncated") << 3 << "truncated" << 2 << QStringLiteral("无法读取");
        QTest::newRow("not JSON") << 3 << "not json" << 2 << QStringLiteral("无法读取");
        QTest::newRow("empty") << 3 << "empty" << 2 << QStringLiteral("无法读取");
        QTest::newRow("newer version") << 3 << "newer" << 2 << QStringLiteral("版本");
        QTest::newRow("a winner changed") << 3 << "winner" << 1 << QStringLiteral("中奖者不符");
        QTest::newRow("a prize changed") << 3 << "prize" << 1 << QStringLiteral("奖品不符");
        QTest::newRow("a stop removed") << 3 << "stop removed" << 1 << QStringLiteral("不相连");
        QTest::newRow("a random value changed") << 3 << "value" << 1 << QStringLiteral("随机数不符");
        QTest::newRow("a key changed") << 3 << "key" << 1 << QStringLiteral("密钥与校验码");
        QTest::newRow("two keys swapped") << 3 << "keys swapped" << 1 << QStringLiteral("次序被打乱");
        QTest::newRow("a key missing") << 3 << "no key" << 1 << QStringLiteral("没有本次的密钥");
        QTest::newRow("the commitment changed") << 3 << "commitment" << 1 << QStringLiteral("密钥与校验码");
        QTest::newRow("a new chain before the end") << 3 << "early chain" << 1 << QStringLiteral("还没有用完");
        QTest::newRow("no chain length") << 3 << "no chain" << 1 << QStringLiteral("缺少“chain”");
        // A short chain would let a new one take over after the first stop.
        QTest::newRow("a shorter chain") << 3 << "short chain" << 1 << QStringLiteral("不是本程序所用的");
        QTest::newRow("a list file changed") << 3 << "list file" << 1 << QStringLiteral("校验值不符");
        // The same words as for a truncated file, but with status 1: the record as a whole could
        // be read and only one stop's values could not, so the other stops still get their
        // verdicts.
        QTest::newRow("values not numbers") << 3 << "values junk" << 1 << QStringLiteral("无法读取");
        QTest::newRow("a list count out of reason") << 3 << "huge count" << 1 << QStringLiteral("条目数无效");
        QTest::newRow("a list count changed") << 3 << "count" << 1 << QStringLiteral("条目数与记录不符");
        // Records of version 1: one seed for the opening.
        QTest::newRow("v1: a winner changed") << 1 << "winner" << 1 << QStringLiteral("中奖者不符");
        // One seed feeds the whole opening here, so taking out the first stop makes the later ones
        // read the stream from too early a place, and their random values differ. With a key per
        // stop the same removal shows as a break in the chain.
        QTest::newRow("v1: a stop removed") << 1 << "stop removed" << 1 << QStringLiteral("随机数不符");
        QTest::newRow("v1: the seed changed") << 1 << "seed" << 1 << QStringLiteral("校验码");
        // The two fields agree with each other in this case, so comparing the seed with the
        // commitment finds nothing. It takes recomputing the draws from the new seed to show that
        // the recorded values do not come from it.
        QTest::newRow("v1: seed and commitment changed")
            << 1 << "seed and commitment" << 1 << QStringLiteral("由种子算出");
        QTest::newRow("v1: no seed") << 1 << "no seed" << 1 << QStringLiteral("缺少“seed”");
        QTest::newRow("v1: a list file changed") << 1 << "list file" << 1 << QStringLiteral("校验值不符");
    }
    // Each row takes one honest record, changes one thing in it and requires both the exit code
    // and the words that name the fault. The words matter, because a record that fails for an
    // unrelated reason would otherwise pass for a caught tampering.
    void tamperingIsCaught()
    {
        QFETCH(int, version);
        QFETCH(QString, tampering);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        TestEnvironment env;
        QByteArray record;
        if (version == 1) {
            PrepareRoster(env);
            record = VersionOneRecord("roster");
        } else {
            record = SavedRosterRecord(env);
        }
        QVERIFY(!record.isEmpty());
        QByteArray edited;
        // A real seed in hex has the length and alphabet of a key, a commitment and a seed alike.
        // Put into any of those fields it is well formed and wrong only in its value, so the check
        // cannot get by on the format.
        const QByteArray otherSeed = NewSeed();
        const QString otherKey = QString::fromLatin1(otherSeed.toHex());
        if (tampering == "truncated")
            edited = record.left(record.size() / 2);
        else if (tampering == "not json")
            edited = "this is not a record";
        else if (tampering == "empty")
            edited = "";
        else if (tampering == "newer") {
            QJsonObject root = Json(record);
            // One more than the version the program writes. A record from a later program must be
            // refused as unknown and not judged by today's rules; when the written version goes
            // up, this number has to go up with it.
            root.insert("version", 5);
            edited = JsonBytes(root);
        } else if (tampering == "winner")
            edited = EditOpening(record, [](QJsonObject& o) {
                o = EditStop(o, 0, [](QJsonObject& s) { s.insert("winners", QJsonArray{QStringLiteral("N99")}); });
            });
        else if (tampering == "prize")
            edited = EditOpening(record, [](QJsonObject& o) {
                o = EditStop(o, 1, [](QJsonObject& s) { s.insert("prize", QStringLiteral("汽车")); });
            });
        else if (tampering == "stop removed")
            edited = EditOpening(record, [](QJsonObject& o) {
                QJsonArray stops = o.value("stops").toArray();
                stops.removeAt(0);
                o.insert("stops", stops);
            });
        else if (tampering == "value")
            edited = EditOpening(record, [](QJsonObject& o) {
                o = EditStop(o, 0, [](QJsonObject& s) {
                    QJsonArray values = s.value("values").toArray();
                    QJsonArray last = values.last().toArray();
                    // A value is kept as lower bound, upper bound and result. With 1, 12, 11 the
                    // new result is 11 % 12 + 1 = 12, and from 12 it wraps round to 1. The result
                    // stays within the bounds and differs from the old one, so only recomputing
                    // can find it.
                    last[2] = last[2].toInt() % last[1].toInt() + 1; // another value within the bounds
                    values[values.size() - 1] = last;
                    s.insert("values", values);
                });
            });
        else if (tampering == "key")
            edited = EditOpening(record, [&](QJsonObject& o) {
                o = EditStop(o, 0, [&](QJsonObject& s) { s.insert("key", otherKey); });
            });
        else if (tampering == "keys swapped")
            edited = EditOpening(record, [](QJsonObject& o) {
                const QJsonArray stops = o.value("stops").toArray();
                // Both keys are read before either is written; otherwise the second edit would
                // copy back the key just put in. Each is a genuine key of this chain, so the only
                // thing wrong is the order.
                const QJsonValue second = stops[1].toObject().value("key");
                const QJsonValue third = stops[2].toObject().value("key");
                o = EditStop(o, 1, [&](QJsonObject& s) { s.insert("key", third); });
                o = EditStop(o, 2, [&](QJsonObject& s) { s.insert("key", second); });
            });
        else if (tampering == "no key")
            edited = EditOpening(record,
                                 [](QJsonObject& o) { o = EditStop(o, 1, [](QJsonObject& s) { s.remove("key"); }); });
        else if (tampering == "commitment")
            edited = EditOpening(record, [&](QJsonObject& o) { o.insert("commitment", otherKey); });
        else if (tampering == "early chain")
            edited = EditOpening(record, [&](QJsonObject& o) {
                // A stop may announce a new commitment only when it has spent the chain. On the
                // first stop 99,999 keys are still unused, and accepting the change would let a
                // record go over to a chain chosen after the draw.
                o = EditStop(o, 0, [&](QJsonObject& s) { s.insert("nextCommitment", otherKey); });
            });
        else if (tampering == "no chain")
            edited = EditOpening(record, [](QJsonObject& o) { o.remove("chain"); });
        else if (tampering == "short chain")
            edited = EditOpening(record, [&](QJsonObject& o) {
                // With a length of 1 the first stop would properly be the last of its chain, and
                // the new commitment would look due. Only holding the length to the program's own
                // number catches this.
                o.insert("chain", 1);
                o = EditStop(o, 0, [&](QJsonObject& s) { s.insert("nextCommitment", otherKey); });
            });
        else if (tampering == "seed")
            edited = EditOpening(record, [&](QJsonObject& o) { o.insert("seed", otherKey); });
        else if (tampering == "seed and commitment")
            edited = EditOpening(record, [&](QJsonObject& o) {
                o.insert("seed", otherKey);
                o.insert("commitment", SeedCommitment(otherSeed));
            });
        else if (tampering == "no seed")
            edited = EditOpening(record, [](QJsonObject& o) { o.remove("seed"); });
        else if (tampering == "values junk")
            edited = EditOpening(record, [](QJsonObject& o) {
                o = EditStop(o, 2, [](QJsonObject& s) { s.insert("values", QJsonArray{QStringLiteral("x")}); });
            });
        else if (tampering == "huge count" || tampering == "count")
            edited = EditOpening(record, [&](QJsonObject& o) {
                QJsonArray lists = o.value("lists").toArray();
                QJsonObject names = lists[0].toObject();
                // The true count is 12. With 13 the record contradicts the list file it names,
                // while 1e15 has to be refused before anything is sized by it. The value is a
                // double because that is how JSON numbers are held.
                names.insert("entries", tampering == "count" ? 13.0 : 1e15);
                lists[0] = names;
                o.insert("lists", lists);
            });
        else
            edited = record;
        // The record goes in unchanged for this row and the list file is replaced instead, after
        // the save. There are still twelve entries, so the count agrees and only the digest of the
        // file can tell.
        if (tampering == "list file")
            env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), Lines(12, "M"));
        const RecordVerdict verdict = VerifyRecord(edited, ListsFolder(env));
        const QString all = verdict.lines.join('\n');
        QVERIFY2(verdict.exitCode == exitCode, qPrintable(all));
        QVERIFY2(all.contains(says), qPrintable(all));
        QVERIFY(!all.contains(QStringLiteral("全部一致")));
    }

    // Forgeries that must not pass: each fails, or (when the forger rewrote
    // the code as well) the check names a code other than the one on screen.
    void forgeriesFail_data()
    {
        // A forger who also rewrites the code makes a record that agrees with itself, so for those
        // rows the exit code is left open with -1. What counts then is that the verdict names
        // another code than the audience saw.
        QTest::addColumn<QString>("forgery");
        QTest::addColumn<bool>("withResults");
        QTest::addColumn<int>("exitCode"); // -1: any
        QTest::addColumn<QString>("says");
        QTest::newRow("honest, with its results") << "none" << true << 0 << QStringLiteral("逐一对应");
        QTest::newRow("honest, no results file") << "none" << false << 0 << QStringLiteral("未能与之对照");
        QTest::newRow("names kept as items, two swapped")
            << "names items" << false << 1 << QStringLiteral("不是这种抽奖所用的那几份");
        // The same swap in the older form gets past the rule on how each list is stored, and is
        // caught a step later, when the recorded winner is looked up in the list file.
        QTest::newRow("older form: names kept as items, two swapped")
            << "older names items" << false << 1 << QStringLiteral("中奖者不符");
        QTest::newRow("prize items reordered")
            << "prizes reordered" << false << 1 << QStringLiteral("条目与其校验值不符");
        QTest::newRow("prize items reordered, digest rewritten")
            << "prizes reordered digest" << false << 1 << QStringLiteral("不是由记录的密钥链");
        QTest::newRow("prize items reordered, digest and code rewritten")
            << "prizes reordered code" << false << -1 << QString();
        QTest::newRow("names file reordered, digest and winners rewritten")
            << "names reordered" << false << 1 << QStringLiteral("不是由记录的密钥链");
        QTest::newRow("names file reordered, digest, winners and code rewritten")
            << "names reordered code" << false << -1 << QString();
        QTest::newRow("made the older form") << "older" << false << -1 << QStringLiteral("旧版记录，版本 2");
        QTest::newRow("last stop removed, results beside")
            << "last removed" << true << 1 << QStringLiteral("结果文件中的“N");
        QTest::newRow("last stop removed, no results")
            << "last removed" << false << -1 << QStringLiteral("未能与之对照");
        QTest::newRow("header only, results beside") << "header only" << true << 1 << QStringLiteral("结果文件中的“N");
        QTest::newRow("a winner added to the results")
            << "results added" << true << 1 << QStringLiteral("结果文件中的“N12”");
        QTest::newRow("a stop's winners given twice")
            << "duplicate key" << false << 2 << QStringLiteral("两个“winners”");
        QTest::newRow("the same opening twice") << "repeated" << false << 2 << QStringLiteral("同一次打开");
    }
    // The forgeries start from one honest opening of three stops, each drawing one name. The code
    // shown on screen is kept from that opening, because the last check compares it with whatever
    // code the verdict names for the edited record.
    void forgeriesFail()
    {
        QFETCH(QString, forgery);
        QFETCH(bool, withResults);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        TestEnvironment env;
        PrepareRoster(env);
        RunRosterScript(env, QStringLiteral("names stop names stop names stop"));
        const QByteArray record = env.readDesktopFile(kRosterRecord);
        Text results = RosterResults(env);
        const QJsonObject honest = Json(record).value("openings").toArray()[0].toObject();
        const QString shown = honest.value("code").toString().left(16);
        const QByteArray namesFile = env.readRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"));
        // The file ends in a line break, which leaves an empty entry after splitting. It has to
        // go, since names is used below as the exact list of entries, both for its size and for
        // the places in it.
        TextList names = SplitLines(namesFile);
        names.removeAll(Text());

        // The winners each stop would give over `list`, from the stop's own
        // values (a rolled prize, then the place among those left).
        const auto winnersOver = [](QJsonObject& opening, const TextList& list) {
            // A recorded value counts among the entries still left, not in the whole list. If the
            // fifth entry has been won, a later value of 5 means the one that was sixth. Taking
            // only the last value of a stop works because each stop here draws one winner.
            RemainingEntries left(list.size());
            QJsonArray stops = opening.value("stops").toArray();
            for (qsizetype i = 0; i < stops.size(); ++i) {
                QJsonObject stop = stops[i].toObject();
                const qsizetype place = left.Find(stop.value("values").toArray().last().toArray()[2].toInt());
                left.Remove(place);
                stop.insert("winners", QJsonArray{RecordText(At(list, place))});
                stops[i] = stop;
            }
            opening.insert("stops", stops);
        };
        // These are the fields that tie an opening to the current form. Taking them out here and
        // setting the root's version to 2 in the edit below makes the record claim to be of the
        // older form, whose code does not cover the lists.
        const auto older = [](QJsonObject& o) {
            o.remove("form");
            o.remove("code");
            o.remove("settings");
        };
        QByteArray edited = record;
        // The change is applied to the honest record and not to the result of an earlier edit, so
        // a forgery has to be made in one call. The version is rewritten only for the rows whose
        // name begins with "older".
        const auto edit = [&](const std::function<void(QJsonObject&)>& change) {
            edited = EditOpening(record, change);
            if (forgery.startsWith(QLatin1String("older"))) {
                QJsonObject root = Json(edited);
                root.insert("version", 2);
                edited = JsonBytes(root);
            }
        };
        if (forgery == "names items" || forgery == "older names items") {
            edit([&](QJsonObject& o) {
                if (forgery.startsWith(QLatin1String("older")))
                    older(o);
                // The first winner's name and another swap places in the
                // items; the stop then names the other, who sits at that place.
                const QString first = o.value("stops").toArray()[0].toObject().value("winners").toArray()[0].toString();
                // N7 stands in for the other name unless N7 itself won, in which case N8 does, so
                // two different entries are swapped. If N3 won from place 3, the items then hold
                // N7 at place 3 and N3 at place 7, and the stop names N7: consistent with its
                // random value, but not with the file.
                const QString other = first == QLatin1String("N7") ? QStringLiteral("N8") : QStringLiteral("N7");
                QJsonArray items = RecordTexts(names);
                // The names are GBK bytes as read from the file, while the record's text is
                // Unicode, so each name is converted before it is looked up. The places found in
                // one list then hold for the other, as both are in the same order.
                const qsizetype a = names.indexOf(ToGbk(first)), b = names.indexOf(ToGbk(other));
                items[a] = other;
                items[b] = first;
                EditList(o, "names", [&](QJsonObject& l) { l.insert("items", items); });
                o = EditStop(o, 0, [&](QJsonObject& s) { s.insert("winners", QJsonArray{other}); });
            });
        } else if (forgery.startsWith(QLatin1String("prizes reordered"))) {
            edit([&](QJsonObject& o) {
                EditList(o, "prizes", [&](QJsonObject& l) {
                    QJsonArray items;
                    for (const QJsonValue& item : l.value("items").toArray())
                        items.prepend(item);
                    l.insert("items", items);
                    // The three rows share this branch and each forger goes one step further: the
                    // first changes only the items, the second also their digest, the third the
                    // code as well. The code is recomputed after the lists, as it depends on them.
                    if (forgery != "prizes reordered")
                        l.insert("sha256", Sha256Hex(ItemsBytes(FromRecordTexts(items))));
                });
                if (forgery.endsWith(QLatin1String("code")))
                    Recode(o);
            });
        } else if (forgery.startsWith(QLatin1String("names reordered"))) {
            TextList reordered = names;
            std::reverse(reordered.begin(), reordered.end());
            // The file itself is rewritten to match the forged digest, so comparing the two finds
            // nothing wrong. The winners are recomputed from the genuine values over the reversed
            // names, which leaves the code as the only thing that still speaks for the old order.
            env.writeRunFile(QStringLiteral("奖品名单/姓名抽奖名单.txt"), ItemsBytes(reordered));
            edit([&](QJsonObject& o) {
                EditList(o, "names", [&](QJsonObject& l) { l.insert("sha256", Sha256Hex(ItemsBytes(reordered))); });
                winnersOver(o, reordered);
                if (forgery.endsWith(QLatin1String("code")))
                    Recode(o);
            });
        } else if (forgery == "older") {
            edit(older);
        } else if (forgery == "last removed" || forgery == "header only") {
            edit([&](QJsonObject& o) {
                QJsonArray stops = o.value("stops").toArray();
                stops.removeLast();
                if (forgery == "header only")
                    stops = QJsonArray();
                o.insert("stops", stops);
            });
        } else if (forgery == "results added") {
            // A name that won nothing according to the record is added to the results only. This
            // covers the other direction of the comparison: what the results hold must be in the
            // record too.
            results += RosterWinnerLine(gbk("N12"));
        } else if (forgery == "duplicate key") {
            // A reader sees the first, Qt would keep the second.
            const QByteArray compact = QJsonDocument(Json(record)).toJson(QJsonDocument::Compact);
            // The compact form is searched because it has no space after the colon, so the text to
            // look for is known exactly. The extra winners go in just before the real ones, which
            // leaves valid JSON with the same key twice.
            const qsizetype at = compact.indexOf("\"winners\":");
            QVERIFY(at > 0);
            edited = compact.left(at) + "\"winners\":[\"N99\"]," + compact.mid(at);
        } else if (forgery == "repeated") {
            QJsonObject root = Json(record);
            // The same opening is listed twice without any change. Each copy would check by
            // itself, so the repetition has to be noticed across openings, and the record is
            // refused with status 2.
            root.insert("openings", QJsonArray{honest, honest});
            edited = JsonBytes(root);
        }
        const RecordVerdict verdict = VerifyRecord(edited, ListsFolder(env), withResults ? &results : nullptr);
        const QString all = verdict.lines.join('\n');
        if (exitCode >= 0)
            QVERIFY2(verdict.exitCode == exitCode, qPrintable(all));
        QVERIFY2(all.contains(says), qPrintable(all));
        if (forgery == "none" || (forgery == "last removed" && !withResults)) {
            // Every stop left is genuine: only the results could tell.
            QVERIFY2(all.contains(shown), qPrintable(all));
            // Each stop says whom it confirmed and with which prize.
            QVERIFY2(verdict.lines[1].contains(QStringLiteral("中奖者 N")), qPrintable(verdict.lines[1]));
            QVERIFY2(verdict.lines[1].contains(QStringLiteral("奖品“")), qPrintable(verdict.lines[1]));
        } else {
            // The rule for all forgeries in one line: the check must fail or must not name the
            // code that was on screen. A verdict that passes and names the shown code would mean
            // that the audience could be misled.
            QVERIFY2(verdict.exitCode != 0 || !all.contains(shown), qPrintable(all));
        }
    }

    // Records made to exhaust the check end within seconds and a bounded
    // amount of memory, with a verdict that says what is wrong.
    void hostileRecordsEndQuickly_data()
    {
        QTest::addColumn<QString>("hostile");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        // The two sizes lie on either side of what counts as a possible list. 10^9 entries are
        // refused as a count, while 2^28 are accepted, as the expected words of those rows show,
        // and then have to be worked through in little time and memory.
        QTest::newRow("a list of 10^9 entries") << "huge list" << 1 << QStringLiteral("条目数无效");
        QTest::newRow("2^28 entries drawn one by one, 3000 stops") << "singles" << 1 << QStringLiteral("不一致");
        QTest::newRow("2^28 entries, one stop of all but one")
            << "all but one" << 1 << QStringLiteral("记录中只有 1 个");
        QTest::newRow("2^28 entries, all drawn at once") << "all drawn" << 1 << QStringLiteral("中奖人数不符");
        QTest::newRow("exclusions across 3000 openings") << "exclusions" << 1 << QStringLiteral("不一致");
        QTest::newRow("a million values in one stop") << "values" << 1 << QStringLiteral("随机数不符");
        QTest::newRow("a record over the size limit") << "too large" << 2 << QStringLiteral("256 MB");
        QTest::newRow("a list file /dev/zero") << "dev zero" << 1 << QStringLiteral("不是单纯的文件名");
        QTest::newRow("a list file outside the folder") << "dot dot" << 1 << QStringLiteral("不是单纯的文件名");
        QTest::newRow("a link out of the folder") << "link" << 1 << QStringLiteral("不是名单文件夹中的普通文件");
        QTest::newRow("a named pipe") << "fifo" << 1 << QStringLiteral("不是名单文件夹中的普通文件");
    }
    // Each row builds a record that is well formed at the top, so that the check goes on to the
    // costly part. Time and peak memory are then measured around the one call, and the verdict
    // must still say what is wrong.
    void hostileRecordsEndQuickly()
    {
        QFETCH(QString, hostile);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        TestEnvironment env;
        const QString folder = ListsFolder(env);
        QDir().mkpath(folder);
        QByteArray record;
        if (hostile == "huge list" || hostile == "singles" || hostile == "all but one" || hostile == "all drawn"
            || hostile == "values" || hostile == "dev zero" || hostile == "dot dot" || hostile == "link"
            || hostile == "fifo") {
            // 2^28 is 268,435,456, and a double holds it and the number one below it exactly. The
            // record can thus state all entries or all but one without any rounding.
            const double entries = hostile == "huge list" ? 1e9 : double(qsizetype(1) << 28);
            QString file = QStringLiteral("姓名抽奖名单.txt");
            if (hostile == "dev zero")
                file = QStringLiteral("/dev/zero");
            else if (hostile == "dot dot")
                file = QStringLiteral("../../姓名抽奖名单.txt");
            else if (hostile == "link" || hostile == "fifo")
                file = QStringLiteral("x.txt");
            if (hostile == "link"
                && (!QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/x.txt"))
                    || !QFileInfo(folder + QStringLiteral("/x.txt")).isSymbolicLink()))
                QSKIP("no symbolic links here (Windows makes a shortcut file)");
            // Opening a pipe for reading waits until something writes to it, and nothing here
            // will. The check has to see that the file is not an ordinary one before it opens it;
            // a check that did not would hang and not fail.
            if (hostile == "fifo"
                && QProcess::execute(QStringLiteral("mkfifo"), {folder + QStringLiteral("/x.txt")}) != 0)
                QSKIP("no named pipes here");
            QJsonArray stops;
            // One stop with as little in it as a draw can have: one name, no prize, and a single
            // value of 1 drawn between 1 and 2. It carries no key, so it is not expected to check;
            // it is there to be repeated or enlarged.
            const QJsonObject single{{"mode", "name"},
                                     {"count", 1},
                                     {"prizeMode", "none"},
                                     {"prize", ""},
                                     {"winners", QJsonArray{"x"}},
                                     {"time", "2013-03-24T09:00:00"},
                                     {"values", QJsonArray{QJsonArray{1, 2, 1}}}};
            if (hostile == "singles") {
                for (int i = 0; i < 3000; ++i)
                    stops.append(single);
            } else if (hostile == "all but one" || hostile == "all drawn") {
                QJsonObject stop = single;
                // The stop claims almost the whole list but names a single winner. The mismatch
                // has to be found by comparing the two numbers, before room is made for hundreds
                // of millions of winners.
                stop.insert("count", hostile == "all drawn" ? entries : entries - 1);
                if (hostile == "all drawn")
                    stop.insert("allDrawn", true);
                stops.append(stop);
            } else if (hostile == "values") {
                QJsonObject stop = single;
                QJsonArray values;
                for (int i = 0; i < 1000000; ++i)
                    values.append(QJsonArray{1, 2, 1});
                stop.insert("values", values);
                // Its pool as the program would record it: only the values are wrong.
                stop.insert("pool", QJsonObject{{"entries", entries}, {"sha256", RosterPoolSha256(stop)}});
                stops.append(stop);
            } else {
                stops.append(single);
            }
            // The header comes from a real DrawRecord, with the four lists a roster opening must
            // have. The record is thus not turned away for its form, and the checks behind that
            // one get their turn.
            DrawRecord made(DrawKind::Roster);
            made.AddList(QStringLiteral("names"), file, QByteArray("x"), 0);
            made.AddList(QStringLiteral("numbers"), QStringLiteral("号码抽奖名单.txt"), QByteArray(), 0);
            made.AddItemsList(QStringLiteral("fixed-prizes"), QStringLiteral("固定抽奖名单.txt"), {});
            made.AddItemsList(QStringLiteral("prizes"), QStringLiteral("抽奖奖品.txt"), {});
            QJsonObject opening = made.Opening(true);
            EditList(opening, "names", [&](QJsonObject& l) { l.insert("entries", entries); });
            opening.insert("stops", stops);
            // The entry count was changed after the header had been made, so the code is computed
            // again. With the old code the opening would be at odds with itself before its size
            // came into play.
            Recode(opening);
            record = QJsonDocument(RecordDocument(QJsonArray{opening})).toJson(QJsonDocument::Compact);
        } else if (hostile == "exclusions") {
            // Every opening draws one name; the last leaves all of them out.
            DrawRecord made(DrawKind::Roster);
            made.AddList(QStringLiteral("names"), QStringLiteral("姓名抽奖名单.txt"), QByteArray("x"), 5000);
            made.AddList(QStringLiteral("numbers"), QStringLiteral("号码抽奖名单.txt"), QByteArray(), 0);
            made.AddItemsList(QStringLiteral("fixed-prizes"), QStringLiteral("固定抽奖名单.txt"), {});
            made.AddItemsList(QStringLiteral("prizes"), QStringLiteral("抽奖奖品.txt"), {});
            const QJsonObject base = made.Opening(true);
            QJsonArray openings;
            QJsonArray leftOut;
            constexpr int kOpenings = 3000;
            for (int i = 0; i < kOpenings; ++i) {
                QJsonObject opening = base;
                // Each opening gets a commitment of its own, the hash of its number, since a
                // record that holds the same opening twice is refused as a whole and the
                // exclusions would not be reached.
                opening.insert("commitment", QString::fromLatin1(Sha256(QByteArray::number(i)).toHex()));
                const QString name = QStringLiteral("W%1").arg(i);
                QJsonObject stop{{"mode", "name"},
                                 {"count", 1},
                                 {"prizeMode", "none"},
                                 {"prize", ""},
                                 {"winners", QJsonArray{name}},
                                 {"time", "2013-03-24T09:00:00"},
                                 {"values", QJsonArray{}}};
                // The last opening leaves out the 2,999 winners before it, each given as a place
                // counted from 1 and a name, the first being 1 and W0. Looking each one up by
                // going through all earlier openings would take millions of steps, which is what
                // the row is for.
                if (i == kOpenings - 1) {
                    for (int k = 0; k < kOpenings - 1; ++k)
                        leftOut.append(QJsonArray{k + 1, QStringLiteral("W%1").arg(k)});
                    stop.insert("leftOut", QJsonArray{QJsonObject{{"list", "names"}, {"entries", leftOut}}});
                }
                opening.insert("stops", QJsonArray{stop});
                Recode(opening);
                openings.append(opening);
            }
            record = QJsonDocument(RecordDocument(openings)).toJson(QJsonDocument::Compact);
        } else if (hostile == "too large") {
            // One byte over the limit and nothing but spaces. The refusal has to come from the
            // size alone, before the bytes are parsed.
            record = QByteArray(kMaxRecordBytes + 1, ' ');
        }
        // The plain baseline, measured now on the same bytes: reading the
        // record as JSON, as any check must.
        QElapsedTimer clock;
        clock.start();
        (void)QJsonDocument::fromJson(record);
        const qint64 parseMs = clock.elapsed();
        // The peak is reset after the plain parse, so that the memory of the baseline is not
        // counted for the check. The reading taken before the call is the level from which the
        // growth is measured.
        ResetPeakMemory();
        const long before = PeakMemoryKb();
        clock.restart();
        const RecordVerdict verdict = VerifyRecord(record, folder);
        const qint64 ms = clock.elapsed();
        const long peak = PeakMemoryKb();
        // A verdict here can run to thousands of lines, one for each stop, so only the first five
        // go into a failure message. The words expected are searched for in all of them.
        const QString all = verdict.lines.mid(0, 5).join('\n');
        QVERIFY2(verdict.exitCode == exitCode, qPrintable(all));
        QVERIFY2(verdict.lines.join('\n').contains(says), qPrintable(all));
        // Seconds even beside other work on a loaded machine or under an
        // emulator, where reading the JSON slows alike (it takes a sixth to two
        // thirds of the check); the bench holds the worst of them to a second.
        QVERIFY2(ms < 5000 + 10 * parseMs, qPrintable(QStringLiteral("%1 ms, reading %2 ms").arg(ms).arg(parseMs)));
        // Where the peak cannot be read the first figure is not positive, and the memory limit is
        // left out. Elsewhere the check may add less than 400 MB, as the figures are in kilobytes.
        if (before > 0)
            QVERIFY2(peak - before < 400 * 1024, qPrintable(QStringLiteral("%1 MB more").arg((peak - before) / 1024)));
    }

    // The records of the current version as the program wrote them: every
    // later build must check them as they are, with the code that was on
    // screen, a chain of 100,000 keys, and the results saved beside them.
    void storedCurrentRecordsVerify()
    {
        TestEnvironment env;
        PrepareRoster(env);
        const QByteArray roster = StoredRecord("version3-roster.record.json");
        const QJsonObject opening = Json(roster).value("openings").toArray()[0].toObject();
        // The version and the chain length of the stored file are checked first, so that a file
        // replaced by a newer one does not quietly turn this into a test of something else.
        QCOMPARE(Json(roster).value("version").toInt(), 3);
        QCOMPARE(opening.value("chain").toInt(), 100000);
        const Text results = DecodeTextFile(StoredRecord("version3-roster.txt"));
        const RecordVerdict verdict = VerifyRecord(roster, ListsFolder(env), &results);
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
        // The code is pinned as digits and not recomputed, since a change in how codes are made
        // would move both sides of a computed comparison. These digits are what an audience would
        // have written down.
        QVERIFY2(verdict.lines[0].contains(QStringLiteral("校验码 46731cb3aecaaa13")), qPrintable(verdict.lines[0]));
        QVERIFY(verdict.lines.join('\n').contains(QStringLiteral("逐一对应")));
        // These records are checked without a lists folder and must still pass in full, because
        // the prizes they draw from are kept as items inside the record.
        for (const char* kind : {"version3-wheel", "version3-grid"}) {
            const Text lines = DecodeTextFile(StoredRecord((QByteArray(kind) + ".txt").constData()));
            const RecordVerdict other =
                VerifyRecord(StoredRecord((QByteArray(kind) + ".record.json").constData()), QString(), &lines);
            QVERIFY2(other.exitCode == 0, qPrintable(other.lines.join('\n')));
            QVERIFY(other.lines.join('\n').contains(QStringLiteral("逐一对应")));
        }
        // Version 4, with a stop code for every stop (the first here pinned).
        const Text four = DecodeTextFile(StoredRecord("version4-roster.txt"));
        const RecordVerdict current =
            VerifyRecord(StoredRecord("version4-roster.record.json"), ListsFolder(env), &four);
        const QString all = current.lines.join('\n');
        QVERIFY2(current.exitCode == 0 && all.contains(QStringLiteral("逐一对应")), qPrintable(all));
        QVERIFY2(current.lines[0].contains(QStringLiteral("校验码 81d9b1ed9a8b9cd9")), qPrintable(current.lines[0]));
        // From version 4 on, each stop has a short code as well. The first one is pinned for the
        // same reason as the opening's code: it must come out the same in later builds.
        QVERIFY2(current.lines[1].contains(QStringLiteral("本次校验码 9afd1202939a")), qPrintable(current.lines[1]));
        // A sealed evening of the grid (封存 on 2 January, drawn on the 3rd
        // with the hall's numbers): its seal's code and its verdict pinned.
        const Text sealedLines = DecodeTextFile(StoredRecord("version4-sealed-grid.txt"));
        const RecordVerdict sealed =
            VerifyRecord(StoredRecord("version4-sealed-grid.record.json"), QString(), &sealedLines);
        const QString sealedAll = sealed.lines.join('\n');
        QVERIFY2(sealed.exitCode == 0, qPrintable(sealedAll));
        QVERIFY2(sealed.lines[0].contains(QStringLiteral("校验码 bcc97e6ca2534570")), qPrintable(sealedAll));
        QVERIFY2(sealedAll.contains(QStringLiteral("封存码 8BF4-DC99-EA51-2F96")), qPrintable(sealedAll));
        QVERIFY2(sealedAll.contains(QStringLiteral("第 1 次打开：一致：名单、计划和规则与 1 月 2 日封存的相同")),
                 qPrintable(sealedAll));
        // A stored record of version 2: the older form, as it checked before.
        const RecordVerdict two = VerifyRecord(StoredRecord("version2-roster.record.json"), ListsFolder(env));
        // An older record passes with status 0, but its opening line has to say that it is of the
        // older form, because its code promises less than that of a current one.
        QVERIFY2(two.exitCode == 0, qPrintable(two.lines.join('\n')));
        QVERIFY2(two.lines[0].contains(QStringLiteral("旧版记录，版本 2")), qPrintable(two.lines[0]));
    }

    // The grid's ring must have a cell for each prize of its list, whatever
    // the code says.
    void aGridRingUnlikeItsPrizesFails()
    {
        const QByteArray record = EditOpening(StoredRecord("version3-grid.record.json"), [](QJsonObject& o) {
            const int cells = o.value("settings").toObject().value("cells").toInt();
            // The ring is made one cell larger than the list of prizes, and the code is computed
            // again to fit. The code thus agrees with the settings, and the only thing left to
            // fail is the comparison of cells with prizes.
            o.insert("settings", QJsonObject{{"cells", cells + 1}});
            Recode(o);
        });
        const RecordVerdict verdict = VerifyRecord(record, QString());
        const QString all = verdict.lines.join('\n');
        QVERIFY2(verdict.exitCode == 1, qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("第 1 次打开：不一致：记录中的格数与宫格奖品的条目数不符")),
                 qPrintable(all));
    }

    // Openings that left earlier winners out or drew again for absent
    // winners check, with the list files and without them.
    void honestListChangesCheck_data()
    {
        // The two columns leftOut and redraw say which fields the script must produce in the
        // second opening. They are compared exactly, so a row also fails when it records an
        // exclusion or a redraw it should not have.
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("onePrize");
        QTest::addColumn<bool>("leftOut");
        QTest::addColumn<bool>("redraw");
        QTest::addColumn<int>("clockBackHours"); // the clock set back after the earlier opening
        QTest::newRow("exclusion, restarts and both lists")
            << "exclude names stop count=3 names names stop numbers stop" << false << true << false << 0;
        // Of the 16 names, the earlier winner and its twin are left out and 14 remain. Asking for
        // 99 therefore draws all 14 in one stop, the case where an exclusion and a drained list
        // meet.
        QTest::newRow("exclusion, then the rest drawn at once")
            << "exclude count=99 names stop" << false << true << false << 0;
        QTest::newRow("exclusion after the clock was set back an hour")
            << "exclude count=99 names stop" << false << true << false << 1;
        QTest::newRow("redraw once") << "count=2 names stop redraw names stop numbers stop" << false << false << true
                                     << 0;
        QTest::newRow("both") << "exclude count=2 names stop redraw numbers stop redraw names stop" << false << true
                              << true << 0;
        // There is a single prize and the first stop uses it up. The second draw can have it only
        // because the redraw gives it back, which the record must state for the check to come out
        // right.
        QTest::newRow("redraw of the last prize") << "names stop redraw names stop" << true << false << true << 0;
        // When only some of the winners are absent, the redraw starts running by itself, and the
        // script goes straight on to "stop". When the whole stop is redrawn, as in the rows above,
        // a start step has to follow.
        QTest::newRow("one absent of three, redrawn")
            << "count=3 names stop absent=2 redraw stop names stop" << false << false << true << 0;
        QTest::newRow("two absent of three, then an ordinary draw")
            << "count=3 names stop absent=1 absent=3 redraw names stop" << false << false << true << 0;
        QTest::newRow("one absent with exclusion, then all of the redraw absent")
            << "exclude count=3 names stop absent=3 redraw stop redraw count=1 names stop" << false << true << true
            << 0;
    }
    void honestListChangesCheck()
    {
        QFETCH(QString, script);
        QFETCH(bool, onePrize);
        QFETCH(bool, leftOut);
        QFETCH(bool, redraw);
        QFETCH(int, clockBackHours);
        TestEnvironment env;
        PrepareDayWithEarlierWinners(env);
        // Moved after the earlier opening has been saved, so with one hour back the second opening
        // bears a time before the first. The earlier winners must still be left out: the order of
        // the openings in the record decides, not their times.
        env.clock.now = env.clock.now.addSecs(-3600 * clockBackHours);
        if (onePrize)
            env.state.prizeList = {gbk("电视")};
        RunRosterScript(env, script);
        const QByteArray record = env.readDesktopFile(kRosterRecord);
        QCOMPARE(Json(record).value("openings").toArray().size(), 2);
        // Without these two comparisons a script whose steps had no effect would give an ordinary
        // opening, which checks as well, and the row would pass without having tested its case.
        QCOMPARE(StopWith(record, 1, "leftOut") >= 0, leftOut);
        QCOMPARE(StopWith(record, 1, "redraw") >= 0, redraw);
        const RecordVerdict verdict = VerifyRecord(record, ListsFolder(env));
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
        // No exit code is asked for here, because without the list files some names stay unchecked
        // and the status cannot be 0. What must not happen is that an honest exclusion or redraw
        // is called a mismatch.
        const RecordVerdict blind = VerifyRecord(record, QString());
        QVERIFY2(!blind.lines.join('\n').contains(QStringLiteral("：不一致")), qPrintable(blind.lines.join('\n')));
    }

    // The changes are checked, not taken on trust.
    void tamperedListChangesFail_data()
    {
        QTest::addColumn<QString>("tampering");
        QTest::addColumn<bool>("withLists");
        QTest::addColumn<QString>("says");
        QTest::newRow("an exclusion dropped") << "drop leftOut" << true << QStringLiteral("：不一致：");
        QTest::newRow("a winner changed after an exclusion") << "winner" << true << QStringLiteral("中奖者不符");
        QTest::newRow("an excluded entry renamed") << "rename" << true << QStringLiteral("排除已中奖的第 ");
        // The same edit as in the row before, but without the list files. The place can no longer
        // be held against a list, so the stranger has to be found by comparing with the winners of
        // the day's earlier openings in the record.
        QTest::newRow("somebody who never won left out") << "rename" << false << QStringLiteral("不是当天此前的中奖者");
        QTest::newRow("an exclusion beyond the list") << "far" << true << QStringLiteral("不在名单剩余");
        QTest::newRow("an exclusion made unreadable") << "junk" << true << QStringLiteral("排除已中奖一栏无法读取");
        QTest::newRow("a redraw dropped") << "drop redraw" << true << QStringLiteral("：不一致：");
        QTest::newRow("other people absent") << "absent" << true << QStringLiteral("未到场者");
        QTest::newRow("the prize given back elsewhere") << "place" << true << QStringLiteral("退回的奖品");
        QTest::newRow("a redraw with no stop before") << "early redraw" << true << QStringLiteral("未到场者");
        QTest::newRow("the earlier opening removed") << "no earlier" << false << QStringLiteral("不是当天此前的中奖者");
        QTest::newRow("a partial redraw of more than were absent")
            << "redraw count" << true << QStringLiteral("重抽人数不符");
        QTest::newRow("a partial redraw for another prize") << "redraw prize" << true << QStringLiteral("奖品不符");
        QTest::newRow("a partial redraw that gives the prize back")
            << "partial gives back" << true << QStringLiteral("奖品不应退回");
    }
    // Only the second opening is tampered with, since the first has neither exclusion nor redraw.
    // Each row must end with status 1 and its own words, which shows that the fields are compared
    // with what the stops before them allow.
    void tamperedListChangesFail()
    {
        QFETCH(QString, tampering);
        QFETCH(bool, withLists);
        QFETCH(QString, says);
        TestEnvironment env;
        PrepareDayWithEarlierWinners(env);
        // These three cases need a redraw for one absent winner of three, where the prize stays
        // with the others. The remaining ones need a redraw of a whole stop, where the prize goes
        // back to the list.
        const bool partial =
            tampering == "redraw count" || tampering == "redraw prize" || tampering == "partial gives back";
        RunRosterScript(env,
                        partial ? QStringLiteral("exclude count=3 names stop absent=2 redraw stop")
                                : QStringLiteral("exclude count=2 names stop redraw numbers stop redraw names stop"));
        const QByteArray record = env.readDesktopFile(kRosterRecord);
        const int excluding = StopWith(record, 1, "leftOut");
        const int redrawing = StopWith(record, 1, "redraw");
        // Both fields must be there before anything is edited. An index of -1 would reach outside
        // the array of stops.
        QVERIFY(excluding >= 0 && redrawing >= 0);
        const auto editStop = [&](int stop, const std::function<void(QJsonObject&)>& edit) {
            return EditOpening(
                record, [&](QJsonObject& o) { o = EditStop(o, stop, edit); }, 1);
        };
        // Reaches down to the first entry left out, a pair of place and name. Index 0 is the
        // place, which the rows set to 1e300, far outside any integer type, or to a string; index
        // 1 is the name, which they set to somebody who never won.
        const auto editFirstLeftOut = [&](const std::function<void(QJsonArray&)>& edit) {
            return editStop(excluding, [&](QJsonObject& s) {
                QJsonArray batches = s.value("leftOut").toArray();
                QJsonObject batch = batches[0].toObject();
                QJsonArray entries = batch.value("entries").toArray();
                QJsonArray first = entries[0].toArray();
                edit(first);
                entries[0] = first;
                batch.insert("entries", entries);
                batches[0] = batch;
                s.insert("leftOut", batches);
            });
        };
        QByteArray edited;
        if (tampering == "drop leftOut")
            edited = editStop(excluding, [](QJsonObject& s) { s.remove("leftOut"); });
        else if (tampering == "winner")
            edited = editStop(excluding, [](QJsonObject& s) {
                QJsonArray winners = s.value("winners").toArray();
                winners[0] = QStringLiteral("N99");
                s.insert("winners", winners);
            });
        else if (tampering == "rename")
            edited = editFirstLeftOut([](QJsonArray& e) { e[1] = QStringLiteral("张三"); });
        else if (tampering == "far")
            edited = editFirstLeftOut([](QJsonArray& e) { e[0] = 1e300; });
        else if (tampering == "junk")
            edited = editFirstLeftOut([](QJsonArray& e) { e[0] = QStringLiteral("x"); });
        else if (tampering == "drop redraw")
            edited = editStop(redrawing, [](QJsonObject& s) { s.remove("redraw"); });
        else if (tampering == "absent")
            edited = editStop(redrawing, [](QJsonObject& s) {
                QJsonObject redraw = s.value("redraw").toObject();
                redraw.insert("absent", QJsonArray{QStringLiteral("N1")});
                s.insert("redraw", redraw);
            });
        else if (tampering == "place")
            edited = editStop(redrawing, [](QJsonObject& s) {
                QJsonObject redraw = s.value("redraw").toObject();
                // Moves the place to another one that is still plausible: 3 becomes 4, 4 becomes 1
                // and 5 becomes 2. From 1 upwards the result differs from the original, so the row
                // cannot leave the record honest by accident.
                redraw.insert("place", redraw.value("place").toInt() % 4 + 1);
                s.insert("redraw", redraw);
            });
        else if (tampering == "early redraw")
            edited = editStop(0, [&](QJsonObject& s) {
                // A genuine redraw is copied from its own stop into the first one of the opening.
                // What it says is true of another stop, but here there is no stop before it whose
                // winners could have been absent.
                s.insert("redraw",
                         Json(record)
                             .value("openings")
                             .toArray()[1]
                             .toObject()
                             .value("stops")
                             .toArray()[redrawing]
                             .toObject()
                             .value("redraw"));
            });
        else if (tampering == "redraw count")
            edited = editStop(redrawing, [](QJsonObject& s) { s.insert("count", 2); });
        else if (tampering == "redraw prize")
            edited = editStop(redrawing, [](QJsonObject& s) { s.insert("prize", QStringLiteral("别的")); });
        else if (tampering == "partial gives back")
            edited = editStop(redrawing, [](QJsonObject& s) {
                // A prize and a place are what a redraw of a whole stop records when the prize
                // returns to the list. With one winner of three absent the other two keep the
                // prize, so giving it back would let it be drawn again.
                QJsonObject redraw = s.value("redraw").toObject();
                redraw.insert("prize", s.value("prize"));
                redraw.insert("place", 1);
                s.insert("redraw", redraw);
            });
        else if (tampering == "no earlier") {
            QJsonObject root = Json(record);
            QJsonArray openings = root.value("openings").toArray();
            // With the first opening gone, the names left out by the second have no win to point
            // to. This is how a removed opening shows, even when no list files are at hand.
            openings.removeAt(0);
            root.insert("openings", openings);
            edited = JsonBytes(root);
        }
        const RecordVerdict verdict = VerifyRecord(edited, withLists ? ListsFolder(env) : QString());
        const QString all = verdict.lines.join('\n');
        QVERIFY2(verdict.exitCode == 1, qPrintable(all));
        QVERIFY2(all.contains(says), qPrintable(all));
        QVERIFY(!all.contains(QStringLiteral("全部一致")));
    }

    // Records of version 1, which users keep, check exactly as before; a
    // save of the same day adds an opening with keys to such a file, and
    // both openings check.
    void versionOneRecordsStillVerify()
    {
        TestEnvironment env;
        PrepareRoster(env);
        const RecordVerdict roster = VerifyRecord(VersionOneRecord("roster"), ListsFolder(env));
        // Marked as the older form; each stop names whom it confirmed.
        QCOMPARE(
            roster.lines,
            QStringList({QStringLiteral("第 1 次打开（旧版记录，版本 1：校验码不约束名单和奖品）：一致：种子与校验码 "
                                        "350a4dede05a27ee 相符"),
                         QStringLiteral("第 1 次打开 第 1 次：一致：中奖者 N11，奖品“电视”"),
                         QStringLiteral("第 1 次打开 第 2 次：一致：中奖者 N3、N10、N12，奖品“手机”"),
                         QStringLiteral("第 1 次打开 第 3 次：一致：中奖者 03，奖品“音箱”"),
                         QStringLiteral("第 1 次打开 第 4 次：一致：中奖者 01、02、04，奖品“台灯”"),
                         QStringLiteral("共 4 项一致，0 项不一致，0 项未能核对。全部一致。"
                                        "没有找到与记录同名的结果文件，未能与之对照，无法确认记录没有缺少哪一次。")}));
        // The verdict is compared line by line as a whole, wording included, so a change to any
        // message for old records fails here. Status 0 goes with it: the last line's remark on the
        // missing results file is information, not a failure.
        QCOMPARE(roster.exitCode, 0);
        for (const char* kind : {"grid", "wheel"}) {
            const RecordVerdict verdict = VerifyRecord(VersionOneRecord(kind), QString());
            QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
            QVERIFY(verdict.lines.first().contains(QStringLiteral("种子与校验码")));
        }

        // The old file is put where the day's save will look for its record, so the save has to
        // join it and must not start a new file.
        QVERIFY(WriteFileBytes(env.desktopDir() + QLatin1Char('/') + kRosterRecord, VersionOneRecord("roster")));
        SaveOneStopOpening(env);
        const QJsonObject both = Json(env.readDesktopFile(kRosterRecord));
        // The number at the top is raised to 4 for the whole file, although its first opening
        // still has one seed and no keys. The check must therefore tell the form of each opening
        // from the opening itself.
        QCOMPARE(both.value("version").toInt(), 4);
        QCOMPARE(both.value("openings").toArray().size(), 2);
        const RecordVerdict verdict = VerifyRecord(env.readDesktopFile(kRosterRecord), ListsFolder(env));
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
        QCOMPARE(verdict.lines.size(), 1 + 4 + 1 + 1 + 1);
    }

    // While a draw runs, no file under the program folder holds the chain's
    // root or the key of a stop not yet recorded, in bytes or in hex; the
    // keys of the stops recorded are there, and what a crash would leave
    // checks without any secret.
    void nothingOnDiskTellsAComingDraw()
    {
        TestEnvironment env;
        const QByteArray root = NewSeed();
        KeyChain chain(root);
        // Holds the root and the 100,000 keys of the stops. Key 0 is left out on purpose: it is
        // the commitment, which is public from the start and may stand in any file.
        QSet<QByteArray> secret{root};
        for (int k = 1; k <= KeyChain::kLength; ++k)
            secret.insert(chain.Key(k));
        // Every 32-byte stretch of every file, and every 64 hex digits in it.
        const auto keysIn = [&env] {
            QSet<QByteArray> found;
            // Hidden files and subfolders are searched as well, so that a key put into a temporary
            // or settings file is found as surely as one in the journal.
            QDirIterator files(env.runDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QByteArray bytes = ReadFileBytes(files.next());
                // The window moves one byte at a time, as a key may begin anywhere in a file. A
                // file shorter than a key adds nothing. Comparing with a set keeps this quick
                // although each offset gives a candidate.
                for (qsizetype i = 0; i + kKeyBytes <= bytes.size(); ++i)
                    found.insert(bytes.mid(i, kKeyBytes));
                // A match takes in a whole run of hex digits, which may be longer than one key,
                // and the loop tries each offset in it, even and odd. Reading the bytes as Latin-1
                // keeps each as one character, so no file is refused for its encoding.
                const QRegularExpression hex(QStringLiteral("[0-9a-fA-F]{64,}"));
                for (const QRegularExpressionMatch& run : hex.globalMatch(QString::fromLatin1(bytes)))
                    for (qsizetype i = 0; i + 2 * kKeyBytes <= run.capturedLength(); ++i)
                        found.insert(QByteArray::fromHex(run.captured().mid(i, 2 * kKeyBytes).toLatin1()));
            }
            return found;
        };

        // The root is handed in so that the test can compute the same chain beside the record and
        // know the coming keys. The other tests let the record choose its own.
        DrawRecord record(DrawKind::Wheel, root);
        RecordWheelLists(record, ReadWheelPrizes());
        QCOMPARE(record.commitment(), QString::fromLatin1(chain.Key(0).toHex()));
        QSet<QByteArray> revealed;
        for (int stop = 1; stop <= 4; ++stop) {
            // The draw takes its numbers from the current stop's key, and AddStop then writes that
            // key to the journal and goes on to the next. Looking through the files straight
            // afterwards catches the moment when one key too many would show.
            record.AddStop(DecideWheelStop({ReadWheelPrizes()}, {}, record.random()).stop.entry);
            revealed.insert(chain.Key(stop));
            const QSet<QByteArray> found = keysIn();
            QVERIFY2(found.contains(chain.Key(stop)), "the stop's key is in its journal line");
            for (const QByteArray& key : found)
                QVERIFY2(!secret.contains(key) || revealed.contains(key), qPrintable(QString::fromLatin1(key.toHex())));
        }
        // The journal is read before Finish, as it would be found after a crash. The opening
        // rebuilt from it must hold all four stops and pass the check, although the root appears
        // nowhere in it.
        const QJsonObject crashed = OpeningFromJournal(ReadFileBytes(record.JournalPath()));
        QCOMPARE(crashed.value("stops").toArray().size(), 4);
        const RecordVerdict verdict = VerifyRecord(JsonBytes(RecordDocument(QJsonArray{crashed})), QString());
        QVERIFY2(verdict.exitCode == 0, qPrintable(verdict.lines.join('\n')));
        record.Finish();
    }

    // A spent chain is followed by a new one: its commitment is in the stop
    // that spent the chain and goes to the screen, and the check follows it;
    // a record that leaves it out fails.
    void aSpentChainIsRecordedAndChecks()
    {
        TestEnvironment env;
        DrawRecord record(DrawKind::Wheel);
        RecordWheelLists(record, ReadWheelPrizes());
        QStringList shown{record.shortCommitment()};
        // The callback is set after the first code has been taken, so the list holds that code and
        // then whatever is announced later. Two entries at the end mean that the chain was renewed
        // exactly once.
        record.onCommitmentRenewed = [&shown](const QString& code) { shown.append(code); };
        constexpr int kLast = KeyChain::kLength;
        // Two stops more than the chain has keys, 100,002 in all. Stop 100,000 spends the chain,
        // and the two after it show that the new one is used and moves on like the first.
        for (int stop = 1; stop <= kLast + 2; ++stop) {
            record.AddStop(DecideWheelStop({ReadWheelPrizes()}, {}, record.random()).stop.entry);
        }
        record.Finish();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last(), record.shortCommitment());
        const QJsonObject opening = record.Opening(true);
        const QJsonArray stops = opening.value("stops").toArray();
        // Stops are counted from 1 but kept from index 0, so index kLast - 1 is the stop that
        // spent the chain. The commitment it carries must be the code that went to the screen, and
        // the key of the next stop must hash to it.
        QCOMPARE(stops[kLast - 1].toObject().value("nextCommitment").toString().left(16), shown[1]);
        QCOMPARE(
            Sha256(QByteArray::fromHex(stops[kLast].toObject().value("key").toString().toLatin1())).toHex().left(16),
            shown[1].toLatin1());
        // A whole chain's opening (about 64 MB) is within what the check reads.
        const QByteArray spent = JsonBytes(RecordDocument(QJsonArray{opening}));
        QVERIFY(spent.size() < kMaxRecordBytes);
        RecordVerdict verdict = VerifyRecord(spent, QString());
        QCOMPARE(verdict.exitCode, 0);
        // Index 0 of the verdict is the opening's line, which makes index kLast the line of stop
        // kLast. That line has to give the new code, so that a reader can compare it with the one
        // shown at that moment.
        QVERIFY2(verdict.lines[kLast].contains(shown[1]), qPrintable(verdict.lines[kLast]));

        // The stops and keys stay genuine and only the announcement of the new chain is taken out.
        // The keys after it then hang on nothing that was published, and the record must fail at
        // that stop.
        const QJsonObject cut = EditStop(opening, kLast - 1, [](QJsonObject& s) { s.remove("nextCommitment"); });
        verdict = VerifyRecord(JsonBytes(RecordDocument(QJsonArray{cut})), QString());
        QCOMPARE(verdict.exitCode, 1);
        QVERIFY2(verdict.lines[kLast].contains(QStringLiteral("没有新的校验码")), qPrintable(verdict.lines[kLast]));
    }

    // Random damage gives a verdict, never a crash, and never "一致" for a
    // record whose damage could change an outcome. Damage that cannot: the
    // times (of the opening, its closing and each stop), the program's
    // version, a list's file name (its digest says which file is meant) and
    // the winners-per-stop box changed between numbers that all draw one
    // winner (0, 1, negative).
    void damagedRecordsAreNeverTakenForGenuine()
    {
        TestEnvironment env;
        const QByteArray plain = SavedRosterRecord(env);
        // A second environment, because the plain evening and the one with an exclusion and a
        // redraw need different list files under the same names. Each damaged record is checked
        // against the folder it came from.
        TestEnvironment changesEnv;
        PrepareDayWithEarlierWinners(changesEnv);
        RunRosterScript(changesEnv, QStringLiteral("exclude count=2 names stop redraw numbers stop"));
        const QByteArray changes = changesEnv.readDesktopFile(kRosterRecord);
        const QSet<QString> harmless{QStringLiteral("time"), QStringLiteral("opened"), QStringLiteral("closed"),
                                     QStringLiteral("program"), QStringLiteral("file")};
        // The generator has a fixed seed, so the same damage is done in each run and a failing
        // round can be repeated.
        std::mt19937 dice(15);
        int taken = 0;
        for (int round = 0; round < 600; ++round) {
            const QByteArray& record = round % 2 ? changes : plain;
            QByteArray damaged = record;
            for (int edits = 1 + int(dice() % 4); edits > 0; --edits)
                damaged[qsizetype(dice() % quint32(damaged.size()))] = char("0123456789-e\"[]{}:,x"[dice() % 22]);
            const RecordVerdict verdict = VerifyRecord(damaged, ListsFolder(round % 2 ? changesEnv : env));
            QVERIFY(verdict.exitCode >= 0 && verdict.exitCode <= 2);
            QVERIFY(!verdict.lines.isEmpty());
            if (verdict.exitCode != 0)
                continue;
            // Reached only when the damaged record passed in full. Then each difference from the
            // original must be in a field that cannot alter an outcome; anything else left in the
            // set is reported by name together with the verdict.
            QSet<QString> changed;
            ChangedFields(Json(record), Json(damaged), QString(), &changed);
            changed -= harmless;
            QVERIFY2(changed.isEmpty(),
                     qPrintable(QStringList(changed.values()).join(',') + '\n' + verdict.lines.join('\n')));
            ++taken;
        }
        // Most damage breaks the JSON or an outcome; some falls on the times.
        QVERIFY2(taken < 60, qPrintable(QString::number(taken)));
    }

    // A record file beside the results that cannot be read as a record is
    // never replaced by the new opening; an opening saved twice (a save
    // completed after a kill) is there once.
    void anUnreadableRecordFileIsKept()
    {
        TestEnvironment env;
        const QString results = env.desktopDir() + QStringLiteral("/results.txt");
        DrawRecord record(DrawKind::Wheel);
        // The first is JSON cut off in the middle. The second is valid JSON, but a list where a
        // record is an object. Both must make the save fail with a reason and leave the file byte
        // for byte as it was.
        for (const QByteArray& earlier : {QByteArray("{\"openings\": [ cut"), QByteArray("[1, 2]")}) {
            QVERIFY(WriteFileBytes(RecordPathFor(results), earlier));
            const WriteResult written = record.SaveBeside(results);
            QVERIFY(!written.ok);
            QVERIFY(!written.reason.isEmpty());
            QCOMPARE(ReadFileBytes(RecordPathFor(results)), earlier);
        }
        // With the unreadable file out of the way the same record can be saved. The second save
        // must recognise the opening it finds there as its own, so that a save repeated after a
        // kill does not make a record that holds an opening twice.
        QFile::remove(RecordPathFor(results));
        QVERIFY(record.SaveBeside(results).ok);
        QVERIFY(record.SaveBeside(results).ok);
        QCOMPARE(Json(ReadFileBytes(RecordPathFor(results))).value("openings").toArray().size(), 1);
        record.Finish();
    }

    // A crash in the middle of an opening: the record journal keeps the
    // opening and its stops so far, and they check; a stop cut short is
    // named as missing, so the record is not "全部一致".
    void aCrashKeepsTheStopsSoFar()
    {
        TestEnvironment env;
        PrepareRoster(env);
        RosterDrawWindow window(env.state);
        window.show();
        Click(window, "按钮姓名抽奖");
        Click(window, "按钮姓名抽停止");
        Click(window, "按钮姓名抽奖");
        Click(window, "按钮姓名抽停止");
        const QString journal = window.record().JournalPath();
        QVERIFY(QFileInfo::exists(journal));
        QByteArray content = ReadFileBytes(journal);
        content += "{\"mode\":\"na"; // a line cut short by the crash
        // The line that was cut off is passed over and the two whole stops are kept. The break is
        // still remembered in the opening, which is how the verdict can say after which stop the
        // journal ends.
        const QJsonObject opening = OpeningFromJournal(content);
        QCOMPARE(opening.value("stops").toArray().size(), 2);
        const RecordVerdict verdict = VerifyRecord(JsonBytes(RecordDocument(QJsonArray{opening})), ListsFolder(env));
        const QString said = verdict.lines.join('\n');
        // Status 1 although both stops check: a draw that may have happened is missing, and the
        // record must not look complete. The text still confirms each stop that is there.
        QVERIFY2(verdict.exitCode == 1 && said.contains(QStringLiteral("第 1 次打开 第 2 次：一致"))
                     && said.contains(QStringLiteral("不完整：备份记录在第 2 次之后中断"))
                     && !said.contains(QStringLiteral("全部一致")),
                 qPrintable(said));
        // The journal of a draw under way is left alone at a start; one left
        // by a crash is filed on the desktop as the day's record, and checks.
        QCOMPARE(RecoverInterruptedRecordsTelling(), 0);
        // A copy of the live journal under another name stands for one whose program is gone. Only
        // the copy is taken up; the original still belongs to the open window.
        const QString crashed = env.runDir() + QStringLiteral("/record-roster-0000000000000000.jsonl");
        QVERIFY(QFile::copy(journal, crashed));
        QCOMPARE(RecoverInterruptedRecordsTelling(), 1);
        QVERIFY(!QFileInfo::exists(crashed));
        const RecordVerdict filed = VerifyRecord(env.readDesktopFile(kRosterRecord), ListsFolder(env));
        // Unlike the text built by hand above, the copied journal ends on a whole line, so nothing
        // is missing from it and the filed record passes in full.
        QVERIFY2(filed.exitCode == 0, qPrintable(filed.lines.join('\n')));
        // A normal close ends the journal.
        env.messages.answers = {1, 1};
        // These answers close the window without saving. The journal must go all the same, or the
        // next start would take the closed opening for one left by a crash.
        window.close();
        QVERIFY(!QFileInfo::exists(journal));
    }

    // A record left by a crash goes beside the results recovered from the
    // same draw, which are named by its last stop: past midnight, the next day.
    void aRecoveredRecordJoinsTheResultsOfItsLastStop()
    {
        TestEnvironment env;
        env.clock.now = QDateTime(QDate(2013, 3, 24), QTime(23, 30));
        const QString crashed = env.runDir() + QStringLiteral("/record-wheel-0000000000000000.jsonl");
        {
            DrawRecord record(DrawKind::Wheel);
            RecordWheelLists(record, ReadWheelPrizes());
            // The opening begins at 23:30 on the 24th and an hour later it is 0:30 on the 25th
            // when the only stop is made. The record has to be filed under the 25th, not under the
            // day the opening began.
            env.clock.now = env.clock.now.addSecs(3600);
            record.AddStop(DecideWheelStop({ReadWheelPrizes()}, {}, record.random()).stop.entry);
            // The journal is copied while the draw is still under way, since it belongs to the
            // record and is not kept after Finish. The copy is what the recovery then finds.
            QVERIFY(QFile::copy(record.JournalPath(), crashed));
            record.Finish();
        }
        QCOMPARE(RecoverInterruptedRecordsTelling(), 1);
        const QByteArray filed = env.readDesktopFile(QStringLiteral("2013年3月25日转盘抽奖中奖人员名单.record.json"));
        QCOMPARE(VerifyRecord(filed, QString()).exitCode, 0);
    }

    // The command runs without any window and says so by its exit status.
    void theVerifyCommand()
    {
        TestEnvironment env;
        SavedRosterRecord(env);
        // The folder of the built program comes from the environment. Where the program is not
        // there the test is skipped, because it runs the real executable and cannot make do with
        // the library.
        const QString program = qEnvironmentVariable("XINGLAN_TEST_BINARY_DIR") + QStringLiteral("/xinglan-draw");
        if (!QFileInfo::exists(program))
            QSKIP("the program is not built beside the tests");
        const QString file = env.desktopDir() + QLatin1Char('/') + kRosterRecord;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")); // no display: no window possible
        environment.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(environment);
        process.start(program, {QStringLiteral("--verify"), file, QStringLiteral("--lists"), ListsFolder(env)});
        QVERIFY(process.waitForFinished(30000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(process.exitCode() == 0, qPrintable(out + QString::fromUtf8(process.readAllStandardError())));
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The results file beside the record is compared as well.
        QCOMPARE(lines.size(), 1 + 4 + 1 + 1);
        // The comparison with the results comes at index 5, after the opening and its four stops.
        // The command found the results file by itself: only the record and the lists folder were
        // passed to it.
        QVERIFY2(lines[5].contains(QStringLiteral("逐一对应")), qPrintable(lines[5]));
        QVERIFY(lines.last().contains(QStringLiteral("全部一致")));
        // The second run names a file that does not exist. It must end with status 2, as for any
        // record that cannot be read, so that a calling script can tell this from a record that
        // failed its check.
        process.start(program, {QStringLiteral("--verify"), env.desktopDir() + QStringLiteral("/missing.record.json")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(QString::fromUtf8(process.readAllStandardOutput()).contains(QStringLiteral("无法读取")));
    }
};

// The macro supplies main() with the application object that the windows need. The .moc file is
// included after it because a class with Q_OBJECT defined in a source file has its generated code
// compiled here.
QTEST_MAIN(DrawRecordTest)
#include "test_draw_record.moc"
