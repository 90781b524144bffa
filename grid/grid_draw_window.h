#pragma once
// The grid draw window: a thin view over GridDraw. The stage (`动画框1`) paints
// the backdrop, the cell pictures and their frames; a tick repaints only the
// two cells whose frames changed and the prize label.
#include "grid/grid_draw.h"
#include "kit/design_stage.h"
#include "journal/draw_record.h"
#include "journal/journal.h"

#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QPixmap>

#include <vector>

class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace xl {

class WinnerCard;

// A transparent label whose text is drawn gold with a dark outline and shadow,
// readable on any backdrop.
class GlowLabel : public QLabel {
    Q_OBJECT
public:
    explicit GlowLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap Render(const QString& content) const;
    QHash<QString, QPixmap> cache_;
    QSize cachedFor_;
};

// The stage paints in window pixels what the run places in design units,
// scaled by the window's design stage.
class GridStage : public QWidget {
    Q_OBJECT
public:
    struct CellSource {
        QImage picture; // the prize picture; null when there is none
        QString name;
    };
    GridStage(const GridDraw& run, const DesignStage& design, QWidget* parent);
    void SetBackground(const QImage& image);
    // The cell pictures in cell order; fitted into the cells when painted.
    void SetCellPictures(std::vector<CellSource> pictures);
    int backgroundScalings() const { return scalings_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void MakePictures();
    const GridDraw& draw_;
    const DesignStage& design_;
    QImage background_;
    QPixmap scaled_; // the backdrop at the stage's size, made once per size
    QSize scaledFor_;
    double scaledDpr_ = 0;
    int scalings_ = 0;
    static constexpr int kInset = 11;
    std::vector<CellSource> sources_;
    double madeFor_ = 0; // the pixel scale the pictures below were made for
    std::vector<QPixmap> pictures_;
    std::vector<QPixmap> insetPictures_;
    QPixmap frames_[3];
};

class GridDrawWindow : public QDialog, public GridView {
    Q_OBJECT
public:
    // Draws on the grid state and grid prize list of `state`.
    explicit GridDrawWindow(ProgramState& state, QWidget* parent = nullptr);
    ~GridDrawWindow() override;

    // Sizes the window to the screen's available area and marks it maximised
    // (a desktop without a window manager honours only the geometry).
    void ShowFilling();
    GridDraw& draw() { return draw_; }
    DrawRecord& record() { return record_; }
    GridStage* stage() const { return stage_; }
    QTimer* timer() const { return timer_; }
    const DesignStage& designStage() const { return design_; }
    WinnerCard* winnerCard() const { return card_; }

    // GridView
    void FrameChanged(int cell) override;
    void LabelsChanged() override;
    void RunningChanged(bool running) override;
    void ResultLogged() override;
    void Stopped(int cell, bool drawn) override;

public slots:
    void Start();
    void done(int result) override;
    void Stop();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The presenter's keys, full screen and the winner card; true when the
    // key was one of them.
    bool HandleStageKey(QKeyEvent* event);
    void ShowWinnerCard();
    void Layout();
    void KeepLabelsOffTheRing();
    static int DesignScreenWidth();
    void LoadPictures();
    void ShowLabels();
    bool Closing(); // false: the results could not be saved, the window stays

    GridDraw draw_;
    DesignStage design_{this};
    ResultsJournal journal_{DrawKind::Grid};
    DrawRecord record_{DrawKind::Grid};
    GridStage* stage_ = nullptr;
    GlowLabel* headline_ = nullptr;
    GlowLabel* prizeLabel_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QTimer* timer_ = nullptr;
    QPlainTextEdit* logBox_ = nullptr;
    WinnerCard* card_ = nullptr;
    bool problemTold_ = false;
    bool closed_ = false;
};

} // namespace xl
