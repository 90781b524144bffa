#pragma once
// The draw windows are laid out in design units: their layout for a
// 1366x768 screen. A DesignStage scales that layout uniformly to the window:
// every control's position, size and font is its design value times one
// factor, min(width / 1366, height / 768), never below 1, so a window on a
// 1366x768 screen (or smaller) looks exactly as designed, and on a 1080p
// screen or a 4K wall the same composition fills the screen. The layout
// rules of each window (a wheel anchored to the right edge, a centred
// column) run on the window's area in design units.
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <QWidget>

#include <vector>

namespace xl {

class DesignStage {
public:
    static constexpr int kDesignWidth = 1366;
    static constexpr int kDesignHeight = 768;

    // The factor for a window of this size.
    static double FactorFor(QSizeF area);
    // The width, in design units, of a maximised window on a screen this wide
    // and high.
    static int DesignWidthOfScreen(QSize screen);
    // Scales a window laid out at the design size, once, by `factor`: the
    // window's size and every control's position, size, font and icon size.
    // Controls placed by a layout keep their place (the layout places them
    // anew) and grow with their font and icons. Records the factor in the
    // window's "designFactor" property. Pages made later are scaled alone
    // with ScaleControls.
    static void ScaleWindow(QWidget* window, double factor);
    static void ScaleControls(QWidget* root, double factor);

    explicit DesignStage(QWidget* window) : window_(window) {}

    // Takes the factor for the window's present size and applies it to every
    // placed control. Returns true when the factor changed.
    bool Fit();
    double factor() const { return factor_; }
    // Device pixels per design unit: the factor times the screen's device
    // pixel ratio. Pictures are made for this scale to stay sharp.
    double pixelScale() const;
    // The window's client area in design units (truncated).
    int designWidth() const;
    int designHeight() const;

    // Places a control at a rectangle in design units (relative to its
    // parent, which is the window or another placed control).
    void Place(QWidget* control, const QRect& design);
    void Move(QWidget* control, QPoint designTopLeft);
    // The control's rectangle in design units (its present geometry when it
    // was never placed).
    QRect Design(const QWidget* control) const;
    // Gives a control a font whose pixel size is in design units.
    void SetFont(QWidget* control, const QFont& designFont);
    // The same, and never smaller than `heightShare` of the window's height:
    // on a 4:3 screen, whose width sets the factor, text read from the back of
    // the hall keeps its share of the height.
    void SetLegibleFont(QWidget* control, const QFont& designFont, double heightShare);

    // Design units to window pixels. Edges are rounded, so controls that
    // touch in the design touch on the screen.
    QRect ToWindow(const QRect& design) const;
    int ToWindow(int designLength) const;
    QPoint ToDesign(QPoint windowPoint) const;

private:
    struct Entry {
        QPointer<QWidget> control;
        QRect rect;
        bool placed = false;
        bool hasFont = false;
        QFont font;
        double share = 0; // of the window's height, at least
    };
    Entry* Find(const QWidget* control);
    const Entry* Find(const QWidget* control) const;
    Entry& Take(QWidget* control);
    void Apply(Entry& entry) const;

    QWidget* window_;
    double factor_ = 1.0;
    int height_ = -1; // the window's height the fonts were applied for
    std::vector<Entry> entries_;
};

} // namespace xl
