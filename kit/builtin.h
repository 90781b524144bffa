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
//   toolbar_wheel.png, toolbar_counter.png, toolbar_grid.png, toolbar_wheel_framed.png,
//   toolbar_badge.png 48x48
//   app_icon.png 256x256 (RGBA; the window icon)
#include <QByteArray>
#include <QImage>

namespace xl {

// The encoded bytes of a built-in picture; empty for an unknown name.
QByteArray BuiltinPicture(const char* name);
// Decoded once and cached for the rest of the run.
const QImage& BuiltinImage(const char* name);

} // namespace xl
