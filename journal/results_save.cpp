#include "journal/results_save.h"

#include "data/winners_workbook.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace xl {

namespace {

std::function<bool(int)>& StepHook()
{
    static std::function<bool(int)> hook;
    return hook;
}

bool CutAt(int step)
{
    return StepHook() && StepHook()(step);
}

// Whether the text file at `path` holds `log` at byte `at`. Results files
// only grow, so a later save by another copy does not hide them.
bool TextHolds(const QString& path, qint64 at, const Text& log)
{
    if (path.isEmpty() || at < 0)
        return false;
    const Text content = ReadFileBytes(path);
    return content.size() >= at + log.size() && content.mid(at, log.size()) == log;
}

bool BookHolds(const QString& path, qint64 at, const QList<WinnerRow>& rows)
{
    if (at < 0)
        return false;
    QList<WinnerRow> there;
    QString reason;
    return ReadWinnerRows(path, there, reason) && there.size() >= at + rows.size()
        && there.mid(at, rows.size()) == rows;
}

// Writes `log` to the desktop file `fileName` (`firstPath` first, when
// given) as AppendResultsToFile does; when that fails, `dialogs` offers to
// try again or to choose another place, until it is saved (Saved, `*savedPath`
// where) or the organiser gives up (Failed). `before` is told where each
// attempt writes (see BeforeAppend); when it returns false the save ends at
// once as Failed, asking nothing.
SaveOutcome SaveTextWithRetry(const Text& fileName, const Text& log, QString* savedPath, const QString& firstPath,
                              const std::function<bool(const QString& path, qsizetype at)>& before,
                              SaveDialogs& dialogs)
{
    bool cut = false;
    const auto append = [&](const QString& target) {
        return AppendResultsToFile(target, log, [&](qsizetype at) {
            cut = before && !before(target, at);
            return !cut;
        });
    };
    QString path = firstPath.isEmpty() ? DesktopResultsPath(fileName) : firstPath;
    WriteResult written = path.isEmpty() ? WriteResult{false, QStringLiteral("找不到桌面文件夹")} : append(path);
    while (!written) {
        if (cut)
            return SaveOutcome::Failed;
        const Text shownPath = path.isEmpty() ? fileName : ToGbk(QDir::toNativeSeparators(path));
        if (dialogs.AskToRetry(shownPath, written.reason)) {
            if (path.isEmpty())
                path = DesktopResultsPath(fileName);
            written = path.isEmpty() ? written : append(path);
            continue;
        }
        const QString chosen = dialogs.ChoosePlace(fileName);
        if (chosen.isEmpty())
            return SaveOutcome::Failed;
        path = chosen;
        written = append(path);
    }
    *savedPath = path;
    return SaveOutcome::Saved;
}

} // namespace

void SetSaveStepHook(std::function<bool(int step)> hook)
{
    StepHook() = std::move(hook);
}

bool SavedTextHolds(const SaveProgress& progress, const Text& log)
{
    return progress.textSaved || TextHolds(progress.textPath, progress.textAt, log);
}

SaveProgress SaveProgressIn(const QByteArray& journalContent)
{
    SaveProgress p;
    for (const QJsonObject& note : JournalNotesIn(journalContent)) {
        if (note.contains("record"))
            p.commitment = note.value("record").toString();
        if (note.contains("save")) {
            p.begun = true;
            p.fileName = FromRecordText(note.value("save").toString());
            p.when = QDateTime::fromString(note.value("when").toString(), Qt::ISODate);
        } else if (note.contains("text")) {
            p.textPath = note.value("text").toString();
            p.textAt = qint64(note.value("at").toDouble(-1));
        } else if (note.contains("textSaved")) {
            p.textPath = note.value("textSaved").toString();
            p.textSaved = true;
        } else if (note.contains("book")) {
            p.bookAt = qint64(note.value("at").toDouble(-1));
        } else if (note.contains("bookSaved")) {
            p.bookSaved = true;
        } else if (note.contains("recordSaved")) {
            p.recordSaved = true;
        }
    }
    return p;
}

Text ResultLines(const QList<StopOutcome>& stops)
{
    Text log;
    for (const StopOutcome& stop : stops)
        log += stop.lines;
    return log;
}

SaveOutcome CompleteSave(const std::function<bool(const QJsonObject&)>& note, SaveProgress p, const Text& log,
                         const QList<WinnerRow>& rows, const QJsonObject& opening, SaveDialogs& dialogs, bool* complete)
{
    bool allWritten = true;
    if (!p.when.isValid())
        p.when = CurrentServices().clock->Now();
    if (!p.begun) {
        QJsonObject begin{{"save", RecordText(p.fileName)}, {"when", p.when.toString(Qt::ISODate)}};
        if (!p.commitment.isEmpty())
            begin.insert("record", p.commitment);
        note(begin);
    }
    if (CutAt(1))
        return SaveOutcome::Failed;

    // The text file: where it was being written, when it does not hold the
    // lines yet (the desktop when the save had not got that far).
    if (!p.textSaved && TextHolds(p.textPath, p.textAt, log)) {
        note(QJsonObject{{"textSaved", p.textPath}});
        p.textSaved = true;
    }
    if (!p.textSaved) {
        bool cut = false;
        QString path;
        const SaveOutcome text = SaveTextWithRetry(
            p.fileName, log, &path, p.textPath,
            [&](const QString& target, qsizetype at) {
                note(QJsonObject{{"text", target}, {"at", double(at)}});
                cut = CutAt(2);
                return !cut;
            },
            dialogs);
        if (text != SaveOutcome::Saved || CutAt(3))
            return SaveOutcome::Failed;
        p.textPath = path;
        note(QJsonObject{{"textSaved", path}});
        p.textSaved = true;
    }
    if (CutAt(4))
        return SaveOutcome::Failed;

    // The same winners as workbook rows beside it. The text file holds them
    // already: a failure here is told, and the journal keeps the step open
    // for the next start.
    const QString later = QStringLiteral("；中奖信息已保存在文本文件中，下次启动程序时会提示补全");
    const QString bookPath = WorkbookPathFor(p.textPath);
    if (!p.bookSaved && !rows.isEmpty() && !BookHolds(bookPath, p.bookAt, rows)) {
        bool cut = false;
        const WriteResult book = AppendRowsToWorkbook(bookPath, rows, [&](qsizetype at) {
            note(QJsonObject{{"book", bookPath}, {"at", double(at)}});
            cut = CutAt(5);
            return !cut;
        });
        if (cut || CutAt(6))
            return SaveOutcome::Failed;
        if (!book) {
            dialogs.WriteFailed(bookPath, book.reason + later);
            allWritten = false;
        } else {
            note(QJsonObject{{"bookSaved", bookPath}});
        }
    } else if (!p.bookSaved) {
        note(QJsonObject{{"bookSaved", bookPath}});
    }
    if (CutAt(7))
        return SaveOutcome::Failed;

    // The record of the opening beside both; an opening already filed there
    // is not filed again.
    if (!p.recordSaved && !opening.isEmpty()) {
        const QString recordPath = RecordPathFor(p.textPath);
        const WriteResult record = AddOpeningToRecord(recordPath, opening);
        if (CutAt(8))
            return SaveOutcome::Failed;
        if (!record) {
            dialogs.WriteFailed(recordPath, record.reason + later);
            allWritten = false;
        } else {
            note(QJsonObject{{"recordSaved", recordPath}});
        }
    }
    SetSavedResultsPath(p.fileName, p.textPath);
    if (CutAt(9))
        return SaveOutcome::Failed;
    if (complete)
        *complete = allWritten;
    return SaveOutcome::Saved;
}

SaveOutcome SaveDrawResults(const QList<StopOutcome>& stops, const Text& fileName, ResultsJournal* journal,
                            DrawRecord* record, SaveDialogs& dialogs)
{
    const Text log = ResultLines(stops);
    SaveOutcome outcome = SaveOutcome::NothingToSave;
    if (!log.isEmpty()) {
        outcome = dialogs.AskToSave(WinnerRowsOf(stops).size());
        if (outcome == SaveOutcome::Saved) {
            SaveProgress progress;
            progress.fileName = fileName;
            progress.when = CurrentServices().clock->Now();
            if (record)
                progress.commitment = record->commitment();
            const auto note = [journal](const QJsonObject& n) { return !journal || journal->Note(n); };
            bool complete = true;
            outcome = CompleteSave(note, progress, log, WinnerRowsOf(stops),
                                   record ? record->Opening(true) : QJsonObject(), dialogs, &complete);
            if (outcome == SaveOutcome::Saved && !complete) {
                // Left for the next start, which completes the rest.
                if (journal)
                    journal->Release();
                if (record)
                    record->Release();
            }
            if (outcome == SaveOutcome::Saved)
                dialogs.Saved(SavedResultsPath(fileName), complete);
        }
        if (outcome == SaveOutcome::Failed)
            dialogs.NotSaved();
    }
    // Back to the draw: its music plays on.
    if (outcome != SaveOutcome::Kept)
        StopSound();
    return outcome;
}

} // namespace xl
