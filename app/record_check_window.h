#pragma once
// "核对抽奖记录…": the check of a draw record in a window, for the organiser
// or a guest who would rather not type a command. It opens a record and the
// folder of its list files, runs the very check of "--verify"
// (VerifyRecordFile) and shows its lines as a table: each opening's code and
// hall's numbers, then one row per stop with its verdict ("一致", "不一致" or
// "未核对"), and the summary under it.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace xl {

class RecordCheckWindow : public QDialog {
    Q_OBJECT
public:
    explicit RecordCheckWindow(QWidget* parent = nullptr);

    // Asks for the record file (the open-file dialog); true when one was chosen.
    bool ChooseRecord();
    // Checks the record chosen with the lists folder in its box.
    void Check();
    void SetRecord(const QString& file);
    void SetListsFolder(const QString& folder);

    QTableWidget* table() const { return table_; }
    QLabel* summary() const { return summary_; }
    // The verdict column's text for what a line says.
    static QString VerdictText(int says);
    // The check's exit status of the last run (0: everything agrees).
    int exitCode() const { return exitCode_; }

private:
    QLineEdit* record_ = nullptr;
    QLineEdit* lists_ = nullptr;
    QPushButton* choose_ = nullptr;
    QPushButton* check_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* summary_ = nullptr;
    int exitCode_ = -1;
};

} // namespace xl
