// Whole-file reads and writes, INI files and folder listings.
#include "data/paths.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/ini.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::ScopedFileSizeLimit;
using xl::testing::TestEnvironment;

// Cases that touch the disk build their own TestEnvironment and work in its run folder, so none
// relies on files left by another.
class FilesTest : public QObject {
    Q_OBJECT
private slots:
    void readsAreEmptyOnFailure()
    {
        TestEnvironment env;
        QCOMPARE(ReadFileText(env.runDir() + "/missing.txt"), QByteArray());
        QCOMPARE(ReadFileBytes(QString()), QByteArray());
        QCOMPARE(ReadFileBytes(QStringLiteral("   ")), QByteArray());
        QCOMPARE(ReadFileBytes(env.runDir()), QByteArray()); // a folder
        env.writeRunFile("z.txt", QByteArray("ab\0cd", 5));
        // The text read stops at the first zero byte, giving "ab", while the byte read keeps all 5
        // bytes.
        QCOMPARE(ReadFileText(RunPath("\\z.txt")), QByteArray("ab"));
        QCOMPARE(ReadFileBytes(RunPath("\\z.txt")).size(), 5);
        QFile unreadable(env.runDir() + "/locked.txt");
        QVERIFY(unreadable.open(QIODevice::WriteOnly));
        unreadable.write("x");
        unreadable.close();
        unreadable.setPermissions(QFileDevice::Permissions());
        // With no permissions left, an ordinary user reads nothing. If the "x" comes back,
        // permissions do not bind this user and the rule cannot be tested here, so the case is
        // skipped rather than failed.
        if (ReadFileBytes(unreadable.fileName()).isEmpty() == false)
            QSKIP("running as a user that reads any file");
    }

    void hundredMegabyteListIsReadWhole()
    {
        TestEnvironment env;
        const QByteArray line = gbk("张三丰") + QByteArray(92, 'x') + "\r\n"; // 100 bytes
        QByteArray big;
        big.reserve(100 * 1000 * 1000);
        for (int i = 0; i < 1000 * 1000; ++i)
            big += line;
        env.writeRunFile("big.txt", big);
        // Frees the test's own 100 MB before the file is read back and split, to keep peak memory
        // down.
        big.clear();
        const TextList entries = SplitText(ReadFileText(RunPath("big.txt")), "\r\n");
        // A million lines, the last one ended too, give exactly a million entries: the final line
        // end must not add an empty one.
        QCOMPARE(entries.size(), 1000 * 1000);
        QCOMPARE(entries.last(), line.left(line.size() - 2));
    }

    void utf8FilesAreConvertedToGbk()
    {
        TestEnvironment env;
        env.writeRunFile("u.txt", QByteArray("\xEF\xBB\xBF") + QStringLiteral("张三\r\n李四\r\n").toUtf8());
        env.writeRunFile("v.txt", QStringLiteral("王五").toUtf8());
        // Already GBK, so it must pass through unchanged. Its first two bytes are CD F5; CD would
        // open a two-byte UTF-8 character, but F5 cannot continue one, so the text is not valid
        // UTF-8.
        env.writeRunFile("g.txt", gbk("王五"));
        QCOMPARE(ReadFileText(RunPath("u.txt")), gbk("张三\r\n李四\r\n"));
        QCOMPARE(ReadFileText(RunPath("v.txt")), gbk("王五"));
        QCOMPARE(ReadFileText(RunPath("g.txt")), gbk("王五"));
    }

    void writeReplacesWholeAndNeverCreatesFolders()
    {
        TestEnvironment env;
        const QString path = RunPath(G("\\奖品名单\\号码抽奖名单.txt"));
        QVERIFY(WriteFileText(path, "one\r\ntwo\r\n"));
        // Shorter than the text before it, so a write that overwrote in place without truncating
        // would leave a tail of the old text.
        QVERIFY(WriteFileText(path, "x"));
        QCOMPARE(ReadFileBytes(path), QByteArray("x"));
        // Writing no bytes empties the file but must not delete it.
        QVERIFY(WriteFileText(path, QByteArray()));
        QVERIFY(QFile::exists(path));
        QCOMPARE(ReadFileBytes(path), QByteArray());
        QVERIFY(!WriteFileText(env.runDir() + "/nofolder/a.txt", "x"));
        QVERIFY(!QDir(env.runDir() + "/nofolder").exists());
        QVERIFY(!WriteFileText(QString(), "x"));
        QVERIFY(!WriteFileText(env.runDir(), "x")); // a folder where a file is expected
        // Nothing but the target is left in the folder (no temporary files).
        QCOMPARE(QDir(env.runDir() + QStringLiteral("/奖品名单")).entryList(QDir::Files).size(), 1);
    }

    // The start-up check of the data folder: true for a folder that takes a
    // file, false with a reason for one that does not, and nothing left.
    void folderWriteCheckTellsTheTruthAndLeavesNothing()
    {
        TestEnvironment env;
        const QString folder = env.runDir() + QStringLiteral("/check");
        QVERIFY(QDir().mkpath(folder));
        // Lists the folder afresh at each call. Hidden files are included because the check file's
        // name starts with a dot and would otherwise be missed.
        auto left = [&folder] { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System); };
        QVERIFY(TryWriteInFolder(folder));
        QCOMPARE(left(), QStringList());

        // A name left by a killed run of the same id is passed over, not taken.
        const QString stale = QStringLiteral(".write-check-%1-0").arg(QCoreApplication::applicationPid());
        env.writeRunFile(QStringLiteral("check/") + stale, "stale");
        QVERIFY(TryWriteInFolder(folder));
        QCOMPARE(left(), QStringList{stale});
        // Removed by hand, so that the listing at the end of the case can expect an empty folder.
        QFile::remove(folder + QLatin1Char('/') + stale);

        for (const QString& missing : {env.unwritableFolder(), folder + QStringLiteral("/gone"), QString()}) {
            const WriteResult result = TryWriteInFolder(missing);
            QVERIFY2(!result && !result.reason.isEmpty(), qPrintable(missing));
        }
        {
            // With a limit of zero bytes even one byte cannot be written, which stands in for a
            // full disk. The inner block lifts the limit again before the final listing.
            ScopedFileSizeLimit full(0);
            if (full.active()) {
                const WriteResult result = TryWriteInFolder(folder);
                QVERIFY(!result);
                QVERIFY(!result.reason.isEmpty());
            }
        }
        QCOMPARE(left(), QStringList());
    }

    void iniReadRules()
    {
        TestEnvironment env;
        // One file holds a case for several rules: a line before the first section, spaces around
        // key and value, both kinds of quotes, a key repeated in another case, and a section that
        // appears twice.
        const QByteArray ini =
            gbk("junk line\r\n[奖品]\r\n 100 = 电视 \r\n200=\"手机\"\r\n300='x'\r\nKey=first\r\nkey=second\r\n"
                "[Other]\r\n100=other\r\n[奖品]\r\n400=duplicate section\r\n");
        env.writeRunFile("a.ini", ini);
        const QString path = RunPath("a.ini");
        QCOMPARE(ReadIniValue(path, gbk("奖品"), "100"), gbk("电视"));
        QCOMPARE(ReadIniValue(path, gbk("奖品"), "200"), gbk("手机"));
        QCOMPARE(ReadIniValue(path, gbk("奖品"), "300"), QByteArray("x"));
        // Keys match without regard to case, and of the two matching lines the first wins.
        QCOMPARE(ReadIniValue(path, gbk("奖品"), "KEY"), QByteArray("first"));
        QCOMPARE(ReadIniValue(path, "other", "100"), QByteArray("other"));
        QCOMPARE(ReadIniValue(path, "  other", "  100"), QByteArray("other"));
        QCOMPARE(ReadIniValue(path, gbk("奖品"), "400"), QByteArray()); // first section wins
        QCOMPARE(ReadIniValue(path, gbk("奖品"), "900", "dflt"), QByteArray("dflt"));
        // An empty key, like the empty path below, gives an empty value even though a default is
        // passed; the default is for a key or file that is not there.
        QCOMPARE(ReadIniValue(path, gbk("奖品"), "", "dflt"), QByteArray());
        QCOMPARE(ReadIniValue(QString(), gbk("奖品"), "100", "dflt"), QByteArray());
        QCOMPARE(ReadIniValue(env.runDir() + "/missing.ini", "a", "b", "dflt"), QByteArray("dflt"));
    }

    void iniLongValuesAreCut()
    {
        TestEnvironment env;
        const QString path = RunPath("long.ini");
        QVERIFY(WriteIniValue(path, "s", "k", QByteArray(20000, 'v')));
        QCOMPARE(ReadIniValue(path, "s", "k").size(), kIniValueLimit);
        // A cut never leaves half a character.
        QVERIFY(WriteIniValue(path, "s", "k", gbk("奖").repeated(6000)));
        // The 6000 characters take two bytes each. The limit is an odd number, so cutting exactly
        // there would keep the first byte of a split character; the cut therefore ends one byte
        // earlier.
        const QByteArray value = ReadIniValue(path, "s", "k");
        QCOMPARE(value.size(), kIniValueLimit - 1);
    }

    void iniWriteRules()
    {
        QCOMPARE(IniWithValue(QByteArray(), "s", "k", "v"), QByteArray("[s]\r\nk=v\r\n"));
        // The section and key are found without regard to case. The section line keeps its
        // spelling, while the key line is rewritten with the key as passed, so "k" becomes "K".
        QCOMPARE(IniWithValue("[s]\r\nk=old\r\n[t]\r\nx=1\r\n", "S", "K", "new"),
                 QByteArray("[s]\r\nK=new\r\n[t]\r\nx=1\r\n"));
        // A new key goes directly after the section's last entry, before the blank line, so the
        // gap between sections is kept.
        QCOMPARE(IniWithValue("[s]\r\na=1\r\n\r\n[t]\r\nx=1\r\n", "s", "b", "2"),
                 QByteArray("[s]\r\na=1\r\nb=2\r\n\r\n[t]\r\nx=1\r\n"));
        // The last line has no line end; one is added first, or the new key would run into "a=1".
        QCOMPARE(IniWithValue("[s]\r\na=1", "s", "b", "2"), QByteArray("[s]\r\na=1\r\nb=2\r\n"));
        QCOMPARE(IniWithValue("[s]\r\na=1", "t", "b", "2"), QByteArray("[s]\r\na=1\r\n[t]\r\nb=2\r\n"));
        // A last line ending in a lone "\r" (found by fuzzing): the new key still reads back.
        const QByteArray stray = IniWithValue("[s]\n*\r", "s", "k", "v");
        QCOMPARE(IniValueIn(stray, "s", "k"), QByteArray("v"));
        // A value cannot smuggle in lines of its own.
        QCOMPARE(IniWithValue(QByteArray(), "s", "k", "a\r\n[x]\r\ny=1"), QByteArray("[s]\r\nk=a  [x]  y=1\r\n"));
    }

    void iniFileRoundTripInOrder()
    {
        TestEnvironment env;
        const QString path = RunPath(G("\\宫格抽\\gongge.ini"));
        QVERIFY(WriteIniValue(path, gbk("横排"), "100", "2.5"));
        QVERIFY(WriteIniValue(path, gbk("竖排"), "100", "3"));
        QVERIFY(WriteIniValue(path, gbk("横排"), "100", "4"));
        // The third write replaces 2.5 by 4 in place: the sections keep the order in which they
        // were first written.
        QCOMPARE(ReadFileBytes(path), gbk("[横排]\r\n100=4\r\n[竖排]\r\n100=3\r\n"));
        QVERIFY(!WriteIniValue(env.runDir() + "/nofolder/x.ini", "s", "k", "v"));
    }

    void findFilesIgnoresCase()
    {
        TestEnvironment env;
        env.writeRunFile(QStringLiteral("奖品/car.png"), "x");
        env.writeRunFile(QStringLiteral("奖品/X.PNG"), "x");
        env.writeRunFile(QStringLiteral("奖品/note.txt"), "x");
        // Makes a folder whose own name matches "*.png", with a matching file inside. The file
        // search must skip the folder, the folder search must find it, and neither may list the
        // "a.png" in it.
        env.writeRunFile(QStringLiteral("奖品/old.png/a.png"), "x");
        const QString folder = RunPath(G("\\奖品\\"));
        TextList files = FindFiles(folder, "*.png", FindKind::Files);
        // Sorted so that the comparison does not depend on the listing order; by byte value "X"
        // comes before "c".
        std::sort(files.begin(), files.end());
        QCOMPARE(files, (TextList{"X.PNG", "car.png"}));
        QCOMPARE(FindFiles(folder, "*.png", FindKind::Folders), (TextList{"old.png"}));
        QCOMPARE(FindFiles(folder, "?.png", FindKind::Files), (TextList{"X.PNG"}));
        QVERIFY(FindFiles(env.runDir() + "/missing", "*", FindKind::Files).isEmpty());
        QVERIFY(FindFiles(QString(), "*", FindKind::Files).isEmpty());
    }

    void pathsMapAndStayInTheirFolder()
    {
        TestEnvironment env;
        // Paths are given with backslashes in GBK and come back absolute with forward slashes; the
        // leading backslash is optional, as the next line shows.
        QCOMPARE(RunPath(G("\\奖品\\jiangpi.ini")), env.runDir() + QStringLiteral("/奖品/jiangpi.ini"));
        QCOMPARE(RunPath(G("Music\\dong.wav")), env.runDir() + QStringLiteral("/Music/dong.wav"));
        QCOMPARE(SoundPath("dong.wav"), env.runDir() + QStringLiteral("/Music/dong.wav"));
        QCOMPARE(PicturePath(datafile::kWheelPrizeFolder, gbk("电视"), ".png"),
                 env.runDir() + QStringLiteral("/奖品/电视.png"));
        // A name that holds a separator or a drive colon, is "..", or is blank gives an empty
        // path, so a prize name cannot lead out of the picture folder.
        for (const char* bad : {"../secret", "a/b", "a\\b", "..", "c:x", " ", ""})
            QCOMPARE(PicturePath(datafile::kWheelPrizeFolder, bad, ".png"), QString());
        // Names whose GBK second byte is 0x5C, or with ".." inside, are names.
        for (const char* name : {"運動", "誠品禮券", "錦旗", "大奖..A"}) {
            // Checks the samples themselves: a name with neither a backslash byte nor ".." in its
            // GBK form would pass below without testing anything.
            QVERIFY(gbk(name).contains('\\') || gbk(name).contains(".."));
            env.writeRunFile(QStringLiteral("奖品/") + QString::fromUtf8(name) + ".png", "png");
            QCOMPARE(ReadFileBytes(PicturePath(datafile::kWheelPrizeFolder, gbk(name), ".png")), QByteArray("png"));
        }
        // A picture saved as "X.PNG" is found as the listing names it.
        env.writeRunFile(QStringLiteral("奖品/音箱.PNG"), "upper");
        // The extension is asked for in lower case although the file has it in upper case; on a
        // file system that tells case apart, only a lookup through the folder listing finds it.
        QCOMPARE(ReadFileBytes(PicturePath(datafile::kWheelPrizeFolder, gbk("音箱"), ".png")), QByteArray("upper"));
        QVERIFY(QDir(env.runDir() + QStringLiteral("/宫格抽/奖品")).exists());
    }
};

QTEST_MAIN(FilesTest)
#include "test_files.moc"
