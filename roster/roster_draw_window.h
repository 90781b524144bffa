#pragma once
// The number and name draw window: a thin view over RosterDraw.
#include "roster/roster_draw.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QPixmap>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace xl {

class DrawRecord;
class PngControl;
class ResultsJournal;

class RosterDrawWindow : public QDialog {
    Q_OBJECT
public:
    explicit RosterDrawWindow(QWidget* parent = nullptr);
    ~RosterDrawWindow() override;

    RosterDraw& draw() { return draw_; }
    DrawRecord& record() { return *record_; }
    // Moves the central column to the middle of the present width.
    void RosterRelayout();
    // Brings every control up to date with the draw's state.
    void Sync();

    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnRollTick();
    void ShowPrizePicture();

    RosterDraw draw_;
    std::unique_ptr<ResultsJournal> journal_;
    std::unique_ptr<DrawRecord> record_;
    PngControl* png_ = nullptr;
    QLabel* banner_ = nullptr;
    QWidget* pictureBox_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* rollLabel_ = nullptr;
    QPlainTextEdit* column_ = nullptr;
    QLabel* noPictureLabel_ = nullptr;
    QCheckBox* noPictureBox_ = nullptr;
    QLabel* fixedLabel_ = nullptr;
    QCheckBox* fixedBox_ = nullptr;
    QComboBox* combo_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLineEdit* countBox_ = nullptr;
    QPushButton* numberButton_ = nullptr;
    QPushButton* nameButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QTimer* rollTimer_ = nullptr;
    QTimer* prizeTimer_ = nullptr;
    QTimer* trimTimer_ = nullptr;

    QPixmap background_;
    QSize backgroundFor_;
    QHash<Text, QImage> prizeImages_;
    Text shownLabel_;
    qsizetype shownResults_ = 0;
    quint64 shownPicture_ = ~quint64(0);
    TextList shownComboItems_;
    bool closed_ = false;
};

} // namespace xl
