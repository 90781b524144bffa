/*
 * Decides which folder holds the program's data and turns relative GBK or UTF-8 names into full
 * paths under it. CurrentRunDirectoryChoice looks first at the folder set by SetRunDirectory and
 * the environment variable, then at a choice remembered for the run; RunDirectory makes a path of
 * it, and RunPath, PicturePath and SoundPath build on that. Because the folder is asked for on
 * each call, a later SetRunDirectory moves the paths built after it, not those already handed out.
 */
#include "data/paths.h"

#include "runtime/services.h"

#include "runtime/gbk.h"
#include "runtime/platform_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace xl {

namespace {
QString& Override()
{
    static QString folder;
    return folder;
}

// An empty folder stays empty, which the callers read as "not given".
QString Clean(const QString& folder)
{
    return folder.isEmpty() ? folder : QDir::cleanPath(folder);
}

// The choice made from the executable's folder and the user's data folder,
// made once a run (the environment variable and SetRunDirectory are looked at
// on every call, as tests change them).
const RunDirectoryChoice& InstalledChoice()
{
    static const RunDirectoryChoice choice = [] {
        RunDirectoryPlaces places = CurrentRunDirectoryPlaces();
        // Cleared so that a folder set for a while is not remembered for the rest of the run;
        // CurrentRunDirectoryChoice deals with both before it comes here.
        places.set.clear();
        places.environment.clear();
        return ChooseRunDirectory(places);
    }();
    return choice;
}
} // namespace

// Serves two ends: EnsureDataFolders creates these folders, and HoldsDataFolders knows a data
// folder by any one of them. A name added here also widens what counts as a portable copy.
const QStringList& DataFolderNames()
{
    static const QStringList names{QStringLiteral("奖品名单"), QStringLiteral("奖品"), QStringLiteral("宫格抽"),
                                   QStringLiteral("宫格抽/奖品"), QStringLiteral("Music")};
    return names;
}

bool HoldsDataFolders(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    for (const QString& name : DataFolderNames()) {
        if (QFileInfo(dir.filePath(name)).isDir())
            return true;
    }
    return false;
}

// The first place that applies wins: set, environment, program folder, user data. The choice
// depends on `places` and on which folders exist; nothing is created.
RunDirectoryChoice ChooseRunDirectory(const RunDirectoryPlaces& places)
{
    RunDirectoryChoice choice;
    if (!places.set.isEmpty()) {
        choice.folder = Clean(places.set);
        choice.source = RunDirectorySource::Set;
        return choice;
    }
    if (!places.environment.isEmpty()) {
        choice.folder = Clean(places.environment);
        choice.source = RunDirectorySource::Environment;
        return choice;
    }
    const QString program = Clean(places.programFolder);
    const bool portableData = HoldsDataFolders(program);
    // Data beside the program is not enough, as the draws must also write there. In a folder that
    // takes no new files, that data can still serve as the starter folder below.
    if (portableData && places.programFolderWritable) {
        choice.folder = program;
        choice.source = RunDirectorySource::Portable;
        return choice;
    }
    choice.folder = Clean(places.userDataFolder);
    choice.source = RunDirectorySource::UserData;
    if (!program.isEmpty()) {
        // A program in "/usr/bin" gives "/usr/share/" plus the program folder name. This path is
        // filled in whether or not the folder exists; starterFolder is set only to one that does.
        choice.installedStarterFolder =
            QDir::cleanPath(program + QStringLiteral("/../share/") + QLatin1String(kProgramFolderName));
        if (QFileInfo(choice.installedStarterFolder).isDir())
            choice.starterFolder = choice.installedStarterFolder;
        else if (portableData)
            choice.starterFolder = program;
    }
    return choice;
}

RunDirectoryPlaces CurrentRunDirectoryPlaces()
{
    RunDirectoryPlaces places;
    places.set = Override();
    places.environment = qEnvironmentVariable(kRunDirEnv);
    places.programFolder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    places.programFolderWritable = FolderTakesNewFiles(places.programFolder);
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!shared.isEmpty())
        places.userDataFolder = shared + QLatin1Char('/') + QLatin1String(kProgramFolderName);
    return places;
}

RunDirectoryChoice CurrentRunDirectoryChoice()
{
    RunDirectoryPlaces places;
    places.set = Override();
    places.environment = qEnvironmentVariable(kRunDirEnv);
    // The other places can stay empty here, since ChooseRunDirectory returns on either of these
    // two before it reads them.
    if (!places.set.isEmpty() || !places.environment.isEmpty())
        return ChooseRunDirectory(places);
    // Without an application object there is no executable folder to go by
    // (helper code run before start-up): the current folder, not remembered.
    if (!QCoreApplication::instance()) {
        RunDirectoryChoice here;
        here.folder = QDir::cleanPath(QDir::currentPath());
        here.source = RunDirectorySource::Portable;
        return here;
    }
    return InstalledChoice();
}

QString RunDirectory()
{
    QString folder = CurrentRunDirectoryChoice().folder;
    // Happens when the system names no place for user data and the program folder is not used
    // either.
    if (folder.isEmpty())
        folder = QDir::currentPath();
    return QDir::cleanPath(folder);
}

void SetRunDirectory(const QString& folder)
{
    Override() = folder;
}

QString WorkFolder()
{
    const QString rehearsal = RehearsalFolder();
    return rehearsal.isEmpty() ? RunDirectory() : rehearsal;
}

QString NativeName(const Text& gbkRelative)
{
    // Decoded before the backslashes are replaced: on the raw bytes, a GBK character with 0x5C as
    // its second byte would be torn apart.
    QString name = FromGbk(gbkRelative);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name;
}

QString RunPath(const Text& gbkRelative)
{
    QString rel = NativeName(gbkRelative);
    // The constants may begin with a backslash, by now a slash: "\奖品名单\封存.json" ends up as
    // "奖品名单/封存.json" under the run directory. The cleanPath below resolves "..", so a name that
    // comes from a list has to pass IsSafeFileName first, as in PicturePath.
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return QDir::cleanPath(RunDirectory() + QLatin1Char('/') + rel);
}

QString RunPathU8(const char* utf8Relative)
{
    return RunPath(G(utf8Relative));
}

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

// Empty only for a refused name. When no picture is found, the path as asked for comes back, so
// the caller still has to test whether the file exists.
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

QString SoundPath(const char* utf8Name)
{
    return RunPath(G(datafile::kMusicFolder) + G(utf8Name));
}

// Goes on after a failure, so the result names each folder that could not be made; it is empty
// when all are there. A folder that already exists counts as made.
QStringList EnsureDataFolders()
{
    QStringList failed;
    const QDir run(RunDirectory());
    for (const QString& folder : DataFolderNames()) {
        if (!run.mkpath(folder))
            failed.append(run.filePath(folder));
    }
    return failed;
}

} // namespace xl
