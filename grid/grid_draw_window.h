#pragma once
// The grid draw window: a thin view over GridDraw. The stage paints the ring;
// the two glowing labels above it give the headline and the prize.
#include "grid/grid_draw.h"
#include "grid/grid_stage.h"
#include "kit/design_stage.h"
#include "kit/draw_session.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace xl {

class EventTitle;

class GlowLabel;
class WinnerCard;

class GridDrawWindow : public QDialog, public GridView {
    Q_OBJECT
public:
    // Draws on the grid state and grid prize list of `state`.
    explicit GridDrawWindow(ProgramState& state, QWidget* parent = nullptr);

    // Sizes the window to the screen's available area and marks it maximised
    // (a desktop without a window manager honours only the geometry).
    void ShowFilling();
    GridDraw& draw() { return draw_; }
    DrawRecord& record() { return session_.record(); }
    GridStage* stage() const { return stage_; }
    // `时钟单`, run by the session as the draw asks.
    QTimer* timer() { return session_.timers().timer(GridDraw::kTickTimer); }
    const DesignStage& designStage() const { return design_; }
    WinnerCard* winnerCard() const { return session_.card(); }

    // GridView
    void FrameChanged(int cell) override;
    void LabelsChanged() override;
    void ResultLogged() override;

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
    // The draw keys; true when the key was one of them.
    bool HandleStageKey(QKeyEvent* event);
    // A draw key the session read (from the keyboard or the console).
    void Layout();
    void KeepLabelsOffTheRing();
    // The event's title on the stage, where it covers no cell.
    void PlaceTitle();
    // Moves the ring below the valance when the stage has room for it;
    // returns how far down (design units).
    int KeepRingOffTheValance(int designWidth, int designHeight, int buttonsTop);
    static int DesignScreenWidth();
    void LoadPictures();
    // The backdrop: the event's picture, the grid's own, the theme's or the
    // built-in one.
    void LoadBackdrop();
    // The event's look on the stage: backdrop, title, the labels' colours.
    // At the opening and after every change of it.
    void TakeLook();
    void ShowLabels();
    GridDraw draw_;
    DesignStage design_{this};
    DrawSession session_{DrawKind::Grid, this};
    GridStage* stage_ = nullptr;
    EventTitle* title_ = nullptr;
    GlowLabel* headline_ = nullptr;
    GlowLabel* prizeLabel_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QPlainTextEdit* logBox_ = nullptr;
    bool problemTold_ = false;
};

} // namespace xl
