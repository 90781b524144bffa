#pragma once
// Built-in pictures carried inside the program (made at build time by
// tools/artgen). Names, formats and sizes:
//   wheel_background.jpg 1350x955    wheel_face.png 2375x2375 (RGBA)
//   wheel_plate.bmp 500x500          canvas_initial.bmp 500x500
//   pointer_level1.png .. pointer_level8.png (pointer at the sector of that level)
//   start_pointer.png 250x252        idle.png 200x249
//   wheel_banner.bmp 450x80          start_button_1.bmp .. start_button_4.bmp 80x80
//   menu_side.bmp 20x200
//   grid_background.jpg 1500x930     frame_yellow.png, frame_passed.png, frame_highlight.png 120x120
//   roster_background.jpg 1350x955   roster_banner.png 450x80   roster_welcome.png 200x249
//   theme_blue.jpg, theme_gold.jpg 1920x1080 (the event looks "科技蓝" and "典雅金")
//   toolbar_wheel.png, toolbar_counter.png, toolbar_grid.png, toolbar_wheel_framed.png,
//   toolbar_badge.png 48x48
//   app_icon.png 256x256 (RGBA; the window icon)
//   arrow_down.png, arrow_up.png, arrow_down_off.png, arrow_up_off.png 9x5
//   (RGBA; the arrows of combo and spin boxes, "_off" for a disabled box;
//   the control look's style sheet names them as ":/builtin/...")
// For big screens the pictures shown in the draw windows also come three
// times as large, named with "@3x" before the extension (wheel_banner@3x.png
// for wheel_banner.bmp); the wheel face is large enough as it is.
#include <QByteArray>
#include <QString>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace xl {

// Makes the pictures reachable by path as ":/builtin/" + name; the functions
// below do it themselves.
void UseBuiltinPictures();
// The path by which a style sheet's url() names a built-in PNG picture
// (":/builtin/arrow_down.builtin" for "arrow_down.png"): a copy of it that Qt's
// image reader reads without loading any image format plugin. Only the
// pictures a style sheet uses have one (tools/artgen.cpp).
QString BuiltinSheetPath(const char* name);
// The encoded bytes of a built-in picture; empty for an unknown name.
QByteArray BuiltinPicture(const char* name);
// Decoded once and cached for the rest of the run.
const QImage& BuiltinImage(const char* name);
// The picture for a screen that shows `pixelScale` device pixels per design
// pixel: above 1, the large source where there is one, with a device pixel
// ratio of 3 so that its device-independent size is the named picture's.
const QImage& BuiltinImageFor(const char* name, double pixelScale);

// A picture scaled to a size in device pixels, with a device pixel ratio of
// 1 (the picture's own ratio is set aside first: scaling an image that has
// one goes through a path of the painter that cannot take large pictures).
// Draws the part of `pixmap` (placed at `at`) that lies in `exposed`: on a
// big screen a small repaint then copies a small part, not the whole picture.
void DrawExposed(QPainter& painter, QPoint at, const QPixmap& pixmap, const QRect& exposed);

QImage ScaledPixels(const QImage& image, QSize pixels, Qt::AspectRatioMode aspect = Qt::IgnoreAspectRatio,
                    Qt::TransformationMode mode = Qt::SmoothTransformation);

} // namespace xl
