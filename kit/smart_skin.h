#pragma once
// The window skin: replaces the system frame of a top-level window by our own
// painted frame: a banner at the top carrying the window title, caption
// buttons (minimise, close) at its top right, a status strip with one text
// line at the bottom, thin side borders, all in the theme colour. A skinned
// window has no size box and is moved by dragging its banner.
#include "runtime/text.h"

#include <QColor>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace xl {

class SmartSkin : public QObject {
    Q_OBJECT
public:
    static constexpr int kBannerHeight = 80;
    static constexpr int kStatusHeight = 26;
    static constexpr int kBorderWidth = 2;
    static constexpr int kMinimumWidth = 150;
    static constexpr int kMinimumHeight = 100;
    static constexpr QSize kCloseButtonSize{40, 19};
    static constexpr QSize kMinimiseButtonSize{27, 19};

    explicit SmartSkin(QObject* parent = nullptr);

    // The fill colour of every skinned window, red in the low byte
    // (0x00BBGGRR); 255 is pure red. Redraws the skinned windows.
    void SetThemeColour(int colour);
    // Takes over the frame of a top-level window. Skinning a window again
    // keeps its frame (and status text) and only redraws it.
    void SkinWindow(QWidget* window);
    // Redraws every skinned window.
    void RefreshAll();
    // The status strip's one text line (GBK); any SmartSkin reaches any
    // skinned window. No effect on a window that is not skinned.
    void SetStatusText(QWidget* window, const Text& text);

    // Queries for the program and its tests.
    static QColor ThemeColour();
    static bool IsSkinned(const QWidget* window);
    static Text StatusText(const QWidget* window);
    // The scale the frame is drawn at: the window's "designFactor" (1 when
    // it has none). Banner, strip, borders and caption buttons grow by it.
    static double FactorOf(const QWidget* window);
    // Where the status line is drawn in a window of that size (in design
    // units for a scaled window).
    static QRect StatusTextRect(const QSize& windowSize);
    // The area left for the window's own controls (between banner and strip).
    static QRect ClientRect(const QSize& windowSize);
};

} // namespace xl
