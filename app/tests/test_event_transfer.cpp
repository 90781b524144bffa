// "导出活动…" and "导入活动…" in the main window: the file dialogs choose the
// places, the preview asks before anything is replaced (a "取消" leaves the
// laptop's files as they were), and an import shows the bundle's plan and
// event at once.
#include "app/event_import_dialog.h"
#include "app/main_window.h"
#include "data/rehearsal.h"
#include "lists/plan_page.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// Maps every file that can be opened below the folder, hidden ones included, from its relative
// path to its bytes. Two maps are equal only if the same paths hold the same bytes, so one
// comparison shows any file added, removed, renamed or rewritten. An empty folder leaves no trace
// in the map.
QMap<QString, QByteArray> FilesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

// Answers the preview as the organiser would, after looking at it in the
// real dialog.
class Answer final : public ImportConfirmation {
public:
    explicit Answer(bool import) : import_(import) {}
    bool Confirm(ImportPreviewModel& preview, QWidget* over, double factor) override
    {
        // The dialog is built from the preview but never executed, so nothing waits for a click.
        // Its row count and label text are read out before it goes at the end of the call.
        ImportPreviewDialog dialog(preview, factor, over);
        rows = dialog.table()->model()->rowCount();
        replaces = dialog.findChild<QLabel*>(QStringLiteral("标签_导入替换"))->text();
        ++asked;
        return import_;
    }
    int asked = 0;
    int rows = 0;
    QString replaces;

private:
    bool import_;
};

} // namespace

// Both tests drive a real MainWindow on a temporary data folder. The answers for file dialogs,
// messages and the preview are queued before the action that asks for them.
class EventTransferTest : public QObject {
    Q_OBJECT
private slots:
    void importAsksFirstAndCancelChangesNothing()
    {
        TestEnvironment env;
        // The backup made on import is named after this time, 18:00 giving "18-00-00" in the last
        // check.
        env.clock.now = QDateTime(QDate(2027, 1, 3), QTime(18, 0));
        const QByteArray plan = gbk("奖项,奖品,数量,每次抽取,排除已中奖,可中奖部门\r\n三等奖,蓝牙耳机,5,2,是,\r\n");
        env.writeRunFile(QStringLiteral("奖品名单/抽奖计划.csv"), plan);
        env.writeRunFile(QStringLiteral("奖品名单/当前活动.ini"), gbk("[活动]\r\n开始=2027-01-03T17:30:00\r\n"));
        MainWindow window(env.state);
        const QString bundle = env.desktopDir() + QStringLiteral("/晚会");
        env.fileDialogs.answers = {bundle};
        QTest::mouseClick(xl::testing::FindControl<QPushButton>(window, "按钮_导出活动"), Qt::LeftButton);
        QVERIFY(QFileInfo(bundle + QStringLiteral(".xlevent")).isFile()); // the suffix is added
        QVERIFY2(env.messages.lastText().contains(QStringLiteral("活动已导出到")), qPrintable(env.messages.lastText()));

        // This laptop's plan changes; the bundle would replace it.
        env.writeRunFile(QStringLiteral("奖品名单/抽奖计划.csv"), gbk("奖项,奖品\r\n特等奖,汽车\r\n"));
        // The second file that differs from the bundle; with the plan above it makes the 2 files
        // the preview must announce.
        env.writeRunFile(QStringLiteral("奖品名单/当前活动.ini"), gbk("[活动]\r\n开始=2027-01-02T10:00:00\r\n"));
        window.planPage(); // made, so that it shows the plan in force
        // Taken after both edits and after the plan page exists, so that a difference found later
        // can only come from the import.
        const QMap<QString, QByteArray> before = FilesUnder(env.runDir());
        {
            Answer no(false);
            // Declared after the answer it points to, so it is destroyed first. The inner block
            // ends this scope before the accepting one is set.
            ScopedImportConfirmation scope(&no);
            env.fileDialogs.answers = {bundle + QStringLiteral(".xlevent")};
            QVERIFY(!window.ImportEventFile());
            QCOMPARE(no.asked, 1);
            QVERIFY2(no.replaces.contains(QStringLiteral("将替换这台电脑上的 2 个文件")), qPrintable(no.replaces));
            QCOMPARE(FilesUnder(env.runDir()), before);
        }
        Answer yes(true);
        ScopedImportConfirmation scope(&yes);
        env.fileDialogs.answers = {bundle + QStringLiteral(".xlevent")};
        QVERIFY(window.ImportEventFile());
        QCOMPARE(env.readRunFile(QStringLiteral("奖品名单/抽奖计划.csv")), plan);
        QCOMPARE(xl::testing::FindControl<QLabel>(window, "标签_当前活动")->text(),
                 QStringLiteral("本次活动：1月3日 17:30 起"));
        QList<PlanRound> rounds;
        QString problem;
        // Reads the rounds from the page's table, not from the file: the one round must now be the
        // bundle's 蓝牙耳机, no longer 汽车.
        QVERIFY(window.planPage()->TableRounds(rounds, problem));
        QCOMPARE(rounds.size(), 1);
        QCOMPARE(rounds.first().prize, gbk("蓝牙耳机"));
        QVERIFY(env.messages.lastText().contains(QStringLiteral("导入前备份（2027-01-03 18-00-00）")));
    }

    void aRehearsalNeitherExportsNorImports()
    {
        TestEnvironment env;
        MainWindow window(env.state);
        QVERIFY(StartRehearsal());
        // A usable path is on offer, so a refusal cannot be put down to a file dialog left empty.
        env.fileDialogs.answers = {env.desktopDir() + QStringLiteral("/x.xlevent")};
        QVERIFY(!window.ExportEventFile());
        QVERIFY(!window.ImportEventFile());
        QVERIFY(env.messages.lastText().contains(QStringLiteral("结束彩排")));
        QVERIFY(!QFileInfo::exists(env.desktopDir() + QStringLiteral("/x.xlevent")));
        QVERIFY(EndRehearsal());
    }
};

QTEST_MAIN(EventTransferTest)
#include "test_event_transfer.moc"
