/*
 * Switches the program into and out of rehearsal by setting or clearing one shared folder path; a
 * non-empty path is what marks a rehearsal as running.
 */
#include "data/rehearsal.h"

#include "data/paths.h"
#include "data/winners.h"
#include "runtime/services.h"

#include <QDir>

namespace xl {

QString RehearsalFolderPath()
{
    return RunDirectory() + QStringLiteral("/彩排");
}

bool StartRehearsal(QString* problem)
{
    const QString folder = RehearsalFolderPath();
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder + QStringLiteral("/桌面"))) {
        if (problem)
            *problem = QStringLiteral("无法建立文件夹 %1").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // Set only once the folder exists, so a failed start does not turn the rehearsal on.
    SetRehearsalFolder(folder);
    ForgetSavedResults(); // none of an earlier rehearsal
    return true;
}

bool EndRehearsal(QString* problem)
{
    // Copied before the path is cleared, since the removal below still needs it.
    const QString folder = RehearsalFolder();
    if (folder.isEmpty())
        return true;
    ForgetSavedResults(); // the rehearsal's own
    SetRehearsalFolder({});
    if (!QDir(folder).removeRecursively()) {
        if (problem)
            *problem = QStringLiteral("彩排的文件没有全部删除：%1").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    return true;
}

bool InRehearsal()
{
    return !RehearsalFolder().isEmpty();
}

} // namespace xl
