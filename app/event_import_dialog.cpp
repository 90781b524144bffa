/*
 * Builds the preview dialog shown before an import and gives callers one replaceable place to ask
 * whether to go on. The dialog fills two labels and a table from the caller's preview model, and
 * its two buttons end it as accepted or rejected. The default confirmation runs that dialog
 * modally and turns the result into a bool. Installed holds the pointer to the confirmation in
 * force; a scoped object swaps it and puts the former one back, so such scopes must nest.
 */
#include "app/event_import_dialog.h"

#include "kit/fonts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace xl {

ImportPreviewDialog::ImportPreviewDialog(ImportPreviewModel& preview, double factor, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("导入活动预览"));
    setWindowTitle(QStringLiteral("导入活动"));
    // Rounds to the nearest pixel: 34 at a factor of 1.25 is 42.5 and becomes 43.
    const auto px = [factor](int size) { return int(size * factor + 0.5); };
    setFont(UiFont(px(13)));
    resize(px(860), px(560));

    auto* holds = new QLabel(preview.Holds(), this);
    holds->setObjectName(QStringLiteral("标签_活动文件内容"));
    holds->setAccessibleName(holds->text());
    holds->setWordWrap(true);
    auto* replaces = new QLabel(preview.Replaces(), this);
    replaces->setObjectName(QStringLiteral("标签_导入替换"));
    replaces->setAccessibleName(replaces->text());
    replaces->setWordWrap(true);
    replaces->setFont(UiFont(px(13), QFont::Bold));
    if (preview.replacedCount() > 0)
        replaces->setStyleSheet(QStringLiteral("color: #b00000;"));

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("表格_导入文件"));
    // The view does not take ownership of the model, so `preview` must outlive the dialog.
    table_->setModel(&preview);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // (The program's look styles headers small; the preview's reads at a glance.)
    table_->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { font: bold %1px; padding: %2px; }").arg(px(13)).arg(px(3)));
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(px(24));
    // Column 0 takes the width the other two leave, as those are sized to their contents.
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    import_ = new QPushButton(QStringLiteral("导入"), this);
    import_->setObjectName(QStringLiteral("按钮_确认导入"));
    import_->setAccessibleName(import_->text());
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("按钮_取消导入"));
    cancel->setAccessibleName(cancel->text());
    // Enter never replaces the laptop's files: it cancels.
    cancel->setDefault(true);
    for (QPushButton* button : {import_, cancel}) {
        button->setMinimumSize(px(120), px(34));
        button->setCursor(Qt::PointingHandCursor);
    }
    connect(import_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(import_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(holds);
    layout->addWidget(replaces);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
}

namespace {

class DialogConfirmation final : public ImportConfirmation {
public:
    // Blocks until the dialog closes. Esc and the window's close button count as a rejection, so
    // they give false just as the cancel button does.
    bool Confirm(ImportPreviewModel& preview, QWidget* over, double factor) override
    {
        ImportPreviewDialog dialog(preview, factor, over);
        return dialog.exec() == QDialog::Accepted;
    }
};

// Returns the pointer itself by reference, so the scoped class can both read and replace it. Both
// statics are made at the first call, whatever the order in which other statics are built.
ImportConfirmation*& Installed()
{
    static DialogConfirmation real;
    static ImportConfirmation* current = &real;
    return current;
}

} // namespace

ImportConfirmation& CurrentImportConfirmation()
{
    return *Installed();
}

// saved_ takes the former pointer before the body overwrites it. `confirmation` is not owned: it
// must be non-null and live as long as it can be asked.
ScopedImportConfirmation::ScopedImportConfirmation(ImportConfirmation* confirmation) : saved_(Installed())
{
    Installed() = confirmation;
}

// Restores the pointer found at construction, not the default, so an inner scope gives way to the
// outer one's confirmation.
ScopedImportConfirmation::~ScopedImportConfirmation()
{
    Installed() = saved_;
}

} // namespace xl
