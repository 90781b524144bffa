#pragma once
// The number and name draw window: a thin view over RosterDraw.
#include "journal/record_kinds.h"
#include "kit/design_stage.h"
#include "roster/earlier_winners.h"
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
class WinnerCard;
class ResultsJournal;

class RosterDrawWindow : public QDialog, public RosterView {
    Q_OBJECT
public:
    // Draws on `state` (see RosterDraw).
    explicit RosterDrawWindow(ProgramState& state, QWidget* parent = nullptr);
    ~RosterDrawWindow() override;

    // Sizes the window to the screen's available area and marks it maximised
    // (a desktop without a window manager honours only the geometry).
    void ShowFilling();
    RosterDraw& draw() { return draw_; }
    const DesignStage& designStage() const { return stage_; }
    WinnerCard* winnerCard() const { return card_; }
    DrawRecord& record() { return *record_; }
    // Moves the central column to the middle of the present width.
    void RosterRelayout();

    // RosterView
    void LabelChanged() override;
    void PictureChanged() override;
    // Brings every control up to date with the draw's state.
    void Changed() override;
    void Stopped(const RosterStopOutcome& stop) override;

    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The pictures made for the present scale (large sources on big screens).
    void ShowScaledPictures();
    // The presenter's keys, full screen and the winner card; true when the
    // key was one of them.
    bool HandleStageKey(QKeyEvent* event);
    void ShowWinnerCard(const RosterStopOutcome& stop);
    // "排除已中奖": with the box checked, today's earlier winners leave the
    // lists before a draw takes its pool.
    void MakeExcludeBox();
    void LeaveOutEarlierWinners();
    // "弃奖重抽": the winners of the last stop were absent; their prize is
    // drawn again.
    void RememberLastStop(const RosterStopOutcome& stop);
    void RedrawForAbsentWinners();

    ProgramState& state_;
    RosterDraw draw_;
    DesignStage stage_{this};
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
    WinnerCard* card_ = nullptr;
    QCheckBox* excludeBox_ = nullptr;
    QPushButton* redrawButton_ = nullptr;
    TextList lastWinners_;
    Text lastPrize_;
    qsizetype lastPrizeIndex_ = -1;
    qsizetype excluded_ = 0;
    EarlierWinners earlierWinners_;
    // What changed in the lists since the last stop, for its record.
    RosterListChanges listChanges_;
    RosterMode keyMode_ = RosterMode::Name; // the mode the keys start

    QPixmap background_;
    QSize backgroundFor_;
    QHash<Text, QImage> prizeImages_;
    Text shownLabel_;
    qsizetype shownResults_ = 0;
    TextList shownComboItems_;
    bool closed_ = false;
};

} // namespace xl
