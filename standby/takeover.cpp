/*
 * Files the draws left open in the followed journals without asking anyone, and gathers what went
 * wrong in a TakeoverReport. TakeOverEvening goes on to the filing only if the follower agrees to
 * take over. FileInterruptedDraws then settles the plan switch, recovers the results and last the
 * records. FilingDialogs stands in for the user during the results step and writes into the same
 * report.
 */
#include "standby/takeover.h"

#include "data/paths.h"
#include "data/program_settings.h"
#include "journal/draw_record.h"
#include "journal/journal.h"
#include "journal/results_save.h"
#include "records/draw_kinds.h"
#include "runtime/gbk.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace xl {

namespace {

// Saves every result left behind, and says what failed.
class FilingDialogs final : public RecoveryDialogs, public SaveDialogs {
public:
    explicit FilingDialogs(TakeoverReport& report) : report_(report) {}
    bool AskToSave(const Text&) override
    {
        ++report_.resultsFiled;
        return true;
    }
    // Discarding is refused, as nobody is there to confirm the loss of a result.
    bool ConfirmDiscard() override { return false; }
    void TellKept() override { report_.problems.append(QStringLiteral("主电脑的中奖记录未能保存，已保留。")); }
    SaveDialogs& saving() override { return *this; }

    SaveOutcome AskToSave(qsizetype) override { return SaveOutcome::Saved; }
    bool AskToRetry(const Text& shownPath, const QString& reason) override
    {
        // Nobody can put the path right meanwhile, so the reason is noted and a retry declined.
        report_.problems.append(FromGbk(shownPath) + QStringLiteral("：") + reason);
        return false;
    }
    QString ChoosePlace(const Text&) override { return {}; }
    void WriteFailed(const QString& path, const QString& reason) override
    {
        report_.problems.append(QDir::toNativeSeparators(path) + QStringLiteral("：") + reason);
    }
    void Saved(const QString&, bool) override {}
    void NotSaved() override {}

private:
    // Borrowed from the caller, so the report must outlive this object.
    TakeoverReport& report_;
};

} // namespace

namespace {

// Whether the number and name draw the main laptop had open drew by the
// prize plan: its opening names the plan.
bool MainDrewByPlan()
{
    // One journal whose opening lists a "plan" role is enough. An opening without "lists" gives an
    // empty array and counts as no.
    for (const QString& name : QDir(WorkFolder()).entryList({QStringLiteral("record-roster-*.jsonl")}, QDir::Files)) {
        const QJsonObject opening = OpeningFromJournal(ReadFileBytes(WorkFolder() + QLatin1Char('/') + name));
        for (const QJsonValue& list : opening.value(QStringLiteral("lists")).toArray())
            if (list.toObject().value(QStringLiteral("role")).toString() == QLatin1String("plan"))
                return true;
    }
    return false;
}

} // namespace

TakeoverReport FileInterruptedDraws()
{
    TakeoverReport report;
    // The same draw at the same place: by the plan when the main laptop's was.
    if (MainDrewByPlan() && !SwitchOn(ProgramSwitch::DrawByPlan))
        if (const WriteResult saved = SaveSwitch(ProgramSwitch::DrawByPlan, true); !saved)
            report.problems.append(saved.reason);
    report.taken = true;
    FilingDialogs dialogs(report);
    RecoverInterruptedDraws(dialogs, StopsFromResultLines);
    report.recordsFiled = RecoverInterruptedRecords([&report](const QString& path, const QString& reason) {
        report.problems.append(QDir::toNativeSeparators(path) + QStringLiteral("：") + reason);
    });
    return report;
}

TakeoverReport TakeOverEvening(StandbyFollower& follower)
{
    if (!follower.TakeOver())
        return {};
    return FileInterruptedDraws();
}

} // namespace xl
