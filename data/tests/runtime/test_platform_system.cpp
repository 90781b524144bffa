// What differs between systems: the sentences for failed writes, replacing a
// file (also one another program holds), folders that take new files and the
// desktop folder. Runs here and, cross-built, under Wine, where the Windows
// side is what is tested.
#include "runtime/files.h"
#include "runtime/platform_system.h"
#include "support/fakes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <thread>

using namespace xl;
using xl::testing::ScopedFileHold;

namespace {
const QString kHeldOpen = QStringLiteral("文件正被其他程序（如 Excel）打开，请关闭后重试");

void WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}
} // namespace

class PlatformSystemTest : public QObject {
    Q_OBJECT
private slots:
    // A Windows error code and the POSIX error of the same fault give the
    // user the same sentence (0: no POSIX counterpart).
    void windowsAndPosixErrorsReadAlike_data()
    {
        QTest::addColumn<uint>("windows");
        QTest::addColumn<int>("posix");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("disk full") << 112u << ENOSPC << QStringLiteral("磁盘空间不足");
        QTest::newRow("handle disk full") << 39u << ENOSPC << QStringLiteral("磁盘空间不足");
        QTest::newRow("access denied") << 5u << EACCES << QStringLiteral("没有写入该文件夹或文件的权限");
        QTest::newRow("path not found") << 3u << ENOENT << QStringLiteral("文件夹不存在");
        QTest::newRow("file not found") << 2u << ENOENT << QStringLiteral("文件夹不存在");
        QTest::newRow("write protected") << 19u << EROFS << QStringLiteral("磁盘或文件夹是只读的");
        QTest::newRow("too large") << 223u << EFBIG << QStringLiteral("文件过大，超出了系统允许的大小");
        QTest::newRow("device error") << 1117u << EIO << QStringLiteral("磁盘读写错误");
        QTest::newRow("sharing violation") << 32u << 0 << kHeldOpen;
        QTest::newRow("lock violation") << 33u << 0 << kHeldOpen;
    }
    void windowsAndPosixErrorsReadAlike()
    {
        QFETCH(uint, windows);
        QFETCH(int, posix);
        QFETCH(QString, sentence);
        const auto fault = FaultOfWindowsError(windows);
        QVERIFY(fault.has_value());
        QCOMPARE(FileFaultSentence(*fault), sentence);
        if (posix != 0) {
            const auto same = FaultOfPosixError(posix);
            QVERIFY(same.has_value());
            QCOMPARE(FileFaultSentence(*same), sentence);
        }
    }

    void unusualErrorsKeepTheSystemsOwnText()
    {
        QVERIFY(!FaultOfWindowsError(87).has_value()); // ERROR_INVALID_PARAMETER
        QVERIFY(!FaultOfPosixError(EINVAL).has_value());
        const int unknown = 22022; // no error of either system
        QCOMPARE(SystemErrorReason(unknown, QStringLiteral("库的说明")), QStringLiteral("库的说明"));
        QVERIFY(!SystemErrorReason(unknown).isEmpty());
    }

    // The replace step overwrites an existing file (a plain rename on Windows
    // would refuse), in a folder with Chinese characters and spaces.
    void replaceOverwritesAnExistingFile()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/中奖 名单");
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/年会 中奖信息.txt");
        const QString temp = folder + QStringLiteral("/.新.tmp");
        WriteRaw(target, "old");
        WriteRaw(temp, "new content");
        QCOMPARE(MoveOver(temp, target), 0);
        QCOMPARE(ReadFileBytes(target), QByteArray("new content"));
        QCOMPARE(FilesIn(folder), QStringList{QStringLiteral("年会 中奖信息.txt")});

        WriteRaw(temp, "x");
        const int error = MoveOver(temp, folder + QStringLiteral("/没有/a.txt"));
        QVERIFY(error != 0);
        QCOMPARE(SystemErrorReason(error), QStringLiteral("文件夹不存在"));
    }

    // A workbook open in Excel: the save fails with the sentence that says
    // so, after a brief wait, and the earlier file is untouched.
    void aFileHeldOpenIsNamedAndKept()
    {
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/中奖信息.xlsx");
        WriteRaw(target, "earlier");
        ScopedFileHold hold(target);
        if (!hold.active())
            QSKIP("this system has no sharing locks");
        QElapsedTimer waited;
        waited.start();
        const WriteResult written = WriteFileBytes(target, "later");
        QVERIFY(!written);
        QCOMPARE(written.reason, kHeldOpen);
        QVERIFY2(waited.elapsed() >= 500, qPrintable(QString::number(waited.elapsed())));
        hold.release();
        QCOMPARE(ReadFileBytes(target), QByteArray("earlier"));
        QCOMPARE(FilesIn(dir.path()), QStringList{QStringLiteral("中奖信息.xlsx")});
    }

    // A scanner that lets go within a moment does not fail the save.
    void aBriefHoldIsWaitedFor()
    {
        QTemporaryDir dir;
        const QString target = dir.path() + QStringLiteral("/名单.txt");
        WriteRaw(target, "earlier");
        ScopedFileHold hold(target);
        if (!hold.active())
            QSKIP("this system has no sharing locks");
        std::thread letGo([&hold] {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            hold.release();
        });
        const WriteResult written = WriteFileBytes(target, "later");
        letGo.join();
        QVERIFY2(written, qPrintable(written.reason));
        QCOMPARE(ReadFileBytes(target), QByteArray("later"));
    }

    void foldersThatTakeNewFiles()
    {
        QTemporaryDir dir;
        QVERIFY(FolderTakesNewFiles(dir.path()));
        QVERIFY(FilesIn(dir.path()).isEmpty()); // the trial leaves nothing behind
        QVERIFY(!FolderTakesNewFiles(dir.path() + QStringLiteral("/没有")));
    }

    void desktopFolderComesFromTheSystem()
    {
        const QString folder = SystemDesktopFolder();
        QVERIFY(!folder.isEmpty());
        QVERIFY2(!folder.contains(QLatin1Char('\\')), qPrintable(folder));
        QCOMPARE(folder, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    }
};

QTEST_GUILESS_MAIN(PlatformSystemTest)
#include "test_platform_system.moc"
