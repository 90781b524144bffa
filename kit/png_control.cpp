/*
 * Paints a picture in place of a widget's own drawing by filtering that widget's paint events. The
 * setters drop the scaled pictures they make stale and ask for a repaint, and Paint makes what is
 * missing. Back type 0 draws from a cache of natural-size pictures keyed by image, while types 1
 * and 2 share one pixmap scaled for the box. Attach comes first, since it clears the picture, the
 * underlay and the back type.
 */
#include "kit/png_control.h"

#include "pictures/builtin.h"

#include <QEvent>
#include <QPaintEvent>

#include <algorithm>
#include <QPainter>

namespace xl {

PngControl::PngControl(QObject* parent) : QObject(parent) {}

// The scale is kept across a new binding, while the picture, underlay and back type must be set
// again.
void PngControl::Attach(QWidget* box)
{
    if (box_)
        box_->removeEventFilter(this);
    box_ = box;
    image_ = QImage();
    scaled_ = QPixmap();
    underlay_ = QPixmap();
    backType_ = 0;
    if (box_) {
        box_->setAttribute(Qt::WA_OpaquePaintEvent, false);
        box_->setAutoFillBackground(false);
        box_->setAttribute(Qt::WA_TranslucentBackground, true);
        box_->installEventFilter(this);
        box_->update();
    }
}

void PngControl::SetImage(const QByteArray& bytes)
{
    SetImage(bytes.isEmpty() ? QImage() : QImage::fromData(bytes));
}

void PngControl::SetImage(const QImage& image)
{
    // A picture at its natural size repaints only where the old or the new
    // one has ink: a turning pointer on a big screen repaints its arrows,
    // not its whole box.
    const bool narrow =
        box_ && backType_ == 0 && !image.isNull() && !image_.isNull() && natural_.contains(image_.cacheKey());
    // Copied before NaturalOf runs below, which may empty inked_ when the cache is full.
    const QRect before = narrow ? inked_.value(image_.cacheKey()) : QRect();
    image_ = image;
    scaled_ = QPixmap();
    if (!box_)
        return;
    if (narrow) {
        // Makes the new picture now instead of at the paint, because the area to update needs its
        // inked rectangle.
        NaturalOf(image_);
        box_->update(before | inked_.value(image_.cacheKey()));
    } else {
        box_->update();
    }
}

void PngControl::SetUnderlay(const QPixmap& underlay)
{
    underlay_ = underlay;
    if (!box_)
        return;
    // The two attributes change together. An opaque box must cover all its pixels itself, so the
    // underlay has to fill the box.
    box_->setAttribute(Qt::WA_TranslucentBackground, underlay_.isNull());
    box_->setAttribute(Qt::WA_OpaquePaintEvent, !underlay_.isNull());
    box_->update();
}

void PngControl::SetBackType(int type)
{
    if (type < 0 || type > 2)
        type = 0;
    if (type != backType_) {
        backType_ = type;
        scaled_ = QPixmap();
    }
    if (box_)
        box_->update();
}

bool PngControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_ && event->type() == QEvent::Paint) {
        Paint(static_cast<QPaintEvent*>(event)->rect());
        // Ends the event here, so the widget's own painting does not run over the picture.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void PngControl::SetScale(double factor)
{
    if (factor <= 0)
        factor = 1.0;
    if (factor == scale_)
        return;
    scale_ = factor;
    scaled_ = QPixmap();
    // With the cache empty, the next SetImage finds no entry for the old picture and repaints the
    // whole box.
    natural_.clear();
    if (box_)
        box_->update();
}

namespace {

// The part of a picture that is not fully transparent, in logical pixels.
QRect InkedRect(const QImage& picture, double dpr)
{
    // Without an alpha channel the whole picture counts as ink, one pixel larger to cover
    // rounding.
    if (!picture.hasAlphaChannel())
        return QRect(QPoint(0, 0), (QSizeF(picture.size()) / dpr).toSize() + QSize(1, 1));
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    int left = argb.width(), top = argb.height(), right = -1, bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    // No inked pixel was found. Otherwise, at a ratio of 1.5, ink in columns 4 to 10 becomes
    // logical columns 2 to 7: 2.67 is cut to 2, and 6.67 is cut to 6 plus 1.
    if (right < 0)
        return QRect();
    // Rounded outwards to whole logical pixels.
    return QRect(QPoint(int(left / dpr), int(top / dpr)), QPoint(int(right / dpr) + 1, int(bottom / dpr) + 1));
}

} // namespace

QPixmap PngControl::Natural()
{
    return NaturalOf(image_);
}

void PngControl::PrepareNatural(const QImage& image)
{
    if (box_ && !image.isNull())
        NaturalOf(image);
}

// Needs a box, whose device pixel ratio it reads; the callers check for one. Entries hold for one
// product of scale and ratio and are dropped when it changes.
QPixmap PngControl::NaturalOf(const QImage& image)
{
    const double dpr = box_->devicePixelRatioF();
    if (scale_ * dpr != naturalFor_) {
        natural_.clear();
        inked_.clear();
        naturalFor_ = scale_ * dpr;
    }
    auto it = natural_.find(image.cacheKey());
    if (it != natural_.end())
        return *it;
    // Example: a picture 200 pixels wide with ratio 2 counts as 100; at scale 1.5 on a screen of
    // ratio 2 it is made 300 pixels wide and covers 150 logical pixels.
    const QSize pixels = (image.deviceIndependentSize() * scale_ * dpr).toSize();
    const QImage made = ScaledPixels(image, pixels);
    QPixmap pixmap = QPixmap::fromImage(made);
    pixmap.setDevicePixelRatio(dpr);
    // Bounds the memory: a seventeenth picture empties the cache. Both tables go together, so each
    // cached picture keeps its inked rectangle.
    if (natural_.size() >= 16) {
        natural_.clear();
        inked_.clear();
    }
    inked_.insert(image.cacheKey(), InkedRect(made, dpr));
    return *natural_.insert(image.cacheKey(), pixmap);
}

void PngControl::Paint(const QRect& exposed)
{
    if (!box_)
        return;
    QPainter painter(box_);
    if (!underlay_.isNull())
        DrawExposed(painter, QPoint(0, 0), underlay_, exposed);
    if (image_.isNull())
        return;
    if (backType_ == 0) {
        DrawExposed(painter, QPoint(0, 0), Natural(), exposed);
        return;
    }
    const QSize area = box_->size();
    const double dpr = box_->devicePixelRatioF();
    // Only the box's size and the screen's ratio are compared here; a new picture, type or scale
    // has already set scaled_ to null.
    if (scaled_.isNull() || scaledFor_ != area || scaledDpr_ != dpr) {
        // Made at the screen's resolution from the source, once per size.
        QSizeF shown = QSizeF(area);
        if (backType_ == 2) {
            const QSizeF natural = image_.deviceIndependentSize() * scale_;
            // In a 200x100 box a picture of 400x300 shrinks to about 133x100, while one of 100x50
            // keeps its size.
            shown = natural.width() > area.width() || natural.height() > area.height()
                ? natural.scaled(QSizeF(area), Qt::KeepAspectRatio)
                : natural;
        }
        const QSize pixels = (shown * dpr).toSize();
        scaled_ = QPixmap::fromImage(ScaledPixels(image_, pixels));
        scaled_.setDevicePixelRatio(dpr);
        scaledFor_ = area;
        scaledDpr_ = dpr;
    }
    // Centring uses the size of the pixmap as made, after rounding to whole pixels.
    const QSizeF shown = scaled_.deviceIndependentSize();
    const int x = backType_ == 2 ? int((area.width() - shown.width()) / 2) : 0;
    const int y = backType_ == 2 ? int((area.height() - shown.height()) / 2) : 0;
    DrawExposed(painter, QPoint(x, y), scaled_, exposed);
}

} // namespace xl
