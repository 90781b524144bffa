#include "kit/design_stage.h"

#include "runtime/services.h"

#include <algorithm>
#include <cmath>

namespace xl {

double DesignStage::FactorFor(QSizeF area)
{
    if (area.width() <= 0 || area.height() <= 0)
        return 1.0;
    return std::max(1.0, std::min(area.width() / kDesignWidth, area.height() / kDesignHeight));
}

int DesignStage::DesignWidthOfScreen(QSize screen)
{
    return int(std::trunc(screen.width() / FactorFor(QSizeF(screen))));
}

bool DesignStage::Fit()
{
    const double factor = FactorFor(QSizeF(window_->size()));
    const bool changed = factor != factor_;
    factor_ = factor;
    window_->setProperty(kDesignFactorProperty, factor_);
    if (changed) {
        for (Entry& entry : entries_)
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

DesignStage::Entry& DesignStage::Take(QWidget* control)
{
    if (Entry* entry = Find(control))
        return *entry;
    entries_.push_back(Entry{control, control->geometry()});
    return entries_.back();
}

void DesignStage::Apply(Entry& entry) const
{
    if (!entry.control)
        return;
    if (entry.placed)
        entry.control->setGeometry(ToWindow(entry.rect));
    if (entry.hasFont) {
        QFont font = entry.font;
        if (entry.font.pixelSize() > 0)
            font.setPixelSize(std::max(1, int(std::lround(entry.font.pixelSize() * factor_))));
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
    return QRect(topLeft, ToDesign(shown.bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
}

void DesignStage::SetFont(QWidget* control, const QFont& designFont)
{
    Entry& entry = Take(control);
    entry.font = designFont;
    entry.hasFont = true;
    Apply(entry);
}

int DesignStage::ToWindow(int designLength) const
{
    return int(std::lround(designLength * factor_));
}

QRect DesignStage::ToWindow(const QRect& design) const
{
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
