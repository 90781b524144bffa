#pragma once
// "导入活动…": the preview of an event file before anything is replaced. It
// shows what the file holds and, file by file, what the import does to this
// laptop's files (ImportPreviewModel); only "导入" goes on.
#include "bundle/event_bundle.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

namespace xl {

class ImportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ImportPreviewDialog(ImportPreviewModel& preview, double factor, QWidget* parent = nullptr);
    QTableView* table() const { return table_; }
    QPushButton* importButton() const { return import_; }

private:
    QTableView* table_ = nullptr;
    QPushButton* import_ = nullptr;
};

// Asks whether to import, showing the preview: the dialog above, or a test's
// answer in its place.
class ImportConfirmation {
public:
    virtual ~ImportConfirmation() = default;
    // `factor`: the scale of the window it opens over.
    virtual bool Confirm(ImportPreviewModel& preview, QWidget* over, double factor) = 0;
};
ImportConfirmation& CurrentImportConfirmation();
class ScopedImportConfirmation {
public:
    explicit ScopedImportConfirmation(ImportConfirmation* confirmation);
    ~ScopedImportConfirmation();
    ScopedImportConfirmation(const ScopedImportConfirmation&) = delete;
    ScopedImportConfirmation& operator=(const ScopedImportConfirmation&) = delete;

private:
    ImportConfirmation* saved_;
};

} // namespace xl
