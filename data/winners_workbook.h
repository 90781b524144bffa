#pragma once
// The winners as an Excel workbook beside each results text file: one row
// per winner with the columns 序号, 时间, 抽奖方式, 中奖者或号码, 奖品. A
// second save of the same day adds its rows to the workbook, as the text file
// gets its lines.
#include "runtime/files.h"
#include "runtime/text.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace xl {

struct WinnerRow {
    Text time; // when the draw was made or saved
    Text method; // "转盘抽奖", "宫格抽奖", "姓名号码抽奖"
    Text winner; // the person or number; the level for the wheel
    Text prize; // empty when the draw had none
    bool operator==(const WinnerRow&) const = default;
};

// Which draw wrote a results file, by the end of its name.
enum class ResultsKind { Wheel, Grid, Roster, Other };
ResultsKind ResultsKindOf(const Text& fileName);

// One small reader per draw's line format. Lines that do not follow the
// format are kept whole in the winner column, so nothing is lost. `time` is
// used where the lines carry no time of their own.
QList<WinnerRow> WheelRows(const Text& log);
QList<WinnerRow> GridRows(const Text& log, const Text& time);
QList<WinnerRow> RosterRows(const Text& log, const Text& time);
QList<WinnerRow> ResultRows(ResultsKind kind, const Text& log, const Text& time);

// The workbook's path beside a results text file (".txt" -> ".xlsx").
QString WorkbookPathFor(const QString& textPath);

// The rows of an existing winners workbook (without its title row); false
// with a reason when the file exists but cannot be read as one.
bool ReadWinnerRows(const QString& path, QList<WinnerRow>& rows, QString& reason);

// Adds `rows` to the workbook at `path` (made when missing): the old rows are
// read back, and the whole workbook is written anew through WriteFileBytes.
// The workbook is locked (FileLock) from the read to the write; `before`, when
// given, is called just before the write with the number of rows already
// there, and returning false leaves the workbook as it was.
WriteResult AppendRowsToWorkbook(const QString& path, const QList<WinnerRow>& rows,
                                 const std::function<bool(qsizetype at)>& before = {});

// The workbook beside the results text file `textPath`, to which `log` was
// just appended; `fileName` tells which draw wrote it, `when` when it was
// drawn (now unless given).
WriteResult SaveWorkbookBeside(const QString& textPath, const Text& fileName, const Text& log,
                               const QDateTime& when = {});

} // namespace xl
