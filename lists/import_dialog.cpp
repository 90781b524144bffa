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
    for (int c = 0; c < columns; ++c) {
        const QString title = FromGbk(table.cell(0, c)).left(20);
        columnBox->addItem(title.isEmpty() ? QStringLiteral("%1 列").arg(ColumnName(c))
                                           : QStringLiteral("%1 列（%2）").arg(ColumnName(c), title));
    }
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
    targetBox->setCurrentIndex(targetBox->findData(int(plan.target)));
    form->addRow(QStringLiteral("放入名单："), targetBox);

    auto* replace = Named(new QRadioButton(QStringLiteral("替换原名单"), &dialog), "替换原名单");
    auto* append = Named(new QRadioButton(QStringLiteral("追加到原名单后面"), &dialog), "追加到原名单后面");
    replace->setAccessibleName(replace->text());
    append->setAccessibleName(append->text());
    (plan.append ? append : replace)->setChecked(true);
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
    QObject::connect(preview->horizontalHeader(), &QHeaderView::sectionClicked, columnBox, &QComboBox::setCurrentIndex);
    highlight(columnBox->currentIndex());

    if (dialog.exec() != QDialog::Accepted || columns == 0)
        return false;
    plan.column = columnBox->currentIndex();
    plan.headerRow = header->isChecked();
    plan.target = static_cast<ImportTarget>(targetBox->currentData().toInt());
    plan.append = append->isChecked();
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
    if (box.clickedButton() == drop)
        return Duplicates::Drop;
    if (box.clickedButton() == keep)
        return Duplicates::Keep;
    return Duplicates::Cancel;
}

} // namespace xl
