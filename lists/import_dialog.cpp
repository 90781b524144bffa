/*
 * Asks the organiser the questions a roster import can raise, each in a modal dialog that lives on
 * the stack for one call. ChoosePlan shows a guessed plan beside a preview of the table and writes
 * the choices back; ChooseDuplicates turns the pressed button into an answer; FixStaffNumbers lets
 * doubtful staff numbers be edited in a table. The plan and the people change only after the
 * dialog is accepted, so a cancel leaves the caller's data as it was. List text comes in as GBK
 * and is converted for display, and edited numbers are converted back.
 */
#include "lists/import_dialog.h"

#include "kit/design_stage.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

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
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace xl {

namespace {

// The preview shows at most this many rows; each cell becomes a table item, so a sheet of a
// million rows must not be loaded whole.
constexpr int kPreviewRows = 12;

// The scale of the window the dialog opens over (a large screen), and its
// face grown by it, as the message boxes grow.
double ScaleOf(const QWidget* over)
{
    if (over)
        return std::max(1.0, over->window()->property(kDesignFactorProperty).toDouble());
    // No window active (the file dialog just closed): the program's windows
    // on show say.
    double factor = 1.0;
    // The largest factor among the visible top-level windows wins. Hidden windows are passed over,
    // since their factor says nothing about the screen in use.
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            factor = std::max(factor, window->property(kDesignFactorProperty).toDouble());
    return factor;
}


// Gives a widget its object name and accessible name in one go and hands back the same typed
// pointer, so that it can wrap the `new` in a declaration. Callers whose visible text says more
// replace the accessible name afterwards.
template <typename W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromUtf8(name));
    widget->setAccessibleName(QString::fromUtf8(name));
    return widget;
}

} // namespace

// Shows `plan` as the starting choice and overwrites it only when the organiser accepts. The
// controls are filled first and the signals connected around them, so the helper lambdas are also
// called once by hand to bring the dialog into its first state. `table` is only read, and must
// stay alive until the dialog closes because a lambda keeps a reference to it.
bool DialogImportChooser::ChoosePlan(const QString& fileName, const TextTable& table, ImportPlan& plan)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("导入名单窗口"));
    const double factor = ScaleOf(dialog.parentWidget());
    dialog.setWindowTitle(QStringLiteral("导入名单 - %1").arg(fileName));
    auto* layout = new QVBoxLayout(&dialog);

    auto* intro = new QLabel(QStringLiteral("%1 共 %2 行。下面是前几行，请选择要导入的列和放入哪个名单：")
                                 .arg(fileName)
                                 .arg(table.rowCount()),
                             &dialog);
    intro->setAccessibleName(intro->text());
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // The smaller of the two counts: 5 rows give a preview of 5, 3000 rows give 12. The column
    // count is capped at 200 in the same way, and the column boxes below offer just those columns.
    const int shownRows = static_cast<int>(std::min<qsizetype>(table.rowCount(), kPreviewRows));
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
    // Which row the titles are in, said in words and shown in the preview:
    // the title row bold on yellow, the rows above it (not imported) grey.
    auto* headerNote = Named(new QLabel(&dialog), "标题行说明");
    headerNote->setWordWrap(true);
    layout->addWidget(headerNote);

    auto* form = new QFormLayout;
    auto* columnBox = Named(new QComboBox(&dialog), "导入列");
    // The items start empty and get their text from nameColumns. Here the item index is the column
    // number itself, which is why the plan can take currentIndex() directly.
    for (int c = 0; c < columns; ++c)
        columnBox->addItem(QString());
    form->addRow(QStringLiteral("导入哪一列："), columnBox);

    auto* header = Named(new QCheckBox(QStringLiteral("有标题行（不导入）"), &dialog), "有标题行");
    header->setAccessibleName(header->text());
    header->setChecked(plan.headerRow);
    auto* headerRowBox = Named(new QSpinBox(&dialog), "标题行");
    // The box counts rows from 1 while plan.headerAt counts from 0, hence the + 1 here and the - 1
    // on reading. The upper end never passes the table's last row, so the title row chosen exists
    // whenever the table has rows.
    headerRowBox->setRange(1, int(std::clamp<qsizetype>(table.rowCount(), 1, kHeaderSearchRows)));
    headerRowBox->setValue(int(plan.headerAt) + 1);
    headerRowBox->setPrefix(QStringLiteral("第 "));
    headerRowBox->setSuffix(QStringLiteral(" 行"));
    auto* headerLine = new QHBoxLayout;
    headerLine->addWidget(header);
    headerLine->addWidget(headerRowBox);
    headerLine->addStretch();
    form->addRow(QStringLiteral("标题："), headerLine);
    auto* targetBox = Named(new QComboBox(&dialog), "导入到");
    targetBox->addItem(QStringLiteral("姓名"), int(ImportTarget::Names));
    targetBox->addItem(QStringLiteral("号码"), int(ImportTarget::Numbers));
    targetBox->addItem(QStringLiteral("固定奖"), int(ImportTarget::FixedPrizes));
    targetBox->addItem(QStringLiteral("抽奖奖品"), int(ImportTarget::Prizes));
    targetBox->addItem(QStringLiteral("人员名单（姓名、工号、部门、权重）"), int(ImportTarget::People));
    targetBox->setCurrentIndex(targetBox->findData(int(plan.target)));
    form->addRow(QStringLiteral("放入名单："), targetBox);

    // The people list takes two more columns; "（无）" when the sheet has none.
    const auto roleBox = [&](const char* name) {
        auto* box = Named(new QComboBox(&dialog), name);
        // The extra first item carries -1 as its data, so column c sits at index c + 1. Read these
        // boxes through currentData(), not through the index.
        box->addItem(QStringLiteral("（无）"), -1);
        for (int c = 0; c < columns; ++c)
            box->addItem(QString(), c);
        return box;
    };
    auto* staffBox = roleBox("工号列");
    auto* groupBox = roleBox("部门列");
    auto* weightBox = roleBox("权重列");
    // The columns named by the titles of the title row.
    const auto nameColumns = [=, &table] {
        // `titles` is the title row counted from 0, or -1 for none. With the box at 3 it is 2: the
        // note then says that row 3 and the 2 rows above it are left out and that the import
        // starts at row 4.
        const qsizetype titles = header->isChecked() ? headerRowBox->value() - 1 : -1;
        for (int c = 0; c < columns; ++c) {
            // Titles are cut to 20 characters so that a long cell does not stretch the combo
            // boxes.
            const QString title = titles < 0 ? QString() : FromGbk(table.cell(titles, c)).trimmed().left(20);
            const QString text = title.isEmpty() ? QStringLiteral("%1 列").arg(ColumnName(c))
                                                 : QStringLiteral("%1 列（%2）").arg(ColumnName(c), title);
            // All four boxes show the same column texts, but the three role boxes are shifted by
            // one because of their leading "（无）" item.
            for (QComboBox* box : {columnBox, staffBox, groupBox, weightBox})
                box->setItemText(box == columnBox ? c : c + 1, text);
        }
        headerRowBox->setEnabled(header->isChecked());
        headerNote->setText(titles < 0 ? QStringLiteral("没有标题行：从第 1 行起全部导入。")
                                : titles == 0
                                ? QStringLiteral("第 1 行是标题行（不导入），从第 2 行起导入。")
                                : QStringLiteral("第 %1 行是标题行，它和上面的 %2 行都不导入，从第 %3 行起导入。")
                                      .arg(titles + 1)
                                      .arg(titles)
                                      .arg(titles + 2));
        headerNote->setAccessibleName(headerNote->text());
        for (int r = 0; r < shownRows; ++r)
            for (int c = 0; c < columns; ++c) {
                // Each preview cell was given an item above, so the pointer is never null here.
                QTableWidgetItem* item = preview->item(r, c);
                QFont font = item->font();
                font.setBold(r == titles);
                item->setFont(font);
                // Default brushes put a row back to its normal look when the title row moves away
                // from it. With `titles` at -1 neither comparison can hold, so no row is marked or
                // greyed.
                item->setBackground(r == titles ? QBrush(QColor(0xff, 0xec, 0x9e)) : QBrush());
                item->setForeground(r < titles ? QBrush(Qt::gray) : QBrush());
            }
        QStringList rowNames;
        for (int r = 0; r < shownRows; ++r)
            rowNames << (r == titles ? QStringLiteral("标题") : QString::number(r + 1));
        preview->setVerticalHeaderLabels(rowNames);
    };
    // Fills in the item texts, the note and the preview colours for the starting plan; the signals
    // that repeat this are connected further down.
    nameColumns();
    // The guessed column may lie beyond the columns offered, so it is brought into range; the
    // inner max keeps the bounds in order when there are no columns at all.
    columnBox->setCurrentIndex(std::clamp(plan.column, 0, std::max(0, columns - 1)));
    // findData returns -1 for a column that is not offered, and the max turns that into index 0,
    // the "（无）" item. A stored -1 finds that same item directly.
    staffBox->setCurrentIndex(std::max(0, staffBox->findData(plan.staffColumn)));
    groupBox->setCurrentIndex(std::max(0, groupBox->findData(plan.groupColumn)));
    weightBox->setCurrentIndex(std::max(0, weightBox->findData(plan.weightColumn)));
    // The lambda is copied into both connections, so it goes on working from its own copies of the
    // widget pointers. Passing the dialog as context ends the connections with it.
    QObject::connect(header, &QCheckBox::toggled, &dialog, nameColumns);
    QObject::connect(headerRowBox, &QSpinBox::valueChanged, &dialog, nameColumns);
    form->addRow(QStringLiteral("工号在哪一列："), staffBox);
    form->addRow(QStringLiteral("部门在哪一列："), groupBox);
    form->addRow(QStringLiteral("权重在哪一列："), weightBox);

    auto* replace = Named(new QRadioButton(QStringLiteral("替换原名单"), &dialog), "替换原名单");
    auto* append = Named(new QRadioButton(QStringLiteral("追加到原名单后面"), &dialog), "追加到原名单后面");
    replace->setAccessibleName(replace->text());
    append->setAccessibleName(append->text());
    (plan.append ? append : replace)->setChecked(true);
    // The people list is always replaced whole; the extra columns belong to it.
    const auto showTarget = [=] {
        // Checking "replace" matters as well as disabling "append": a disabled radio button can
        // still be checked, and its state is read into plan.append at the end.
        const bool people = targetBox->currentData().toInt() == int(ImportTarget::People);
        staffBox->setEnabled(people);
        groupBox->setEnabled(people);
        weightBox->setEnabled(people);
        append->setEnabled(!people);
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
        // An emptied combo box reports index -1, which must not reach selectColumn.
        if (column >= 0 && column < preview->columnCount())
            preview->selectColumn(column);
    };
    QObject::connect(columnBox, &QComboBox::currentIndexChanged, preview, highlight);
    // A click on a column title goes to the combo box first, whose change then selects the column
    // in the preview. Picking in the box takes the second half of that path, so both always show
    // the same column.
    QObject::connect(preview->horizontalHeader(), &QHeaderView::sectionClicked, columnBox, &QComboBox::setCurrentIndex);
    // The starting index was set before the connection was made, so the first highlight and the
    // first showTarget have to be asked for here.
    highlight(columnBox->currentIndex());
    showTarget();

    // On a large screen every face and size grows with the window below.
    if (factor > 1.0) {
        // Scaling comes after all the controls exist, so that it reaches each of them. The default
        // section sizes of the two headers are multiplied separately: a default of 30 at factor
        // 1.5 becomes 45.
        DesignStage::ScaleControls(&dialog, factor);
        for (QHeaderView* header : {preview->horizontalHeader(), preview->verticalHeader()})
            header->setDefaultSectionSize(int(std::lround(header->defaultSectionSize() * factor)));
    }
    // Without columns there is nothing to import and the column box would report -1, so even "导入"
    // counts as a cancel. Up to this point `plan` has not been touched.
    if (dialog.exec() != QDialog::Accepted || columns == 0)
        return false;
    plan.column = columnBox->currentIndex();
    plan.headerRow = header->isChecked();
    plan.headerAt = headerRowBox->value() - 1;
    plan.target = static_cast<ImportTarget>(targetBox->currentData().toInt());
    plan.append = append->isChecked();
    const bool people = plan.target == ImportTarget::People;
    // For the other targets the role columns are cleared, even if the guess had filled them, so a
    // later step cannot take them for a choice the organiser made.
    plan.staffColumn = people ? staffBox->currentData().toInt() : -1;
    plan.groupColumn = people ? groupBox->currentData().toInt() : -1;
    plan.weightColumn = people ? weightBox->currentData().toInt() : -1;
    return true;
}

// `count` is the full number of repeats, while `examples` is a short sample the caller has picked.
// The box itself changes nothing; the answer is read from the button that was clicked.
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
    // Enter drops the repeats. Escape, or closing the window, counts as the cancel button, so
    // leaving the question unanswered cancels the import.
    box.setDefaultButton(drop);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == drop)
        return Duplicates::Drop;
    if (box.clickedButton() == keep)
        return Duplicates::Keep;
    // Reached for the cancel button and for any other way out of the box, which makes cancelling
    // the fallback.
    return Duplicates::Cancel;
}

} // namespace xl

namespace xl {

// Edits `people` in place and returns true, or returns false and leaves them alone. `issue.person`
// and `issue.sameAs` are indexes into `people`, and `rows` holds the sheet row of each person at
// the same index. The new numbers are not checked here: the caller looks for repeats again and may
// call once more.
bool DialogImportChooser::FixStaffNumbers(QList<Person>& people, const QList<qsizetype>& rows,
                                          const QList<StaffNumberIssue>& issues)
{
    // A list longer than anyone would fix by hand shows its start; the
    // organiser then cancels and mends the sheet.
    constexpr qsizetype kShownIssues = 500;
    qsizetype repeats = 0;
    // An issue with sameAs of 0 or more is a repeat, and -1 marks a missing number. For the issues
    // {3,-1}, {5,2} and {6,2} this gives 2 repeats and 1 blank.
    for (const StaffNumberIssue& issue : issues)
        repeats += issue.sameAs >= 0;
    const qsizetype blanks = issues.size() - repeats;

    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("工号检查窗口"));
    const double factor = ScaleOf(dialog.parentWidget());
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

    // Table row i stands for issues[i]; reading the edits back below relies on this, so the table
    // must not be sorted.
    const int shown = int(std::min(issues.size(), kShownIssues));
    auto* table = Named(new QTableWidget(shown, 4, &dialog), "工号问题列表");
    table->setHorizontalHeaderLabels(
        {QStringLiteral("行"), QStringLiteral("姓名"), QStringLiteral("工号（可改）"), QStringLiteral("问题")});
    for (int i = 0; i < shown; ++i) {
        const StaffNumberIssue& issue = issues[i];
        const Person& person = people[issue.person];
        // Items are editable by default. Taking the flag away leaves the staff number as the one
        // column that can be typed in.
        const auto fixed = [](const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            return item;
        };
        // Shows the row number of the sheet, so that the organiser can find the person there. If
        // `rows` has no entry for the index, the position in the list counted from 1 stands in.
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
    if (factor > 1.0) {
        DesignStage::ScaleControls(&dialog, factor);
        for (QHeaderView* header : {table->horizontalHeader(), table->verticalHeader()})
            header->setDefaultSectionSize(int(std::lround(header->defaultSectionSize() * factor)));
    }
    // The edits have stayed in the table items so far, so returning here drops them.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Every listed number is written back, changed or not. Issues past the first 500 keep their
    // numbers, and repeats among them turn up again at the caller's next check.
    for (int i = 0; i < shown; ++i)
        people[issues[i].person].staffNumber = ToGbk(table->item(i, 2)->text().trimmed());
    return true;
}

} // namespace xl
