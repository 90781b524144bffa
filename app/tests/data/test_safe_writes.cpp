// Every write of the program on a full disk, an unwritable or vanished
// folder: the old file stays byte for byte, the failure is said with its
// reason, no success message appears and no results are lost. Hostile list
// and INI files are refused with a message instead of freezing the program.
#include "kit/save_dialogs.h"
#include "app/startup.h"
#include "data/list_file.h"
#include "data/winners.h"
#include "journal/results_save.h"
#include "data/winners_workbook.h"
#include "grid/grid_settings_page.h"
#include "journal/draw_record.h"
#include "journal/journal.h"
#include "kit/winner_card.h"
#include "lists/list_tools_page.h"
#include "lists/roster_import.h"
#include "roster/roster_draw_window.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/ini.h"
#include "support/fakes.h"
#include "wheel/wheel_settings_page.h"

#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace xl;
using xl::testing::gbk;
using xl::testing::LinesStop;
using xl::testing::ScopedFileSizeLimit;
using xl::testing::TestEnvironment;

namespace {

// Success messages of the writes below; none may appear after a failure.
const QStringList kSuccessMessages = {
    QStringLiteral("自定义编号已生成"), QStringLiteral("自定义生成成功"), QStringLiteral("转盘奖品自定义成功"),
    QStringLiteral("更新奖品成功"),     QStringLiteral("已生成！"),       QStringLiteral("设置成功"),
    QStringLiteral("更改底图成功"),
};

template <typename W>
W* Find(QWidget& parent, const char* name)
{
    return xl::testing::FindControl<W>(parent, name);
}

// Lists hidden files whose names start with a dot and end in .tmp, the form a temporary file of a
// write would have. QDir::Hidden is needed because Unix systems hide dot files, and without it the
// list would be empty whatever was left behind. A folder that does not exist also gives an empty
// list, so callers must know that the folder is there.
QStringList LeftoverTemporaryFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
}

// Takes an import as guessed.
class AcceptingChooser final : public ImportChooser {
public:
    // The plan arrives already guessed and is passed by reference, so returning true without
    // touching it accepts the guess.
    bool ChoosePlan(const QString&, const TextTable&, ImportPlan&) override { return true; }
    Duplicates ChooseDuplicates(qsizetype, const TextList&) override { return Duplicates::Keep; }
};

// One row of the table of writes. The path in `file` is used three times: the earlier file is put
// there, `act` tries to overwrite it, and it is read back and compared. It must therefore be the
// very file that `act` writes, or the comparison proves nothing.
struct WriteCase {
    const char* name;
    const char* file; // under the program folder
    std::function<void(TestEnvironment&)> act; // the organiser's action that writes `file`
};

// The table behind the full disk test and PrepareEarlierFiles. A new write of the program is
// covered by adding a row here; its earlier file is then prepared without further code. Every
// action runs while the size limit is in force, so whatever it should save has to be longer than
// that limit.
QList<WriteCase> EveryWrite()
{
    // Builds the action for the list tools that differ only in a count box and a button. The inner
    // lambda outlives this call, so it captures by value; the copied pointers stay valid because
    // they point to string literals. A null countBox leaves the count as the page shows it.
    auto listTool = [](const char* countBox, const char* count, const char* button) {
        return [=](TestEnvironment&) {
            ListToolsPage page;
            if (countBox)
                Find<QLineEdit>(page, countBox)->setText(QString::fromUtf8(count));
            Find<QPushButton>(page, button)->click();
        };
    };
    return {
        {"numbering", "奖品名单/号码抽奖名单.txt", listTool("编辑框数量", "300", "按钮_编号生成")},
        {"random names", "奖品名单/姓名抽奖名单.txt", listTool("编辑框_姓名随机生成数量", "300", "按钮_生成随机姓名")},
        {"random ID numbers", "奖品名单/号码抽奖名单.txt", listTool("编辑框2", "300", "按钮_生成随机身份证")},
        {"list entry", "奖品名单/固定抽奖名单.txt",
         [](TestEnvironment&) {
             // Six entries of three characters and five line breaks make 23 characters, more than
             // the 8 bytes allowed in any encoding, so the write has to fail.
             ListToolsPage page;
             page.listEditor()->setPlainText(QStringLiteral("一等奖\n二等奖\n三等奖\n四等奖\n五等奖\n六等奖"));
             Find<QRadioButton>(page, "单选框_固定奖")->setChecked(true);
             Find<QPushButton>(page, "按钮_姓名号码生成")->click();
         }},
        {"wheel prizes", "奖品/jiangpi.ini",
         [](TestEnvironment&) {
             WheelSettingsPage page;
             Find<QPushButton>(page, "按钮2")->click();
         }},
        {"wheel prize listing", "奖品名单/抽奖奖品.txt",
         [](TestEnvironment&) {
             WheelSettingsPage page;
             Find<QPushButton>(page, "按钮_更新奖品名单")->click();
         }},
        {"grid size", "宫格抽/gongge.ini",
         [](TestEnvironment& env) {
             GridSettingsPage page(env.state);
             page.acrossBox()->setText(QStringLiteral("4"));
             Find<QLineEdit>(page, "编辑框_宫格列")->setText(QStringLiteral("2"));
             Find<QPushButton>(page, "按钮_宫格行列设置")->click();
         }},
        {"grid background", "宫格抽/gongge.ini",
         [](TestEnvironment& env) {
             // This runs with the limit of 8 bytes already set. The picture is a single byte so
             // that it still fits, and only the INI file fails to be written.
             env.writeRunFile(QStringLiteral("底图.jpg"), "x");
             // The answer is queued before the click, because the click itself opens the file
             // dialog and takes the answer from the queue.
             env.fileDialogs.answers = {env.runDir() + QStringLiteral("/底图.jpg")};
             GridSettingsPage page(env.state);
             Find<QPushButton>(page, "按钮_宫格底图")->click();
         }},
        {"grid prizes", "奖品名单/宫格抽奖奖品.txt",
         [](TestEnvironment& env) {
             GridSettingsPage page(env.state);
             Find<QPlainTextEdit>(page, "编辑框_宫格奖品")->setPlainText(QStringLiteral("一等奖"));
             Find<QPushButton>(page, "按钮_宫格设置奖品")->click(); // too few: filled up on OK
         }},
        {"list import", "奖品名单/姓名抽奖名单.txt",
         [](TestEnvironment& env) {
             // The scope holds a pointer to the chooser, so the chooser is declared first: locals
             // are destroyed in reverse order, and the scope ends while the chooser still exists.
             AcceptingChooser chooser;
             ScopedImportChooser scope(&chooser);
             env.fileDialogs.answers = {env.runDir() + QStringLiteral("/names.csv")};
             ListToolsPage page;
             // A failed save must also reach the caller as false, besides the message that the
             // test looks for afterwards.
             QVERIFY(!page.ImportList());
         }},
        {"winner card switch", "xinglan.ini",
         [](TestEnvironment&) {
             // The card is a child of the window and both are on the stack. Declared second, it is
             // destroyed first and leaves its parent; the other way round the window would delete
             // an object that was not allocated with new.
             QWidget window;
             WinnerCard card(&window);
             // Switching to the opposite of the present state makes this a real change whatever
             // the setting was at the start.
             card.SetOn(!card.isOn());
         }},
        {"grid prize listing", "奖品名单/宫格抽奖奖品.txt",
         [](TestEnvironment& env) {
             GridSettingsPage page(env.state);
             Find<QPushButton>(page, "按钮_宫格抽更新奖品名单1")->click();
         }},
    };
}

// Files the cases above find: pictures to list, a list to import and an
// earlier file of each kind, longer than the size limit the failures use.
void PrepareEarlierFiles(TestEnvironment& env, const QByteArray& earlier)
{
    // Three names of two characters take 12 bytes in GBK even without line breaks, so the imported
    // list cannot fit into 8 bytes.
    env.writeRunFile(QStringLiteral("names.csv"), gbk("张伟\r\n王芳\r\n李娜\r\n"));
    for (const char* picture : {"奖品/汽车.png", "奖品/电视机.png", "宫格抽/奖品/手机.jpg", "宫格抽/奖品/平板.jpg"})
        env.writeRunFile(QString::fromUtf8(picture), "x");
    // The files of all cases are written, not only that of the case about to run. Some cases share
    // a file, which is then simply written again with the same bytes.
    for (const WriteCase& c : EveryWrite())
        env.writeRunFile(QString::fromUtf8(c.file), earlier);
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name without the ending. Each test builds its own TestEnvironment, so folders,
// queued answers and recorded messages do not carry over. Size limits are kept in the narrowest
// scope that needs them, since the later checks and saves need room to write.
class SafeWritesTest : public QObject {
    Q_OBJECT
private slots:
    // Goes through the successful side of WriteFileBytes on one path: create, replace, then empty
    // the file. The replacement must keep the permissions of the old file and leave no temporary
    // file beside it.
    void writeFileBytesReplacesOnlyWhenComplete()
    {
        TestEnvironment env;
        const QString path = env.runDir() + QStringLiteral("/list.txt");
        QVERIFY(WriteFileBytes(path, "first"));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        // The mask leaves out the owner's bits. The check further down runs only if exactly group
        // read came back from the file system, so a system that ignores or widens the setting
        // skips it instead of failing.
        const auto others =
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        // Where files carry permissions for others (not on Windows), the
        // replacement keeps them.
        const bool permissionsHeld = (QFile::permissions(path) & others) == QFileDevice::ReadGroup;
        QVERIFY(WriteFileBytes(path, "second"));
        QCOMPARE(env.readRunFile(QStringLiteral("list.txt")), QByteArray("second"));
        if (permissionsHeld)
            QCOMPARE(QFile::permissions(path) & others, QFileDevice::ReadGroup);
        // An empty array is valid content: the write reports success and the file ends up with
        // zero bytes instead of keeping "second".
        QVERIFY(WriteFileBytes(path, QByteArray()));
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(LeftoverTemporaryFiles(env.runDir()).isEmpty());
    }

    void failedWritesLeaveTheOldFile_data()
    {
        QTest::addColumn<QString>("kind");
        // Part of the reason that has to appear in the result. Two rows ask only that a folder is
        // mentioned, while the row for the deleted folder asks for the exact statement that it
        // does not exist.
        QTest::addColumn<QString>("reasonPart");
        QTest::newRow("file too large (full disk)") << "limit" << QStringLiteral("文件过大");
        QTest::newRow("folder that cannot exist") << "unwritable" << QStringLiteral("文件夹");
        QTest::newRow("folder deleted before the save") << "deleted" << QStringLiteral("文件夹不存在");
        QTest::newRow("a folder in the file's place") << "folder" << QStringLiteral("文件夹");
    }

    // Writes a good file first, then breaks one condition chosen by `kind` and writes again. Each
    // kind must give a result that is not ok and carries a matching reason; what else can be
    // checked depends on what is left of the folder.
    void failedWritesLeaveTheOldFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reasonPart);
        TestEnvironment env;
        QString folder = env.runDir() + QStringLiteral("/sub");
        QVERIFY(QDir().mkpath(folder));
        QString path = folder + QStringLiteral("/results.txt");
        // The sizes lie on both sides of the limit of 1000: the old 300 bytes would fit, the new
        // 4000 do not. A write straight into the old file would have destroyed it before running
        // out of room.
        const QByteArray old(300, 'o');
        QVERIFY(WriteFileBytes(path, old));
        const QByteArray fresh(4000, 'n');
        WriteResult result;
        if (kind == "limit") {
            // The limit lives only inside this branch, so reading the file back and reporting a
            // failure happen without it.
            ScopedFileSizeLimit limit(1000);
            if (!limit.active())
                QSKIP("no file size limit on this system");
            result = WriteFileBytes(path, fresh);
        } else if (kind == "unwritable") {
            path = env.unwritableFolder() + QStringLiteral("/results.txt");
            result = WriteFileBytes(path, fresh);
        } else if (kind == "deleted") {
            // The old file goes with its folder, so this kind can check only the failure and its
            // reason. The write must not quietly create the folder again.
            QVERIFY(QDir(folder).removeRecursively());
            result = WriteFileBytes(path, fresh);
        } else {
            // A folder bears the name of the target, so the new content can be prepared but cannot
            // take its place. This is the kind in which a forgotten temporary file would be left
            // behind last.
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/dir.txt")));
            path = folder + QStringLiteral("/dir.txt");
            result = WriteFileBytes(path, fresh);
        }
        QVERIFY(!result.ok);
        QVERIFY2(result.reason.contains(reasonPart), qPrintable(result.reason));
        // Only for this kind was the write aimed at the old file while that file still existed.
        if (kind == "limit")
            QCOMPARE(env.readRunFile(QStringLiteral("sub/results.txt")), old);
        // After "deleted" there is no folder to look into. For "unwritable" the folder looked at
        // is the untouched one, since the path was pointed elsewhere.
        if (QFileInfo(folder).isDir())
            QVERIFY(LeftoverTemporaryFiles(folder).isEmpty());
    }

    // Every write the organiser can cause, on a full disk.
    void everyWriteOnAFullDiskKeepsTheOldFileAndSaysWhy()
    {
        for (const WriteCase& c : EveryWrite()) {
            // A new environment for each case keeps the messages and files of one write out of the
            // checks of the next.
            TestEnvironment env;
            const QByteArray earlier = QByteArray("earlier content\r\n").repeated(4);
            // The earlier files must be written before the limit is set: 17 bytes repeated 4 times
            // are 68 bytes, far more than the 8 allowed afterwards.
            PrepareEarlierFiles(env, earlier);
            {
                ScopedFileSizeLimit limit(8);
                if (!limit.active())
                    QSKIP("no file size limit on this system");
                c.act(env);
            }
            QVERIFY2(!env.messages.shown.isEmpty(), c.name);
            // The last message has to be the failure, with both the statement and the reason. The
            // loop below then goes through all messages, so a success shown before the failure is
            // caught too.
            const QString told = env.messages.lastText();
            QVERIFY2(told.contains(QStringLiteral("保存失败")) && told.contains(QStringLiteral("原因：文件过大")),
                     qPrintable(QString::fromUtf8(c.name) + ": " + told));
            for (const QString& success : kSuccessMessages)
                for (const auto& shown : env.messages.shown)
                    QVERIFY2(!shown.text.contains(success), qPrintable(QString::fromUtf8(c.name) + ": " + shown.text));
            QVERIFY2(env.readRunFile(QString::fromUtf8(c.file)) == earlier, c.name);
        }
    }

    void resultsOnAFullDiskKeepTheEarlierFileAndTheJournal_data()
    {
        QTest::addColumn<bool>("earlierSameDayFile");
        QTest::newRow("first save of the day") << false;
        QTest::newRow("second save of the day") << true;
    }

    // Draws one winner, closes the window on a full disk and answers the questions so that nothing
    // is saved, then closes again with space. The journal must survive the first close unchanged
    // and disappear only after the second. The two rows differ in whether the day's file already
    // exists, and so in whether the save creates it or adds to it.
    void resultsOnAFullDiskKeepTheEarlierFileAndTheJournal()
    {
        QFETCH(bool, earlierSameDayFile);
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n"));
        const QString fileName = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.txt");
        const QByteArray earlier = gbk("□  恭喜， 赵六 中奖啦！ □ \r\n").repeated(3);
        if (earlierSameDayFile)
            QVERIFY(WriteFileBytes(env.desktopDir() + "/" + fileName, earlier));
        // Reads the folder anew at each call, so the same lambda shows the journal appearing,
        // staying and being removed.
        const auto journals = [&] { return QDir(env.runDir()).entryList({QStringLiteral("journal-roster*.log")}); };
        auto window = std::make_unique<RosterDrawWindow>(env.state);
        window->show();
        Find<QPushButton>(*window, "按钮姓名抽奖")->click();
        // The names roll on a timer, so the test waits until one is on the label before it presses
        // stop.
        QTRY_VERIFY(!Find<QLabel>(*window, "透明标签1")->text().isEmpty());
        Find<QPushButton>(*window, "按钮姓名抽停止")->click();
        QCOMPARE(journals().size(), 1);
        const QByteArray journalBefore = env.readRunFile(journals().first());
        {
            // Each earlier line is 30 bytes in GBK, so three make 90 and the limit is 94. The old
            // text fits with 4 bytes to spare, but the addition does not, as 中奖啦 alone takes 6. A
            // save that wrote into the old file would break off within the new part.
            ScopedFileSizeLimit limit(earlierSameDayFile ? earlier.size() + 4 : 8);
            if (!limit.active())
                QSKIP("no file size limit on this system");
            // Save; the failure: try again (still full); then save elsewhere, dialog cancelled.
            env.messages.answers = {0, 0, 1};
            window->close();
        }
        // Message 0 is the question whether to save, 1 and 2 are the first failure and the
        // repeated one, and 3 says that nothing was saved. The three queued answers belong to the
        // first three.
        QCOMPARE(env.messages.shown.size(), 4);
        QVERIFY(env.messages.shown[1].text.contains(fileName));
        QVERIFY(env.messages.shown[1].text.contains(QStringLiteral("原因：文件过大")));
        QVERIFY(env.messages.shown[2].text.contains(QStringLiteral("原因：文件过大")));
        QVERIFY(env.messages.shown[3].text.contains(QStringLiteral("没有保存")));
        // The earlier results are intact, tonight's are in the window and the journal.
        if (earlierSameDayFile)
            QCOMPARE(env.readDesktopFile(fileName), earlier);
        else
            QVERIFY(!env.desktopFiles().contains(fileName));
        // A close without a successful save is refused; otherwise the results in the window would
        // be gone.
        QVERIFY(window->isVisible());
        QCOMPARE(env.readRunFile(journals().first()), journalBefore);
        // Space is freed: the next close saves and only then ends the journal.
        env.messages.answers = {0};
        window->close();
        QVERIFY(!window->isVisible());
        // Any text starts with an empty array, so this says nothing for the first save of the day.
        // For the second it demands that the new results come after the earlier ones.
        QVERIFY(env.readDesktopFile(fileName).startsWith(earlierSameDayFile ? earlier : QByteArray()));
        QVERIFY(env.readDesktopFile(fileName).contains(gbk("中奖啦")));
        QVERIFY(journals().isEmpty());
    }

    // The desktop cannot be written, so the first attempt fails and the second goes to the path
    // picked in the dialog. The outcome counts as Saved, and SavedResultsPath must give the chosen
    // path from then on.
    void resultsCanBeSavedElsewhere()
    {
        TestEnvironment env;
        env.desktop.folder = env.unwritableFolder();
        const QString elsewhere = env.runDir() + QStringLiteral("/U盘/结果.txt");
        // The folder is made beforehand, as one picked in a real dialog would exist.
        QVERIFY(QDir().mkpath(QFileInfo(elsewhere).path()));
        env.fileDialogs.answers = {elsewhere};
        env.messages.answers = {0, 1}; // save; the failure: save elsewhere
        QCOMPARE(SaveDrawResults(LinesStop(gbk("1号格：一等奖\r\n")), gbk("r.txt"), nullptr, nullptr),
                 SaveOutcome::Saved);
        QCOMPARE(env.readRunFile(QStringLiteral("U盘/结果.txt")), gbk("1号格：一等奖\r\n"));
        // The record and the workbook that go with the results follow them there.
        QCOMPARE(SavedResultsPath(gbk("r.txt")), elsewhere);
        // The dialog offers the original file name, so the organiser has to choose only the place.
        QVERIFY(env.fileDialogs.suggestions.last().endsWith(QStringLiteral("r.txt")));
    }

    void aMissingDesktopFolderIsCreated()
    {
        TestEnvironment env;
        // Two levels are missing here, so the save has to create the parent folder as well.
        env.desktop.folder = env.desktopDir() + QStringLiteral("/桌面/新");
        QVERIFY(SaveResultsToDesktop(gbk("r.txt"), "x\r\n"));
        QVERIFY(QFileInfo::exists(env.desktop.folder + QStringLiteral("/r.txt")));
    }

    // The journal on a full disk: told once, the draw goes on, and the
    // results reach the desktop at closing once there is space again.
    void journalOnAFullDiskTellsOnceAndTheDrawGoesOn()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n赵六\r\n"));
        RosterDrawWindow window(env.state);
        window.show();
        {
            // With a limit of 0 no file can take even one byte, so none of the three draws gets
            // into a journal. The window is built before this, while writing still works.
            ScopedFileSizeLimit limit(0);
            if (!limit.active())
                QSKIP("no file size limit on this system");
            for (int i = 0; i < 3; ++i) {
                Find<QPushButton>(window, "按钮姓名抽奖")->click();
                Find<QPushButton>(window, "按钮姓名抽停止")->click();
            }
        }
        // Three draws fail to be written, yet the organiser is told once: a message after each
        // stop would hold up the draw.
        const auto told = std::count_if(env.messages.shown.begin(), env.messages.shown.end(),
                                        [](const auto& m) { return m.text.contains(QStringLiteral("备份文件")); });
        QCOMPARE(told, 1);
        env.messages.answers = {0};
        window.close();
        // Each winner's line holds these words once. Nothing of the draws could be journalled, so
        // the three winners can come only from what the window kept in memory.
        QCOMPARE(env.readDesktopFile(QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.txt")).count(gbk("中奖啦")),
                 3);
    }

    // The record journal on a full disk while the results journal still
    // fits: told at once, before the window closes; what a kill would leave
    // says that it broke off; the record saved at closing is whole.
    void recordJournalOnAFullDiskIsToldAtOnce()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n赵六\r\n"));
        RosterDrawWindow window(env.state);
        window.show();
        const auto draw = [&] {
            Find<QPushButton>(window, "按钮姓名抽奖")->click();
            Find<QPushButton>(window, "按钮姓名抽停止")->click();
        };
        // The first draw runs without a limit, so that the record journal exists with one complete
        // stop and its size can be used to set the limit.
        draw();
        const QStringList journals = QDir(env.runDir()).entryList({QStringLiteral("record-roster-*.jsonl")});
        QCOMPARE(journals.size(), 1);
        const QString journal = env.runDir() + QLatin1Char('/') + journals.first();
        // The longer phrase matters: the shorter 备份文件 is part of it and would also count messages
        // about the results journal.
        const auto toldRecord = [&] {
            return std::count_if(env.messages.shown.begin(), env.messages.shown.end(),
                                 [](const auto& m) { return m.text.contains(QStringLiteral("抽奖记录的备份文件")); });
        };
        {
            // Room for the results journal's next lines, not for a stop.
            ScopedFileSizeLimit limit(QFileInfo(journal).size() + 40);
            if (!limit.active())
                QSKIP("no file size limit on this system");
            // The second draw breaks the record journal and is told at once; the third must add no
            // further message.
            draw();
            QCOMPARE(toldRecord(), 1);
            draw();
            QCOMPARE(toldRecord(), 1);
        }
        // Reads the journal as a start after a kill would. Of the two stops by then on full disk
        // none is in it, so one stop remains, and journalCut marks that the list is not complete.
        const QJsonObject left = OpeningFromJournal(env.readRunFile(journals.first()));
        QCOMPARE(left.value("stops").toArray().size(), 1);
        QCOMPARE(left.value("journalCut").toBool(), true);
        env.messages.answers = {0};
        window.close();
        const QString record =
            RecordPathFor(env.desktopDir() + QStringLiteral("/2013年3月24日姓名号码抽奖中奖人员名单.txt"));
        const QJsonObject saved =
            QJsonDocument::fromJson(ReadFileBytes(record)).object().value("openings").toArray().first().toObject();
        // All three stops are there although the journal holds one, so the record at closing does
        // not depend on the cut journal.
        QCOMPARE(saved.value("stops").toArray().size(), 3);
    }

    // The results fit, the record beside them does not: told, and the
    // journals stay so that the next start completes the record, once.
    void aRecordThatDoesNotFitIsCompletedAtTheNextStart()
    {
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n李四\r\n王五\r\n赵六\r\n"));
        const QString results = env.desktopDir() + QStringLiteral("/2013年3月24日姓名号码抽奖中奖人员名单.txt");
        // An earlier record of the day makes the record larger than the
        // workbook (about 6 KB) and the text.
        const QJsonObject earlier{{"commitment", QStringLiteral("0").repeated(64)},
                                  {"kind", QStringLiteral("roster")},
                                  {"stops", QJsonArray{QJsonObject{{"note", QStringLiteral("x").repeated(8000)}}}}};
        // The note alone is 8000 bytes, so the record is already over the later limit of 7000,
        // while the workbook of about 6 KB and the short text stay under it. Only the record
        // fails.
        QVERIFY(AddOpeningToRecord(RecordPathFor(results), earlier));
        const QByteArray earlierRecord = ReadFileBytes(RecordPathFor(results));
        {
            // The block ends the window before the recovery below, as the end of the program
            // would.
            RosterDrawWindow window(env.state);
            window.show();
            Find<QPushButton>(window, "按钮姓名抽奖")->click();
            Find<QPushButton>(window, "按钮姓名抽停止")->click();
            // Set after the draw, so the journals are written in full and hold what the next start
            // needs.
            ScopedFileSizeLimit limit(7000);
            if (!limit.active())
                QSKIP("no file size limit on this system");
            env.messages.answers = {0};
            window.close();
            QVERIFY(!window.isVisible());
        }
        // Told before where the results went.
        QVERIFY(env.messages.lastText().startsWith(QStringLiteral("中奖信息已保存到：")));
        const QString told = env.messages.shown[env.messages.shown.size() - 2].text;
        QVERIFY2(told.contains(QStringLiteral(".record.json")) && told.contains(QStringLiteral("原因：文件过大"))
                     && told.contains(QStringLiteral("下次启动")),
                 qPrintable(told));
        QVERIFY(env.readDesktopFile(QFileInfo(results).fileName()).contains(gbk("中奖啦")));
        QVERIFY(QFileInfo::exists(WorkbookPathFor(results)));
        QCOMPARE(ReadFileBytes(RecordPathFor(results)), earlierRecord);
        // The next start, with space again: the record only.
        const QByteArray text = ReadFileBytes(results);
        // Clearing the messages lets the count below cover the next start alone.
        env.messages.shown.clear();
        env.messages.answers = {0};
        // Recovery of results runs first and must stay silent, because the results were saved. The
        // single message comes from completing the record.
        RecoverInterruptedDrawsAsking();
        RecoverInterruptedRecordsTelling();
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(env.messages.shown[0].text.contains(QStringLiteral("已保存在文件")));
        QCOMPARE(ReadFileBytes(results), text);
        // Two openings are the earlier one and tonight's; a third would mean that the recovery had
        // added the same opening twice.
        QCOMPARE(
            QJsonDocument::fromJson(ReadFileBytes(RecordPathFor(results))).object().value("openings").toArray().size(),
            2);
        // With the journals gone, a further start finds nothing to complete again.
        QVERIFY(JournalFiles().isEmpty());
    }

    void overlongEntriesAreRefusedNamingTheLine()
    {
        TestEnvironment env;
        const QByteArray huge(100000, 'x');
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", gbk("张三\r\n") + huge + gbk("\r\n李四\r\n"));
        const ListFileRead read = ReadListEntries(env.runDir() + QStringLiteral("/奖品名单/姓名抽奖名单.txt"));
        QCOMPARE(read.entries, (TextList{gbk("张三"), gbk("李四")}));
        QCOMPARE(read.refused, (QList<qsizetype>{2}));
        // An entry at the limit is a name; one byte more is not.
        env.writeRunFile("edge.txt",
                         QByteArray(kMaxListEntryBytes, 'a') + "\r\n" + QByteArray(kMaxListEntryBytes + 1, 'b'));
        const ListFileRead edge = ReadListEntries(env.runDir() + QStringLiteral("/edge.txt"));
        QCOMPARE(edge.entries.size(), 1);
        QCOMPARE(edge.refused, (QList<qsizetype>{2}));
    }

    // A 20 MB list without line breaks and a list with a 100,000-character
    // entry: the window opens with a message naming the file and the line,
    // and the event loop keeps running while the draw rolls.
    void hostileListsDoNotFreezeTheDraw_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("line");
        QTest::newRow("20 MB single line") << QByteArray(20 * 1024 * 1024, 'z') << QStringLiteral("第 1 行");
        QTest::newRow("100,000-character entry")
            << gbk("张三\r\n李四\r\n") + QByteArray(100000, 'y') + gbk("\r\n王五\r\n") << QStringLiteral("第 3 行");
    }

    void hostileListsDoNotFreezeTheDraw()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, line);
        TestEnvironment env;
        env.writeRunFile("奖品名单/姓名抽奖名单.txt", content);
        RosterDrawWindow window(env.state);
        window.show();
        QVERIFY(!env.messages.shown.isEmpty());
        QVERIFY(env.messages.shown.first().text.contains(QStringLiteral("姓名抽奖名单.txt")));
        QVERIFY(env.messages.shown.first().text.contains(line));
        // Ticks of a 10 ms timer in 600 ms, with the window standing and then
        // with the names rolling: a draw that spends its ticks on the long
        // entry starves the timer, a busy machine slows both alike.
        const auto ticksIn600Ms = [] {
            // A 10 ms timer can fire about 60 times in 600 ms. qWait keeps the event loop running,
            // so the count drops only when other work holds the loop up.
            int ticks = 0;
            QTimer probe;
            QObject::connect(&probe, &QTimer::timeout, [&] { ++ticks; });
            probe.start(10);
            QTest::qWait(600);
            return ticks;
        };
        const int standing = ticksIn600Ms();
        Find<QPushButton>(window, "按钮姓名抽奖")->click();
        const int rolling = ticksIn600Ms();
        Find<QPushButton>(window, "按钮姓名抽停止")->click();
        QTest::qWait(100);
        qInfo("ticks in 600 ms: %d standing, %d rolling", standing, rolling);
        // Rolling must reach at least half of the standing count: with 58 ticks standing, 29 are
        // enough. Comparing the two instead of using a fixed number keeps slow machines from
        // failing.
        QVERIFY2(rolling * 2 >= standing, qPrintable(QStringLiteral("%1 of %2").arg(rolling).arg(standing)));
        // A GBK character takes one or two bytes, so a name within the byte limit never has more
        // characters than that limit. A longer label would show that the refused entry got into
        // the draw.
        for (QLabel* label : window.findChildren<QLabel*>())
            QVERIFY(label->text().size() <= kMaxListEntryBytes);
        env.messages.answers = {1};
    }

    void filesOverTheSizeLimitAreRefusedOnce()
    {
        TestEnvironment env;
        InstallReports(); // as start-up does
        const QString path = env.runDir() + QStringLiteral("/奖品名单/号码抽奖名单.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(kMaxReadableFileBytes + 1)); // sparse: no disk space used
        file.close();
        // A refused file reads as empty, just like a file with nothing in it; only the message
        // tells the two apart.
        QCOMPARE(ReadFileText(path), QByteArray());
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY(env.messages.lastText().contains(QStringLiteral("号码抽奖名单.txt")));
        QVERIFY(env.messages.lastText().contains(QStringLiteral("500 MB")));
        // The same path through the INI reader is refused as well, but the message count stays at
        // 1: one file is reported once, whichever reader asks.
        QCOMPARE(ReadIniValue(path, "a", "b"), QByteArray());
        QCOMPARE(env.messages.shown.size(), 1);
        QFile::remove(path);
    }
};

// Supplies main with the application object that widgets need. The class has Q_OBJECT and is
// defined in a .cpp file, so its moc output has to be included below the class.
QTEST_MAIN(SafeWritesTest)
#include "test_safe_writes.moc"
