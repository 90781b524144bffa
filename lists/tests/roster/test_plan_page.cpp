// The page "抽奖计划": edited rounds saved and shown again, a bad cell
// refused naming its row with the file untouched, import from a workbook,
// and the template export of an empty plan.
#include "data/paths.h"
#include "data/prize_plan.h"
#include "lists/plan_page.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace xl;
using xl::testing::FindControl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

// Drives a PlanPage as a user would, through its buttons, table cells and scripted dialogs, and
// then compares the bytes of the plan file or a workbook read back. The page loads the plan file
// while it is being constructed, so a case that needs an old plan writes it before making the
// page. Each case builds its TestEnvironment first, since that holds the files, the dialog answers
// and the messages shown. Edits stay in the table, marked as unsaved, until a save succeeds, while
// an import saves by itself.
const char* const kPlanFile = "奖品名单/抽奖计划.csv";

void SetCell(QTableWidget* table, int row, int column, const QVariant& value)
{
    table->item(row, column)->setData(Qt::EditRole, value);
}

} // namespace

class TestPlanPage : public QObject {
    Q_OBJECT

private slots:
    void editedRoundsAreSavedAndShownAgain()
    {
        TestEnvironment env;
        {
            // The inner block destroys this page before the second one is made, so the rows shown
            // later have to come from the saved file.
            PlanPage page;
            QTableWidget* table = page.table();
            QCOMPARE(table->rowCount(), 0);
            FindControl<QPushButton>(page, "按钮_添加轮次")->click();
            FindControl<QPushButton>(page, "按钮_添加轮次")->click();
            SetCell(table, 0, 1, QStringLiteral("三等奖"));
            SetCell(table, 0, 2, QStringLiteral("蓝牙耳机"));
            SetCell(table, 0, 3, 10);
            SetCell(table, 0, 4, 5);
            // Everyone but 管理层 may win the first round.
            SetCell(table, 0, 6, QStringLiteral("除管理层"));
            SetCell(table, 1, 1, QStringLiteral("一等奖"));
            SetCell(table, 1, 2, QStringLiteral("笔记本电脑"));
            // Clearing the check box is saved as 否. Row 0 is left alone and is saved as 是, so a
            // new round starts checked, and the untouched numbers of row 1 are saved as 1 and 1.
            table->item(1, 5)->setCheckState(Qt::Unchecked);
            QVERIFY(page.hasUnsavedChanges());
            // The first prize moves below the second.
            table->setCurrentCell(0, 1);
            // The move acts on the current row: 三等奖 goes from row 0 to row 1, which is why 一等奖
            // comes first in the expected file.
            FindControl<QPushButton>(page, "按钮_下移轮次")->click();
            FindControl<QPushButton>(page, "按钮_保存计划")->click();
            QVERIFY(!page.hasUnsavedChanges());
            QVERIFY(env.messages.shown.isEmpty());
        }
        // The file is GBK with CRLF breaks. The department rule typed as 除管理层 is written with a
        // space, and the second page shows that saved form.
        QCOMPARE(env.readRunFile(QString::fromUtf8(kPlanFile)),
                 gbk("奖项,奖品,数量,每次抽取,排除已中奖,可中奖部门\r\n一等奖,笔记本电脑,1,1,否,\r\n"
                     "三等奖,蓝牙耳机,10,5,是,除 管理层\r\n"));
        PlanPage again;
        QCOMPARE(again.table()->item(1, 6)->text(), QStringLiteral("除 管理层"));
        QCOMPARE(again.table()->rowCount(), 2);
        QCOMPARE(again.table()->item(1, 2)->text(), QStringLiteral("蓝牙耳机"));
        QCOMPARE(again.table()->item(1, 3)->data(Qt::EditRole).toInt(), 10);
    }

    void badCellIsRefusedNamingItsRow()
    {
        TestEnvironment env;
        const QByteArray before = gbk("奖项,奖品,数量\r\n三等奖,耳机,10\r\n");
        env.writeRunFile(QString::fromUtf8(kPlanFile), before);
        PlanPage page;
        FindControl<QPushButton>(page, "按钮_添加轮次")->click();
        SetCell(page.table(), 1, 2, QStringLiteral("音箱"));
        SetCell(page.table(), 1, 3, 2);
        // Three people per draw out of two prizes cannot work. The message counts rounds from 1,
        // so table row 1 is named 第 2 行.
        SetCell(page.table(), 1, 4, 3);
        QVERIFY(!page.SavePlan());
        QVERIFY2(env.messages.lastText().contains(QStringLiteral("第 2 行：每次抽取 3 人多于本轮数量 2 人")),
                 qPrintable(env.messages.lastText()));
        QCOMPARE(env.readRunFile(QString::fromUtf8(kPlanFile)), before);
        QVERIFY(page.hasUnsavedChanges());
    }

    void brokenFileIsToldAndKept()
    {
        TestEnvironment env;
        const QByteArray broken = gbk("奖项,奖品,数量\r\n三等奖,耳机,十\r\n");
        env.writeRunFile(QString::fromUtf8(kPlanFile), broken);
        PlanPage page;
        QCOMPARE(page.table()->rowCount(), 0);
        QCOMPARE(env.messages.shown.size(), 1);
        QVERIFY2(env.messages.lastText().contains(QStringLiteral("第 2 行：数量“十”")),
                 qPrintable(env.messages.lastText()));
        QCOMPARE(env.readRunFile(QString::fromUtf8(kPlanFile)), broken);
    }

    void importReplacesAndSaves()
    {
        TestEnvironment env;
        const QString book = env.desktopDir() + QStringLiteral("/计划.xlsx");
        QVERIFY(WritePlanWorkbook(book, ExamplePlan()));
        env.writeRunFile(QString::fromUtf8(kPlanFile), gbk("奖项,奖品,数量\r\n旧奖,旧奖品,1\r\n"));
        PlanPage page;
        env.fileDialogs.answers = {book};
        env.messages.answers = {0, 0}; // replace the old plan; then the closing message
        QVERIFY(page.ImportPlan());
        QCOMPARE(env.messages.shown.size(), 2);
        QVERIFY(env.messages.shown[0].text.contains(QStringLiteral("用导入的 4 轮替换现在的 1 轮")));
        QVERIFY(env.messages.shown[1].text.contains(QStringLiteral("导入 4 轮")));
        // The plan is read again from disk without the save button being clicked, so this proves
        // that the import itself wrote the four rounds.
        QCOMPARE(ReadPlanFile(RunPathU8(datafile::kPrizePlan)).rounds, ExamplePlan());
        QCOMPARE(page.table()->rowCount(), 4);
        QVERIFY(!page.hasUnsavedChanges());
    }

    void emptyPlanExportsTheTemplate()
    {
        TestEnvironment env;
        PlanPage page;
        // The name is given without an extension. The export adds .xlsx, and the file is read back
        // under that full name.
        const QString target = env.desktopDir() + QStringLiteral("/模板");
        env.fileDialogs.answers = {target};
        QVERIFY(page.ExportPlan());
        const TableRead read = ReadXlsxFile(target + QStringLiteral(".xlsx"));
        QVERIFY2(read.ok, qPrintable(read.problem));
        QCOMPARE(PlanFromTable(read.table).rounds, ExamplePlan());
        QVERIFY(env.messages.lastText().contains(QStringLiteral("模板已导出")));
    }
};

QTEST_MAIN(TestPlanPage)
#include "test_plan_page.moc"
