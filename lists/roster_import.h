#pragma once
// Importing a roster from a file people bring (.xlsx, .csv, .txt) into one
// of the lists: which column, which list, blanks and duplicates, replace or
// append. The logic runs without any window; the choices are asked through
// ImportChooser so that tests answer them.
#include "data/people.h"
#include "runtime/table_read.h"
#include "runtime/text.h"

#include <QString>

#include <functional>

class QWidget;

namespace xl {

// People: the people list with its columns (姓名, 工号, 部门, 权重) instead
// of a plain list of one column.
enum class ImportTarget { Names, Numbers, FixedPrizes, Prizes, People };

// The list file (a datafile:: path) and the list's name as the page says it
// ("姓名名单", ...) of a target.
const char* ImportTargetFile(ImportTarget target);
Text ImportTargetName(ImportTarget target);

struct ImportPlan {
    int column = 0;
    bool headerRow = false; // row `headerAt` holds column titles
    // The row of the titles (from 0); rows above it (a sheet's title, blank
    // rows) are not imported either. Read only while `headerRow`.
    qsizetype headerAt = 0;
    ImportTarget target = ImportTarget::Names;
    bool append = false; // false: the imported entries replace the list
    // The people list: `column` is the name; the staff number's, the
    // group's and the weight's (权重) columns, -1 when the sheet has none.
    // With a weight column the people list keeps its 权重 column.
    int staffColumn = -1;
    int groupColumn = -1;
    int weightColumn = -1;
};

// How many of the first rows of a sheet are searched for its column titles.
inline constexpr qsizetype kHeaderSearchRows = 10;

// The first guess of a plan for a table: the row of column titles among the
// first kHeaderSearchRows rows (the row with the most cells titled as the
// program knows them: 姓名, 工号, 部门, ...; a sheet's title above it, such
// as "2027 年会人员名单", is no such row), and the column titled like a
// name (or a number) is chosen; for the people list also the columns titled
// like a staff number (工号, 员工编号), a group (部门) and a weight (权重). A name list
// (`target` Names) whose titles name a staff number or a group becomes the
// people list.
ImportPlan GuessPlan(const TextTable& table, ImportTarget target);

struct ColumnEntries {
    bool ok = false;
    QString problem; // one plain sentence when !ok
    TextList entries; // trimmed, blanks dropped, in sheet order
    qsizetype blanks = 0; // blank cells dropped
};

// The first row below the titles that is imported (0 without titles).
qsizetype FirstEntryRow(const ImportPlan& plan);

// The entries of the plan's column below the title row (a row that repeats
// the titles, as a sheet printed page by page has, is no entry). Refused: a column
// without entries, cells with a line break inside, formulas the file holds no
// result for, and cells merged across rows.
ColumnEntries TakeColumn(const TextTable& table, const ImportPlan& plan);

// The people of the plan's columns below the title row, with the same
// refusals as TakeColumn for each chosen column, and a weight that is no
// whole number from 0 to kMaxWeight refused naming its row (a blank weight
// is 1). Rows without a name are left out (counted in `blanks`).
struct PeopleTaken {
    bool ok = false;
    QString problem;
    QList<Person> people;
    QList<qsizetype> rows; // the sheet's row number (1-based) of each person
    qsizetype blanks = 0;
};
PeopleTaken TakePeople(const TextTable& table, const ImportPlan& plan);

// A staff number the organiser should look at before the people are
// imported: blank, or the same as an earlier row's.
struct StaffNumberIssue {
    qsizetype person = 0; // index into the people
    qsizetype sameAs = -1; // the earlier person with that number; -1: blank
};
QList<StaffNumberIssue> StaffNumberIssues(const QList<Person>& people);

// How many entries repeat an earlier entry or one of `existing`.
qsizetype CountDuplicates(const TextList& entries, const TextList& existing = {});
// The entries without those repeats (the first of each kept).
TextList DropDuplicates(const TextList& entries, const TextList& existing = {});

// The new content of a list file: the entries one per line, each ended by
// "\r\n", after the existing content when appending.
Text ImportedListText(const Text& existing, const TextList& entries, bool append);

class ImportChooser {
public:
    virtual ~ImportChooser() = default;
    // Shows the first rows of the table and lets the organiser adjust the
    // plan; false when cancelled.
    virtual bool ChoosePlan(const QString& fileName, const TextTable& table, ImportPlan& plan) = 0;
    enum class Duplicates { Keep, Drop, Cancel };
    // `count` entries repeat; `examples` shows some of them.
    virtual Duplicates ChooseDuplicates(qsizetype count, const TextList& examples) = 0;
    // Lists the blank and repeated staff numbers of the people about to be
    // imported (`rows`: their rows in the sheet) and lets the organiser type
    // the right ones into `people`; false when the import is cancelled. Asked
    // again while numbers repeat; blanks may stay (such people are found by
    // name).
    virtual bool FixStaffNumbers(QList<Person>& people, const QList<qsizetype>& rows,
                                 const QList<StaffNumberIssue>& issues)
    {
        Q_UNUSED(people);
        Q_UNUSED(rows);
        Q_UNUSED(issues);
        return false;
    }
};

// The chooser in force (the real dialogs unless a test replaced it).
ImportChooser& CurrentImportChooser();
class ScopedImportChooser {
public:
    explicit ScopedImportChooser(ImportChooser* chooser);
    ~ScopedImportChooser();
    ScopedImportChooser(const ScopedImportChooser&) = delete;
    ScopedImportChooser& operator=(const ScopedImportChooser&) = delete;

private:
    ImportChooser* saved_;
};

// Runs `work` on a worker thread while the window stays responsive; a
// progress dialog shows when it takes a moment, with a cancel button that
// sets progress.cancel when `cancellable`. Returns empty when the work ran to
// its end, or the problem, in one plain sentence, that stopped it (memory
// ran out, or anything else thrown): nothing thrown ends the program.
QString RunWithProgress(QWidget* parent, const QString& label, ReadProgress& progress,
                        const std::function<void()>& work, bool cancellable = true);

// The whole import as the button "导入名单…" runs it: asks for a file, reads
// it with progress, lets the organiser choose, writes the list and says how
// many entries were imported. Every problem is told with the file's name and
// leaves the lists as they were. `preferred` is the page's selected list.
// Returns true when a list was written, and which one in `written`.
bool ImportRoster(QWidget* parent, ImportTarget preferred, ImportTarget* written = nullptr);

} // namespace xl
