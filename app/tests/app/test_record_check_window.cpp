// "核对抽奖记录…": the window's verdicts are those of --verify, row for row,
// on every stored record, and a record changed by hand shows "不一致".
#include "app/record_check_window.h"
#include "records/record_verify.h"
#include "support/fakes.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTableWidget>
#include <QtTest>

using namespace xl;
using xl::testing::TestEnvironment;

namespace {

// Runs the command-line program with --verify on a record and holds the window's table, summary
// and exit code against what it printed. RunVerify gathers the output and exit code in a Command,
// and CompareWindow reads those lines back row by row. The window must have had its record set and
// Check called before it is compared.
struct Command {
    QStringList lines;
    int exitCode = -1;
};

Command RunVerify(const QString& record)
{
    QProcess process;
    // The empty --lists value matches the empty SetListsFolder in the tests, so both sides check
    // under the same conditions.
    process.start(qEnvironmentVariable("XINGLAN_TEST_BINARY_DIR") + QStringLiteral("/xinglan-draw"),
                  {QStringLiteral("--verify"), record, QStringLiteral("--lists"), QString()});
    process.waitForFinished(60000);
    Command out;
    // Lines end in CR LF on Windows' console.
    out.lines = QString::fromUtf8(process.readAllStandardOutput())
                    .remove(QLatin1Char('\r'))
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    out.exitCode = process.exitCode();
    return out;
}

// The window's rows as --verify would print them, and its verdict column.
void CompareWindow(RecordCheckWindow& window, const Command& command)
{
    QTableWidget* table = window.table();
    // The last printed line is the summary, so five lines mean four rows. With no output the
    // expected count is -1, which no table has, and the comparison stops before last() is called
    // on an empty list.
    QCOMPARE(table->rowCount(), command.lines.size() - 1);
    for (int r = 0; r < table->rowCount(); ++r) {
        const VerdictRow row = ReadVerdictLine(command.lines[r]);
        QCOMPARE(table->item(r, 2)->text(), RecordCheckWindow::VerdictText(int(row.says)));
        QCOMPARE(table->item(r, 3)->text(), row.text);
        // A row without a stop number above 0 must leave this cell empty, not show "0".
        QCOMPARE(table->item(r, 1)->text(), row.stop > 0 ? QString::number(row.stop) : QString());
    }
    QCOMPARE(window.summary()->text(), command.lines.last());
    QCOMPARE(window.exitCode(), command.exitCode);
}

} // namespace

class RecordCheckWindowTest : public QObject {
    Q_OBJECT
private slots:
    void theWindowSaysWhatVerifySays()
    {
        TestEnvironment env;
        const QString folder = QFINDTESTDATA("journal/records");
        QVERIFY(!folder.isEmpty());
        const QStringList records = QDir(folder).entryList({QStringLiteral("*.record.json")}, QDir::Files);
        QVERIFY(records.size() >= 6);
        int stops = 0;
        for (const QString& name : records) {
            const QString path = folder + QLatin1Char('/') + name;
            const Command command = RunVerify(path);
            QVERIFY2(command.lines.size() >= 2, qPrintable(name));
            // Set before ChooseRecord, which takes its path from this answer.
            env.fileDialogs.answers = {path};
            RecordCheckWindow window;
            window.SetListsFolder(QString());
            QVERIFY(window.ChooseRecord());
            window.Check();
            CompareWindow(window, command);
            for (int r = 0; r < window.table()->rowCount(); ++r)
                stops += window.table()->item(r, 2)->text().isEmpty() ? 0 : 1;
        }
        // Keeps the test from passing on tables whose verdict cells are nearly all empty.
        QVERIFY(stops > 10);
    }

    void aChangedRecordShowsDisagreement()
    {
        TestEnvironment env;
        QFile stored(QFINDTESTDATA("journal/records/version3-grid.record.json"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QByteArray content = stored.readAll();
        // Another prize for the first stop than its cell gives.
        const qsizetype at = content.indexOf("\"prize\"");
        QVERIFY(at > 0);
        // Skips the key and its colon to the value's opening quote: "prize": "Pen" becomes
        // "prize": "XPen", still valid JSON.
        const qsizetype open = content.indexOf('"', content.indexOf(':', at) + 1);
        content.insert(open + 1, "X");
        const QString path = env.desktopDir() + QStringLiteral("/changed.record.json");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
        // Closing flushes the buffered bytes, so the separate --verify process reads the whole
        // record.
        out.close();
        const Command command = RunVerify(path);
        QCOMPARE(command.exitCode, 1);
        RecordCheckWindow window;
        window.SetListsFolder(QString());
        window.SetRecord(path);
        window.Check();
        CompareWindow(window, command);
        // CompareWindow only proves that both sides agree; this requires the disagreement itself
        // to be shown.
        QVERIFY(!window.table()->findItems(QStringLiteral("不一致"), Qt::MatchExactly).isEmpty());
    }
};

QTEST_MAIN(RecordCheckWindowTest)
#include "test_record_check_window.moc"
