#pragma once
// The winners as an Excel workbook beside each results text file: one row
// per winner with the columns 序号, 时间, 抽奖方式, 中奖者或号码, 奖品, 状态
// and 奖项 (the prize plan's round; empty for draws not made by a plan), then
// 工号 and 部门 (of winners drawn from the people list; empty otherwise).
// A second save of the same day adds its rows to the workbook, as the text
// file gets its lines. A workbook of an earlier version (without 状态 or
// 奖项, 工号, 部门) gets the columns with the first rows added; its own rows
// keep them empty.
#include "data/stop_outcome.h"
#include "runtime/files.h"
#include "runtime/text.h"

#include <QList>
#include <QString>

#include <functional>

namespace xl {

struct WinnerRow {
    Text time; // when the draw was made
    Text method; // "转盘抽奖", "宫格抽奖", "姓名号码抽奖"
    Text winner; // the person or number; the level for the wheel
    Text prize; // empty when the draw had none
    Text status; // "中奖", "弃奖", "重抽中奖"; empty in rows of earlier versions
    Text level; // the plan's 奖项; empty without a plan
    Text staffNumber; // 工号, drawn from the people list; empty otherwise
    Text group; // 部门, likewise
    bool operator==(const WinnerRow&) const = default;
};

// The rows of the stops of one opening, in order: one per winner (the grid:
// one per stop, naming its prize). A forfeit adds no row: the absent
// winners of the stop before it become "弃奖", and the next stop's winners
// "重抽中奖".
QList<WinnerRow> WinnerRowsOf(const QList<StopOutcome>& stops);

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

} // namespace xl
