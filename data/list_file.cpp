#include "data/list_file.h"

#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/seeded_random.h"

#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>

#include <future>

namespace xl {

QString EntryCellProblem(const Text& cell)
{
    if (cell.contains('\n') || cell.contains('\r'))
        return QStringLiteral("里有换行，请去掉换行");
    if (cell.size() > kMaxListEntryBytes)
        return QStringLiteral("太长（超过 200 个汉字或 400 个字母）");
    return {};
}

qsizetype ZeroByteLine(const QByteArray& bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    if (zero < 0)
        return 0;
    qsizetype line = 1;
    for (qsizetype i = 0; i < zero; ++i)
        line += bytes[i] == '\n' || (bytes[i] == '\r' && bytes[i + 1] != '\n');
    return line;
}

QString ZeroByteProblem(qsizetype line)
{
    return QStringLiteral("第 %1 行有空字符，文件可能已损坏；请用 Excel 打开检查后另存，或重新导入").arg(line);
}

namespace {

// The lines of a list file's bytes, longer ones left out, found without
// writing to the bytes.
struct FoundEntries {
    TextList::Ranges ranges;
    QList<qsizetype> refused;
};

FoundEntries FindEntries(const QByteArray& fileBytes)
{
    FoundEntries found;
    found.ranges = FindLines(DecodeTextFile(fileBytes));
    QList<TextList::Span>& spans = found.ranges.spans;
    const auto tooLong = [](const TextList::Span& span) { return span.size > kMaxListEntryBytes; };
    qsizetype kept = 0;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        if (tooLong(spans.at(i)))
            found.refused.append(i + 1);
        else if (!found.refused.isEmpty())
            spans[kept++] = spans.at(i);
        else
            ++kept;
    }
    spans.resize(kept);
    return found;
}

} // namespace

ListFileRead ReadListEntries(const QString& path)
{
    return ListEntriesIn(ReadFileBytes(path));
}

ListFileRead ListEntriesIn(const QByteArray& fileBytes)
{
    FoundEntries found = FindEntries(fileBytes);
    return ListFileRead{TextList::FromRanges(std::move(found.ranges)), std::move(found.refused)};
}

Text RefusedEntriesMessage(const QString& path, const ListFileRead& read)
{
    if (read.refused.isEmpty())
        return {};
    constexpr qsizetype kNamed = 10;
    Text lines;
    for (qsizetype i = 0; i < read.refused.size() && i < kNamed; ++i)
        lines.append(i == 0 ? Text() : G("、")).append(IntegerToText(read.refused[i]));
    if (read.refused.size() > kNamed)
        lines.append(G(" 等共 ") + IntegerToText(read.refused.size()) + G(" 行"));
    return G("名单文件\r\n") + ToGbk(QDir::toNativeSeparators(path)) + G("\r\n第 ") + lines
        + G(" 行太长（超过 200 个汉字或 400 个字母），不像是姓名、号码或奖品，已跳过。\r\n")
        + G("请检查该文件的换行，或是否选错了文件。");
}

ListFileRead LoadListFile(const QString& path, QString* sha256Hex)
{
    // A list of a million names takes a moment to read: the cursor says so.
    constexpr qint64 kLargeList = 4 * 1024 * 1024;
    const bool large =
        QFileInfo(path).size() > kLargeList && qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (large)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QByteArray bytes = ReadFileBytes(path);
    // The digest of a long file is made on a thread of its own while the
    // lines are found; both only read the bytes.
    constexpr qsizetype kDigestApart = 256 * 1024;
    std::future<QString> digest;
    if (sha256Hex && bytes.size() >= kDigestApart)
        digest = std::async(std::launch::async, [&bytes] { return Sha256Hex(bytes); });
    else if (sha256Hex)
        *sha256Hex = Sha256Hex(bytes);
    FoundEntries found = FindEntries(bytes);
    if (digest.valid())
        *sha256Hex = digest.get();
    // The entries become the bytes themselves once nobody else reads them.
    bytes = QByteArray();
    ListFileRead read{TextList::FromRanges(std::move(found.ranges)), std::move(found.refused)};
    if (large)
        QGuiApplication::restoreOverrideCursor();
    return read;
}

} // namespace xl
