/*
 * Edits a prize draw's rounds in a table and moves them between that table and files. While the
 * page is open the table's cells are the plan: ShowRounds fills them from a PlanRound list, and
 * TableRounds reads them back and checks them before a save or an export. The constructor loads
 * the plan file, and an import goes through ShowRounds and then straight on to SavePlan. Two flags
 * tie the methods together: filling_ marks changes made by code so that the itemChanged handler
 * ignores them, and dirty_ records edits not yet saved and shows in the totals line.
 */
#include "lists/plan_page.h"

#include "lists/checkin_window.h"

#include "data/paths.h"
#include "data/people.h"
#include "kit/named_control.h"
#include "lists/roster_import.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

namespace xl {

namespace {

// The table's columns; the picture first, found by the prize's name.
enum Column { kPicture, kLevel, kPrize, kCount, kPerStop, kExclude, kGroups, kColumns };
constexpr int kPictureSize = 30;
constexpr int kDesignedTableWidth = 608;

QString PlanPath()
{
    return RunPathU8(datafile::kPrizePlan);
}

QPushButton* MakeButton(QWidget* parent, const char* name, int y, const char* text)
{
    auto* button = MakeNamed<QPushButton>(parent, name, 622, y, 98, 30);
    button->setText(QString::fromUtf8(text));
    return button;
}

QTableWidgetItem* NumberItem(int value)
{
    auto* item = new QTableWidgetItem;
    item->setData(Qt::EditRole, value);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// A whole number in a cell, typed or set; -1 otherwise.
qint64 CellNumber(const QTableWidgetItem* item)
{
    if (!item)
        return -1;
    const CountParse parsed = ParseCount(ToGbk(item->data(Qt::EditRole).toString()));
    return parsed.valid ? parsed.value : -1;
}

} // namespace

PlanPage::PlanPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlanPage"));
    table_ = MakeNamed<QTableWidget>(this, "表格_抽奖计划", 6, 8, kDesignedTableWidth, 246, true);
    table_->setColumnCount(kColumns);
    table_->setHorizontalHeaderLabels({QStringLiteral("图片"), QStringLiteral("奖项"), QStringLiteral("奖品"),
                                       QStringLiteral("数量"), QStringLiteral("每次抽取"), QStringLiteral("排除已中奖"),
                                       QStringLiteral("可中奖部门")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView* header = table_->horizontalHeader();
    // This sets every column, so it has to come before the prize column's own Stretch mode, which
    // it would otherwise overwrite.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(kPrize, QHeaderView::Stretch);
    FitTable();
    table_->installEventFilter(this);

    totals_ = MakeNamed<QLabel>(this, "标签_计划合计", 8, 258, 606, 24);

    connect(MakeButton(this, "按钮_添加轮次", 8, "添加一轮"), &QPushButton::clicked, this, &PlanPage::AddRound);
    connect(MakeButton(this, "按钮_删除轮次", 42, "删除"), &QPushButton::clicked, this, &PlanPage::RemoveRound);
    connect(MakeButton(this, "按钮_上移轮次", 76, "上移"), &QPushButton::clicked, this, [this] { MoveRound(-1); });
    connect(MakeButton(this, "按钮_下移轮次", 110, "下移"), &QPushButton::clicked, this, [this] { MoveRound(1); });
    connect(MakeButton(this, "按钮_导入计划", 152, "导入…"), &QPushButton::clicked, this, &PlanPage::ImportPlan);
    connect(MakeButton(this, "按钮_导出计划", 186, "导出…"), &QPushButton::clicked, this, &PlanPage::ExportPlan);
    connect(MakeButton(this, "按钮_保存计划", 224, "保存计划"), &QPushButton::clicked, this, &PlanPage::SavePlan);
    // Check-in at the door, from the people list an import made: beside the
    // totals, as low as the page goes, a little apart from "保存计划".
    QPushButton* checkIn = MakeButton(this, "按钮_签到", 260, "签到…");
    checkIn->resize(checkIn->width(), 24);
    checkIn->setAccessibleName(checkIn->text());
    connect(checkIn, &QPushButton::clicked, this, [this] { OpenCheckIn(this); });

    // itemChanged fires for changes made by code as well as by the user, so without the filling_
    // test every cell set during a load would run this handler and recount the totals. A changed
    // prize name also needs a new picture, as the name is what finds it.
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_)
            return;
        if (item->column() == kPrize)
            ShowPicture(item->row());
        SetDirty(true);
    });

    // A plan that cannot be used is reported and its file left alone; the page still opens, with
    // whatever rounds the read returned, and the file changes only at the next save.
    const PlanRead read = ReadPlanFile(PlanPath());
    if (!read.ok)
        ShowMessage(G("抽奖计划文件无法使用：") + ToGbk(QDir::toNativeSeparators(PlanPath())) + G("\r\n")
                        + ToGbk(read.problem) + G("\r\n\r\n文件没有改动；改好后再打开本页，或在本页重新编排并保存。"),
                    0, G("抽奖计划"));
    ShowRounds(read.rounds);
}

bool PlanPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_ && event->type() == QEvent::Resize)
        FitTable();
    return QWidget::eventFilter(watched, event);
}

// Example: a table 912 wide gives scale 1.5, so pictures are 45 pixels, rows 45 + 9 = 54 and the
// level column 135. A table narrower than designed stays at scale 1.
void PlanPage::FitTable()
{
    // The page is scaled with its screen: the columns, rows and pictures
    // follow the table's width against its designed width.
    const double scale = std::max(1.0, table_->width() / double(kDesignedTableWidth));
    const int picture = qRound(kPictureSize * scale);
    table_->setIconSize(QSize(picture, picture));
    table_->verticalHeader()->setDefaultSectionSize(picture + qRound(6 * scale));
    // Zero marks the prize column, which stretches over what the others leave: they take 440 of
    // the designed 608 pixels, before the row header and frame.
    const int widths[kColumns] = {44, 90, 0, 52, 70, 80, 104};
    for (int c = 0; c < kColumns; ++c)
        if (widths[c] > 0)
            table_->setColumnWidth(c, qRound(widths[c] * scale));
}

// Puts new items in every column; the table owns them and deletes those they replace. Callers set
// filling_ first. The picture comes last because ShowPicture needs the picture and prize items in
// place.
void PlanPage::SetRow(int row, const PlanRound& round)
{
    auto* picture = new QTableWidgetItem;
    picture->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table_->setItem(row, kPicture, picture);
    table_->setItem(row, kLevel, new QTableWidgetItem(FromGbk(round.level)));
    table_->setItem(row, kPrize, new QTableWidgetItem(FromGbk(round.prize)));
    table_->setItem(row, kCount, NumberItem(round.count));
    table_->setItem(row, kPerStop, NumberItem(round.perStop));
    auto* exclude = new QTableWidgetItem;
    exclude->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    exclude->setCheckState(round.excludeWinners ? Qt::Checked : Qt::Unchecked);
    table_->setItem(row, kExclude, exclude);
    auto* groups = new QTableWidgetItem(FromGbk(round.groups));
    groups->setToolTip(QStringLiteral("哪些部门的人可以中奖：空着是所有人；“销售部、市场部”只许这些部门；"
                                      "“除 管理层”是除这些部门以外的人"));
    table_->setItem(row, kGroups, groups);
    ShowPicture(row);
}

// Looks for a PNG named after the trimmed prize text. When none can be loaded the icon is cleared,
// so a renamed prize does not keep its former picture, and the tooltip says so.
void PlanPage::ShowPicture(int row)
{
    QTableWidgetItem* picture = table_->item(row, kPicture);
    const QTableWidgetItem* prize = table_->item(row, kPrize);
    if (!picture || !prize)
        return;
    const QImage image = QImage::fromData(
        ReadFileBytes(PicturePath(datafile::kWheelPrizeFolder, ToGbk(prize->text().trimmed()), ".png")));
    // Setting the icon fires itemChanged too. The former value is put back rather than false,
    // because SetRow calls this in the middle of a fill and the remaining rows still need the
    // flag.
    const bool wasFilling = filling_;
    filling_ = true;
    picture->setIcon(image.isNull()
                         ? QIcon()
                         : QIcon(QPixmap::fromImage(image.scaled(kPictureSize * 4, kPictureSize * 4,
                                                                 Qt::KeepAspectRatio, Qt::SmoothTransformation))));
    picture->setToolTip(image.isNull() ? QStringLiteral("奖品文件夹里没有这个奖品的图片") : QString());
    filling_ = wasFilling;
}

void PlanPage::ShowRounds(const QList<PlanRound>& rounds)
{
    filling_ = true;
    table_->setRowCount(0);
    table_->setRowCount(int(rounds.size()));
    for (int row = 0; row < rounds.size(); ++row)
        SetRow(row, rounds[row]);
    filling_ = false;
    SetDirty(false);
}

// Reads the rows from the cells and stops at the first bad number. On false, rounds may hold the
// rows read so far, so it is of use only when the result is true.
bool PlanPage::TableRounds(QList<PlanRound>& rounds, QString& problem) const
{
    rounds.clear();
    for (int row = 0; row < table_->rowCount(); ++row) {
        PlanRound round;
        const auto text = [&](int column) {
            const QTableWidgetItem* item = table_->item(row, column);
            return item ? ToGbk(item->text().trimmed()) : Text();
        };
        round.level = text(kLevel);
        round.prize = text(kPrize);
        const qint64 count = CellNumber(table_->item(row, kCount));
        const qint64 perStop = CellNumber(table_->item(row, kPerStop));
        // CellNumber's -1 for a missing or unreadable number fails here as well. The range is
        // tested while the values are 64 bits wide, before they are cut to int below.
        if (count < 1 || count > kMaxPlanCount || perStop < 1 || perStop > kMaxPlanCount) {
            problem = QStringLiteral("第 %1 行：数量和每次抽取应为 1 以上的整数").arg(row + 1);
            return false;
        }
        round.count = int(count);
        round.perStop = int(perStop);
        const QTableWidgetItem* exclude = table_->item(row, kExclude);
        round.excludeWinners = !exclude || exclude->checkState() == Qt::Checked;
        // Parsed and written out again, the rule is stored in GroupRule's own form; the cell keeps
        // what was typed.
        round.groups = GroupRule::Parse(text(kGroups)).ToText();
        rounds << round;
    }
    problem = PlanProblem(rounds);
    return problem.isEmpty();
}

// With three rows present the new one is called 第4轮, with a count of 1, 1 per stop and winners
// excluded. The prize starts empty, so its cell is opened for typing at once.
void PlanPage::AddRound()
{
    const int row = table_->rowCount();
    filling_ = true;
    table_->insertRow(row);
    SetRow(row, PlanRound{G("第") + IntegerToText(row + 1) + G("轮"), Text(), 1, 1, true, Text()});
    filling_ = false;
    table_->setCurrentCell(row, kPrize);
    table_->editItem(table_->item(row, kPrize));
    SetDirty(true);
}

void PlanPage::RemoveRound()
{
    const int row = table_->currentRow();
    if (row < 0)
        return;
    table_->removeRow(row);
    SetDirty(true);
}

void PlanPage::MoveRound(int by)
{
    const int row = table_->currentRow();
    const int to = row + by;
    // The row needs its own test: with no current cell it is -1, and moving down would give 0, a
    // valid target. At the top row moving up gives -1, and at the last moving down gives rowCount.
    if (row < 0 || to < 0 || to >= table_->rowCount())
        return;
    filling_ = true;
    for (int c = 0; c < kColumns; ++c) {
        // Both items leave the table before either goes back, since a QTableWidget refuses an item
        // it still holds. Moving whole items keeps the tick, icon and tooltip with the round.
        QTableWidgetItem* a = table_->takeItem(row, c);
        QTableWidgetItem* b = table_->takeItem(to, c);
        table_->setItem(row, c, b);
        table_->setItem(to, c, a);
    }
    filling_ = false;
    table_->setCurrentCell(to, table_->currentColumn());
    SetDirty(true);
}

bool PlanPage::SavePlan()
{
    QList<PlanRound> rounds;
    QString problem;
    if (!TableRounds(rounds, problem)) {
        ShowMessage(G("抽奖计划没有保存：") + ToGbk(problem), 0, G("抽奖计划"));
        return false;
    }
    const WriteResult written = WritePlanFile(PlanPath(), rounds);
    if (!written) {
        TellWriteFailed(PlanPath(), written.reason);
        return false;
    }
    SetDirty(false);
    return true;
}

bool PlanPage::ImportPlan()
{
    const QString path =
        OpenFileDialog(QStringLiteral("导入抽奖计划"),
                       QStringLiteral("表格文件 (*.xlsx *.csv);;Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)"));
    if (path.isEmpty())
        return false;
    const QString fileName = QFileInfo(path).fileName();
    const auto tell = [&](const QString& problem) {
        ShowMessage(G("无法导入抽奖计划：") + ToGbk(QDir::toNativeSeparators(path)) + G("\r\n") + ToGbk(problem)
                        + G("\r\n\r\n计划没有任何改动。"),
                    0, G("抽奖计划"));
    };
    TableRead read;
    ReadProgress progress;
    if (const QString failure = RunWithProgress(this, QStringLiteral("正在读取 %1 …").arg(fileName), progress,
                                                [&] { read = ReadTableFile(path, &progress); });
        !failure.isEmpty()) {
        tell(failure);
        return false;
    }
    if (!read.ok) {
        if (!progress.cancel)
            tell(read.problem);
        return false;
    }
    const PlanRead plan = PlanFromTable(read.table);
    if (!plan.ok) {
        tell(plan.problem);
        return false;
    }
    if (plan.rounds.isEmpty()) {
        tell(QStringLiteral("文件里没有任何一轮"));
        return false;
    }
    if (table_->rowCount() > 0
        && ShowMessage(G("用导入的 ") + IntegerToText(plan.rounds.size()) + G(" 轮替换现在的 ")
                           + IntegerToText(table_->rowCount()) + G(" 轮抽奖计划？"),
                       1, G("抽奖计划"))
            != 0)
        return false;
    ShowRounds(plan.rounds);
    // ShowRounds has cleared the mark; it is set again so that, if the save fails, the imported
    // rounds stay on screen as unsaved.
    SetDirty(true);
    if (!SavePlan())
        return false;
    ShowMessage(G("已从 ") + ToGbk(fileName) + G(" 导入 ") + IntegerToText(plan.rounds.size()) + G(" 轮抽奖计划。"), 0,
                G("抽奖计划"));
    return true;
}

// Writes what the table shows, unsaved edits included, and leaves dirty_ as it is, since an export
// does not update the plan file.
bool PlanPage::ExportPlan()
{
    QList<PlanRound> rounds;
    QString problem;
    if (!TableRounds(rounds, problem)) {
        ShowMessage(G("抽奖计划没有导出：") + ToGbk(problem), 0, G("抽奖计划"));
        return false;
    }
    // An empty plan exports an example to fill in.
    const bool example = rounds.isEmpty();
    if (example)
        rounds = ExamplePlan();
    const QString suggested =
        QDir(GetDesktopDirectory())
            .filePath(example ? QStringLiteral("抽奖计划模板.xlsx") : QStringLiteral("抽奖计划.xlsx"));
    QString path = SaveFileDialog(QStringLiteral("导出抽奖计划"), suggested,
                                  QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)"));
    if (path.isEmpty())
        return false;
    // The extension decides the format, in either case of letters: plan.CSV is written as CSV, and
    // a bare plan becomes plan.xlsx.
    const bool csv = QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    if (!csv && QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".xlsx");
    const WriteResult written = csv ? WritePlanFile(path, rounds) : WritePlanWorkbook(path, rounds);
    if (!written) {
        TellWriteFailed(path, written.reason);
        return false;
    }
    ShowMessage((example ? G("抽奖计划模板已导出到：") : G("抽奖计划已导出到："))
                    + ToGbk(QDir::toNativeSeparators(path)),
                0, G("抽奖计划"));
    return true;
}

// A count that is not a number adds nothing: cells 3, abc and 5 give three rounds and 8 places.
void PlanPage::UpdateTotals()
{
    qint64 places = 0;
    for (int row = 0; row < table_->rowCount(); ++row)
        places += std::max<qint64>(0, CellNumber(table_->item(row, kCount)));
    QString text = QStringLiteral("共 %1 轮，%2 个名额").arg(table_->rowCount()).arg(places);
    if (dirty_)
        text += QStringLiteral("　（有改动，尚未保存）");
    totals_->setText(text);
    totals_->setAccessibleName(text);
}

void PlanPage::SetDirty(bool dirty)
{
    // The totals are redone even when the flag stays the same, because a further edit to an
    // already changed plan can alter the counts.
    dirty_ = dirty;
    UpdateTotals();
}

} // namespace xl
