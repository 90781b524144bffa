#include "kit/png_control.h"

#include "kit/builtin.h"

#include <QEvent>
#include <QPainter>

namespace xl {

PngControl::PngControl(QObject* parent) : QObject(parent) {}

void PngControl::Attach(QWidget* box)
{
    if (box_)
        box_->removeEventFilter(this);
    box_ = box;
    image_ = QImage();
    scaled_ = QPixmap();
    backType_ = 0;
    if (box_) {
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
    image_ = image;
    scaled_ = QPixmap();
    if (box_)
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
        Paint();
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
    natural_.clear();
    if (box_)
        box_->update();
}

QPixmap PngControl::Natural()
{
    const double dpr = box_->devicePixelRatioF();
    if (scale_ * dpr != naturalFor_) {
        natural_.clear();
        naturalFor_ = scale_ * dpr;
    }
    auto it = natural_.find(image_.cacheKey());
    if (it != natural_.end())
        return *it;
    const QSize pixels = (image_.deviceIndependentSize() * scale_ * dpr).toSize();
    QPixmap pixmap = QPixmap::fromImage(ScaledPixels(image_, pixels));
    pixmap.setDevicePixelRatio(dpr);
    if (natural_.size() >= 16)
        natural_.clear();
    return *natural_.insert(image_.cacheKey(), pixmap);
}

void PngControl::Paint()
{
    if (!box_ || image_.isNull())
        return;
    QPainter painter(box_);
    if (backType_ == 0) {
        painter.drawPixmap(QPoint(0, 0), Natural());
        return;
    }
    const QSize area = box_->size();
    const double dpr = box_->devicePixelRatioF();
    if (scaled_.isNull() || scaledFor_ != area || scaledDpr_ != dpr) {
        // Made at the screen's resolution from the source, once per size.
        QSizeF shown = QSizeF(area);
        if (backType_ == 2) {
            const QSizeF natural = image_.deviceIndependentSize() * scale_;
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
    const QSizeF shown = scaled_.deviceIndependentSize();
    const int x = backType_ == 2 ? int((area.width() - shown.width()) / 2) : 0;
    const int y = backType_ == 2 ? int((area.height() - shown.height()) / 2) : 0;
    painter.drawPixmap(QPoint(x, y), scaled_);
}

} // namespace xl
