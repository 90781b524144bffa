#pragma once
// The parts of the wheel's stage: its backdrop, the pictures on it, the
// turning canvas `画板2` and the popup menu.
#include "runtime/text.h"

#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QWidget>

namespace xl {

class DesignStage;
class PngControl;

// Pointer pictures in the form the screen draws without converting, from the
// large sources when the screen shows more than one pixel per design pixel.
const QImage& ReadyPicture(const char* name, double pixelScale);
// The backdrop covering a window of `logical` size, at the screen's resolution.
QPixmap WheelBackdrop(QSize logical, double devicePixelRatio, double pixelScale);

// The popup menu "转盘抽奖菜单" with a picture strip down its left side,
// always tall enough for the whole strip.
class SideMenu : public QMenu {
    Q_OBJECT
public:
    SideMenu(const QImage& side, QWidget* parent = nullptr);
    static constexpr int kStripWidth = 20;
    // Sizes the menu, its text and its strip for a stage scaled by `factor`.
    void SetScale(double factor);
    int stripWidth() const { return strip_.width(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage side_;
    QImage strip_; // the side picture at the present scale
};

// The canvas `画板2`: shows the engine's canvas, converted once per change.
class WheelCanvasBox : public QWidget {
    Q_OBJECT
public:
    explicit WheelCanvasBox(QWidget* parent = nullptr);
    // Shows the picture; the same picture again repaints nothing.
    void Show(const QImage& picture);
    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QPixmap pixmap_; // the picture at the box's size, made when first painted
};

// The pictures of the stage: the wheel face, the pointer over its hub
// (turning through the eight level pictures), the prize picture or the idle
// signboard, and the banner, each made for the stage's present scale.
class WheelPictures {
public:
    // `pointer` lies inside `face`; every box is on `stage`.
    WheelPictures(QWidget* window, const DesignStage& stage, QWidget* face, QWidget* pointer, QWidget* prize,
                  QWidget* banner);
    // Makes the pictures for the stage's present scale.
    void Rescale();
    // The event's look on the pictures: its title over the banner, its
    // signboard when the idle picture shows. At the opening and after every
    // change of the look.
    void TakeLook();
    void ShowPointer(const char* pictureName);
    void ShowPrize(const Bytes& bytes);
    void ShowIdle();
    void ClearPrize();
    // The wheel face under the pointer, made once per size: the pointer's
    // steps repaint only the pointer box.
    void MakePointerUnderlay(double devicePixelRatio);

    const PngControl& prize() const { return *prize_; }
    const PngControl& pointer() const { return *pointer_; }

private:
    QImage IdlePicture() const;

    const DesignStage& stage_;
    bool titled_ = false;
    QWidget* bannerBox_;
    QWidget* faceBox_;
    QWidget* pointerBox_;
    PngControl* face_;
    PngControl* pointer_;
    PngControl* prize_;
    PngControl* banner_;
    QByteArray shownPointer_;
    bool idleShown_ = false;
    QSize underlayFor_; // the pointer box's size the underlay was made for
};

} // namespace xl
