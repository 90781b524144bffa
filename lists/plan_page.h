#pragma once
// The page "抽奖计划": the evening's rounds in order, edited in place,
// imported from and exported to a workbook or CSV file, and saved in the
// data folder for the name and number draw.
#include "data/prize_plan.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace xl {

class PlanPage : public QWidget {
    Q_OBJECT
public:
    explicit PlanPage(QWidget* parent = nullptr);

    // The rounds as the table shows them; false with the problem (naming the
    // row) when a cell does not make sense.
    bool TableRounds(QList<PlanRound>& rounds, QString& problem) const;
    void ShowRounds(const QList<PlanRound>& rounds);

    // The click handlers.
    void AddRound(); // "添加一轮"
    void RemoveRound(); // "删除"
    void MoveRound(int by); // "上移" (-1), "下移" (+1)
    bool SavePlan(); // "保存计划": true when the file holds the table
    bool ImportPlan(); // "导入…": reads a file, shows and saves its rounds
    bool ExportPlan(); // "导出…": the plan (or an example) to .xlsx or .csv

    QTableWidget* table() const { return table_; }
    bool hasUnsavedChanges() const { return dirty_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitTable();
    void SetRow(int row, const PlanRound& round);
    void ShowPicture(int row);
    void UpdateTotals();
    void SetDirty(bool dirty);

    QTableWidget* table_ = nullptr;
    QLabel* totals_ = nullptr;
    bool dirty_ = false;
    bool filling_ = false;
};

} // namespace xl
