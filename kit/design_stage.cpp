/*
 * Scales widgets from a 1366x768 design to the real window in two separate ways. The static
 * functions multiply what the widgets hold at that moment, once and for good. A DesignStage object
 * instead keeps each control's design rectangle and font in an entry; placing or setting a font
 * stores the value and applies it at once, and Fit, called after the window's size changes,
 * applies the entries again. Because these start from the design values each time, rounding does
 * not build up over resizes.
 */
#include "kit/design_stage.h"

#include "runtime/services.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>
#include <QLayout>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace xl {

// The tighter direction decides: 1920x1080 gives min(1.4056, 1.40625) = 1.4056, and 1024x768 gives
// 1. An empty area also gives 1, so the result can be divided by.
double DesignStage::FactorFor(QSizeF area)
{
    if (area.width() <= 0 || area.height() <= 0)
        return 1.0;
    return std::max(1.0, std::min(area.width() / kDesignWidth, area.height() / kDesignHeight));
}

// On a wide screen the height sets the factor and the design gets wider: 2560x1080 has factor
// 1.40625, and 2560 / 1.40625 truncates to 1820.
int DesignStage::DesignWidthOfScreen(QSize screen)
{
    return int(std::trunc(screen.width() / FactorFor(QSizeF(screen))));
}

namespace {

int Scaled(int length, double factor)
{
    return int(std::lround(length * factor));
}

QSize Scaled(QSize size, double factor)
{
    return QSize(Scaled(size.width(), factor), Scaled(size.height(), factor));
}

// A QFont holds either a pixel or a point size and reports -1 for the other, so the one that was
// set is scaled.
void ScaleFont(QWidget* control, QFont font, double factor)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, Scaled(font.pixelSize(), factor)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    control->setFont(font);
}

void ScaleLimits(QWidget* control, double factor)
{
    const QSize minimum = control->minimumSize();
    const QSize maximum = control->maximumSize();
    if (!minimum.isNull())
        control->setMinimumSize(Scaled(minimum, factor));
    // QWIDGETSIZE_MAX is Qt's value for no limit and has to stay as it is; width and height are
    // judged apart, since just one may be limited.
    control->setMaximumSize(maximum.width() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : Scaled(maximum.width(), factor),
                            maximum.height() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : Scaled(maximum.height(), factor));
}

bool PlacedByLayout(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(control)) >= 0;
}

void ScaleOne(QWidget* control, double factor)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control); button && !button->icon().isNull()) {
        const QSize size = Scaled(button->iconSize(), factor);
        // An icon never draws its pictures larger than they are: one too
        // small is smoothed up once.
        const QIcon icon = button->icon();
        const QList<QSize> sizes = icon.availableSizes();
        // The last listed size is taken as the largest. A 16-pixel picture shown at 16 needs 32 at
        // factor 2, so it is enlarged; an icon that lists no sizes is left as it is.
        if (!sizes.isEmpty() && sizes.last().width() < size.width()) {
            const QPixmap picture = icon.pixmap(sizes.last());
            button->setIcon(QIcon(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
        button->setIconSize(size);
    }
    if (auto* bar = qobject_cast<QToolBar*>(control))
        bar->setIconSize(Scaled(bar->iconSize(), factor));
    if (QLayout* layout = control->layout()) {
        const QMargins m = layout->contentsMargins();
        layout->setContentsMargins(Scaled(m.left(), factor), Scaled(m.top(), factor), Scaled(m.right(), factor),
                                   Scaled(m.bottom(), factor));
        // Zero stays zero, and a negative spacing is not a length to multiply.
        if (layout->spacing() > 0)
            layout->setSpacing(Scaled(layout->spacing(), factor));
    }
    ScaleLimits(control, factor);
    // Geometry is scaled just for controls placed by hand; a layout would overwrite it. The edges
    // are scaled, not the size, so neighbours still touch, and the (1, 1) is taken off because
    // QRect's bottom right corner is inclusive.
    if (!control->isWindow() && !PlacedByLayout(control)) {
        const QRect g = control->geometry();
        control->setGeometry(
            QRect(QPoint(Scaled(g.left(), factor), Scaled(g.top(), factor)),
                  QPoint(Scaled(g.left() + g.width(), factor), Scaled(g.top() + g.height(), factor)) - QPoint(1, 1)));
    }
}

} // namespace

// Works on present values, so a second call multiplies again.
void DesignStage::ScaleControls(QWidget* root, double factor)
{
    if (!root || factor == 1.0)
        return;
    // Every control's face as it is now, then each set scaled as its own
    // (a face set by the style sheet does not follow its parent's).
    QList<QWidget*> controls{root};
    for (QWidget* control : root->findChildren<QWidget*>()) {
        // Other windows (menus, drop-down lists) are sized for themselves.
        if (!control->isWindow())
            controls.append(control);
    }
    // All fonts are read before one is set: a new font on a parent passes down to children without
    // their own, and a 12-pixel face read after that at factor 2 would end at 48 instead of 24.
    QList<QFont> fonts;
    fonts.reserve(controls.size());
    for (const QWidget* control : controls)
        fonts.append(control->font());
    for (qsizetype i = 0; i < controls.size(); ++i) {
        ScaleFont(controls[i], fonts[i], factor);
        ScaleOne(controls[i], factor);
    }
}

void DesignStage::ScaleWindow(QWidget* window, double factor)
{
    if (!window)
        return;
    window->setProperty(kDesignFactorProperty, factor);
    // Read before the controls are scaled, since the window's own larger minimum size can already
    // enlarge it. The resize comes last, when the old maximum no longer holds it back.
    const QSize size = Scaled(window->size(), factor);
    ScaleControls(window, factor);
    window->resize(size);
}

// A new factor reapplies every entry. If just the height differs, up or down, only entries with a
// height share are redone, because their fonts depend on it; the result is still false then.
bool DesignStage::Fit()
{
    const double factor = FactorFor(QSizeF(window_->size()));
    const bool changed = factor != factor_;
    factor_ = factor;
    window_->setProperty(kDesignFactorProperty, factor_);
    const bool taller = window_->height() != height_;
    height_ = window_->height();
    for (Entry& entry : entries_) {
        if (changed || (taller && entry.share > 0))
            Apply(entry);
    }
    return changed;
}

double DesignStage::pixelScale() const
{
    return factor_ * window_->devicePixelRatioF();
}

int DesignStage::designWidth() const
{
    // Dividing a width by a factor made from that same width can land just under 1366; the tiny
    // addition keeps truncation from giving 1365.
    return int(std::trunc(window_->width() / factor_ + 1e-9));
}

int DesignStage::designHeight() const
{
    return int(std::trunc(window_->height() / factor_ + 1e-9));
}

DesignStage::Entry* DesignStage::Find(const QWidget* control)
{
    for (Entry& entry : entries_)
        if (entry.control == control)
            return &entry;
    return nullptr;
}

const DesignStage::Entry* DesignStage::Find(const QWidget* control) const
{
    return const_cast<DesignStage*>(this)->Find(control);
}

// The reference holds only until the next new entry, which may move the vector's storage. A new
// entry notes the present geometry but is not marked placed, so Apply leaves the control where it
// is.
DesignStage::Entry& DesignStage::Take(QWidget* control)
{
    if (Entry* entry = Find(control))
        return *entry;
    entries_.push_back(Entry{control, control->geometry(), false, false, QFont()});
    return entries_.back();
}

void DesignStage::Apply(Entry& entry) const
{
    // The guarded pointer is null once the control is destroyed; its entry stays in the list and
    // is passed over.
    if (!entry.control)
        return;
    if (entry.placed)
        entry.control->setGeometry(ToWindow(entry.rect));
    if (entry.hasFont) {
        QFont font = entry.font;
        // The largest of three wins: at 1024x768 the factor is 1, so a 20-pixel font with a share
        // of 0.05 gets ceil(38.4) = 39. The share has no effect on fonts set in points.
        if (entry.font.pixelSize() > 0)
            font.setPixelSize(std::max({1, int(std::lround(entry.font.pixelSize() * factor_)),
                                        int(std::ceil(entry.share * window_->height()))}));
        else if (entry.font.pointSizeF() > 0)
            font.setPointSizeF(entry.font.pointSizeF() * factor_);
        entry.control->setFont(font);
    }
}

void DesignStage::Place(QWidget* control, const QRect& design)
{
    Entry& entry = Take(control);
    entry.rect = design;
    entry.placed = true;
    Apply(entry);
}

// Keeps the design size and, through Place, turns a control that was never placed into a placed
// one.
void DesignStage::Move(QWidget* control, QPoint designTopLeft)
{
    QRect rect = Design(control);
    rect.moveTopLeft(designTopLeft);
    Place(control, rect);
}

QRect DesignStage::Design(const QWidget* control) const
{
    const Entry* entry = Find(control);
    if (entry && entry->placed)
        return entry->rect;
    const QRect shown = control->geometry();
    const QPoint topLeft = ToDesign(shown.topLeft());
    // The corner is made exclusive before the conversion and inclusive again after it, so the far
    // edge is rounded as an edge.
    return QRect(topLeft, ToDesign(shown.bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
}

void DesignStage::SetFont(QWidget* control, const QFont& designFont)
{
    Entry& entry = Take(control);
    entry.font = designFont;
    entry.hasFont = true;
    Apply(entry);
}

void DesignStage::SetLegibleFont(QWidget* control, const QFont& designFont, double heightShare)
{
    // The share has to be stored first, because SetFont applies the entry at once. A later plain
    // SetFont keeps the share.
    Take(control).share = heightShare;
    SetFont(control, designFont);
}

int DesignStage::ToWindow(int designLength) const
{
    return int(std::lround(designLength * factor_));
}

QRect DesignStage::ToWindow(const QRect& design) const
{
    // At factor 1.25 a control at 10 with width 10 runs from 13 to 25, and its neighbour at 20
    // starts at 25. Scaling the width alone would give 13 and overlap it by a pixel.
    const int left = ToWindow(design.left());
    const int top = ToWindow(design.top());
    const int right = ToWindow(design.left() + design.width());
    const int bottom = ToWindow(design.top() + design.height());
    return QRect(left, top, right - left, bottom - top);
}

QPoint DesignStage::ToDesign(QPoint windowPoint) const
{
    return QPoint(int(std::lround(windowPoint.x() / factor_)), int(std::lround(windowPoint.y() / factor_)));
}

} // namespace xl
