#include "data/paths.h"

#include "runtime/gbk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace xl {

namespace {
QString& Override()
{
    static QString folder;
    return folder;
}
} // namespace

QString RunDirectory()
{
    QString folder = Override();
    if (folder.isEmpty())
        folder = qEnvironmentVariable(kRunDirEnv);
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    return QDir::cleanPath(folder);
}

void SetRunDirectory(const QString& folder) { Override() = folder; }

QString NativeName(const Text& gbkRelative)
{
    QString name = FromGbk(gbkRelative);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name;
}

QString RunPath(const Text& gbkRelative)
{
    QString rel = NativeName(gbkRelative);
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return QDir::cleanPath(RunDirectory() + QLatin1Char('/') + rel);
}

QString RunPathU8(const char* utf8Relative) { return RunPath(G(utf8Relative)); }

bool IsSafeFileName(const Text& name)
{
    // Checked on the characters, not the bytes: a GBK character whose second
    // byte is 0x5C (運, 誠, 錦) is no separator.
    const QString decoded = FromGbk(name);
    for (const QChar c : decoded)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() == 0)
            return false;
    const QString trimmed = decoded.trimmed();
    return !trimmed.isEmpty() && trimmed != QLatin1String(".") && trimmed != QLatin1String("..");
}

QString PicturePath(const char* utf8Folder, const Text& name, const char* extension)
{
    if (!IsSafeFileName(name))
        return {};
    const QString path = RunPath(G(utf8Folder) + name + extension);
    if (QFileInfo::exists(path))
        return path;
    // The listings find pictures without regard to letter case ("X.PNG" is
    // listed as "X"), so the picture is looked up the same way.
    const QFileInfo wanted(path);
    const QDir folder = wanted.dir();
    const QString fileName = wanted.fileName();
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return path;
}

QString SoundPath(const char* utf8Name) { return RunPath(G(datafile::kMusicFolder) + G(utf8Name)); }

void EnsureDataFolders()
{
    const QDir run(RunDirectory());
    for (const char* folder : {"奖品名单", "奖品", "宫格抽", "宫格抽/奖品", "Music"})
        run.mkpath(QString::fromUtf8(folder));
}

} // namespace xl
