#pragma once
// The parts of the wheel's stage: its backdrop, the pointer pictures, the
// turning canvas `画板2` and the popup menu.
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QWidget>

namespace xl {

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

} // namespace xl
