#pragma once
// Reading a table of cells from a file people bring: an Excel workbook
// (.xlsx, its first sheet), a CSV file (RFC 4180) or a plain text list (one
// cell per line). Runs without any window and may run on a worker thread.
#include "runtime/text.h"

#include <QList>
#include <QRect>
#include <QString>

#include <atomic>
#include <functional>
#include <vector>

namespace xl {

// Cells are texts (GB18030, as every text of the program). Rows may have
// different lengths; a missing cell reads as empty.
class TextTable {
public:
    qsizetype rowCount() const { return static_cast<qsizetype>(rowStart_.size()); }
    int columnCount() const { return columns_; }
    Text cell(qsizetype row, int column) const;

    void addCell(const char* bytes, qsizetype size);
    void addCell(const Text& text) { addCell(text.constData(), text.size()); }
    void startRow();

    // Workbook facts that make a column unfit for a list.
    struct Place {
        qsizetype row;
        int column;
    };
    std::vector<Place> formulasWithoutValue; // formulas the file holds no result for
    QList<QRect> mergedCells; // x = column, y = row, both 0-based

private:
    QByteArray data_;
    std::vector<qsizetype> cellEnd_; // end offset of each cell in data_
    std::vector<qsizetype> rowStart_; // index of each row's first cell in cellEnd_
    int columns_ = 0;
};

// Files larger than this are refused with a message (a list of a million
// names is about 20 MB as CSV, and the rows of a full Excel sheet fit).
inline constexpr qint64 kMaxImportFileBytes = 150LL * 1024 * 1024;
// Excel's own limit of rows per sheet.
inline constexpr qsizetype kMaxImportRows = 1048576;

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

// The column letters of a 0-based column: 0 -> "A", 26 -> "AA".
QString ColumnName(int column);

} // namespace xl
