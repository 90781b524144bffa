#include "kit/png_control.h"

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

void PngControl::Paint()
{
    if (!box_ || image_.isNull())
        return;
    QPainter painter(box_);
    const QSize area = box_->size();
    if (backType_ == 0) {
        painter.drawImage(QPoint(0, 0), image_);
        return;
    }
    if (scaled_.isNull() || scaledFor_ != area) {
        QImage fitted;
        if (backType_ == 1) {
            fitted = image_.scaled(area, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } else if (image_.width() > area.width() || image_.height() > area.height()) {
            fitted = image_.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        } else {
            fitted = image_;
        }
        scaled_ = QPixmap::fromImage(fitted);
        scaledFor_ = area;
    }
    const int x = backType_ == 2 ? (area.width() - scaled_.width()) / 2 : 0;
    const int y = backType_ == 2 ? (area.height() - scaled_.height()) / 2 : 0;
    painter.drawPixmap(x, y, scaled_);
}

} // namespace xl
