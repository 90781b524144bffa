#pragma once
#include <QFont>

namespace xl {

// "微软雅黑" where it exists, else the installed CJK fonts, at a pixel height.
QFont UiFont(int pixelHeight, int weight = QFont::Normal);

} // namespace xl
