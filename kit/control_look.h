#pragma once
// The flat look of the standard controls: buttons, check and radio boxes,
// group boxes, edit boxes, combo boxes with their drop-down lists and spin
// boxes are drawn flat with a one-pixel olive-green border, in every window
// of the application, present and future.
#include <QColor>
#include <QString>

namespace xl {

class ControlLook {
public:
    // The border colour of every standard control, RGB(164, 185, 127).
    static QColor BorderColour() { return QColor(164, 185, 127); }
    // Switches the look on for the whole application (a no-op when it is on).
    static void Enable();
    static bool IsEnabled();
    // The application style sheet that carries the look.
    static QString StyleSheet();
    // The arrows of combo and spin boxes drawn for windows scaled by
    // `factor` (a large screen): as large, from the large pictures. Once the
    // look is on; the main window sets it for its screen.
    static void SetArrowScale(double factor);
};

} // namespace xl
