// Where the program keeps its data (RunDirectory) and how that folder is made
// ready at start-up: the portable folder beside the program, the user's data
// folder filled from the installed starter data without replacing a file, and
// a clear message naming the folder when it cannot be used.
#include "app/startup.h"
#include "data/data_folder.h"
#include "data/paths.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace xl;
using namespace xl::testing;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A small starter tree as the installation lays it under share/xinglan-draw.
void LayStarter(const QString& folder)
{
    WriteFile(folder + U("/奖品名单/抽奖奖品.txt"), gbk("笔记本电脑\r\n智能手机\r\n"));
    WriteFile(folder + U("/奖品名单/姓名抽奖名单.txt"), gbk("王建国\r\n李晓梅\r\n"));
    WriteFile(folder + U("/奖品/jiangpi.ini"), gbk("[奖品]\r\n100=笔记本电脑\r\n"));
    WriteFile(folder + U("/奖品/智能手机.png"), QByteArray("\x89PNG\r\n\x1a\n-picture-", 17));
    WriteFile(folder + U("/宫格抽/gongge.ini"), gbk("[横排]\r\n100=3\r\n"));
    WriteFile(folder + U("/宫格抽/奖品/现金红包.jpg"), QByteArray("\xFF\xD8\xFF-jpeg-", 9));
    WriteFile(folder + U("/Music/dong.wav"), QByteArray("RIFF----WAVE"));
}

const char* const kStarterFiles[] = {"奖品名单/抽奖奖品.txt", "奖品名单/姓名抽奖名单.txt", "奖品/jiangpi.ini",
                                     "奖品/智能手机.png",     "宫格抽/gongge.ini",         "宫格抽/奖品/现金红包.jpg",
                                     "Music/dong.wav"};

} // namespace

class DataFolderTest : public QObject {
    Q_OBJECT

private slots:
    // Which folder is RunDirectory, for each way the program can be set up.
    void runDirectoryChoice_data()
    {
        QTest::addColumn<QString>("layout"); // what is on disk, see below
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("program"); // relative to the scratch root
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("expectFolder"); // "program", "user", "env" or "set"
        QTest::addColumn<int>("expectSource");
        QTest::addColumn<QString>("expectStarter"); // "share", "program" or ""

        // Layouts: "portable" = data folders beside the program in app/;
        // "installed" = prefix/bin/ without data, prefix/share/xinglan-draw with
        // the starter data; "installed+user" = the same and a user folder that
        // already exists; "bare" = prefix/bin/ alone (starter data missing).
        const int set = int(RunDirectorySource::Set), env = int(RunDirectorySource::Environment),
                  portable = int(RunDirectorySource::Portable), user = int(RunDirectorySource::UserData);
        QTest::newRow("portable, writable") << "portable"
                                            << ""
                                            << ""
                                            << "app" << true << "program" << portable << "";
        QTest::newRow("portable, read-only") << "portable"
                                             << ""
                                             << ""
                                             << "app" << false << "user" << user << "program";
        QTest::newRow("installed, no user folder yet") << "installed"
                                                       << ""
                                                       << ""
                                                       << "prefix/bin" << true << "user" << user << "share";
        QTest::newRow("installed, user folder present") << "installed+user"
                                                        << ""
                                                        << ""
                                                        << "prefix/bin" << false << "user" << user << "share";
        QTest::newRow("installed, starter data missing") << "bare"
                                                         << ""
                                                         << ""
                                                         << "prefix/bin" << false << "user" << user << "";
        QTest::newRow("environment wins over portable") << "portable"
                                                        << ""
                                                        << "elsewhere"
                                                        << "app" << true << "env" << env << "";
        QTest::newRow("environment wins over installed") << "installed"
                                                         << ""
                                                         << "elsewhere"
                                                         << "prefix/bin" << false << "env" << env << "";
        QTest::newRow("set folder wins over the environment") << "portable"
                                                              << "tests"
                                                              << "elsewhere"
                                                              << "app" << true << "set" << set << "";
    }

    void runDirectoryChoice()
    {
        QFETCH(QString, layout);
        QFETCH(QString, set);
        QFETCH(QString, environment);
        QFETCH(QString, program);
        QFETCH(bool, writable);
        QFETCH(QString, expectFolder);
        QFETCH(int, expectSource);
        QFETCH(QString, expectStarter);

        QTemporaryDir root;
        const QString base = root.path();
        const QString userFolder = base + QStringLiteral("/home/.local/share/xinglan-draw");
        QDir().mkpath(base + QLatin1Char('/') + program);
        if (layout == QStringLiteral("portable"))
            LayStarter(base + QStringLiteral("/app"));
        if (layout.startsWith(QStringLiteral("installed")))
            LayStarter(base + QStringLiteral("/prefix/share/xinglan-draw"));
        if (layout == QStringLiteral("installed+user"))
            QDir().mkpath(userFolder);

        RunDirectoryPlaces places;
        places.set = set.isEmpty() ? QString() : base + QLatin1Char('/') + set;
        places.environment =
            environment.isEmpty() ? QString() : base + QLatin1Char('/') + environment + QLatin1Char('/');
        places.programFolder = base + QLatin1Char('/') + program;
        places.programFolderWritable = writable;
        places.userDataFolder = userFolder;
        const RunDirectoryChoice choice = ChooseRunDirectory(places);

        const QMap<QString, QString> folders{{QStringLiteral("program"), places.programFolder},
                                             {QStringLiteral("user"), userFolder},
                                             {QStringLiteral("env"), base + QLatin1Char('/') + environment},
                                             {QStringLiteral("set"), places.set}};
        QCOMPARE(choice.folder, folders.value(expectFolder)); // no trailing separator
        QCOMPARE(int(choice.source), expectSource);
        const QMap<QString, QString> starters{
            {QStringLiteral("share"), base + QStringLiteral("/prefix/share/xinglan-draw")},
            {QStringLiteral("program"), places.programFolder},
            {QString(), QString()}};
        QCOMPARE(choice.starterFolder, starters.value(expectStarter));
        if (choice.source == RunDirectorySource::UserData && program == QStringLiteral("prefix/bin"))
            QCOMPARE(choice.installedStarterFolder, base + QStringLiteral("/prefix/share/xinglan-draw"));
    }

    // The first start lays the starter data in a new user folder, keeping
    // every file the user already has; a later start lays nothing again.
    void firstStartFillsWithoutReplacing()
    {
        TestEnvironment env;
        QTemporaryDir root;
        const QString starter = root.path() + QStringLiteral("/share/xinglan-draw");
        LayStarter(starter);
        const QString user = root.path() + QStringLiteral("/home/.local/share/xinglan-draw");
        // The user's own prize list, made before the program first ran.
        const QByteArray mine = gbk("我的奖品\r\n");
        WriteFile(user + U("/奖品名单/抽奖奖品.txt"), mine);

        RunDirectoryChoice choice;
        choice.folder = user;
        choice.source = RunDirectorySource::UserData;
        choice.starterFolder = starter;
        QCOMPARE(PrepareRunDirectory(choice), QStringList());

        QCOMPARE(ReadFile(user + U("/奖品名单/抽奖奖品.txt")), mine);
        for (const char* file : kStarterFiles) {
            if (QByteArray(file) != "奖品名单/抽奖奖品.txt")
                QCOMPARE(ReadFile(user + QLatin1Char('/') + U(file)), ReadFile(starter + QLatin1Char('/') + U(file)));
        }
        for (const QString& folder : DataFolderNames())
            QVERIFY2(QFileInfo(user + QLatin1Char('/') + folder).isDir(), qPrintable(folder));
        QVERIFY(QFileInfo::exists(user + QLatin1Char('/') + QLatin1String(kStarterLaidMarker)));
        // No temporary or probe file is left behind.
        QCOMPARE(QDir(user).entryList(QDir::Files | QDir::Hidden), QStringList{QLatin1String(kStarterLaidMarker)});
        QCOMPARE(QDir(user + U("/奖品名单")).entryList(QDir::Files).size(), 2);

        // The user deletes a sample picture and edits a list: the next start
        // brings neither the picture back nor the old list.
        QVERIFY(QFile::remove(user + U("/奖品/智能手机.png")));
        WriteFile(user + U("/奖品名单/姓名抽奖名单.txt"), gbk("张伟\r\n"));
        QCOMPARE(PrepareRunDirectory(choice), QStringList());
        QVERIFY(!QFileInfo::exists(user + U("/奖品/智能手机.png")));
        QCOMPARE(ReadFile(user + U("/奖品名单/姓名抽奖名单.txt")), gbk("张伟\r\n"));
        QVERIFY(env.messages.shown.isEmpty());
    }

    // A read-only portable copy (a CD, a locked folder) lends its own data
    // folders as the starter data, and only those.
    void readOnlyPortableCopyLendsItsDataFolders()
    {
        QTemporaryDir root;
        const QString program = root.path() + QStringLiteral("/app");
        LayStarter(program);
        WriteFile(program + QStringLiteral("/xinglan-draw"), "program");
        WriteFile(program + QStringLiteral("/journal-wheel.log"), "journal");
        const QString user = root.path() + QStringLiteral("/user");
        QCOMPARE(FillFromStarter(program, user), QString());
        for (const char* file : kStarterFiles)
            QVERIFY2(QFileInfo::exists(user + QLatin1Char('/') + U(file)), file);
        QVERIFY(!QFileInfo::exists(user + QStringLiteral("/xinglan-draw")));
        QVERIFY(!QFileInfo::exists(user + QStringLiteral("/journal-wheel.log")));
    }

    // Each way the data folder can be unusable gives one clear message at
    // start-up that names the folder.
    void unusableFolderIsToldAtStartUp_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("folder cannot be created (read-only home)") << "uncreatable";
        QTest::newRow("starter data missing from the installation") << "no starter";
        QTest::newRow("disk full") << "full";
        QTest::newRow("portable folder on a full disk") << "portable full";
    }

    void unusableFolderIsToldAtStartUp()
    {
        QFETCH(QString, fault);
        TestEnvironment env;
        QTemporaryDir root;
        const QString starter = root.path() + QStringLiteral("/share/xinglan-draw");
        LayStarter(starter);

        RunDirectoryChoice choice;
        choice.folder = root.path() + QStringLiteral("/home/.local/share/xinglan-draw");
        choice.source = RunDirectorySource::UserData;
        choice.starterFolder = starter;
        choice.installedStarterFolder = starter;
        QString named = choice.folder;
        QStringList problems;
        if (fault == QStringLiteral("uncreatable")) {
            choice.folder = env.unwritableFolder() + QStringLiteral("/xinglan-draw");
            named = choice.folder;
            problems = PrepareRunDirectory(choice);
        } else if (fault == QStringLiteral("no starter")) {
            choice.installedStarterFolder = root.path() + QStringLiteral("/prefix/share/xinglan-draw");
            choice.starterFolder.clear();
            named = choice.installedStarterFolder;
            problems = PrepareRunDirectory(choice);
            // The program still gets its (empty) data folders to work in.
            for (const QString& folder : DataFolderNames())
                QVERIFY(QFileInfo(choice.folder + QLatin1Char('/') + folder).isDir());
        } else {
            if (fault == QStringLiteral("portable full")) {
                choice.folder = root.path() + QStringLiteral("/app");
                choice.source = RunDirectorySource::Portable;
                choice.starterFolder.clear();
                named = choice.folder;
            }
            ScopedFileSizeLimit full(0);
            if (!full.active())
                QSKIP("no file size limit on this platform");
            problems = PrepareRunDirectory(choice);
        }
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().contains(QDir::toNativeSeparators(named)), qPrintable(problems.first()));
        if (fault.contains(QStringLiteral("full")))
            QVERIFY2(problems.first().contains(QStringLiteral("原因：")), qPrintable(problems.first()));

        TellDataFolderProblems(problems);
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(env.messages.lastText().contains(QDir::toNativeSeparators(named)));
        QCOMPARE(env.messages.shown.first().buttons, 0);

        if (fault == QStringLiteral("full")) {
            // Nothing half-laid is taken for done: once there is room, the next
            // start lays the rest.
            QVERIFY(!QFileInfo::exists(choice.folder + QLatin1Char('/') + QLatin1String(kStarterLaidMarker)));
            QCOMPARE(PrepareRunDirectory(choice), QStringList());
            for (const char* file : kStarterFiles)
                QVERIFY2(QFileInfo(choice.folder + QLatin1Char('/') + U(file)).size() > 0, file);
        }
    }
};

QTEST_MAIN(DataFolderTest)
#include "test_data_folder.moc"
