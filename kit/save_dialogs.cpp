/*
 * Puts the steps of saving a draw's results to the user as message boxes and turns the index of
 * the button pressed into an outcome. The last overload of SaveDrawResults hands these dialogs to
 * the general one.
 */
#include "kit/save_dialogs.h"

#include "data/winners.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QDir>
#include <QFileInfo>

namespace xl {

SaveOutcome MessageSaveDialogs::AskToSave(qsizetype results)
{
    // No single click discards results: "不保存" asks once more, and "返回"
    // goes back to the draw with everything kept.
    const Text title = G("温馨提示：");
    const int answer = AskMessage(G("是否保存抽奖信息？"), {G("保存"), G("不保存"), G("返回")}, 2, title);
    // Saved here is only the user's choice; nothing has been written yet.
    if (answer == 0)
        return SaveOutcome::Saved;
    // Only button 1 leads on to discarding; any other answer keeps the results.
    if (answer != 1)
        return SaveOutcome::Kept;
    const Text sure = G("不保存将删除本次抽奖的 ") + IntegerToText(results)
        + G(" 条中奖信息（窗口和备份记录中的都会删除，抽奖记录中会记下本次打开未保存），删除后无法找回。\r\n\r\n确定不保存吗？");
    // The buttons are the other way round from the first question: going back is now 0, and only 1
    // declines.
    return AskMessage(sure, {G("返回"), G("确定不保存")}, 0, title) == 1 ? SaveOutcome::Declined : SaveOutcome::Kept;
}

bool MessageSaveDialogs::AskToRetry(const Text& shownPath, const QString& reason)
{
    const Text question = G("保存失败：中奖信息未能保存到文件\r\n") + shownPath + G("\r\n原因：") + ToGbk(reason)
        + G("\r\n\r\n中奖信息仍保留在抽奖窗口和备份记录中，原有的文件没有改动。\r\n")
        + G("点【确定】再试一次（例如清理出磁盘空间后），点【取消】另选位置保存。");
    // True means try the same file again, false means choose another place.
    return ShowMessage(question, 1, G("保存失败：")) == 0;
}

QString MessageSaveDialogs::ChoosePlace(const Text& fileName)
{
    const QString suggested = QDir::homePath() + QLatin1Char('/') + FromGbk(fileName);
    return SaveFileDialog(FromGbk(G("另存中奖信息")), suggested, FromGbk(G("文本文件 (*.txt)")));
}

void MessageSaveDialogs::WriteFailed(const QString& path, const QString& reason)
{
    TellWriteFailed(path, reason);
}

void MessageSaveDialogs::Saved(const QString& textPath, bool complete)
{
    const QFileInfo file(textPath);
    // The companion files are mentioned only when the save was complete.
    const Text beside =
        complete ? G("\r\n同名的 Excel 表格（.xlsx）和抽奖记录（.record.json）在同一文件夹中。") : Text();
    // Button 1 opens the folder, so the path passed on leaves out the file name.
    if (AskMessage(G("中奖信息已保存到：\r\n") + ToGbk(QDir::toNativeSeparators(file.absoluteFilePath())) + beside,
                   {G("确定"), G("打开所在文件夹")}, 0, G("保存成功："))
        == 1)
        ShellOpen(file.absolutePath());
}

void MessageSaveDialogs::NotSaved()
{
    ShowMessage(
        G("中奖信息没有保存。\r\n抽奖窗口保持打开，中奖信息仍在窗口中；程序意外退出时，下次启动程序会再次提示保存。"),
        0, G("温馨提示："));
}

SaveOutcome SaveDrawResults(const QList<StopOutcome>& stops, const Text& fileName, ResultsJournal* journal,
                            DrawRecord* record)
{
    // The dialogs hold no state, so a local object is enough for one call.
    MessageSaveDialogs dialogs;
    return SaveDrawResults(stops, fileName, journal, record, dialogs);
}

bool WarnIfClockBehind()
{
    const Text warning = ClockBehindWarning();
    // An empty warning means there is nothing to tell, so no box appears.
    if (warning.isEmpty())
        return false;
    ShowMessage(warning, 0, G("温馨提示："));
    return true;
}

} // namespace xl
