/*
 * Brings a roster from a chosen spreadsheet, CSV or text file into one of the lists in the data
 * folder. ImportRoster drives it: read the file into a table, guess a plan, let the chooser
 * correct it, take the entries, settle repeats, write the list. A people list branches off into
 * ImportPeople, which asks about staff numbers instead of duplicates. The slow steps run on a
 * worker thread under RunWithProgress, and the questions are asked between them on the calling
 * thread. Writing comes last, so a cancel or a bad cell leaves the old list in place.
 */
#include "lists/roster_import.h"

#include "data/list_file.h"

#include "data/paths.h"
#include "lists/import_dialog.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QProgressDialog>
#include <QSet>
#include <QThread>
#include <QTimer>

namespace xl {

// The switch has no default, so a compiler that checks enum switches can point out a new target
// left out here. The return after it covers a value outside the enum.
const char* ImportTargetFile(ImportTarget target)
{
    switch (target) {
    case ImportTarget::Names: return datafile::kNameList;
    case ImportTarget::Numbers: return datafile::kNumberList;
    case ImportTarget::FixedPrizes: return datafile::kFixedPrizeList;
    case ImportTarget::Prizes: return datafile::kPrizeList;
    case ImportTarget::People: return datafile::kPeopleList;
    }
    return datafile::kNameList;
}

// The name used in messages to the organiser, as GBK; empty for a value outside the enum.
Text ImportTargetName(ImportTarget target)
{
    switch (target) {
    case ImportTarget::Names: return G("姓名名单");
    case ImportTarget::Numbers: return G("号码名单");
    case ImportTarget::FixedPrizes: return G("固定奖品名单");
    case ImportTarget::Prizes: return G("抽奖奖品");
    case ImportTarget::People: return G("人员名单");
    }
    return {};
}

namespace {

bool IsBlankText(const Text& text)
{
    // The cast matters: the lead bytes of Chinese characters in GBK are 0x81 and up, which are
    // negative where char is signed and would then count as blank.
    for (const char c : text)
        if (static_cast<unsigned char>(c) > 32)
            return false;
    return true;
}

// Column titles people give the column of names or numbers.
bool LooksLikeTitle(const Text& cell)
{
    // A loose test: the title may stand anywhere in the cell, so "员工名单" passes because it contains
    // "员工". FindHeaderRow therefore uses it only as a fallback and only on the first row.
    static const TextList titles = {G("姓名"), G("名字"), G("名称"), G("员工"), G("号码"), G("编号"),
                                    G("工号"), G("学号"), G("序号"), G("奖品"), G("手机"), G("电话"),
                                    G("部门"), "name",    "Name",    "NAME",    "ID",      "No"};
    for (const Text& title : titles)
        if (cell.contains(title))
            return true;
    return false;
}

// Names a cell the way a spreadsheet does. Rows are counted from 0 in the table and from 1 on
// screen, so row 4 is shown as the column's name followed by 5.
QString Place(qsizetype row, int column)
{
    return QStringLiteral("%1%2").arg(ColumnName(column)).arg(row + 1);
}

// Why a column cannot be imported as a whole: cells merged across rows, or
// formulas the file holds no result for; empty when it can.
QString ColumnProblem(const TextTable& table, int column, qsizetype first)
{
    // The rectangles hold columns as left and right, rows as top and bottom. Merges that end above
    // the first entry row do no harm, nor do those one row high. With `first` at 1, a merge over
    // rows 4 to 6 of the column is reported as rows 5 to 7.
    for (const QRect& merged : table.mergedCells)
        if (merged.left() <= column && merged.right() >= column && merged.bottom() >= first && merged.height() > 1) {
            return QStringLiteral("%1 列的 %2 到 %3 是合并的单元格，合并后只有第一格有内容；"
                                  "请在 Excel 中取消合并并填好每一格后再导入")
                .arg(ColumnName(column), Place(merged.top(), column), Place(merged.bottom(), column));
        }
    qsizetype formulas = 0;
    qsizetype firstFormula = -1;
    for (const TextTable::Place& place : table.formulasWithoutValue)
        if (place.column == column && place.row >= first) {
            // Counts all such cells but keeps the place of the first one listed, so the message
            // gives the extent and one spot to look at.
            ++formulas;
            if (firstFormula < 0)
                firstFormula = place.row;
        }
    if (formulas > 0) {
        return QStringLiteral("%1 列有 %2 个公式单元格（从 %3 起），文件里没有保存它们的计算结果；"
                              "请在 Excel 中打开并保存一次，或把该列复制后“粘贴为数值”再导入")
            .arg(ColumnName(column))
            .arg(formulas)
            .arg(Place(firstFormula, column));
    }
    return {};
}

// Why a cell cannot be an entry: a line break inside, or longer than the
// lists take (they leave such entries out when they are read: refused here,
// where the cell can still be named). Empty when it can.
QString CellProblem(const Text& cell, qsizetype row, int column)
{
    // The list files hold one entry per line, so a break inside a cell would split it into two
    // entries. Callers trim the cell first, so a break at either end does not count.
    if (cell.contains('\n') || cell.contains('\r'))
        return QStringLiteral("单元格 %1 里有换行，一个名字或号码只能占一行；请去掉换行后再导入")
            .arg(Place(row, column));
    // size() counts GBK bytes, in which a Chinese character takes two; this is why the message
    // gives one limit for characters and another for letters.
    if (cell.size() > kMaxListEntryBytes)
        return QStringLiteral("单元格 %1 太长（超过 200 个汉字或 400 个字母），不像是姓名、号码或奖品；"
                              "请检查是否选错了列")
            .arg(Place(row, column));
    return {};
}

} // namespace

namespace {

// A cell that is a column title the program knows: the title alone, maybe
// with a note in brackets or a colon after it ("姓名（必填）", "工号：").
bool IsKnownTitle(const Text& cell)
{
    // An exact match against this set, unlike LooksLikeTitle, so that ordinary entries do not
    // count as titles. Latin titles are kept in lower case because the cell is lowered before the
    // lookup; a new one must be added that way.
    static const QSet<QString> titles = {
        QStringLiteral("姓名"),     QStringLiteral("名字"),     QStringLiteral("名称"),
        QStringLiteral("员工"),     QStringLiteral("员工姓名"), QStringLiteral("号码"),
        QStringLiteral("编号"),     QStringLiteral("工号"),     QStringLiteral("学号"),
        QStringLiteral("序号"),     QStringLiteral("奖品"),     QStringLiteral("奖品名称"),
        QStringLiteral("手机"),     QStringLiteral("手机号"),   QStringLiteral("手机号码"),
        QStringLiteral("电话"),     QStringLiteral("部门"),     QStringLiteral("所属部门"),
        QStringLiteral("员工编号"), QStringLiteral("职工号"),   QStringLiteral("员工号"),
        QStringLiteral("科室"),     QStringLiteral("团队"),     QStringLiteral("小组"),
        QStringLiteral("组别"),     QStringLiteral("name"),     QStringLiteral("id"),
        QStringLiteral("no"),       QStringLiteral("no."),      QStringLiteral("department"),
        QStringLiteral("权重")};
    // "姓名（必填）" is cut at the bracket, position 2, and leaves "姓名"; "工号：" loses its colon. A
    // bracket at position 0 is not cut, since nothing would remain of the text.
    QString text = FromGbk(cell).trimmed();
    for (const QChar open : {QChar(0xFF08), QChar('(')}) // "（", "("
        if (const qsizetype at = text.indexOf(open); at > 0)
            text.truncate(at);
    while (text.endsWith(QChar(0xFF1A)) || text.endsWith(QLatin1Char(':'))) // "："
        text.chop(1);
    return titles.contains(text.trimmed().toLower());
}

// How many cells of `row` are known column titles.
int KnownTitles(const TextTable& table, qsizetype row)
{
    int count = 0;
    for (int c = 0; c < table.columnCount(); ++c)
        count += IsKnownTitle(table.cell(row, c));
    return count;
}

// A row that repeats the titles of row `header` cell for cell (a sheet
// printed page by page repeats them).
bool RepeatsTitles(const TextTable& table, qsizetype row, qsizetype header)
{
    // `any` requires at least one title that is not empty. Without it, an empty title row would
    // make each empty row below it pass as a repeat, and those rows would be missing from the
    // count of blanks.
    bool any = false;
    for (int c = 0; c < table.columnCount(); ++c) {
        const Text title = table.cell(header, c).trimmed();
        if (table.cell(row, c).trimmed() != title)
            return false;
        any = any || !title.isEmpty();
    }
    return any;
}

// The row of the column titles: the one among the first rows with the most
// known titles (the first of them); else the first row when a cell of it
// reads like a title (as "员工名单"); -1 when there is none.
qsizetype FindHeaderRow(const TextTable& table)
{
    // The strict comparison keeps the earliest row on a tie. With "年会名单" in row 0 and "姓名, 工号, 部门"
    // in row 1 the counts are 0 and 3, so row 1 is taken.
    qsizetype best = -1;
    int bestCount = 0;
    for (qsizetype row = 0; row < std::min(table.rowCount(), kHeaderSearchRows); ++row) {
        const int count = KnownTitles(table, row);
        if (count > bestCount) {
            best = row;
            bestCount = count;
        }
    }
    if (best >= 0)
        return best;
    // Reads row 0 without a check, so the table must have a row; GuessPlan returns early for an
    // empty one.
    for (int c = 0; c < table.columnCount(); ++c)
        if (LooksLikeTitle(table.cell(0, c)))
            return 0;
    return -1;
}

} // namespace

// The first row to import, counted from 0. A title row at index 2 gives 3, which leaves out the
// titles and the two rows above them. The result can equal the row count when the titles are the
// last row, so the callers limit it.
qsizetype FirstEntryRow(const ImportPlan& plan)
{
    return plan.headerRow ? plan.headerAt + 1 : 0;
}

// Makes the starting plan for the chooser from the title row alone; the cells below are not looked
// at. Fields for which no title is found keep the defaults of ImportPlan, or -1 for the role
// columns once they have been searched. The result is a suggestion, and the target may differ from
// the one passed in.
ImportPlan GuessPlan(const TextTable& table, ImportTarget target)
{
    ImportPlan plan;
    plan.target = target;
    if (table.rowCount() == 0)
        return plan;
    const qsizetype header = FindHeaderRow(table);
    plan.headerRow = header >= 0;
    plan.headerAt = std::max<qsizetype>(0, header);
    // Needs at least one row below the titles. With titles in row 0, a table of one row stops
    // here, and only the title row has been filled in.
    if (!plan.headerRow || table.rowCount() < header + 2)
        return plan;
    // The people list's columns, guessed for every list so that they are
    // there when the organiser picks the people list in the chooser. Each
    // role takes the first column titled for it that no role took.
    const auto find = [&table, header](const TextList& titles, std::initializer_list<int> taken) {
        // The titles form the outer loop, so their order decides before the column order does: in
        // a sheet titled "编号, 工号" the staff column is the second, because "工号" stands earlier in
        // the list. Columns in `taken` are skipped, which keeps one column from filling two roles.
        for (const Text& title : titles)
            for (int c = 0; c < table.columnCount(); ++c)
                if (table.cell(header, c).contains(title) && std::find(taken.begin(), taken.end(), c) == taken.end())
                    return c;
        return -1;
    };
    // The order of these three searches matters, since each later one is told which columns the
    // earlier ones took.
    plan.staffColumn = find({G("工号"), G("员工编号"), G("职工号"), G("员工号"), G("编号"), G("学号")}, {});
    plan.groupColumn = find({G("部门"), G("科室"), G("团队"), G("小组"), G("组别")}, {plan.staffColumn});
    plan.weightColumn = find({G("权重")}, {plan.staffColumn, plan.groupColumn});
    // Staff numbers or groups make a people list of a list of names.
    if (target == ImportTarget::Names && find({G("工号"), G("员工编号"), G("职工号"), G("员工号"), G("部门")}, {}) >= 0)
        plan.target = target = ImportTarget::People;
    if (target == ImportTarget::People) {
        // Falls back to the first column when no free column is titled as a name.
        plan.column = std::max(0,
                               find({G("姓名"), G("名字"), "name", "Name", "NAME"},
                                    {plan.staffColumn, plan.groupColumn, plan.weightColumn}));
        return plan;
    }
    const TextList wanted = target == ImportTarget::Numbers
        ? TextList{G("号码"), G("编号"), G("工号"), G("学号"), G("手机"), G("电话")}
        : target == ImportTarget::Names ? TextList{G("姓名"), G("名字"), G("员工"), "name", "Name", "NAME"}
                                        : TextList{G("奖品"), G("名称")};
    // The same rule as in `find`: the earlier title wins over the column further left. With no
    // match, plan.column stays at its default.
    for (const Text& title : wanted)
        for (int c = 0; c < table.columnCount(); ++c)
            if (table.cell(header, c).contains(title)) {
                plan.column = c;
                return plan;
            }
    return plan;
}

// Reads one column into entries for the lists other than people. Either `ok` is set and `entries`
// is not empty, or `problem` says why and no entries are returned: a single bad cell refuses the
// whole column, so a list is never imported in part.
ColumnEntries TakeColumn(const TextTable& table, const ImportPlan& plan)
{
    ColumnEntries result;
    // Limited to the row count so that the reserve below cannot get a negative size when the
    // titles are in the last row.
    const qsizetype first = std::min(FirstEntryRow(plan), table.rowCount());
    const int column = plan.column;
    if (table.rowCount() == 0 || table.columnCount() == 0) {
        result.problem = QStringLiteral("文件里没有任何内容（工作表是空的）");
        return result;
    }
    result.problem = ColumnProblem(table, column, first);
    if (!result.problem.isEmpty())
        return result;
    result.entries.reserve(table.rowCount() - first);
    for (qsizetype row = first; row < table.rowCount(); ++row) {
        // Page titles repeated further down are dropped silently. This comes before the blank
        // test, so they do not add to the number of skipped cells told at the end.
        if (plan.headerRow && RepeatsTitles(table, row, plan.headerAt))
            continue;
        Text cell = table.cell(row, column);
        if (IsBlankText(cell)) {
            ++result.blanks;
            continue;
        }
        cell = cell.trimmed();
        result.problem = CellProblem(cell, row, column);
        if (!result.problem.isEmpty()) {
            result.entries.clear();
            return result;
        }
        result.entries.append(cell);
    }
    if (result.entries.isEmpty()) {
        // The words "below the titles" are put in only when rows were left out at the top.
        result.problem = QStringLiteral("%1 列%2没有任何内容")
                             .arg(ColumnName(column), first ? QStringLiteral("标题下面") : QString());
        return result;
    }
    result.ok = true;
    return result;
}

// Reads up to four columns into people, all or nothing like TakeColumn. `people` and `rows` grow
// together, so the same index gives a person and the sheet row they came from; later messages
// depend on that.
PeopleTaken TakePeople(const TextTable& table, const ImportPlan& plan)
{
    PeopleTaken result;
    const qsizetype first = std::min(FirstEntryRow(plan), table.rowCount());
    if (table.rowCount() == 0 || table.columnCount() == 0) {
        result.problem = QStringLiteral("文件里没有任何内容（工作表是空的）");
        return result;
    }
    // The order is fixed: name, staff number, group, weight, and cells[k] below uses the same k. A
    // column of -1 is one the sheet does not have, and its cell stays empty.
    const int columns[] = {plan.column, plan.staffColumn, plan.groupColumn, plan.weightColumn};
    for (const int column : columns) {
        if (column < 0)
            continue;
        result.problem = ColumnProblem(table, column, first);
        if (!result.problem.isEmpty())
            return result;
    }
    // Counts the rows rather than the people, before reading them, so blank rows and repeated
    // titles count towards the limit too.
    if (table.rowCount() - first > kMaxPeople) {
        result.problem =
            QStringLiteral("人员名单最多 %1 人，这里有 %2 行").arg(kMaxPeople).arg(table.rowCount() - first);
        return result;
    }
    result.people.reserve(table.rowCount() - first);
    result.rows.reserve(table.rowCount() - first);
    for (qsizetype row = first; row < table.rowCount(); ++row) {
        if (plan.headerRow && RepeatsTitles(table, row, plan.headerAt))
            continue;
        Text cells[4];
        for (int k = 0; k < 4; ++k) {
            if (columns[k] < 0)
                continue;
            cells[k] = table.cell(row, columns[k]);
            if (IsBlankText(cells[k])) {
                cells[k].clear();
                continue;
            }
            cells[k] = cells[k].trimmed();
            // All chosen cells are checked before the name is looked at, so a bad cell refuses the
            // import even in a row that has no name.
            result.problem = CellProblem(cells[k], row, columns[k]);
            if (!result.problem.isEmpty()) {
                result.people.clear();
                result.rows.clear();
                return result;
            }
        }
        // A row without a name is skipped and counted, whatever its other cells hold.
        if (cells[0].isEmpty()) {
            ++result.blanks;
            continue;
        }
        qint64 weight = 1;
        result.problem = WeightProblem(cells[3], row + 1, &weight);
        if (!result.problem.isEmpty()) {
            result.people.clear();
            result.rows.clear();
            return result;
        }
        // The cells can be moved from because nothing reads them after this; the array is made
        // anew for each row.
        result.people.append(Person{std::move(cells[0]), std::move(cells[1]), std::move(cells[2]), weight});
        result.rows.append(row + 1);
    }
    if (result.people.isEmpty()) {
        result.problem = QStringLiteral("%1 列%2没有任何姓名")
                             .arg(ColumnName(plan.column), first ? QStringLiteral("标题下面") : QString());
        return result;
    }
    result.ok = true;
    return result;
}

// Lists the people whose staff number is missing or already used, in list order. The first holder
// of a number is not listed, and later ones all point to that first one: the same number at 0, 4
// and 7 gives {4,0} and {7,0}. Numbers are compared byte for byte, so they must be trimmed
// beforehand.
QList<StaffNumberIssue> StaffNumberIssues(const QList<Person>& people)
{
    QList<StaffNumberIssue> issues;
    QHash<Text, qsizetype> seen;
    seen.reserve(people.size());
    for (qsizetype i = 0; i < people.size(); ++i) {
        const Text& number = people[i].staffNumber;
        if (number.isEmpty()) {
            issues.append({i, -1});
            continue;
        }
        const auto earlier = seen.constFind(number);
        if (earlier != seen.constEnd())
            issues.append({i, *earlier});
        else
            seen.insert(number, i);
    }
    return issues;
}

// Counts the entries that DropDuplicates would remove, so the two must keep the same rule. With
// `existing` holding A and the entries A, B, B the answer is 2: A is in the list already and the
// second B repeats the first.
qsizetype CountDuplicates(const TextList& entries, const TextList& existing)
{
    QSet<Text> seen(existing.begin(), existing.end());
    seen.reserve(existing.size() + entries.size());
    qsizetype count = 0;
    for (const Text& entry : entries) {
        // An insert that leaves the size unchanged means the entry was there already, which saves
        // a separate lookup.
        const qsizetype before = seen.size();
        seen.insert(entry);
        count += seen.size() == before;
    }
    return count;
}

// Keeps the first appearance of each entry in its original order and leaves out those already in
// `existing`. For `existing` A and the entries A, B, B it returns just B, so the result can be
// empty.
TextList DropDuplicates(const TextList& entries, const TextList& existing)
{
    QSet<Text> seen(existing.begin(), existing.end());
    seen.reserve(existing.size() + entries.size());
    TextList kept;
    kept.reserve(entries.size());
    for (const Text& entry : entries) {
        const qsizetype before = seen.size();
        seen.insert(entry);
        if (seen.size() != before)
            kept.append(entry);
    }
    return kept;
}

// Builds the whole text of the new file. Each entry ends in "\r\n"; when appending, a missing
// break after the old text is added first, or its last entry would run into the first new one: "A"
// plus B gives "A\r\nB\r\n". Without `append` the old text is ignored.
Text ImportedListText(const Text& existing, const TextList& entries, bool append)
{
    Text text;
    qsizetype size = 0;
    // Adds up the exact size, two bytes per line break included, so that a long list is built
    // without growing the buffer again and again.
    for (const Text& entry : entries)
        size += entry.size() + 2;
    if (append && !existing.isEmpty()) {
        text.reserve(existing.size() + 2 + size);
        text.append(existing);
        if (!text.endsWith('\n') && !text.endsWith('\r'))
            text.append("\r\n");
    } else {
        text.reserve(size);
    }
    for (const Text& entry : entries)
        text.append(entry).append("\r\n", 2);
    return text;
}

// ---- chooser ----------------------------------------------------------------

namespace {
// Returns a reference to the one stored pointer, so the same function serves to read and to set
// it. Null means the real dialogs.
ImportChooser*& ChooserOverride()
{
    static ImportChooser* chooser = nullptr;
    return chooser;
}
} // namespace

// The override is looked up on each call, so a change takes effect from the next question on.
ImportChooser& CurrentImportChooser()
{
    if (ImportChooser* chooser = ChooserOverride())
        return *chooser;
    static DialogImportChooser real;
    return real;
}

// The old pointer is saved before it is replaced, so scopes can be nested as long as they end in
// reverse order. The chooser is not owned and must outlive the scope.
ScopedImportChooser::ScopedImportChooser(ImportChooser* chooser) : saved_(ChooserOverride())
{
    ChooserOverride() = chooser;
}

ScopedImportChooser::~ScopedImportChooser()
{
    ChooserOverride() = saved_;
}

// ---- progress ---------------------------------------------------------------

QString RunWithProgress(QWidget* parent, const QString& label, ReadProgress& progress,
                        const std::function<void()>& work, bool cancellable)
{
    // Written by the worker and read here only after wait() has returned, so it needs no lock.
    // Capturing it and `work` by reference holds because this function does not return before the
    // thread has ended.
    QString failure;
    QThread* thread = QThread::create([&work, &failure] {
        // An exception that left the thread function would end the program, so each kind is turned
        // into a message for the caller to show. An empty string means that the work ran to its
        // end.
        try {
            work();
        } catch (const std::bad_alloc&) {
            failure = QStringLiteral("内存不足，无法处理这个文件");
        } catch (const std::exception& e) {
            failure = QStringLiteral("处理时出错（%1）").arg(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            failure = QStringLiteral("处理时出错");
        }
    });
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    QProgressDialog dialog(label, QStringLiteral("取消"), 0, 100, parent);
    dialog.setObjectName(QStringLiteral("导入进度"));
    dialog.setWindowTitle(QStringLiteral("导入名单"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(400);
    // Without these two settings the dialog would reset itself on reaching its maximum. It should
    // stay until the thread has finished, which is also why the shown value stops at 99.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0);
    if (!cancellable) {
        dialog.setCancelButton(nullptr);
        dialog.setRange(0, 0); // busy: the step reports no progress
    }
    // Cancelling only sets a flag. The work has to look at it and return by itself, and this
    // function goes on waiting until it does.
    QObject::connect(&dialog, &QProgressDialog::canceled, [&progress] { progress.cancel = true; });
    QTimer poll;
    // Widgets may be touched only from the GUI thread, so the worker stores its percentage and
    // this timer fetches it every 50 ms.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (cancellable)
            dialog.setValue(std::min(99, progress.percent.load()));
    });
    poll.start(50);
    thread->start();
    // If the thread ends between this test and exec(), nothing is lost: the finished signal comes
    // from another thread, so quit() is queued and delivered once the loop runs.
    if (!thread->isFinished())
        loop.exec();
    // The finished signal is sent shortly before the thread has really ended, and deleting a
    // QThread that still runs is fatal, so wait() must come before the delete.
    thread->wait();
    delete thread;
    poll.stop();
    // Not close(): closing a progress dialog counts as pressing its cancel button.
    QObject::disconnect(&dialog, &QProgressDialog::canceled, nullptr, nullptr);
    dialog.hide();
    return failure;
}

// ---- the whole import ---------------------------------------------------------

namespace {

void TellImportFailed(const QString& path, const QString& problem)
{
    // The last line tells the organiser that no list was changed, so this is for failures that
    // come before a write.
    ShowMessage(G("无法导入名单：") + ToGbk(QDir::toNativeSeparators(path)) + G("\r\n") + ToGbk(problem)
                    + G("\r\n\r\n名单没有任何改动。"),
                0, G("导入名单"));
}

// The people list from the chosen columns: the staff numbers to look at are
// listed first, and nothing is written unless the whole list is sound.
bool ImportPeople(QWidget* parent, const QString& path, const TextTable& table, const ImportPlan& plan)
{
    const QString fileName = QFileInfo(path).fileName();
    PeopleTaken taken;
    QList<StaffNumberIssue> issues;
    ReadProgress sorting;
    QString failure = RunWithProgress(
        parent, QStringLiteral("正在整理名单…"), sorting,
        [&] {
            taken = TakePeople(table, plan);
            // Staff numbers are looked at only when a column was chosen for them. Otherwise the
            // list of issues stays empty and the loop below asks nothing.
            if (taken.ok && plan.staffColumn >= 0)
                issues = StaffNumberIssues(taken.people);
        },
        false);
    if (!failure.isEmpty() || !taken.ok) {
        TellImportFailed(path, failure.isEmpty() ? taken.problem : failure);
        return false;
    }
    // Asked again while numbers repeat; blanks the organiser left are kept.
    while (!issues.isEmpty()) {
        // Works on `taken.people` directly. A false ends the import without a message, since the
        // organiser cancelled it.
        if (!CurrentImportChooser().FixStaffNumbers(taken.people, taken.rows, issues))
            return false;
        // Trimmed here as well, whichever chooser did the editing, because the check that follows
        // compares the exact text.
        for (Person& person : taken.people)
            person.staffNumber = person.staffNumber.trimmed();
        issues = StaffNumberIssues(taken.people);
        // Blanks are taken out after the first round. If they stayed in the list, someone left
        // without a number on purpose would bring the question back forever.
        issues.removeIf([](const StaffNumberIssue& issue) { return issue.sameAs < 0; });
    }
    const QString listPath = RunPathU8(datafile::kPeopleList);
    WriteResult written;
    QString problem;
    ReadProgress saving;
    failure = RunWithProgress(
        parent, QStringLiteral("正在保存名单…"), saving,
        [&] {
            // The list is checked as a whole once more after the edits, and the file is written
            // only if this finds nothing.
            problem = PeopleProblem(taken.people, taken.rows);
            if (problem.isEmpty())
                written = WritePeopleFile(listPath, taken.people, plan.weightColumn >= 0);
        },
        false);
    if (!failure.isEmpty() || !problem.isEmpty()) {
        TellImportFailed(path, failure.isEmpty() ? problem : failure);
        return false;
    }
    if (!written) {
        // A failed write has its own message with the path of the list, while the checks above
        // name the file being imported.
        TellWriteFailed(listPath, written.reason);
        return false;
    }
    qsizetype numbered = 0;
    for (const Person& person : taken.people)
        numbered += !person.staffNumber.isEmpty();
    Text message = G("已从 ") + ToGbk(fileName) + G(" 导入 ") + IntegerToText(taken.people.size())
        + G(" 人到【人员名单】（替换了原名单）。");
    // Mentions missing numbers only if a staff column was chosen. With 50 people of whom 47 have a
    // number, it tells of 3.
    if (plan.staffColumn >= 0 && numbered < taken.people.size())
        message += G("\r\n其中 ") + IntegerToText(taken.people.size() - numbered) + G(" 人没有工号，签到时按姓名找。");
    if (taken.blanks > 0)
        message += G("\r\n跳过了 ") + IntegerToText(taken.blanks) + G(" 个没有姓名的行。");
    ShowMessage(message, 0, G("导入名单"));
    return true;
}

} // namespace

// Returns true only when a list was written; a cancel at any question gives false without a
// message. `writtenList` may be null and is set only on success. It can differ from `preferred`,
// because both the guess and the organiser may change the target.
bool ImportRoster(QWidget* parent, ImportTarget preferred, ImportTarget* writtenList)
{
    const QString path = OpenFileDialog(QStringLiteral("导入名单"),
                                        QStringLiteral("名单文件 (*.xlsx *.csv *.txt);;Excel 工作簿 (*.xlsx);;"
                                                       "CSV 文件 (*.csv);;文本文件 (*.txt);;所有文件 (*)"));
    if (path.isEmpty())
        return false;
    const QString fileName = QFileInfo(path).fileName();

    ReadProgress progress;
    TableRead read;
    if (const QString failure = RunWithProgress(parent, QStringLiteral("正在读取 %1 …").arg(fileName), progress,
                                                [&] { read = ReadTableFile(path, &progress); });
        !failure.isEmpty()) {
        TellImportFailed(path, failure);
        return false;
    }
    if (!read.ok) {
        // A read stopped by the cancel button is no error, so only real problems are told.
        if (!progress.cancel)
            TellImportFailed(path, read.problem);
        return false;
    }
    // An empty table is refused before the chooser opens, since it would have no column to offer.
    if (read.table.rowCount() == 0 || read.table.columnCount() == 0) {
        TellImportFailed(path, QStringLiteral("文件里没有任何内容（工作表是空的）"));
        return false;
    }

    ImportPlan plan = GuessPlan(read.table, preferred);
    if (!CurrentImportChooser().ChoosePlan(fileName, read.table, plan))
        return false;
    if (plan.target == ImportTarget::People) {
        if (!ImportPeople(parent, path, read.table, plan))
            return false;
        if (writtenList)
            *writtenList = plan.target;
        return true;
    }
    // Taking the column and finding repeats in a million rows takes a moment:
    // on the worker as well.
    const QString listPath = RunPathU8(ImportTargetFile(plan.target));
    ColumnEntries taken;
    Text existingText;
    TextList existing;
    qsizetype duplicates = 0;
    ReadProgress sorting;
    const QString sortingFailure = RunWithProgress(
        parent, QStringLiteral("正在整理名单…"), sorting,
        [&] {
            taken = TakeColumn(read.table, plan);
            if (!taken.ok)
                return;
            // The old list is read only when appending. When replacing, `existing` stays empty, so
            // just the repeats within the file itself are counted.
            if (plan.append) {
                existingText = ReadFileText(listPath);
                if (existingText.isEmpty() && QFileInfo(listPath).size() > 0) {
                    // Appending to a list that cannot be read would replace it.
                    taken.ok = false;
                    taken.problem = QStringLiteral("原有名单文件无法读取：") + QDir::toNativeSeparators(listPath);
                    return;
                }
                // The old text is split into entries for comparing only; the text itself is kept
                // as read and written back in front of the new entries.
                existing = SplitLines(existingText);
                RemoveBlankEntries(existing);
            }
            duplicates = CountDuplicates(taken.entries, existing);
        },
        false);
    if (!sortingFailure.isEmpty()) {
        TellImportFailed(path, sortingFailure);
        return false;
    }
    if (!taken.ok) {
        TellImportFailed(path, taken.problem);
        return false;
    }
    TextList entries = std::move(taken.entries);
    bool dropped = false;
    if (duplicates > 0) {
        TextList examples;
        // Walks through the entries again to collect up to five different examples. With A in the
        // old list and the entries A, B, A, B there are 3 repeats but 2 examples, A and B.
        QSet<Text> seen(existing.begin(), existing.end());
        for (const Text& entry : entries) {
            if (seen.contains(entry) && !examples.contains(entry))
                examples.append(entry);
            if (examples.size() >= 5)
                break;
            seen.insert(entry);
        }
        switch (CurrentImportChooser().ChooseDuplicates(duplicates, examples)) {
        case ImportChooser::Duplicates::Cancel: return false;
        case ImportChooser::Duplicates::Drop: dropped = true; break;
        case ImportChooser::Duplicates::Keep: break;
        }
    }
    WriteResult written;
    ReadProgress saving;
    const QString savingFailure = RunWithProgress(
        parent, QStringLiteral("正在保存名单…"), saving,
        [&] {
            // Dropping waits until here so that it runs on the worker. It uses the same `existing`
            // as the count did, so the number told at the end is the number removed.
            if (dropped)
                entries = DropDuplicates(entries, existing);
            // The entries can be empty only after dropping, when the old list had them all.
            // Nothing is written then, and the file stays as it is.
            if (!entries.isEmpty())
                written = WriteFileText(listPath, ImportedListText(existingText, entries, plan.append));
        },
        false);
    if (!savingFailure.isEmpty()) {
        TellImportFailed(path, savingFailure);
        return false;
    }
    // Must be tested before `written`: with no entries no write was tried, and its result would be
    // mistaken for a failed one.
    if (entries.isEmpty()) {
        ShowMessage(G("没有导入任何条目：") + ToGbk(fileName) + G(" 里的条目都已在【") + ImportTargetName(plan.target)
                        + G("】中。\r\n名单没有任何改动。"),
                    0, G("导入名单"));
        return false;
    }

    if (!written) {
        TellWriteFailed(listPath, written.reason);
        return false;
    }
    Text message = G("已从 ") + ToGbk(fileName) + G(" 导入 ") + IntegerToText(entries.size()) + G(" 条到【")
        + ImportTargetName(plan.target) + G("】") + (plan.append ? G("（追加在原名单后面）") : G("（替换了原名单）"))
        + G("。");
    if (taken.blanks > 0)
        message += G("\r\n跳过了 ") + IntegerToText(taken.blanks) + G(" 个空白单元格。");
    // `dropped` is set only if there were repeats, so the number here is above 0; the other branch
    // tells of repeats that were kept.
    if (dropped)
        message += G("\r\n去掉了 ") + IntegerToText(duplicates) + G(" 个重复的条目。");
    else if (duplicates > 0)
        message += G("\r\n保留了 ") + IntegerToText(duplicates) + G(" 个重复的条目。");
    ShowMessage(message, 0, G("导入名单"));
    if (writtenList)
        *writtenList = plan.target;
    return true;
}

} // namespace xl
