// Saving a draw's results to the text file, the workbook and the record:
// a kill at any step followed by the next start leaves each file with the
// winners exactly once, and two copies of the program saving to one file at
// the same time lose nothing.
#include "kit/save_dialogs.h"
#include "app/startup.h"
#include "data/winners.h"
#include "data/winners_workbook.h"
#include "journal/draw_record.h"
#include "journal/journal.h"
#include "journal/results_save.h"
#include "records/draw_kinds.h"
#include "roster/roster_lines.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "support/fakes.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace xl;
using xl::testing::gbk;
using xl::testing::TestEnvironment;

namespace {

const QString kRosterFile = QStringLiteral("2013年3月24日姓名号码抽奖中奖人员名单.txt");

// One opening of the roster window: `count` winners named `prefix`1.., each
// journaled and recorded as the window does.
struct Opening {
    std::unique_ptr<ResultsJournal> journal = std::make_unique<ResultsJournal>(DrawKind::Roster);
    std::unique_ptr<DrawRecord> record = std::make_unique<DrawRecord>(DrawKind::Roster);
    QList<StopOutcome> stops;
    Text log;

    Opening(const char* prefix, int count)
    {
        journal->SetRecord(record.get());
        for (int i = 1; i <= count; ++i) {
            const QByteArray name = QByteArray(prefix) + QByteArray::number(i);
            StopOutcome stop;
            stop.when = QDateTime(QDate(2013, 3, 24), QTime(9, 5, i));
            stop.winners = {name};
            stop.lines = RosterWinnerLine(name);
            journal->Log(stop);
            stops << stop;
            log += stop.lines;
            record->AddStop(QJsonObject{{"winners", QJsonArray{QString::fromLatin1(name)}}});
        }
    }
    SaveOutcome Save()
    {
        return SaveDrawResults(stops, WinnersFileName(DrawKind::Roster), journal.get(), record.get());
    }
    void Finish()
    {
        journal->Finish();
        record->Finish();
    }
    // The process dies: nothing more is written, the locks go.
    void Kill()
    {
        journal.reset();
        record.reset();
    }
};

QStringList RecordCommitments(const QString& path, QList<qsizetype>* stops = nullptr)
{
    QStringList commitments;
    const QJsonObject doc = QJsonDocument::fromJson(ReadFileBytes(path)).object();
    for (const QJsonValue& v : doc.value("openings").toArray()) {
        commitments << v.toObject().value("commitment").toString();
        if (stops)
            *stops << v.toObject().value("stops").toArray().size();
    }
    return commitments;
}

TextList BookWinners(const QString& path)
{
    QList<WinnerRow> rows;
    QString reason;
    if (!ReadWinnerRows(path, rows, reason))
        qWarning("%s", qPrintable(reason));
    TextList winners;
    for (const WinnerRow& row : rows)
        winners << row.winner;
    return winners;
}

// The three files beside each other hold the winners of `openings` once
// each, in order, and nothing is left to recover.
void VerifyAgree(TestEnvironment& env, const QList<const Opening*>& openings, const QStringList& commitments,
                 const QList<qsizetype>& stopsEach)
{
    Text text;
    QList<WinnerRow> rows;
    for (const Opening* o : openings) {
        text += o->log;
        rows += WinnerRowsOf(o->stops);
    }
    QCOMPARE(rows.size(), text.count('\n'));
    const QString txt = env.desktopDir() + QLatin1Char('/') + kRosterFile;
    QCOMPARE(env.readDesktopFile(kRosterFile), text);
    QList<WinnerRow> inBook;
    QString reason;
    QVERIFY(ReadWinnerRows(WorkbookPathFor(txt), inBook, reason));
    QCOMPARE(inBook, rows);
    QList<qsizetype> stops;
    QCOMPARE(RecordCommitments(RecordPathFor(txt), &stops), commitments);
    QCOMPARE(stops, stopsEach);
    QVERIFY(JournalFiles().isEmpty());
    QVERIFY(QDir(env.runDir()).entryList({QStringLiteral("record-*.jsonl")}, QDir::Files).isEmpty());
    QVERIFY(QDir(env.desktopDir()).entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden).isEmpty());
}

void Recover()
{
    RecoverInterruptedDrawsAsking(StopsFromResultLines);
    RecoverInterruptedRecordsTelling();
}

} // namespace

class ResultsSaveTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetSaveStepHook({}); }

    // The closing question: no single click discards results. "不保存"
    // asks again, naming how many results would be lost; "返回" (and the
    // close box, which answers it) keeps everything; a save says where, and
    // its button opens that folder.
    void noSingleClickDiscardsResults_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("questions");
        QTest::newRow("返回") << QList<int>{2} << int(SaveOutcome::Kept) << 1;
        QTest::newRow("不保存, then 返回") << QList<int>{1, 0} << int(SaveOutcome::Kept) << 2;
        QTest::newRow("不保存, confirmed") << QList<int>{1, 1} << int(SaveOutcome::Declined) << 2;
        QTest::newRow("保存") << QList<int>{0, 0} << int(SaveOutcome::Saved) << 2;
        QTest::newRow("保存, open the folder") << QList<int>{0, 1} << int(SaveOutcome::Saved) << 2;
    }
    void noSingleClickDiscardsResults()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, outcome);
        QFETCH(int, questions);
        TestEnvironment env;
        Opening opening("D", 3);
        env.messages.answers = answers;
        QCOMPARE(int(opening.Save()), outcome);
        QCOMPARE(env.messages.shown.size(), questions);
        const testing::ShownMessage& first = env.messages.shown[0];
        QCOMPARE(first.text, QStringLiteral("是否保存抽奖信息？"));
        QCOMPARE(first.title, QStringLiteral("温馨提示："));
        QCOMPARE(first.choices,
                 (QStringList{QStringLiteral("保存"), QStringLiteral("不保存"), QStringLiteral("返回")}));
        const QString txt = env.desktopDir() + QLatin1Char('/') + kRosterFile;
        if (outcome == int(SaveOutcome::Saved)) {
            const testing::ShownMessage& told = env.messages.shown[1];
            QVERIFY2(told.text.contains(QDir::toNativeSeparators(txt)), qPrintable(told.text));
            QCOMPARE(told.choices, (QStringList{QStringLiteral("确定"), QStringLiteral("打开所在文件夹")}));
            QCOMPARE(env.shell.opened, answers[1] == 1 ? QStringList{env.desktopDir()} : QStringList());
            QCOMPARE(env.readDesktopFile(kRosterFile), opening.log);
            return;
        }
        if (questions == 2) {
            const testing::ShownMessage& sure = env.messages.shown[1];
            QVERIFY2(sure.text.contains(QStringLiteral(" 3 条中奖信息")), qPrintable(sure.text));
            QCOMPARE(sure.choices, (QStringList{QStringLiteral("返回"), QStringLiteral("确定不保存")}));
        }
        // Nothing was written; the sound of a draw taken up again plays on.
        QVERIFY(env.desktopFiles().isEmpty());
        QCOMPARE(env.sound.events.contains(QStringLiteral("stop")), outcome == int(SaveOutcome::Declined));
        // Kept: the window goes on with its results and saves them later.
        if (outcome == int(SaveOutcome::Kept)) {
            env.messages.answers = {0, 0};
            QCOMPARE(opening.Save(), SaveOutcome::Saved);
            QCOMPARE(env.readDesktopFile(kRosterFile), opening.log);
        }
    }

    // A kill at each step of the closing save (after an earlier save of the
    // same day), then the next start: every file holds each winner once.
    // Steps: 1 begun, 2 text about to be written, 3 text written, 4 text
    // noted, 5 workbook about to be written, 6 workbook written, 7 workbook
    // noted, 8 record written, 9 all noted; 10: the results journal ended,
    // the record journal not yet.
    void aKillDuringTheSaveIsCompletedOnce_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("toldTextSaved");
        for (int step = 1; step <= 10; ++step)
            QTest::addRow("killed at step %d", step) << step << (step >= 3 && step <= 8);
    }
    void aKillDuringTheSaveIsCompletedOnce()
    {
        QFETCH(int, step);
        QFETCH(bool, toldTextSaved);
        TestEnvironment env;
        Opening first("A", 2);
        QCOMPARE(first.Save(), SaveOutcome::Saved);
        first.Finish();
        const QString firstCommitment = first.record->commitment();

        Opening second("B", 3);
        const QString commitment = second.record->commitment();
        SetSaveStepHook([step](int s) { return s == step; });
        second.Save();
        SetSaveStepHook({});
        if (step == 10)
            second.journal->Finish();
        second.Kill();

        env.messages.shown.clear();
        env.messages.answers = {0};
        Recover();
        // Told what is there already, when the text file holds the lines;
        // asked nothing once everything was written.
        if (step >= 9) {
            QVERIFY(env.messages.shown.isEmpty());
        } else {
            QCOMPARE(env.messages.shown.size(), 1);
            QCOMPARE(env.messages.shown[0].text.contains(QStringLiteral("已保存在文件")), toldTextSaved);
        }
        VerifyAgree(env, {&first, &second}, {firstCommitment, commitment}, {2, 3});
        // A further start changes nothing.
        Recover();
        VerifyAgree(env, {&first, &second}, {firstCommitment, commitment}, {2, 3});
    }

    // The recovery's own save killed half way is completed by the start
    // after it, still once.
    void aKillDuringRecoveryIsCompletedOnce()
    {
        TestEnvironment env;
        Opening opening("C", 2);
        const QString commitment = opening.record->commitment();
        opening.Kill(); // killed while drawing: no save began
        for (int step : {3, 6}) {
            SetSaveStepHook([step](int s) { return s == step; });
            RecoverInterruptedDrawsAsking();
            SetSaveStepHook({});
        }
        Recover();
        VerifyAgree(env, {&opening}, {commitment}, {2});
    }

    // Two copies of the program saving to the same files at the same time:
    // each read-change-write holds the file's lock, so no winner is lost.
    // The stops' lines go to the text file, their rows to the workbook; a
    // second save of the day adds to both; saved elsewhere, the workbook
    // lies beside that file.
    void savesAddLinesAndRows()
    {
        TestEnvironment env;
        const Text name = gbk("2013年3月24日姓名号码抽奖中奖人员名单.txt");
        const QDateTime drawn(QDate(2013, 3, 24), QTime(9, 5, 7));
        const QList<StopOutcome> first = RosterStopsFromLines(RosterWinnerLine(gbk("张伟")), drawn);
        const QList<StopOutcome> second = RosterStopsFromLines(RosterWinnerLine(gbk("王芳")), drawn.addSecs(60));
        env.messages.answers = {0, 0};
        QCOMPARE(SaveDrawResults(first, name, nullptr, nullptr), SaveOutcome::Saved);
        QCOMPARE(SaveDrawResults(second, name, nullptr, nullptr), SaveOutcome::Saved);
        // The question and where the results went, twice; nothing else.
        QCOMPARE(env.messages.shown.size(), 4);
        QVERIFY(env.messages.shown[1].text.contains(QStringLiteral("中奖信息已保存到")));
        QCOMPARE(env.readDesktopFile(FromGbk(name)), first[0].lines + second[0].lines);
        QList<WinnerRow> rows;
        QString reason;
        QVERIFY(ReadWinnerRows(env.desktopDir() + QStringLiteral("/2013年3月24日姓名号码抽奖中奖人员名单.xlsx"), rows,
                               reason));
        QCOMPARE(rows,
                 (QList<WinnerRow>{
                     {gbk("2013年3月24日9时5分7秒"), gbk("姓名号码抽奖"), gbk("张伟"), {}, gbk("中奖")},
                     {gbk("2013年3月24日9时6分7秒"), gbk("姓名号码抽奖"), gbk("王芳"), {}, gbk("中奖")},
                 }));

        env.desktop.folder = env.unwritableFolder();
        env.messages.answers = {0, 1}; // save; the failure: save elsewhere
        env.fileDialogs.answers << env.runDir() + "/elsewhere.txt";
        QCOMPARE(SaveDrawResults(first, name, nullptr, nullptr), SaveOutcome::Saved);
        QVERIFY(ReadWinnerRows(env.runDir() + "/elsewhere.xlsx", rows, reason));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].winner, gbk("张伟"));
    }

    void aFailedWorkbookIsToldAndTheTextStaysSavedOnce()
    {
        TestEnvironment env;
        const QList<StopOutcome> stops = testing::LinesStop(gbk("1  奖品为： 音箱!\r\n"));
        {
            testing::ScopedFileSizeLimit limit(1000); // the text fits, a workbook does not
            if (!limit.active())
                QSKIP("no file size limit on this platform");
            env.messages.answers = {0};
            QCOMPARE(SaveDrawResults(stops, gbk("a宫格抽奖中奖名单.txt"), nullptr, nullptr), SaveOutcome::Saved);
        }
        QCOMPARE(env.readDesktopFile(QStringLiteral("a宫格抽奖中奖名单.txt")), stops[0].lines);
        QVERIFY(!QFile::exists(env.desktopDir() + QStringLiteral("/a宫格抽奖中奖名单.xlsx")));
        // The question, the failure, then where the text went.
        QCOMPARE(env.messages.shown.size(), 3);
        QVERIFY(env.messages.shown[1].text.contains(QStringLiteral("a宫格抽奖中奖名单.xlsx")));
        QVERIFY(env.messages.shown[1].text.contains(QStringLiteral("已保存在文本文件中")));
        QVERIFY(env.messages.lastText().contains(QStringLiteral("中奖信息已保存到")));

        // A workbook that cannot be read is left as it was.
        QFile broken(env.desktopDir() + QStringLiteral("/b宫格抽奖中奖名单.xlsx"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a workbook");
        broken.close();
        env.messages.answers = {0};
        QCOMPARE(SaveDrawResults(stops, gbk("b宫格抽奖中奖名单.txt"), nullptr, nullptr), SaveOutcome::Saved);
        QCOMPARE(env.messages.shown.size(), 6);
        QVERIFY(env.messages.shown[4].text.contains(QStringLiteral("无法读取")));
        QVERIFY(broken.open(QIODevice::ReadOnly));
        QCOMPARE(broken.readAll(), QByteArray("not a workbook"));
    }

    // A journal of an earlier version holds lines alone: the next start
    // reads them with the draw's reader and files the same rows, each at
    // the time of its append, the forfeit as a status.
    void aLinesOnlyJournalStillRecovers()
    {
        TestEnvironment env;
        env.clock.now = QDateTime(QDate(2013, 3, 24), QTime(9, 5, 7));
        {
            ResultsJournal journal(DrawKind::Roster);
            QVERIFY(journal.Append(RosterStopLines({gbk("甲"), gbk("乙")}, gbk("电视"))));
            env.clock.now = env.clock.now.addSecs(60);
            QVERIFY(journal.Append(gbk("△ 弃奖重抽： 乙 未到场，奖品 电视 重新抽取 △\r\n")));
            QVERIFY(journal.Append(RosterStopLines({gbk("丙")}, gbk("电视"))));
        } // killed: the journal stays
        env.clock.now = QDateTime(QDate(2013, 3, 25), QTime(8, 0));
        env.messages.answers = {0};
        Recover();
        QCOMPARE(env.readDesktopFile(kRosterFile),
                 RosterStopLines({gbk("甲"), gbk("乙")}, gbk("电视"))
                     + gbk("△ 弃奖重抽： 乙 未到场，奖品 电视 重新抽取 △\r\n")
                     + RosterStopLines({gbk("丙")}, gbk("电视")));
        QList<WinnerRow> rows;
        QString reason;
        QVERIFY(ReadWinnerRows(WorkbookPathFor(env.desktopDir() + QLatin1Char('/') + kRosterFile), rows, reason));
        const Text method = gbk("姓名号码抽奖");
        QCOMPARE(rows,
                 (QList<WinnerRow>{
                     {gbk("2013年3月24日9时5分7秒"), method, gbk("甲"), gbk("电视"), gbk("中奖")},
                     {gbk("2013年3月24日9时5分7秒"), method, gbk("乙"), gbk("电视"), gbk("弃奖")},
                     {gbk("2013年3月24日9时6分7秒"), method, gbk("丙"), gbk("电视"), gbk("重抽中奖")},
                 }));
        QVERIFY(JournalFiles().isEmpty());
    }

    void twoSaversRacingOnOneFileLoseNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("text") << "text";
        QTest::newRow("workbook") << "workbook";
        QTest::newRow("record") << "record";
    }
    void twoSaversRacingOnOneFileLoseNothing()
    {
        QFETCH(QString, file);
        TestEnvironment env;
        const QString path = env.desktopDir()
            + (file == "text"           ? "/r.txt"
                   : file == "workbook" ? "/r.xlsx"
                                        : "/r.record.json");
        const int each = file == "workbook" ? 15 : 40;
        const auto save = [&](char copy, int i) {
            const Text name = QByteArray(1, copy) + QByteArray::number(i);
            if (file == "text")
                return AppendResultsToFile(path, name + "\r\n").ok;
            if (file == "workbook")
                return AppendRowsToWorkbook(path, {WinnerRow{"t", "m", name, "p"}}).ok;
            return AddOpeningToRecord(path, QJsonObject{{"commitment", QString::fromLatin1(name)}}).ok;
        };
        std::atomic<int> failed{0};
        const auto saver = [&](char copy) {
            for (int i = 0; i < each; ++i)
                if (!save(copy, i))
                    ++failed;
        };
        std::unique_ptr<QThread> a(QThread::create(saver, 'a'));
        std::unique_ptr<QThread> b(QThread::create(saver, 'b'));
        a->start();
        b->start();
        QVERIFY(a->wait(120000) && b->wait(120000));
        QCOMPARE(failed.load(), 0);
        QStringList saved;
        if (file == "text") {
            for (const Text& line : SplitText(ReadFileBytes(path), "\r\n"))
                if (!line.isEmpty())
                    saved << QString::fromLatin1(line);
        } else if (file == "workbook") {
            for (const Text& w : BookWinners(path))
                saved << QString::fromLatin1(w);
        } else {
            saved = RecordCommitments(path);
        }
        QCOMPARE(saved.size(), 2 * each);
        for (char copy : {'a', 'b'})
            for (int i = 0; i < each; ++i)
                QVERIFY(saved.contains(QString(QLatin1Char(copy)) + QString::number(i)));
    }
};

QTEST_MAIN(ResultsSaveTest)
#include "test_results_save.moc"
