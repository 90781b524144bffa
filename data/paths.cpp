#include "data/paths.h"

#include "runtime/gbk.h"

#include <QCoreApplication>
#include <QDir>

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
    if (name.contains('/') || name.contains('\\') || name.contains(':') || name.contains('\0'))
        return false;
    const Text trimmed = name.trimmed();
    return trimmed != "." && trimmed != ".." && !name.contains("..");
}

QString PicturePath(const char* utf8Folder, const Text& name, const char* extension)
{
    if (!IsSafeFileName(name))
        return {};
    return RunPath(G(utf8Folder) + name + extension);
}

QString SoundPath(const char* utf8Name) { return RunPath(G(datafile::kMusicFolder) + G(utf8Name)); }

void EnsureDataFolders()
{
    const QDir run(RunDirectory());
    for (const char* folder : {"奖品名单", "奖品", "宫格抽", "宫格抽/奖品", "Music"})
        run.mkpath(QString::fromUtf8(folder));
}

} // namespace xl
