#pragma once
// The dialogs of the roster import: the preview with the choice of column,
// title row, list and replace or append, and the question about duplicates.
#include "lists/roster_import.h"

namespace xl {

class DialogImportChooser final : public ImportChooser {
public:
    bool ChoosePlan(const QString& fileName, const TextTable& table, ImportPlan& plan) override;
    Duplicates ChooseDuplicates(qsizetype count, const TextList& examples) override;
    bool FixStaffNumbers(QList<Person>& people, const QList<qsizetype>& rows,
                         const QList<StaffNumberIssue>& issues) override;
};

} // namespace xl
