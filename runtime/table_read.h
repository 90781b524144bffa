#pragma once
// Reading a table of cells from a file people bring: an Excel workbook
// (.xlsx, its first sheet), a CSV file (RFC 4180) or a plain text list (one
// cell per line). Runs without any window and may run on a worker thread.
#include "runtime/files.h"
#include "runtime/text.h"

#include <QList>
#include <QRect>
#include <QString>

#include <atomic>
#include <functional>
#include <vector>

namespace xl {

// Files larger than this are refused with a message (a list of a million
// names is about 20 MB as CSV, and the rows of a full Excel sheet fit).
inline constexpr qint64 kMaxImportFileBytes = 150LL * 1024 * 1024;
// What one table may hold. Rows and columns stop where an Excel sheet does;
// the cells and their text are bounded by the largest list file the program
// reads (kMaxReadableFileBytes), of which an import fills one column, so
// that no file, however made, takes more than some hundreds of MB to read.
inline constexpr qsizetype kMaxImportRows = 1048576;
inline constexpr int kMaxImportColumns = 16384;
inline constexpr qsizetype kMaxImportCells = 8 * kMaxImportRows; // 8,388,608
inline constexpr qint64 kMaxImportTextBytes = kMaxReadableFileBytes / 2; // 250 MB
// The XML of a workbook (its shared strings and sheet together, unpacked),
// read in pieces as it is unpacked: beyond this the workbook is refused.
inline constexpr qint64 kMaxImportXmlBytes = kMaxReadableFileBytes / 2;
// Excel keeps at most this many characters in a cell; a workbook cell that
// holds more keeps its start (enough to show it and to refuse it as no entry).
inline constexpr qsizetype kMaxCellChars = 32767;

// Cells are texts (GB18030, as every text of the program). Rows may have
// different lengths; a missing cell reads as empty and takes no room, so a
// row whose one cell sits in the last column costs one cell, not 16,384.
class TextTable {
public:
    qsizetype rowCount() const { return static_cast<qsizetype>(rowStart_.size()); }
    int columnCount() const { return columns_; }
    Text cell(qsizetype row, int column) const;
    // Cells that hold text (the others read as empty).
    qsizetype cellCount() const { return static_cast<qsizetype>(cells_.size()); }

    // Building the table row by row. Each add returns false, adding nothing,
    // once the table would pass one of the limits above; limitProblem() then
    // says which, in one plain sentence.
    bool startRow();
    // A cell of the current row at `column`, or after the row's last cell
    // when `column` comes before it. An empty cell only widens the table.
    bool addCell(int column, const char* bytes, qsizetype size);
    bool addCell(int column, const Text& text) { return addCell(column, text.constData(), text.size()); }
    // The column of a cell added now after the row's last one.
    int nextColumn() const { return nextColumn_; }
    // The cell after the row's last one (CSV fields, text lines).
    bool addCell(const Text& text) { return addCell(nextColumn_, text.constData(), text.size()); }
    // Text stored once and shown by any number of cells (a workbook's shared
    // strings), so that a long text used a thousand times is kept once.
    struct Piece {
        quint32 begin = 0;
        quint32 size = 0;
    };
    bool keep(const Text& text, Piece& piece);
    bool addCell(int column, Piece piece);
    QString limitProblem() const;

    // Workbook facts that make a column unfit for a list.
    struct Place {
        qsizetype row;
        int column;
    };
    bool addFormulaWithoutValue(Place place);
    bool addMergedCells(const QRect& cells);
    std::vector<Place> formulasWithoutValue; // formulas the file holds no result for
    QList<QRect> mergedCells; // x = column, y = row, both 0-based

private:
    enum class Limit { None, Rows, Columns, Cells, Text };
    bool place(int& column); // where a cell goes; false past the columns
    bool room(qsizetype items, qint64 bytes);
    struct Stored {
        quint32 begin;
        quint32 size;
        qint32 column;
    };
    QByteArray data_;
    std::vector<Stored> cells_; // in rows, each row's in column order
    std::vector<qsizetype> rowStart_; // index of each row's first cell in cells_
    int columns_ = 0;
    int nextColumn_ = 0;
    Limit limit_ = Limit::None;
};

struct TableRead {
    bool ok = false;
    QString problem; // one plain sentence when !ok (without the file name)
    TextTable table;
};

// Progress from 0 to 100; the reader stops with a problem when `cancel` is set.
struct ReadProgress {
    std::atomic<int> percent{0};
    std::atomic<bool> cancel{false};
};

// Reads the file by its extension (.xlsx, .csv, anything else as a text
// list); a workbook is recognised by its content as well.
TableRead ReadTableFile(const QString& path, ReadProgress* progress = nullptr);
// The parts, for callers that hold the content already.
TableRead ReadCsvText(const Text& text, ReadProgress* progress = nullptr);
TableRead ReadXlsxFile(const QString& path, ReadProgress* progress = nullptr);

// A cell as a CSV file holds it: quoted when it holds a comma, a quote or a
// line break (a quote inside doubled), as it is otherwise. A cell that Excel
// would take for a formula (one beginning with "=", "+", "-", "@", a tab or
// a carriage return) gets an apostrophe before it, so that Excel shows it as
// text, and so does one that begins with an apostrophe followed by one of
// these or by another apostrophe; CsvCell takes that apostrophe off again.
Text CsvField(const Text& text);
// The cell a CSV field stands for, the field unquoted: CsvCell of what
// CsvField wrote is the text it was given. ReadCsvText reads every field so.
Text CsvCell(const Text& field);

// The column letters of a 0-based column: 0 -> "A", 26 -> "AA".
QString ColumnName(int column);

} // namespace xl
