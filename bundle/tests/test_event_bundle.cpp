// The event in one file: an evening drawn by the plan on one laptop, carried
// to another whose files it replaces (kept in a backup), goes on there at the
// same round with the same people left out; and the bad files a bundle can
// be, each refused within its bounds with nothing written to the data folder.
#include "bundle/event_bundle.h"
#include "data/paths.h"
#include "kit/draw_session.h"
#include "roster/earlier_winners.h"
#include "roster/plan_progress.h"
#include "roster/plan_record.h"
#include "roster/plan_run.h"
#include "roster/roster_amends.h"
#include "roster/roster_draw.h"
#include "roster/roster_lines.h"
#include "roster/roster_record.h"
#include "runtime/gbk.h"
#include "support/asking_roster_view.h"
#include "support/fakes.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <QtTest>

#include <zip.h>

#include <memory>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// One opening of the number and name draw without its widgets, drawing by
// the plan, as the window does it.
class Opening final : public testing::AskingRosterView {
public:
    // The members are built in the order they are declared below, not in the order written here,
    // so session can take the address of window and amends can take draw. The body then attaches
    // the session, opens the draw and records lists, people and plan, so a stop made through Draw
    // already has them on record.
    explicit Opening(ProgramState& state)
        : session(DrawKind::Roster, &window), draw(state, this), amends(draw, state), run(state.roster.plan)
    {
        session.Attach(draw);
        draw.Open();
        RecordRosterLists(session.record(), state);
        RecordPeople(session.record(), state);
        // A plan file that does not load skips Resume, yet run is still handed to the draw and
        // recorded. When it loads, Resume carries it on from the places counted for today, so a
        // second opening goes on in the middle of a prize instead of at its start.
        if (run.Load(RunPathU8(datafile::kPrizePlan)))
            run.Resume(PlanPlacesToday(RecordJournalPath(DrawKind::Roster, session.record().commitment())));
        draw.SetPlan(&run);
        RecordPlan(session.record(), run);
        draw.UsePeople(true);
    }
    bool Starting(RosterMode mode) override
    {
        // The callback runs inside PrepareRound, so the round is prepared first and the people who
        // won earlier are taken out as part of it. It is given the path of this opening's own
        // journal.
        return draw.PrepareRound(mode, [this] { amends.LeaveOutEarlierWinners(session.journal().FilePath()); });
    }
    void Stopping() override { amends.Forget(); }
    // One whole round without a window: start by name, roll a single tick, then stop. The count is
    // text, as it would be typed, so "2" asks for two winners.
    void Draw(const char* count)
    {
        draw.Start(RosterMode::Name);
        draw.RollTick();
        draw.Stop(count);
    }

    // Keep this order. session holds a pointer to window and amends is built from draw, so each
    // must follow what it uses; members are destroyed in reverse, which leaves window standing
    // until session is gone.
    QWidget window;
    DrawSession session;
    RosterDraw draw;
    RosterAmends amends;
    PlanRun run;
};

// Every file under `folder`, by its path there, with its bytes.
QMap<QString, QByteArray> FilesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden is needed because the staging folders begin with a dot, which hides them on Linux.
    // Without it, files left behind in one would go unnoticed by the comparisons.
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

// Creates the missing parent folders and replaces what the file held. QVERIFY in a helper marks
// the test as failed but returns from this function alone, so the calling test goes on to its next
// line.
void Put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// How the evening stands, as the draws read it.
struct Evening {
    QHash<Text, qint64> places; // PlanPlacesToday
    // Both -1 values stay when no plan loads, so a laptop without a plan cannot be mistaken for
    // one standing at round 0.
    int round = -1; // the plan's round on show at an opening
    int left = -1; // places left in it
    QSet<Text> winners; // 排除已中奖
};

// Works everything out again with a new PlanRun and a new EarlierWinners, not from an Opening's
// own objects. Called on either side of an import, it therefore shows whether the files alone
// carry the state of the evening.
Evening EveningNow(ProgramState& state)
{
    Evening evening;
    evening.places = PlanPlacesToday();
    PlanRun run(state.roster.plan);
    if (run.Load(RunPathU8(datafile::kPrizePlan))) {
        run.Resume(evening.places);
        evening.round = run.current();
        evening.left = run.left(run.current());
    }
    EarlierWinners earlier;
    evening.winners = earlier.NewToday({});
    return evening;
}

// A zip written entry by entry, for the bad bundles.
class ZipMaker {
public:
    // The 0 asks minizip to create the archive afresh, not to append to one already there.
    explicit ZipMaker(const QString& path) : zip_(zipOpen64(QFile::encodeName(path).constData(), 0)) {}
    // Closing writes the zip's central directory, without which the file is no readable archive.
    // The tests therefore keep a ZipMaker in a block of its own, which ends before StageBundle
    // opens the file.
    ~ZipMaker() { Close(); }
    // The defaults give a plain deflated entry with a UTF-8 name: flag bit 11 is the zip format's
    // mark for that. The high byte of madeBy names the system that wrote the entry (3 is Unix),
    // and for Unix the upper 16 bits of attributes hold the file mode.
    void Add(const QByteArray& name, const QByteArray& bytes, bool deflate = true, uLong madeBy = 0,
             uLong attributes = 0, uLong flags = 1u << 11)
    {
        zip_fileinfo info{};
        // The fields run second, minute, hour, day, month, year, with months counted from 0, so
        // this is noon on 3 January 2027. A fixed time keeps the archives from depending on the
        // clock.
        info.tmz_date = {0, 0, 12, 3, 0, 2027};
        info.external_fa = attributes;
        // Method 0 stores the bytes unpacked, which the noise and symlink entries use. The
        // negative window size asks for raw deflate without a zlib header, as zip entries require.
        zipOpenNewFileInZip4_64(zip_, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                deflate ? Z_DEFLATED : 0, deflate ? 9 : 0, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                nullptr, 0, madeBy, flags, 0);
        zipWriteInFileInZip(zip_, bytes.constData(), unsigned(bytes.size()));
        zipCloseFileInZip(zip_);
    }
    void Close()
    {
        // Clearing the handle afterwards lets Close be called by hand and then again by the
        // destructor without closing the archive twice.
        if (zip_)
            zipClose(zip_, nullptr);
        zip_ = nullptr;
    }

private:
    zipFile zip_;
};

// Describes the bytes it is given, which need not be those in the archive. The bad bundles use
// that: "digest" passes other bytes than it packs, and "size" overwrites the field afterwards.
QJsonObject FileItem(const QString& name, const QByteArray& bytes)
{
    return {{"path", name},
            {"size", bytes.size()},
            {"sha256", QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}};
}

// Everything but the file list and the version is fixed. The 9.9 given as program version turns up
// again in the message expected for a newer format, so a manifest of a later version must still be
// read far enough to name its program.
QByteArray Manifest(const QJsonArray& files, int version = kBundleFormatVersion)
{
    return QJsonDocument(QJsonObject{{"format", "xinglan-event"},
                                     {"formatVersion", version},
                                     {"programVersion", "9.9"},
                                     {"created", "2027-01-03T15:04:05.000"},
                                     {"firstDay", "2027-01-03"},
                                     {"lastDay", "2027-01-03"},
                                     {"files", files}})
        .toJson();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one of the same name. Each test builds its own TestEnvironment, so none leans on files another
// left; the one thing set beyond it, the apply step hook, is cleared by the test that sets it.
class EventBundleTest : public QObject {
    Q_OBJECT
private slots:
    // Draws an evening, exports it while an opening is still unfinished, then points the same
    // process at a second pair of folders and imports there. The proof has two halves: the files
    // match byte for byte, and EveningNow gives the same answer before and after.
    void anEveningGoesOnOnTheOtherLaptopFromTheSamePlace()
    {
        TestEnvironment env;
        // The date matters: the desktop file names expected below are those of 3 January 2027, and
        // the file of 2 January must fall outside the event.
        env.clock.now = QDateTime(QDate(2027, 1, 3), QTime(20, 15, 0));
        const QString source = env.runDir();
        // The evening's files, and the things the bundle must leave behind.
        Text people = gbk("姓名,工号,部门\r\n");
        // Twelve people, numbered 5001 to 5012. Five win before the move, so seven are left for
        // the first prize to be drawn from on the other laptop.
        for (int i = 1; i <= 12; ++i)
            people += gbk("员工") + IntegerToText(i) + ',' + IntegerToText(5000 + i) + gbk(",销售部\r\n");
        env.writeRunFile(QStringLiteral("奖品名单/人员名单.csv"), people);
        // Two prizes: five places drawn two at a time, then a single one. Both say 是 under 排除已中奖,
        // which is what makes the earlier winners matter on the second laptop.
        env.writeRunFile(QStringLiteral("奖品名单/抽奖计划.csv"),
                         gbk("奖项,奖品,数量,每次抽取,排除已中奖,可中奖部门\r\n三等奖,蓝牙耳机,5,2,是,\r\n"
                             "一等奖,电视,1,1,是,\r\n"));
        env.writeRunFile(QStringLiteral("奖品/蓝牙耳机.png"),
                         QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3000, '\x07'));
        env.writeRunFile(QStringLiteral("Music/dong.wav"), QByteArray("RIFF") + QByteArray(5000, '\x01'));
        env.writeRunFile(QStringLiteral("xinglan.ini"), gbk("[大屏]\r\n显示中奖者=1\r\n"));
        env.writeRunFile(QStringLiteral("活动外观/晚会.xllook"), QByteArray(700, 'L'));
        env.writeRunFile(QStringLiteral("新功能/封存.dat"), QByteArray(64, 'S')); // a file no one named here
        env.writeRunFile(QStringLiteral("彩排/journal-roster.log"), "rehearsal");
        env.writeRunFile(QStringLiteral("奖品名单/人员名单.csv.lock"), "lock");
        env.writeRunFile(QStringLiteral(".xinglan.ini.77-0.tmp"), "half written");
        // The name has the form of a results file, but its day lies before the event's first, so
        // the day alone keeps it out. The shopping list beside it fails by its name.
        Put(env.desktopDir() + QStringLiteral("/2027年1月2日姓名号码抽奖中奖人员名单.txt"), gbk("昨天的活动\r\n"));
        Put(env.desktopDir() + QStringLiteral("/购物清单.txt"), "not ours");
        QVERIFY(StartNewEvent().ok);

        // Two stops saved, then an opening cut short after one more.
        {
            Opening first(env.state);
            first.Draw("2");
            first.Draw("2");
            QVERIFY(first.session.Close());
        }
        env.clock.now = env.clock.now.addSecs(600);
        // Held by pointer so that the opening can stay alive through the export and end at a
        // chosen moment later. Its Close is not called: the third stop has to reach the bundle
        // from what was on disk when it was made.
        auto cut = std::make_unique<Opening>(env.state);
        cut->Draw("1");
        const Evening before = EveningNow(env.state);
        // 2 + 2 + 1 of the five 三等奖: the 一等奖 is next.
        QCOMPARE(before.round, 1);
        // The rounds count from 0, so round 1 is the 一等奖, and its single place is still free.
        QCOMPARE(before.left, 1);
        QCOMPARE(before.winners.size(), 5);

        const EventPlaces from = CurrentEventPlaces();
        // With the clock at 20:25 the name is "活动 2027-01-03 20-25.xlevent". The bundle lands on
        // the desktop, a folder the export also looks through, and the count compared below shows
        // that it is not listed as a file of the event.
        const QString bundle = QDir(env.desktopDir()).filePath(SuggestedBundleName(env.clock.now));
        const ExportResult exported = ExportEvent(from, bundle, env.clock.now);
        QVERIFY2(exported.ok, qPrintable(exported.problem));
        QVERIFY(exported.notices.isEmpty());
        QMap<QString, QByteArray> expected;
        for (const EventFile& file : ListEventFiles(from).files) {
            QFile in(file.path);
            QVERIFY(in.open(QIODevice::ReadOnly));
            expected.insert(file.name, in.readAll());
        }
        QCOMPARE(exported.files, expected.size());
        for (const char* name :
             {"数据/奖品名单/人员名单.csv", "数据/奖品名单/抽奖计划.csv", "数据/奖品名单/当前活动.ini",
              "数据/奖品/蓝牙耳机.png", "数据/Music/dong.wav", "数据/xinglan.ini", "数据/活动外观/晚会.xllook",
              "数据/新功能/封存.dat", "桌面/2027年1月3日姓名号码抽奖中奖人员名单.txt",
              "桌面/2027年1月3日姓名号码抽奖中奖人员名单.record.json"})
            QVERIFY2(expected.contains(QString::fromUtf8(name)), name);
        // Only the beginning of this name is fixed, so it is searched for by prefix and not looked
        // up like the names above.
        QVERIFY(std::any_of(expected.keyBegin(), expected.keyEnd(), [](const QString& name) {
            return name.startsWith(QStringLiteral("数据/record-roster-"));
        }));
        for (const QString& name : expected.keys())
            QVERIFY2(!name.contains(QStringLiteral("彩排")) && !name.endsWith(QStringLiteral(".lock"))
                         && !name.endsWith(QStringLiteral(".tmp")) && !name.contains(QStringLiteral("1月2日"))
                         && !name.contains(QStringLiteral("购物清单")),
                     qPrintable(name));
        cut.reset(); // the main laptop dies

        // The spare laptop has an evening of its own: another plan, a
        // winner of its own test draw, a picture.
        QTemporaryDir spareData, spareDesktop;
        // The data folder is set for the whole process. It and the desktop below must both be
        // switched before CurrentEventPlaces is asked again, or the import would aim at the first
        // laptop's folders.
        SetRunDirectory(spareData.path());
        EnsureDataFolders();
        env.desktop.folder = spareDesktop.path();
        const QByteArray sparePlan = gbk("奖项,奖品,数量,每次抽取,排除已中奖,可中奖部门\r\n特等奖,汽车,1,1,是,\r\n");
        // The spare's files are chosen for the outcomes checked below: this plan and the results
        // list share a name with a file of the bundle but differ in content, while the car picture
        // has no counterpart there.
        Put(spareData.path() + QStringLiteral("/奖品名单/抽奖计划.csv"), sparePlan);
        Put(spareData.path() + QStringLiteral("/奖品/汽车.png"), "car");
        Put(spareDesktop.path() + QStringLiteral("/2027年1月3日姓名号码抽奖中奖人员名单.txt"), gbk("试抽的人\r\n"));
        const EventPlaces to = CurrentEventPlaces();
        StagedBundle staged = StageBundle(bundle, to);
        QVERIFY2(staged.ok, qPrintable(staged.problem));
        // Nothing changed yet; the preview says what will.
        QCOMPARE(FilesUnder(spareData.path()).value(QStringLiteral("奖品名单/抽奖计划.csv")), sparePlan);
        ImportPreviewModel preview(staged.info, ImportChanges(staged, to));
        QHash<QString, ImportChange> change;
        for (const ImportItem& item : preview.items())
            change.insert(item.name, item.change);
        QCOMPARE(change.value(QStringLiteral("数据/奖品名单/抽奖计划.csv")), ImportChange::Replaced);
        QCOMPARE(change.value(QStringLiteral("数据/奖品/汽车.png")), ImportChange::MovedAside);
        QCOMPARE(change.value(QStringLiteral("数据/奖品名单/人员名单.csv")), ImportChange::Added);
        QCOMPARE(change.value(QStringLiteral("桌面/2027年1月3日姓名号码抽奖中奖人员名单.txt")), ImportChange::Replaced);
        // The name order of ImportChanges does not decide this: the model puts the rows that
        // change first.
        QCOMPARE(preview.items().first().change, ImportChange::Replaced);
        // The 2 are the plan and the results list. The car picture goes into the backup as well,
        // but as MovedAside, and is not part of this figure.
        QVERIFY(preview.Replaces().contains(QStringLiteral("将替换这台电脑上的 2 个文件")));

        // The time is passed in and differs from the test clock's 20:25, so the folder name
        // checked next must come from this argument. Its colons become dashes, since Windows
        // allows none in a file name.
        const ApplyResult applied = ApplyStaged(staged, to, QDateTime(QDate(2027, 1, 3), QTime(20, 40, 5)));
        QVERIFY2(applied.ok, qPrintable(applied.problem));
        QCOMPARE(QFileInfo(applied.backupFolder).fileName(), QStringLiteral("导入前备份（2027-01-03 20-40-05）"));
        // Every file byte for byte; the spare's own kept in the backup.
        const QMap<QString, QByteArray> data = FilesUnder(spareData.path());
        const QMap<QString, QByteArray> desktop = FilesUnder(spareDesktop.path());
        for (auto file = expected.cbegin(); file != expected.cend(); ++file) {
            const bool onDesktop = file.key().startsWith(QStringLiteral("桌面/"));
            // Both prefixes are two characters and a slash, so dropping three leaves the path
            // below its root: "数据/xinglan.ini" becomes "xinglan.ini".
            const QString there = file.key().mid(3);
            QVERIFY2((onDesktop ? desktop : data).value(there) == file.value(), qPrintable(file.key()));
        }
        // The backup lies inside the data folder, so its files are already in the data map, each
        // under this folder and then under "数据" or "桌面".
        const QString kept = QStringLiteral("导入前备份（2027-01-03 20-40-05）/");
        QCOMPARE(data.value(kept + QStringLiteral("数据/奖品名单/抽奖计划.csv")), sparePlan);
        QCOMPARE(data.value(kept + QStringLiteral("数据/奖品/汽车.png")), QByteArray("car"));
        QCOMPARE(data.value(kept + QStringLiteral("桌面/2027年1月3日姓名号码抽奖中奖人员名单.txt")),
                 gbk("试抽的人\r\n"));
        QVERIFY(!data.contains(QStringLiteral("奖品/汽车.png")));
        QVERIFY(std::none_of(data.keyBegin(), data.keyEnd(),
                             [](const QString& name) { return name.startsWith(QStringLiteral(".导入暂存")); }));

        // The evening as the draws read it: the same round, places, winners.
        const Evening after = EveningNow(env.state);
        QCOMPARE(after.places, before.places);
        QCOMPARE(after.round, before.round);
        QCOMPARE(after.left, before.left);
        QCOMPARE(after.winners, before.winners);
        // The next opening there leaves them out and draws the first prize.
        Opening next(env.state);
        QCOMPARE(next.run.current(), 1);
        next.Draw("1");
        // The last stop is the one just drawn here. Its winner must not be among the five from the
        // first laptop, though this laptop learned of them only through the imported files.
        QVERIFY(!before.winners.contains(next.session.stops().last().winners.value(0)));
        QVERIFY(next.session.Close());
    }

    // Each bad bundle is refused with a message naming what is wrong,
    // quickly, and leaves the data folder as it was.
    void badBundlesAreRefusedAndChangeNothing_data()
    {
        // The kind picks how the test builds its file, and the message is a piece of the text the
        // organiser must see. Matching the words makes sure that a bundle is refused for its own
        // reason and not for some other one.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("newer format") << "newer"
                                      << "较新版本的星澜抽奖（9.9）";
        QTest::newRow("cut short") << "cut"
                                   << "没有复制完";
        QTest::newRow("digest mismatch") << "digest"
                                         << "SHA-256 不符";
        QTest::newRow("size understated") << "size"
                                          << "比清单说的 10 字节大";
        QTest::newRow("zip bomb") << "bomb"
                                  << "压缩炸弹";
        QTest::newRow("bomb beyond the total") << "huge"
                                               << "超过了上限";
        QTest::newRow("dot dot") << "dotdot"
                                 << "路径里有“..”";
        QTest::newRow("absolute path") << "absolute"
                                       << "是绝对路径";
        QTest::newRow("outside both roots") << "root"
                                            << "不在“数据”或“桌面”之下";
        QTest::newRow("drive letter") << "drive"
                                      << "带盘符";
        QTest::newRow("backslash") << "backslash"
                                   << "反斜杠";
        QTest::newRow("symlink") << "symlink"
                                 << "是一个链接";
        QTest::newRow("duplicate entry") << "duplicate"
                                         << "出现了两次";
        // Two names that differ in letter case are one file on a Windows disk, where the second
        // would overwrite the first. They are refused on every system, as a bundle may go from one
        // to another.
        QTest::newRow("duplicate by letter case") << "case"
                                                  << "出现了两次";
        QTest::newRow("entry not in the manifest") << "extra"
                                                   << "不在清单里";
        QTest::newRow("program beside the data") << "dll"
                                                 << "不属于活动的数据";
        QTest::newRow("program content") << "elf"
                                         << "是一个程序";
        QTest::newRow("launcher on the desktop") << "launcher"
                                                 << "不能放到桌面";
        QTest::newRow("no manifest") << "nomanifest"
                                     << "没有清单";
        QTest::newRow("not a zip") << "garbage"
                                   << "没有复制完";
        QTest::newRow("full disk") << "full"
                                   << "磁盘空间不足";
        QTest::newRow("disk fills while unpacking") << "fills"
                                                    << "无法把“数据/奖品名单/姓名抽奖名单.txt”解压到数据文件夹";
    }
    void badBundlesAreRefusedAndChangeNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        TestEnvironment env;
        // Gives the data folder something to lose, so that comparing it before and after means
        // more than two empty folders being equal.
        env.writeRunFile(QStringLiteral("奖品名单/抽奖计划.csv"), "plan");
        const QMap<QString, QByteArray> before = FilesUnder(env.runDir());
        const QString path = env.desktopDir() + QStringLiteral("/bad.xlevent");
        const QByteArray good = gbk("张三\r\n");
        const QString list = QStringLiteral("数据/奖品名单/姓名抽奖名单.txt");
        FreeSpaceQuery freeSpace = FreeSpaceOf;
        {
            ZipMaker zip(path);
            // Packs one entry with a manifest that describes it truthfully, so the entry's name or
            // content is the only thing left to object to.
            const auto one = [&](const QString& name, const QByteArray& bytes) {
                zip.Add(name.toUtf8(), bytes);
                zip.Add(kBundleManifest, Manifest({FileItem(name, bytes)}));
            };
            if (kind == "newer") {
                zip.Add(list.toUtf8(), good);
                zip.Add(kBundleManifest, Manifest({FileItem(list, good)}, kBundleFormatVersion + 1));
            } else if (kind == "fills") {
                // 64 KB of one letter pack to very little, far inside the pack ratio and its
                // slack. The trouble comes later, when unpacking passes the 16 KB file size limit
                // set just before StageBundle.
                one(list, QByteArray(64 * 1024, 'n'));
            } else if (kind == "cut" || kind == "full") {
                one(list, good);
                // 10 MB would hold this tiny file many times over, but an import must also leave
                // kImportSpareBytes, 64 MB, free on the disk.
                if (kind == "full")
                    freeSpace = [](const QString&) { return qint64(10 * 1024 * 1024); };
            } else if (kind == "digest") {
                // 李四 and 张三 take the same number of bytes in GBK, so the size agrees with the
                // manifest and the digest alone can tell them apart.
                zip.Add(list.toUtf8(), gbk("李四\r\n"));
                zip.Add(kBundleManifest, Manifest({FileItem(list, good)}));
            } else if (kind == "size") {
                const QByteArray longer(5000, 'x');
                QJsonObject item = FileItem(list, longer);
                item.insert("size", 10);
                zip.Add(list.toUtf8(), longer);
                zip.Add(kBundleManifest, Manifest({item}));
            } else if (kind == "bomb") {
                // 100 MB of zeros packed to a tenth of a megabyte, named
                // honestly in its manifest, beside a picture that packs
                // nothing (so that the bundle as a whole passes).
                const QByteArray zeros(100 * 1024 * 1024, '\0');
                QByteArray noise(2 * 1024 * 1024, Qt::Uninitialized);
                // A fixed formula instead of random numbers, so that the bundle is the same on
                // each run.
                for (qsizetype i = 0; i < noise.size(); ++i)
                    noise[i] = char((i * 2654435761u) >> 13);
                const QString picture = QStringLiteral("数据/奖品/噪声.png");
                // Stored unpacked, the picture adds 2 MB to the packed size. The whole may then
                // unpack to over 200 MB, and its 102 MB pass; the zeros on their own, at about 0.1
                // MB packed, may reach only some 14 MB (100 times that plus the 4 MB slack), so
                // the check of each entry has to catch them.
                zip.Add(picture.toUtf8(), noise, false);
                zip.Add(list.toUtf8(), zeros);
                zip.Add(kBundleManifest, Manifest({FileItem(picture, noise), FileItem(list, zeros)}));
            } else if (kind == "huge") {
                QJsonArray items;
                // Five files said to be 480 MB each make 2400 MB, over the 2048 MB of
                // kMaxBundleBytes; four would make 1920 and pass. The entries really hold a few
                // bytes, so the manifest's sizes are enough for the refusal and the test stays
                // small.
                for (int i = 0; i < 5; ++i) {
                    QJsonObject item = FileItem(QStringLiteral("数据/人员照片/%1.jpg").arg(i), good);
                    item.insert("size", double(480LL * 1024 * 1024));
                    items.append(item);
                    zip.Add(QStringLiteral("数据/人员照片/%1.jpg").arg(i).toUtf8(), good);
                }
                zip.Add(kBundleManifest, Manifest(items));
            } else if (kind == "dotdot") {
                one(QStringLiteral("数据/../../evil.txt"), good);
            } else if (kind == "absolute") {
                one(QStringLiteral("/etc/evil.txt"), good);
            } else if (kind == "root") {
                one(QStringLiteral("evil.txt"), good);
            } else if (kind == "drive") {
                one(QStringLiteral("C:/evil.txt"), good);
            } else if (kind == "backslash") {
                one(QStringLiteral("数据\\奖品名单\\姓名抽奖名单.txt"), good);
            } else if (kind == "symlink") {
                // A symlink as Unix zip tools store it: made by system 3, with the link type
                // 0120000 and permissions 0777 in the file mode, and the link's target as its
                // content. The manifest is truthful, so the mode is what gives it away.
                zip.Add(list.toUtf8(), "/etc/passwd", false, 3u << 8, 0120777u << 16);
                zip.Add(kBundleManifest, Manifest({FileItem(list, "/etc/passwd")}));
            } else if (kind == "duplicate" || kind == "case") {
                // The manifest lists the first name alone. In the "case" row the second spelling
                // is therefore unlisted too, yet the message must speak of a name that appears
                // twice.
                const QString other = kind == "case" ? QStringLiteral("数据/Music/DONG.wav") : list;
                const QString first = kind == "case" ? QStringLiteral("数据/Music/dong.wav") : list;
                zip.Add(first.toUtf8(), good);
                zip.Add(other.toUtf8(), gbk("李四\r\n"));
                zip.Add(kBundleManifest, Manifest({FileItem(first, good)}));
            } else if (kind == "extra") {
                zip.Add(list.toUtf8(), good);
                zip.Add("数据/奖品名单/固定抽奖名单.txt", good);
                zip.Add(kBundleManifest, Manifest({FileItem(list, good)}));
            } else if (kind == "dll") {
                // The content is harmless text: the name is refused by itself. The next case is
                // the reverse, a picture's name over the first bytes of an ELF program.
                one(QStringLiteral("数据/Qt6Core.dll"), good);
            } else if (kind == "elf") {
                // The literal is split after \x7f because a hex escape takes in every hex digit
                // that follows, and the E of ELF is one. The length 7 counts 7f, E, L, F and the
                // three bytes after them.
                one(QStringLiteral("数据/奖品/蓝牙耳机.png"),
                    QByteArray("\x7f"
                               "ELF\x02\x01\x01",
                               7)
                        + QByteArray(100, '\0'));
            } else if (kind == "launcher") {
                one(QStringLiteral("桌面/抽奖.desktop"), "[Desktop Entry]\nExec=sh -c evil\n");
            } else if (kind == "nomanifest") {
                zip.Add(list.toUtf8(), good);
            }
        }
        if (kind == "cut") {
            QFile file(path);
            // A zip is read from its end record, which is 22 bytes long when there is no comment.
            // Cutting 40 bytes removes it and part of the central directory, as a copy broken off
            // early would.
            QVERIFY(file.resize(file.size() - 40));
        } else if (kind == "garbage") {
            // Replaces the empty archive the block above made for this kind. 4096 equal letters
            // hold no end record either, hence the same message as for the shortened file.
            Put(path, QByteArray(4096, 'g'));
        }
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<xl::testing::ScopedFileSizeLimit> limit;
        if (kind == "fills") {
            // Set after the bundle is written, so that it strikes the unpacking and not the making
            // of the file, and lifted right after StageBundle so that the rest of the test can
            // write freely. Where the system has no such limit the row is skipped.
            limit = std::make_unique<xl::testing::ScopedFileSizeLimit>(16 * 1024);
            if (!limit->active())
                QSKIP("no file size limits on this system");
        }
        StagedBundle staged = StageBundle(path, CurrentEventPlaces(), freeSpace);
        limit.reset();
        QVERIFY(!staged.ok);
        QVERIFY2(staged.problem.contains(message), qPrintable(staged.problem));
        // The time bound guards the order of the checks: a bundle that lies about its size, or
        // packs far too well, should be given up early and not unpacked to the end.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(FilesUnder(env.runDir()), before);
        QVERIFY(!QFileInfo::exists(env.runDir() + QStringLiteral("/奖品名单/姓名抽奖名单.txt")));
        // FilesUnder lists files, so an emptied staging folder would escape the comparison above;
        // this looks for the folder itself.
        QVERIFY(
            QDir(env.runDir()).entryList({QStringLiteral(".导入暂存*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }

    // A zip made on a Chinese Windows names its entries in GBK, without the
    // flag that says UTF-8: they read as the names they are.
    void gbkNamesReadAsTheirCharacters()
    {
        TestEnvironment env;
        const QString path = env.desktopDir() + QStringLiteral("/gbk.xlevent");
        const QString name = QStringLiteral("数据/奖品/運動手環.png");
        {
            ZipMaker zip(path);
            // The last 0 clears the UTF-8 flag and the name goes in as GBK bytes. The manifest,
            // being JSON, still spells it in UTF-8, so the entry is found only if its name was
            // decoded rightly. The traditional characters are in GBK but not in the older GB2312.
            zip.Add(ToGbk(name), "picture", true, 0, 0, 0);
            zip.Add(kBundleManifest, Manifest({FileItem(name, "picture")}));
        }
        StagedBundle staged = StageBundle(path, CurrentEventPlaces());
        QVERIFY2(staged.ok, qPrintable(staged.problem));
        QVERIFY(ApplyStaged(staged, CurrentEventPlaces(), env.clock.now).ok);
        QCOMPARE(env.readRunFile(QStringLiteral("奖品/運動手環.png")), QByteArray("picture"));
    }

    // A failure while the files are put in place (the disk fills, a stick
    // is pulled) puts back every file it had moved.
    void aFailureHalfwayPutsEverythingBack()
    {
        TestEnvironment env;
        env.clock.now = QDateTime(QDate(2027, 1, 3), QTime(20, 0));
        env.writeRunFile(QStringLiteral("奖品名单/抽奖计划.csv"), "theirs");
        env.writeRunFile(QStringLiteral("奖品名单/人员名单.csv"), "their people");
        const QString bundle = env.desktopDir() + QStringLiteral("/a.xlevent");
        QVERIFY(ExportEvent(CurrentEventPlaces(), bundle, env.clock.now).ok);
        // After the export the plan differs from the bundle's and the picture below is unknown to
        // it, so the import has one file to replace and one to move aside. The list of people is
        // unchanged and stays where it is.
        env.writeRunFile(QStringLiteral("奖品名单/抽奖计划.csv"), "mine");
        env.writeRunFile(QStringLiteral("奖品/mine.png"), "mine too");
        const QMap<QString, QByteArray> before = FilesUnder(env.runDir());
        // Fails at the first, second and third step in turn, so the way back is tried with more
        // work done each time. The import must take at least three steps: with fewer, the hook
        // would not return false and the import would succeed.
        for (int failAt = 1; failAt <= 3; ++failAt) {
            // Staged afresh on each pass, because ApplyStaged removes the staging folder even when
            // it fails.
            StagedBundle staged = StageBundle(bundle, CurrentEventPlaces());
            QVERIFY2(staged.ok, qPrintable(staged.problem));
            SetApplyStepHook([failAt](int step) { return step != failAt; });
            const ApplyResult applied = ApplyStaged(staged, CurrentEventPlaces(), env.clock.now);
            // The hook outlives this call, so it is cleared before any check can leave the test
            // and carry it into the next one.
            SetApplyStepHook({});
            QVERIFY(!applied.ok);
            QVERIFY2(applied.problem.contains(QStringLiteral("磁盘空间不足")), qPrintable(applied.problem));
            // Holds for the backup too: a file left in it would appear as an extra path, as the
            // backup folder lies inside the data folder.
            QCOMPARE(FilesUnder(env.runDir()), before);
        }
    }

    // An export that would grow beyond the bound leaves the photos out,
    // says so, and still carries everything else; the walk takes nothing of
    // the program when it runs from its data folder.
    void photosBeyondTheBoundStayOutAndTheProgramIsNotTaken()
    {
        TestEnvironment env;
        env.writeRunFile(QStringLiteral("奖品名单/人员名单.csv"), "people");
        env.writeRunFile(QStringLiteral("xinglan-draw.exe"), "MZ");
        // The program as Linux has it, with no suffix in its name but the four bytes that open an
        // ELF file.
        env.writeRunFile(QStringLiteral("xinglan-draw"),
                         QByteArray("\x7f"
                                    "ELF",
                                    4));
        env.writeRunFile(QStringLiteral("plugins/platforms/qwindows.dll"), "MZ");
        env.writeRunFile(QStringLiteral("qt.conf"), "[Paths]");
        // Each photo is one repeated letter and would pack to almost nothing. The bound is on
        // unpacked bytes, so they still count as 300 KB each, 1500 KB for the five.
        for (int i = 0; i < 5; ++i)
            env.writeRunFile(QStringLiteral("人员照片/%1.jpg").arg(i), QByteArray(300 * 1024, char('a' + i)));
        QStringList names;
        for (const EventFile& file : ListEventFiles(CurrentEventPlaces()).files)
            names << file.name;
        // All five are listed here, as ListEventFiles knows no bound; it is ExportEvent that drops
        // some.
        QCOMPARE(names.filter(QStringLiteral("人员照片")).size(), 5);
        for (const char* program : {"xinglan-draw", "plugins", "qt.conf"})
            QVERIFY2(names.filter(QString::fromUtf8(program)).isEmpty(), program);
        const QString bundle = env.desktopDir() + QStringLiteral("/p.xlevent");
        // A bound of 1 MB: the list and three photos fit.
        const ExportResult exported = ExportEvent(CurrentEventPlaces(), bundle, env.clock.now, 1024 * 1024);
        QVERIFY2(exported.ok, qPrintable(exported.problem));
        QCOMPARE(exported.files, 1 + 3);
        QCOMPARE(exported.notices.size(), 1);
        QVERIFY2(exported.notices.first().contains(QStringLiteral("有 2 张人员照片（共 0.6 MB")),
                 qPrintable(exported.notices.first()));
        // A grid background outside the data folder does not travel: said.
        Put(env.desktopDir() + QStringLiteral("/背景.jpg"), "jpeg");
        // The path is written in GBK, like the ini text around it, and points to the desktop,
        // where the export does not collect it as a file of the event.
        env.writeRunFile(QStringLiteral("宫格抽/gongge.ini"),
                         gbk("[背景图片]\r\n100=") + ToGbk(env.desktopDir() + QStringLiteral("/背景.jpg")) + "\r\n");
        const ExportResult again = ExportEvent(CurrentEventPlaces(), bundle, env.clock.now, 1024 * 1024);
        QVERIFY(again.ok);
        // The photos notice is still given in this second export, so the one about the background
        // is looked for at the end of the list.
        QVERIFY(again.notices.last().contains(QStringLiteral("宫格抽奖的背景图片在数据文件夹以外")));
        StagedBundle staged = StageBundle(bundle, CurrentEventPlaces());
        QVERIFY2(staged.ok, qPrintable(staged.problem));
        // Read back from the bundle's manifest, so the other laptop can also say what is missing.
        // Photos 0 to 2 were kept and the later names dropped.
        QCOMPARE(staged.info.leftOut,
                 (QStringList{QStringLiteral("数据/人员照片/3.jpg"), QStringLiteral("数据/人员照片/4.jpg")}));
        // Nothing is imported here, so the staging folder has to be removed by hand; ApplyStaged
        // would otherwise have done it.
        DiscardStaged(staged);
    }
};

QTEST_MAIN(EventBundleTest)
#include "test_event_bundle.moc"
