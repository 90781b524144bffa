#include "data/winners.h"

#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/platform.h"

#include <QFileInfo>

namespace xl {

bool SaveResultsToDesktop(const Text& fileName, const Text& log)
{
    const QString desktop = GetDesktopDirectory();
    const QString path = desktop.isEmpty() ? QString() : desktop + FromGbk(fileName);
    if (path.isEmpty()) {
        TellWriteFailed(FromGbk(fileName));
        return false;
    }
    Text content;
    if (QFileInfo::exists(path)) {
        // A second save of the same day keeps the first one's results.
        content = ReadFileBytes(path);
        if (!content.isEmpty() && !content.endsWith('\n'))
            content.append("\r\n");
    }
    content.append(log);
    if (!WriteFileText(path, content)) {
        TellWriteFailed(path);
        return false;
    }
    return true;
}

SaveOutcome OfferToSaveResults(const Text& log, const Text& fileName)
{
    SaveOutcome outcome = SaveOutcome::NothingToSave;
    if (!log.isEmpty()) {
        if (ShowMessage(G("是否保存抽奖信息？"), 1, G("温馨提示：")) != 0)
            outcome = SaveOutcome::Declined;
        else
            outcome = SaveResultsToDesktop(fileName, log) ? SaveOutcome::Saved : SaveOutcome::Failed;
    }
    StopSound();
    return outcome;
}

} // namespace xl
