#pragma once
// Creates a control of the window definitions: its name is its objectName
// (and, for controls without text of their own, its accessible name).
#include <QString>
#include <QWidget>

namespace xl {

template <typename W>
W* MakeNamed(QWidget* parent, const char* name, int x, int y, int w, int h, bool accessible = false)
{
    W* widget = new W(parent);
    widget->setObjectName(QString::fromUtf8(name));
    if (accessible)
        widget->setAccessibleName(QString::fromUtf8(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

} // namespace xl
