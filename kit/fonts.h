#pragma once
#include <QFont>

namespace xl {

// "微软雅黑" where it exists, else the installed CJK fonts, at a pixel height.
QFont UiFont(int pixelHeight, int weight = QFont::Normal);

// The UI face for a line of text art: the block and triangle symbols
// (▅▆▇◤) come from a face that draws them at text width (DejaVu Sans, where
// installed); the CJK face draws them as wide squares that run together.
QFont TextArtFont(int pixelHeight, int weight = QFont::Normal);

} // namespace xl
