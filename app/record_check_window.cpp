/*
 * Lets a draw record be checked from a dialog: two path boxes, a button, a table and a summary
 * line. Both ways in, choosing a record or pressing the check button, end in Check, which reads
 * the paths from the boxes, runs VerifyRecordFile and spreads the returned lines over the table.
 * SetRecord and SetListsFolder just fill the boxes, so a caller must run Check afterwards to see a
 * result. Each run replaces the rows, the summary and the exit status of the one before.
 */
#include "app/record_check_window.h"

#include "data/paths.h"
#include "kit/fonts.h"
#include "records/record_verify.h"
#include "runtime/services.h"

#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace xl {

namespace {

// Returns the widget with its own type, so it can be named in the same expression that creates it.
template <typename W>
W* Named(W* w, const char* name)
{
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

} // namespace

// Takes the number of a VerdictRow::Says, which keeps that type out of the header. A note carries
// no verdict and gives an empty text.
QString RecordCheckWindow::VerdictText(int says)
{
    switch (VerdictRow::Says(says)) {
    case VerdictRow::Says::Agrees: return QStringLiteral("一致");
    case VerdictRow::Says::Disagrees: return QStringLiteral("不一致");
    case VerdictRow::Says::Unchecked: return QStringLiteral("未核对");
    case VerdictRow::Says::Note: break;
    }
    return {};
}

RecordCheckWindow::RecordCheckWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RecordCheckWindow"));
    setWindowTitle(QStringLiteral("核对抽奖记录"));
    setFont(UiFont(13));
    resize(980, 600);
    auto* recordLabel = Named(new QLabel(QStringLiteral("抽奖记录："), this), "标签_记录文件");
    record_ = Named(new QLineEdit(this), "编辑框_记录文件");
    record_->setAccessibleName(QStringLiteral("抽奖记录"));
    choose_ = Named(new QPushButton(QStringLiteral("选择记录…"), this), "按钮_选择记录");
    auto* listsLabel = Named(new QLabel(QStringLiteral("名单文件夹："), this), "标签_名单文件夹");
    // Paths are shown with the system's separators and turned back to "/" in Check. This box
    // starts with a default folder, while the record's box starts empty.
    lists_ = Named(new QLineEdit(QDir::toNativeSeparators(RunPathU8("\\奖品名单")), this), "编辑框_名单文件夹");
    lists_->setAccessibleName(QStringLiteral("名单文件夹"));
    check_ = Named(new QPushButton(QStringLiteral("核对"), this), "按钮_核对");
    for (QLabel* label : {recordLabel, listsLabel})
        label->setAccessibleName(label->text());
    for (QPushButton* button : {choose_, check_})
        button->setAccessibleName(button->text());
    table_ = Named(new QTableWidget(0, 4, this), "表格_核对结果");
    table_->setAccessibleName(QStringLiteral("核对结果"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("打开"), QStringLiteral("次"), QStringLiteral("结论"), QStringLiteral("说明")});
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(true);
    summary_ = Named(new QLabel(this), "标签_核对总结");
    summary_->setWordWrap(true);
    auto* grid = new QGridLayout;
    grid->addWidget(recordLabel, 0, 0);
    grid->addWidget(record_, 0, 1);
    grid->addWidget(choose_, 0, 2);
    grid->addWidget(listsLabel, 1, 0);
    grid->addWidget(lists_, 1, 1);
    grid->addWidget(check_, 1, 2);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(table_, 1);
    column->addWidget(summary_);
    // A chosen record is checked at once; a cancelled dialog leaves the boxes and the last result
    // as they were.
    connect(choose_, &QPushButton::clicked, this, [this] {
        if (ChooseRecord())
            Check();
    });
    connect(check_, &QPushButton::clicked, this, &RecordCheckWindow::Check);
}

bool RecordCheckWindow::ChooseRecord()
{
    // An empty path means that no file was chosen.
    const QString file = OpenFileDialog(QStringLiteral("选择抽奖记录"), QStringLiteral("抽奖记录 (*.record.json)"));
    if (file.isEmpty())
        return false;
    SetRecord(file);
    return true;
}

void RecordCheckWindow::SetRecord(const QString& file)
{
    record_->setText(QDir::toNativeSeparators(file));
}

void RecordCheckWindow::SetListsFolder(const QString& folder)
{
    lists_->setText(QDir::toNativeSeparators(folder));
}

void RecordCheckWindow::Check()
{
    // The boxes can be typed in, so spaces around a pasted path are cut before the check.
    const RecordVerdict verdict = VerifyRecordFile(QDir::fromNativeSeparators(record_->text().trimmed()),
                                                   QDir::fromNativeSeparators(lists_->text().trimmed()));
    exitCode_ = verdict.exitCode;
    // Removing the rows also deletes their items, which the table owns.
    table_->setRowCount(0);
    QString last;
    for (qsizetype i = 0; i < verdict.lines.size(); ++i) {
        // The last line becomes the summary only when it belongs to no opening. Of five lines
        // ending in such a one, four become rows; if the last has an opening's number it gets a
        // row too, and the summary stays empty.
        const VerdictRow row = ReadVerdictLine(verdict.lines[i]);
        // The last line sums the check up, under the table.
        if (i == verdict.lines.size() - 1 && row.opening == 0) {
            last = verdict.lines[i];
            break;
        }
        const int r = table_->rowCount();
        table_->insertRow(r);
        // Openings and stops count from 1, so a 0 leaves its cell blank: opening 2 with stop 0
        // gives "2" and an empty second cell.
        const QString cells[] = {row.opening > 0 ? QString::number(row.opening) : QString(),
                                 row.stop > 0 ? QString::number(row.stop) : QString(), VerdictText(int(row.says)),
                                 row.text};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The colour is set on all four cells, so a disagreement stands out as a whole row.
            if (row.says == VerdictRow::Says::Disagrees)
                item->setForeground(QColor(0xc8, 0x10, 0x2e));
            table_->setItem(r, c, item);
        }
    }
    // The columns are fitted to the new texts, then the last one, with the explanation, takes the
    // width that is left.
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    summary_->setText(last);
    summary_->setAccessibleName(last);
}

} // namespace xl
