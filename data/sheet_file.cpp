/*
 * Builds a one-sheet workbook with libxlsxwriter in a temporary folder, reads the finished file
 * back and passes its bytes to WriteFileBytes. Nothing before that last call touches the target
 * path, so an earlier failure returns its reason and leaves the target alone. Cells arrive as GBK
 * and are converted to UTF-8; titles go in unchanged.
 */
#include "data/sheet_file.h"

#include "runtime/gbk.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace xl {

WriteResult WriteSheetWorkbook(const QString& path, const char* sheetName, const QList<SheetColumn>& columns,
                               const QList<TextList>& rows)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return WriteResult{false, QStringLiteral("无法建立临时文件夹（%1）").arg(scratch.errorString())};
    const QString madePath = scratch.filePath(QStringLiteral("sheet.xlsx"));
    const QByteArray scratchPath = QFile::encodeName(madePath);
    const QByteArray scratchDir = QFile::encodeName(scratch.path());
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(scratchDir.constData());
    lxw_workbook* book = workbook_new_opt(scratchPath.constData(), &options);
    if (!book)
        return WriteResult{false, QStringLiteral("无法生成 Excel 工作簿")};
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    for (int c = 0; c < columns.size(); ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), columns[c].title, bold);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), columns[c].width, nullptr);
    }
    lxw_row_t r = 1;
    lxw_error written = LXW_NO_ERROR;
    for (const TextList& row : rows) {
        // Cells beyond the last column are dropped, and a short row leaves its remaining cells
        // blank.
        for (int c = 0; c < row.size() && c < columns.size() && written == LXW_NO_ERROR; ++c) {
            const Text& cell = row[c];
            if (cell.isEmpty())
                continue;
            bool whole = false;
            const qlonglong number = cell.toLongLong(&whole);
            // In a numeric column "007" is stored as the number 7; in a text column it stays
            // "007". "1.5" is not a whole number and is stored as text in both.
            if (columns[c].numeric && whole)
                written = worksheet_write_number(sheet, r, lxw_col_t(c), double(number), nullptr);
            else
                written = worksheet_write_string(sheet, r, lxw_col_t(c), FromGbk(cell).toUtf8().constData(), nullptr);
        }
        if (written != LXW_NO_ERROR)
            break;
        // Skipped by the break above, so `r` still names the failing row. It counts from 0 with
        // the titles at 0: a fault in the first data row has r = 1 and is reported as row 2.
        ++r;
    }
    // A cell the sheet cannot hold (longer than Excel keeps) fails the whole
    // workbook: a row without it would look complete.
    if (written != LXW_NO_ERROR) {
        // Closing is also what frees the workbook; its result is ignored because the earlier error
        // is the one to report.
        workbook_close(book);
        return WriteResult{false,
                           QStringLiteral("无法生成 Excel 工作簿（第 %1 行：%2）")
                               .arg(r + 1)
                               .arg(QString::fromUtf8(lxw_strerror(written)))};
    }
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        return WriteResult{false,
                           QStringLiteral("无法生成 Excel 工作簿（%1）").arg(QString::fromUtf8(lxw_strerror(closed)))};
    QFile made(madePath);
    if (!made.open(QIODevice::ReadOnly))
        return WriteResult{false, QStringLiteral("无法读取生成的 Excel 工作簿（%1）").arg(made.errorString())};
    const QByteArray bytes = made.readAll();
    if (bytes.isEmpty())
        return WriteResult{false, QStringLiteral("生成的 Excel 工作簿是空的")};
    return WriteFileBytes(path, bytes);
}

} // namespace xl
