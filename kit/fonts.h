#pragma once
#include <QFont>

class QPainter;
class QRect;
class QString;

namespace xl {

// "微软雅黑" where it exists, else the installed CJK fonts, at a pixel height.
QFont UiFont(int pixelHeight, int weight = QFont::Normal);

// The UI face for a line of text art: the block and triangle symbols
// (▅▆▇◤) come from a face that draws them at text width (DejaVu Sans, where
// installed); the CJK face draws them as wide squares that run together.
QFont TextArtFont(int pixelHeight, int weight = QFont::Normal);

// Draws one line of text art in `rect`, left-aligned and centred vertically,
// pixel for pixel as QPainter::drawText would draw it in TextArtFont: each
// run of characters in the face that draws it (the symbol face where it has
// the character, else the UI face), the runs side by side on one baseline.
// Drawn as one font, Qt would also search the system's fallback faces for
// the symbol face and load the UI face again for this line alone.
void DrawTextArtLine(QPainter& painter, const QRect& rect, const QString& text, int pixelHeight);

} // namespace xl
