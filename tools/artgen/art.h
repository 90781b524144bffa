#pragma once
// The pictures of Xinglan Draw, each painted at its listed size.
#include <QImage>
#include <QPainter>
#include <QString>

namespace art {

// Wheel draw.
QImage WheelFace(int size); // RGBA, transparent corners
// A pointer picture: `directions` in degrees clockwise from straight up.
QImage PointerPicture(int width, int height, const QList<double>& directions);
QImage WheelPlate(); // 500x500, wheel on red with the upright pointer
QImage CanvasInitial(); // 500x500, one red colour
QImage WheelBanner(); // 450x80, light green 获奖奖品 on red
QImage StartButton(int state); // 80x80, state 1..4
QImage MenuSide(); // 20x200
QImage IdleSign(); // 200x249 RGBA wooden signboard
QImage WheelBackground(); // 1350x955

// Grid draw.
QImage GridBackground(); // 1500x930
QImage GridFrame(int kind); // 120x120 RGBA: 0 yellow, 1 passed (green), 2 highlight

// Number and name draw.
QImage RosterBackground(); // 1350x955
QImage RosterBanner(); // 450x80 RGBA
QImage RosterWelcome(); // 200x249 RGBA

// The event looks' themes besides the red one.
QImage ThemeBlue(); // 1920x1080, "科技蓝"
QImage ThemeGold(); // 1920x1080, "典雅金"

// The arrows of combo and spin boxes in every window: 9x5 RGBA, pointing up or
// down, olive green (or grey for a disabled box).
QImage ControlArrow(bool up, bool enabled);

// Toolbar: 0 wheel, 1 counter, 2 grid, 3 framed wheel, 4 badge; 48x48 RGBA.
QImage ToolbarIcon(int which);

// The program's icon, drawn at `size` pixels square from (0, 0) with paths and
// gradients only (so an SVG painter takes it as vectors).
void PaintAppIcon(QPainter& painter, double size);
QImage AppIcon(int size); // RGBA, size x size

// Starter prize pictures.
QImage WheelPrizePicture(int index, const QString& name); // 300x300 RGBA, index 0..7
QImage GridPrizePicture(int index, const QString& name); // 84x84 opaque, index 0..9

} // namespace art
