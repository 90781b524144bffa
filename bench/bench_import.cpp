// Figures of the roster import: a CSV of a million rows and a workbook of
// 100,000 rows, one column chosen, against reading a plain list file of the
// same rows; and the same workbook taken as the people list with three
// columns, against the one-column import of it.
#include "bench/bench.h"

#include "data/people.h"
#include "lists/roster_import.h"
#include "runtime/files.h"
#include "runtime/table_read.h"

#include <QFile>

#include <xlsxwriter.h>

#include <cstdio>
#include <string>

using namespace xl;

namespace {

std::string Goal(const char* what, bool met)
{
    char buf[80];
    std::snprintf(buf, sizeof buf, "goal %s: %s", what, met ? "met" : "MISSED");
    return buf;
}

QString Folder()
{
    return QString::fromStdString(bench::TempFolder());
}

// An HR export: 工号,姓名,部门 with a title row, UTF-8 as spreadsheets save
// CSV; and the names alone as a GB18030 list (the baseline).
void WriteRows(int rows, const QString& csvPath, const QString& listPath)
{
    QByteArray csv = QByteArray("工号,姓名,部门\r\n");
    QByteArray list;
    csv.reserve(rows * 30);
    list.reserve(rows * 16);
    const QString surnames = QStringLiteral("张王李赵刘陈杨黄周吴");
    for (int i = 0; i < rows; ++i) {
        const QString name = QString(surnames[i % 10]) + QStringLiteral("员工") + QString::number(i);
        csv += QByteArray::number(100000 + i) + ',' + name.toUtf8() + ",\"研发部, 北京\"\r\n";
        list += name.toUtf8() + "\r\n";
    }
    QFile c(csvPath);
    c.open(QIODevice::WriteOnly);
    c.write(csv);
    QFile l(listPath);
    l.open(QIODevice::WriteOnly);
    l.write(list);
}

// Read, take the name column and build the list file's content, as the
// import does before writing.
qsizetype ImportColumn(const QString& path)
{
    const TableRead read = ReadTableFile(path);
    ImportPlan plan;
    plan.column = 1;
    plan.headerRow = true;
    const ColumnEntries taken = TakeColumn(read.table, plan);
    return ImportedListText({}, taken.entries, false).size() > 0 ? taken.entries.size() : -1;
}

// Read, take the three columns, check the staff numbers and build the
// people file's content, as the import does before writing.
qsizetype ImportPeople(const QString& path)
{
    const TableRead read = ReadTableFile(path);
    ImportPlan plan = GuessPlan(read.table, ImportTarget::People);
    const PeopleTaken taken = TakePeople(read.table, plan);
    if (!StaffNumberIssues(taken.people).isEmpty() || !PeopleProblem(taken.people, taken.rows).isEmpty())
        return -1;
    return PeopleFileText(taken.people).size() > 0 ? taken.people.size() : -1;
}

QString HrWorkbook(const QString& book, const QString& list)
{
    WriteRows(100000, Folder() + "/import100k.csv", list);
    lxw_workbook_options options{};
    options.constant_memory = 1;
    lxw_workbook* workbook = workbook_new_opt(book.toUtf8().constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    worksheet_write_string(sheet, 0, 0, "工号", nullptr);
    worksheet_write_string(sheet, 0, 1, "姓名", nullptr);
    worksheet_write_string(sheet, 0, 2, "部门", nullptr);
    const QString surnames = QStringLiteral("张王李赵刘陈杨黄周吴");
    for (int i = 0; i < 100000; ++i) {
        const QByteArray name = (QString(surnames[i % 10]) + QStringLiteral("员工") + QString::number(i)).toUtf8();
        worksheet_write_number(sheet, lxw_row_t(i + 1), 0, 100000 + i, nullptr);
        worksheet_write_string(sheet, lxw_row_t(i + 1), 1, name.constData(), nullptr);
        worksheet_write_string(sheet, lxw_row_t(i + 1), 2, "研发部", nullptr);
    }
    workbook_close(workbook);
    return book;
}

} // namespace

XL_BENCH("import_csv_1m")
{
    const QString csv = Folder() + "/import1m.csv";
    const QString list = Folder() + "/import1m.txt";
    WriteRows(1000000, csv, list);
    qsizetype n = 0;
    const double ms = bench::MedianMs([&] { n = ImportColumn(csv); }, 3);
    const double base = bench::MedianMs([&] { (void)ReadListFile(list).size(); }, 3);
    return {"import_csv_1m", ms, ms / base,
            std::to_string(n) + " names; against reading the names as a list file; " + Goal("< 1500 ms", ms < 1500)};
}

XL_BENCH("import_xlsx_100k")
{
    const QString book = Folder() + "/import100k.xlsx";
    const QString list = Folder() + "/import100k.txt";
    HrWorkbook(book, list);
    qsizetype n = 0;
    const double ms = bench::MedianMs([&] { n = ImportColumn(book); }, 3);
    const double base = bench::MedianMs([&] { (void)ReadListFile(list).size(); }, 3);
    return {"import_xlsx_100k", ms, ms / base,
            std::to_string(n) + " names; against reading the names as a list file; " + Goal("< 2000 ms", ms < 2000)};
}

XL_BENCH("import_people_100k")
{
    const QString book = HrWorkbook(Folder() + "/people100k.xlsx", Folder() + "/people100k.txt");
    qsizetype n = 0;
    const double ms = bench::MedianMs([&] { n = ImportPeople(book); }, 3);
    const double base = bench::MedianMs([&] { (void)ImportColumn(book); }, 3);
    return {"import_people_100k", ms, ms / base,
            std::to_string(n) + " people, three columns; against the one-column import of the same workbook; "
                + Goal("ratio < 1.5", ms < 1.5 * base)};
}
