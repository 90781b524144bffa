#pragma once
// Reading a list file (names, numbers, prizes) with the checks that keep a
// broken or hostile file from freezing the draw.
#include "runtime/text.h"

#include <QString>

namespace xl {

// The longest entry a list takes, in bytes (200 Chinese characters or 400
// letters and digits). A longer line is no name, number or prize: it is a
// file without line breaks the program understands, or a wrong file.
inline constexpr qsizetype kMaxListEntryBytes = 400;

// Why a cell of a table the program keeps (a column of the people list or
// of the prize plan) cannot be an entry: a line break inside it, or more
// bytes than a list entry takes. Empty when it can; else what is wrong, to
// follow the column's title: "里有换行，请去掉换行" or "太长（超过 200 个汉字或
// 400 个字母）".
QString EntryCellProblem(const Text& cell);

// The line (1-based, any line end counted) of the first zero byte in a
// file's bytes; 0 when there is none. A text stops at a zero byte, so a
// table the program keeps refuses a file that holds one rather than read
// only the part before it.
qsizetype ZeroByteLine(const QByteArray& bytes);
// The problem to tell for it, naming the line.
QString ZeroByteProblem(qsizetype line);

struct ListFileRead {
    TextList entries; // the list, longer entries left out
    QList<qsizetype> refused; // 1-based line numbers of the entries left out
};

// Reads and splits the list file at `path`, leaving out entries longer than
// kMaxListEntryBytes. Blank entries are kept (each list says how it treats
// them).
ListFileRead ReadListEntries(const QString& path);
// The same from a list file's bytes as they were read.
ListFileRead ListEntriesIn(const QByteArray& fileBytes);

// What to tell the user of the lines of the file at `path` that were left
// out, naming them; empty when none was. Shown with kRefusedEntriesTitle.
Text RefusedEntriesMessage(const QString& path, const ListFileRead& read);
inline constexpr const char* kRefusedEntriesTitle = "温馨提示：";

// ReadListEntries, with the wait cursor on for a large file. With
// `sha256Hex`, it gets the digest of the very bytes the list was taken from.
// The caller tells RefusedEntriesMessage.
ListFileRead LoadListFile(const QString& path, QString* sha256Hex = nullptr);

} // namespace xl
