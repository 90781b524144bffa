#pragma once
// Writing a one-sheet Excel workbook: libxlsxwriter makes it in a scratch
// folder, and its bytes go to the target through the program's one write
// path, so a failing disk leaves the old workbook as it was.
#include "runtime/files.h"
#include "runtime/text.h"

#include <QList>
#include <QString>

namespace xl {

struct SheetColumn {
    const char* title; // UTF-8
    double width; // in Excel's character widths
    bool numeric = false; // cells holding a whole number are written as numbers
};

// `rows` below the titles (bold); an empty cell stays empty.
WriteResult WriteSheetWorkbook(const QString& path, const char* sheetName, const QList<SheetColumn>& columns,
                               const QList<TextList>& rows);

} // namespace xl
