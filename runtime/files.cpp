#include "runtime/files.h"

#include "runtime/gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace xl {

Bytes ReadFileBytes(const QString& path)
{
    if (path.trimmed().isEmpty())
        return {};
    QFile file(path);
    if (QFileInfo(file).isDir() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

Text ReadFileText(const QString& path)
{
    Bytes bytes = ReadFileBytes(path);
    if (bytes.isEmpty())
        return {};
    const Text text = BytesToText(bytes);
    // A list or INI file saved by a modern editor in UTF-8 is taken as such.
    if (text.startsWith("\xEF\xBB\xBF") || LooksLikeUtf8(text))
        return Utf8ToGbk(text);
    return text;
}

bool WriteFileText(const QString& path, const Text& text)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isDir() || !info.absoluteDir().exists())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

TextList FindFiles(const QString& folder, const Text& pattern, FindKind kind)
{
    TextList names;
    if (folder.trimmed().isEmpty())
        return names;
    QDir dir(folder);
    if (!dir.exists())
        return names;
    dir.setNameFilters({FromGbk(pattern)});
    QDir::Filters filters = kind == FindKind::Files ? (QDir::Files | QDir::Hidden | QDir::System)
                                                    : (QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    dir.setFilter(filters);
    dir.setSorting(QDir::Unsorted);
    for (const QString& name : dir.entryList())
        names.append(ToGbk(name));
    return names;
}

Bytes BytesLeft(const Bytes& bytes, qsizetype n) { return n < 0 ? Bytes() : bytes.left(n); }

Bytes BlankBytes(qsizetype n) { return n <= 0 ? Bytes() : Bytes(n, '\0'); }

} // namespace xl
