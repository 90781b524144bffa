/*
 * Asks the user, in modal dialogs built on the stack, how a sheet is to be imported, what to do
 * with duplicates and how to mend staff numbers. Widgets belong to their dialog and die with it,
 * so answers are read after exec() and before the method returns. ChoosePlan takes its starting
 * choices from the caller's plan, and both it and FixStaffNumbers write to the caller's data only
 * after Ok; a cancelled dialog leaves it as it was. Table cells and staff numbers are GBK text,
 * converted for display and converted back when stored.
 */
#include "lists/import_dialog.h"

#include "runtime/gbk.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace xl {

namespace {

constexpr int kPreviewRows = 12;

// Gives the widget one name for both lookup and screen readers. Where a control carries its own
// caption, the callers replace the accessible name with that caption afterwards, so Named has to
// run first.
template <typename W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromUtf8(name));
    widget->setAccessibleName(QString::fromUtf8(name));
    return widget;
}

} // namespace

bool DialogImportChooser::ChoosePlan(const QString& fileName, const TextTable& table, ImportPlan& plan)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("导入名单窗口"));
    dialog.setWindowTitle(QStringLiteral("导入名单 - %1").arg(fileName));
    auto* layout = new QVBoxLayout(&dialog);

    auto* intro = new QLabel(QStringLiteral("%1 共 %2 行。下面是前几行，请选择要导入的列和放入哪个名单：")
                                 .arg(fileName)
                                 .arg(table.rowCount()),
                             &dialog);
    intro->setAccessibleName(intro->text());
    intro->setWordWrap(true);
    layout->addWidget(intro);

    const int shownRows = static_cast<int>(std::min<qsizetype>(table.rowCount(), kPreviewRows));
    // Both the preview and the column boxes stop at this bound, so a column past the 200th cannot
    // be chosen.
    const int columns = std::min(table.columnCount(), 200);
    auto* preview = Named(new QTableWidget(shownRows, columns, &dialog), "表格预览");
    QStringList headers;
    for (int c = 0; c < columns; ++c)
        headers << ColumnName(c);
    preview->setHorizontalHeaderLabels(headers);
    preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview->setSelectionBehavior(QAbstractItemView::SelectColumns);
    preview->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int r = 0; r < shownRows; ++r)
        for (int c = 0; c < columns; ++c)
            preview->setItem(r, c, new QTableWidgetItem(FromGbk(table.cell(r, c))));
    preview->setMinimumSize(560, 260);
    layout->addWidget(preview);

    auto* form = new QFormLayout;
    auto* columnBox = Named(new QComboBox(&dialog), "导入列");
    // Item index equals column number here; the clamp, the highlight and the final read of
    // currentIndex() rely on it, so no extra item may be put in front.
    for (int c = 0; c < columns; ++c) {
        const QString title = FromGbk(table.cell(0, c)).left(20);
        columnBox->addItem(title.isEmpty() ? QStringLiteral("%1 列").arg(ColumnName(c))
                                           : QStringLiteral("%1 列（%2）").arg(ColumnName(c), title));
    }
    // A suggested column beyond the sheet becomes the last one: 7 in a sheet of 5 columns turns
    // into 4. The inner max keeps the upper bound from falling below 0 without columns, which
    // std::clamp does not allow.
    columnBox->setCurrentIndex(std::clamp(plan.column, 0, std::max(0, columns - 1)));
    form->addRow(QStringLiteral("导入哪一列："), columnBox);

    auto* header = Named(new QCheckBox(QStringLiteral("第一行是标题（不导入）"), &dialog), "第一行是标题");
    header->setAccessibleName(header->text());
    header->setChecked(plan.headerRow);
    form->addRow(QString(), header);

    auto* targetBox = Named(new QComboBox(&dialog), "导入到");
    targetBox->addItem(QStringLiteral("姓名"), int(ImportTarget::Names));
    targetBox->addItem(QStringLiteral("号码"), int(ImportTarget::Numbers));
    targetBox->addItem(QStringLiteral("固定奖"), int(ImportTarget::FixedPrizes));
    targetBox->addItem(QStringLiteral("抽奖奖品"), int(ImportTarget::Prizes));
    targetBox->addItem(QStringLiteral("人员名单（姓名、工号、部门）"), int(ImportTarget::People));
    targetBox->setCurrentIndex(targetBox->findData(int(plan.target)));
    form->addRow(QStringLiteral("放入名单："), targetBox);

    // The people list takes two more columns; "（无）" when the sheet has none.
    const auto roleBox = [&](const char* name, int chosen) {
        auto* box = Named(new QComboBox(&dialog), name);
        // This extra first item shifts the columns by one (column 2 is item 3), hence the column
        // is kept as item data instead of being taken from the index.
        box->addItem(QStringLiteral("（无）"), -1);
        for (int c = 0; c < columns; ++c)
            box->addItem(columnBox->itemText(c), c);
        // findData gives -1 for a column that is not offered, and max turns that into item 0,
        // "（无）".
        box->setCurrentIndex(std::max(0, box->findData(chosen)));
        return box;
    };
    auto* staffBox = roleBox("工号列", plan.staffColumn);
    auto* groupBox = roleBox("部门列", plan.groupColumn);
    form->addRow(QStringLiteral("工号在哪一列："), staffBox);
    form->addRow(QStringLiteral("部门在哪一列："), groupBox);

    // These two exclude each other because they share the dialog as parent.
    auto* replace = Named(new QRadioButton(QStringLiteral("替换原名单"), &dialog), "替换原名单");
    auto* append = Named(new QRadioButton(QStringLiteral("追加到原名单后面"), &dialog), "追加到原名单后面");
    replace->setAccessibleName(replace->text());
    append->setAccessibleName(append->text());
    (plan.append ? append : replace)->setChecked(true);
    // The people list is always replaced whole; the extra columns belong to it.
    const auto showTarget = [=] {
        const bool people = targetBox->currentData().toInt() == int(ImportTarget::People);
        staffBox->setEnabled(people);
        groupBox->setEnabled(people);
        append->setEnabled(!people);
        // Ticking replace also unticks append, so plan.append comes out false for people; going
        // back to another list does not restore the earlier choice.
        if (people)
            replace->setChecked(true);
    };
    QObject::connect(targetBox, &QComboBox::currentIndexChanged, &dialog, showTarget);
    auto* modes = new QHBoxLayout;
    modes->addWidget(replace);
    modes->addWidget(append);
    form->addRow(QStringLiteral("原名单："), modes);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("导入"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    for (QAbstractButton* b : buttons->buttons())
        b->setAccessibleName(b->text());
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    const auto highlight = [preview](int column) {
        if (column >= 0 && column < preview->columnCount())
            preview->selectColumn(column);
    };
    QObject::connect(columnBox, &QComboBox::currentIndexChanged, preview, highlight);
    // A click on a column heading sets the box, whose change then highlights the column;
    // selectColumn does not emit sectionClicked, so this does not loop. The box alone decides what
    // is imported, not the selection in the preview.
    QObject::connect(preview->horizontalHeader(), &QHeaderView::sectionClicked, columnBox, &QComboBox::setCurrentIndex);
    // The starting values were set before the signals were connected, so both handlers run once by
    // hand.
    highlight(columnBox->currentIndex());
    showTarget();

    // Even Ok counts as a refusal when there is no column to import.
    if (dialog.exec() != QDialog::Accepted || columns == 0)
        return false;
    plan.column = columnBox->currentIndex();
    plan.headerRow = header->isChecked();
    plan.target = static_cast<ImportTarget>(targetBox->currentData().toInt());
    plan.append = append->isChecked();
    const bool people = plan.target == ImportTarget::People;
    // The disabled boxes still hold a selection, so for other lists the columns are reset here.
    plan.staffColumn = people ? staffBox->currentData().toInt() : -1;
    plan.groupColumn = people ? groupBox->currentData().toInt() : -1;
    return true;
}

ImportChooser::Duplicates DialogImportChooser::ChooseDuplicates(qsizetype count, const TextList& examples)
{
    QStringList shown;
    for (const Text& example : examples)
        shown << FromGbk(example);
    QMessageBox box(QMessageBox::Question, QStringLiteral("导入名单"),
                    QStringLiteral("有 %1 个条目与前面的条目重复（例如：%2）。\n重复的条目要去掉吗？")
                        .arg(count)
                        .arg(shown.join(QStringLiteral("、"))),
                    QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* drop = box.addButton(QStringLiteral("去掉重复的"), QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton(QStringLiteral("全部保留"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消导入"), QMessageBox::RejectRole);
    for (QPushButton* b : {drop, keep, cancel})
        b->setAccessibleName(b->text());
    box.setDefaultButton(drop);
    box.setEscapeButton(cancel);
    box.exec();
    // exec() has no useful return value with custom buttons, so the clicked button is compared;
    // whatever is neither drop nor keep cancels.
    if (box.clickedButton() == drop)
        return Duplicates::Drop;
    if (box.clickedButton() == keep)
        return Duplicates::Keep;
    return Duplicates::Cancel;
}

} // namespace xl

namespace xl {

// Lists the people whose number is missing or repeated and lets the user retype it. True means Ok
// was pressed, not that the new numbers are unique: they are not compared here.
bool DialogImportChooser::FixStaffNumbers(QList<Person>& people, const QList<qsizetype>& rows,
                                          const QList<StaffNumberIssue>& issues)
{
    // A list longer than anyone would fix by hand shows its start; the
    // organiser then cancels and mends the sheet.
    constexpr qsizetype kShownIssues = 500;
    qsizetype repeats = 0;
    // sameAs is the index of the earlier person with the same number, negative for a blank one;
    // each true comparison adds 1, so 5 issues with 2 repeats leave 3 blanks.
    for (const StaffNumberIssue& issue : issues)
        repeats += issue.sameAs >= 0;
    const qsizetype blanks = issues.size() - repeats;

    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("工号检查窗口"));
    dialog.setWindowTitle(QStringLiteral("导入名单 - 检查工号"));
    auto* layout = new QVBoxLayout(&dialog);
    QString text = QStringLiteral("工号用来区分同名的人和签到，每人一个，不能重复。");
    if (repeats > 0)
        text += QStringLiteral("有 %1 个工号与前面的行重复，请改正后再导入。").arg(repeats);
    if (blanks > 0)
        text += QStringLiteral("有 %1 人没有工号，可以补上，也可以空着（签到时按姓名找）。").arg(blanks);
    if (issues.size() > kShownIssues)
        text += QStringLiteral("下面列出前 %1 个；问题太多时请取消，在表格里改好后再导入。").arg(kShownIssues);
    auto* intro = new QLabel(text, &dialog);
    intro->setAccessibleName(intro->text());
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // Table row i stands for issues[i] until the numbers are read back, so the table must stay
    // unsorted.
    const int shown = int(std::min(issues.size(), kShownIssues));
    auto* table = Named(new QTableWidget(shown, 4, &dialog), "工号问题列表");
    table->setHorizontalHeaderLabels(
        {QStringLiteral("行"), QStringLiteral("姓名"), QStringLiteral("工号（可改）"), QStringLiteral("问题")});
    for (int i = 0; i < shown; ++i) {
        const StaffNumberIssue& issue = issues[i];
        const Person& person = people[issue.person];
        const auto fixed = [](const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            return item;
        };
        // Shows the sheet row of the person; if rows has no entry for the index, the index plus
        // one is shown, so person 4 appears as 5.
        table->setItem(i, 0, fixed(QString::number(rows.value(issue.person, issue.person + 1))));
        table->setItem(
            i, 1,
            fixed(FromGbk(person.name)
                  + (person.group.isEmpty() ? QString() : QStringLiteral("（%1）").arg(FromGbk(person.group)))));
        table->setItem(i, 2, new QTableWidgetItem(FromGbk(person.staffNumber)));
        table->setItem(i, 3,
                       fixed(issue.sameAs < 0 ? QStringLiteral("没有工号")
                                              : QStringLiteral("与第 %1 行（%2）重复")
                                                    .arg(rows.value(issue.sameAs, issue.sameAs + 1))
                                                    .arg(FromGbk(people[issue.sameAs].name))));
    }
    table->horizontalHeader()->setStretchLastSection(true);
    table->setMinimumSize(560, 260);
    layout->addWidget(table);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("导入"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消导入"));
    for (QAbstractButton* b : buttons->buttons())
        b->setAccessibleName(b->text());
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Issues past the shown ones keep their numbers. Input of nothing but spaces is trimmed to an
    // empty number, the same as leaving it blank.
    for (int i = 0; i < shown; ++i)
        people[issues[i].person].staffNumber = ToGbk(table->item(i, 2)->text().trimmed());
    return true;
}

} // namespace xl
