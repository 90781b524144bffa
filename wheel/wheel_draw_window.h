#pragma once
// The stage of the wheel draw: backdrop, wheel face over the turning canvas,
// pointer, banner, prize picture and announcement. A thin view over
// WheelDraw, which its session runs; every result line is journaled before
// it shows.
#include "kit/design_stage.h"
#include "kit/draw_session.h"
#include "wheel/wheel_draw.h"
#include "wheel/wheel_stage.h"

#include <QDialog>
#include <QMenu>
#include <QPixmap>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QToolButton;
class QPushButton;

namespace xl {

class PngControl;
class WinnerCard;

class WheelDrawWindow : public QDialog, public WheelView {
    Q_OBJECT
public:
    // Spins on `state` (see WheelDraw).
    explicit WheelDrawWindow(ProgramState& state, QWidget* owner = nullptr);
    ~WheelDrawWindow() override;

    WheelDraw& draw() { return *draw_; }
    DrawRecord& record() { return session_.record(); }
    // The engine's timers, as the session runs them.
    DrawTimers& timers() { return session_.timers(); }
    QLabel* announcementLabel() const { return label_; }
    QPlainTextEdit* resultLogBox() const { return log_; }
    QWidget* wheelBox() const { return face_; }
    QWidget* pointerBox() const { return pointer_; }
    QWidget* prizeBox() const { return prize_; }
    WheelCanvasBox* canvasBox() const { return canvas_; }
    SideMenu* popupMenu() const { return menu_; }
    const DesignStage& designStage() const { return stage_; }
    WinnerCard* winnerCard() const { return session_.card(); }
    const PngControl& prizeControl() const { return pictures_->prize(); }
    const PngControl& pointerControl() const { return pictures_->pointer(); }

    // Sizes the window to the screen's available area and marks it maximised
    // (a desktop without a window manager honours only the geometry).
    void ShowFilling();

    // WheelView
    void ShowPointer(const char* pictureName) override;
    void ShowPrizePicture(const Bytes& bytes) override;
    void ShowIdlePicture() override;
    void ClearPrizePicture() override;
    void SetAnnouncement(const Text& text) override;
    void AppendResultLine(const Text& line) override;
    void SetStartButtonEnabled(bool enabled) override;
    void CanvasChanged() override;

public slots:
    // Every way of closing passes here (the close box, "退出", the program's close).
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceWheel();
    // The announcement's font: large for a result, as large as fits.
    void FitAnnouncement();
    // Scales the design to the window's size and places the wheel.
    void FitToWindow();
    // The pictures made for the present scale (large sources on big screens).
    void ShowScaledPictures();
    // The event's look on the stage: backdrop, title, signboard, the
    // announcement's colour. At the opening and after every change of it.
    void TakeLook();
    // The draw keys; true when the key was one of them.
    bool HandleKey(QKeyEvent* event);

    DrawSession session_{DrawKind::Wheel, this};
    ProgramState& state_;
    std::unique_ptr<WheelDraw> draw_;
    std::unique_ptr<WheelPictures> pictures_;
    WheelCanvasBox* canvas_ = nullptr;
    QWidget* face_ = nullptr;
    QWidget* pointer_ = nullptr;
    QWidget* prize_ = nullptr;
    QWidget* banner_ = nullptr;
    QLabel* label_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QToolButton* startButton_ = nullptr;
    SideMenu* menu_ = nullptr;
    DesignStage stage_{this};
    QPixmap background_; // the backdrop scaled to the current size
};

} // namespace xl
