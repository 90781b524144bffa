#pragma once
// The questions of saving a draw's results, asked with message boxes: the
// closing save of every draw window and the saves start-up completes.
#include "journal/results_save.h"

namespace xl {

class MessageSaveDialogs : public SaveDialogs {
public:
    // "是否保存抽奖信息？" ("保存" / "不保存" / "返回", "温馨提示："). "返回"
    // (also Escape and the close box) is Kept. "不保存" asks once more,
    // naming how many results would be lost, and is Declined only when
    // confirmed.
    SaveOutcome AskToSave(qsizetype results) override;
    // "保存失败：" with OK (try again) and Cancel (another place).
    bool AskToRetry(const Text& shownPath, const QString& reason) override;
    // A save dialog starting in the home folder.
    QString ChoosePlace(const Text& fileName) override;
    void WriteFailed(const QString& path, const QString& reason) override;
    // Says where, with a button that opens the folder.
    void Saved(const QString& textPath, bool complete) override;
    void NotSaved() override;
};

// SaveDrawResults asking with message boxes.
SaveOutcome SaveDrawResults(const QList<StopOutcome>& stops, const Text& fileName, ResultsJournal* journal,
                            DrawRecord* record);

// Before a draw: tells ClockBehindWarning when there is one. Returns whether
// it did.
bool WarnIfClockBehind();

} // namespace xl
