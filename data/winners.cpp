#include "data/winners.h"

#include "data/winners_workbook.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>

namespace xl {

WriteResult AppendResultsToFile(const QString& path, const Text& log)
{
    Text content;
    if (const QFileInfo earlier(path); earlier.exists()) {
        // A second save of the same day keeps the first one's results; an
        // earlier file that cannot be read is never replaced.
        content = ReadFileBytes(path);
        if (content.isEmpty() && earlier.size() > 0)
            return WriteResult{false, QStringLiteral("原有的同名文件无法读取，为免覆盖其中的中奖信息，没有写入")};
        if (!content.isEmpty() && !content.endsWith('\n'))
            content.append("\r\n");
    }
    content.append(log);
    return WriteFileText(path, content);
}

QString DesktopResultsPath(const Text& fileName)
{
    const QString desktop = GetDesktopDirectory();
    if (desktop.isEmpty())
        return {};
    QDir().mkpath(desktop); // a desktop folder that was never made is made now
    return desktop + FromGbk(fileName);
}

WriteResult SaveResultsToDesktop(const Text& fileName, const Text& log)
{
    const QString path = DesktopResultsPath(fileName);
    if (path.isEmpty())
        return WriteResult{false, QStringLiteral("找不到桌面文件夹")};
    return AppendResultsToFile(path, log);
}

namespace {

QHash<Text, QString>& SavedPaths()
{
    static QHash<Text, QString> paths;
    return paths;
}

} // namespace

QString SavedResultsPath(const Text& fileName)
{
    return SavedPaths().value(fileName);
}

SaveOutcome SaveResultsWithRetry(const Text& fileName, const Text& log, const QDateTime& when)
{
    QString path = DesktopResultsPath(fileName);
    WriteResult written =
        path.isEmpty() ? WriteResult{false, QStringLiteral("找不到桌面文件夹")} : AppendResultsToFile(path, log);
    while (!written) {
        const Text shownPath = path.isEmpty() ? fileName : ToGbk(QDir::toNativeSeparators(path));
        const Text question = G("保存失败：中奖信息未能保存到文件\r\n") + shownPath + G("\r\n原因：")
            + ToGbk(written.reason) + G("\r\n\r\n中奖信息仍保留在抽奖窗口和备份记录中，原有的文件没有改动。\r\n")
            + G("点【确定】再试一次（例如清理出磁盘空间后），点【取消】另选位置保存。");
        if (ShowMessage(question, 1, G("保存失败：")) == 0) {
            if (path.isEmpty())
                path = DesktopResultsPath(fileName);
            written = path.isEmpty() ? written : AppendResultsToFile(path, log);
            continue;
        }
        const QString suggested = QDir::homePath() + QLatin1Char('/') + FromGbk(fileName);
        const QString chosen = SaveFileDialog(FromGbk(G("另存中奖信息")), suggested, FromGbk(G("文本文件 (*.txt)")));
        if (chosen.isEmpty())
            return SaveOutcome::Failed;
        path = chosen;
        written = AppendResultsToFile(path, log);
    }
    // The same results as an Excel workbook beside the text file. The text
    // file holds them already, so a failure here is told but not retried
    // (a retry would add the results to the text file a second time).
    if (const WriteResult book = SaveWorkbookBeside(path, fileName, log, when); !book)
        TellWriteFailed(WorkbookPathFor(path), book.reason + QStringLiteral("；中奖信息已保存在文本文件中"));
    SavedPaths().insert(fileName, path);
    return SaveOutcome::Saved;
}

SaveOutcome OfferToSaveResults(const Text& log, const Text& fileName)
{
    SaveOutcome outcome = SaveOutcome::NothingToSave;
    if (!log.isEmpty()) {
        if (ShowMessage(G("是否保存抽奖信息？"), 1, G("温馨提示：")) != 0)
            outcome = SaveOutcome::Declined;
        else
            outcome = SaveResultsWithRetry(fileName, log);
        if (outcome == SaveOutcome::Failed)
            ShowMessage(
                G("中奖信息没有保存。\r\n抽奖窗口保持打开，中奖信息仍在窗口中；程序意外退出时，下次启动程序会再次提示保存。"),
                0, G("温馨提示："));
    }
    StopSound();
    return outcome;
}

} // namespace xl
