#include "data/picture_listing.h"

#include "runtime/files.h"
#include "runtime/gbk.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

namespace xl {

namespace {

// Deeper folder chains than this are not pictures anyone keeps on purpose.
constexpr int kMaxDepth = 32;

void ListFolder(QString folder, const Text& pattern, int depth, QSet<QString>& visited, Text& out)
{
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder.append(QLatin1Char('/'));
    // A folder reached twice (through a link back up the tree) is listed once.
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || visited.contains(real) || depth > kMaxDepth)
        return;
    visited.insert(real);

    for (const Text& entry : FindFiles(folder, pattern, FindKind::Files)) {
        QCoreApplication::processEvents();
        const TextList pieces = SplitText(entry, ".");
        const Text base = entry.startsWith('.') || pieces.isEmpty() ? Text() : pieces.first();
        out.append(base).append("\r\n");
    }
    for (const Text& name : FindFiles(folder, pattern, FindKind::Folders)) {
        if (name.startsWith('.'))
            continue;
        ListFolder(folder + FromGbk(name), pattern, depth + 1, visited, out);
    }
}

} // namespace

Text PictureNameListing(const QString& folder, const Text& pattern)
{
    Text out;
    QSet<QString> visited;
    ListFolder(folder, pattern, 0, visited, out);
    return out;
}

} // namespace xl
