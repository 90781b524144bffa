#include "wheel/wheel_stage.h"

#include "pictures/builtin.h"
#include "kit/fonts.h"

#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace xl {

// Pointer pictures in the form the screen draws without converting, from
// the large sources when the screen shows more than one pixel per design pixel.
const QImage& ReadyPicture(const char* name, double pixelScale)
{
    static QHash<QString, QImage> ready;
    const bool large = pixelScale > 1.0 + 1e-6;
    const QString key = QString::fromUtf8(name) + (large ? QStringLiteral("@large") : QString());
    auto it = ready.find(key);
    if (it == ready.end()) {
        const QImage& decoded = BuiltinImageFor(name, pixelScale);
        QImage converted = decoded.isNull() ? QImage() : decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        converted.setDevicePixelRatio(decoded.devicePixelRatio());
        it = ready.insert(key, converted);
    }
    return *it;
}

QPixmap WheelBackdrop(QSize logical, double devicePixelRatio, double pixelScale)
{
    // Made at the screen's resolution.
    const QSize size = (QSizeF(logical) * devicePixelRatio).toSize();
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    // Covers the window keeping the picture's proportions; the ingots and
    // peonies along its bottom edge stay in view.
    const QImage scaled =
        ScaledPixels(BuiltinImageFor("wheel_background.jpg", pixelScale), size, Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QPoint((size.width() - scaled.width()) / 2, size.height() - scaled.height()), scaled);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

// ---- side menu --------------------------------------------------------------

SideMenu::SideMenu(const QImage& side, QWidget* parent) : QMenu(parent), side_(side)
{
    setStyleSheet(QStringLiteral("QMenu { background: #fff8e7; border: 1px solid #b8860b; padding: 3px 3px 3px %1px; }"
                                 "QMenu::item { color: #8b0000; padding: 6px 28px 6px 14px; }"
                                 "QMenu::item:selected { background: #d81e06; color: #ffe08a; }")
                      .arg(kStripWidth + 1));
    setFont(UiFont(15));
}

void SideMenu::paintEvent(QPaintEvent* event)
{
    QMenu::paintEvent(event);
    QPainter painter(this);
    const QRect strip(1, 1, kStripWidth, height() - 2);
    if (!side_.isNull()) {
        // The strip's picture stands on the menu's bottom edge.
        const QImage picture = side_.height() > strip.height()
            ? side_.copy(0, side_.height() - strip.height(), side_.width(), strip.height())
            : side_;
        painter.fillRect(strip, QColor(side_.pixel(0, 0)));
        painter.drawImage(QPoint(strip.left(), strip.bottom() + 1 - picture.height()), picture);
    } else {
        QLinearGradient fill(strip.topLeft(), strip.bottomLeft());
        fill.setColorAt(0, QColor(226, 38, 28));
        fill.setColorAt(1, QColor(150, 10, 10));
        painter.fillRect(strip, fill);
    }
}

// ---- canvas -----------------------------------------------------------------

WheelCanvasBox::WheelCanvasBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("画板2"));
    setAccessibleName(QStringLiteral("画板2"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WheelCanvasBox::Show(const QImage& picture)
{
    picture_ = picture;
    pixmap_ = QPixmap();
    update();
}

void WheelCanvasBox::paintEvent(QPaintEvent* event)
{
    // Only the round plate shows: the square's corners would stand out
    // against the backdrop around the wheel. The picture fills the box,
    // which the window scales with everything else.
    QPainter painter(this);
    const double dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (pixmap_.isNull() || pixmap_.size() != pixels) {
        // Made once per picture and size, the corners already cut away: a
        // round clip at every paint would cost more than the paint itself on
        // a big screen. The canvas turns under the wheel face every 20 ms of
        // a wind-up: scaled fast, not smooth.
        QImage plate(pixels, QImage::Format_ARGB32_Premultiplied);
        plate.fill(Qt::transparent);
        if (!picture_.isNull()) {
            QPainter cut(&plate);
            cut.setRenderHint(QPainter::Antialiasing);
            QPainterPath round;
            round.addEllipse(QRectF(QPointF(0, 0), QSizeF(pixels)));
            cut.setClipPath(round);
            cut.drawImage(0, 0, ScaledPixels(picture_, pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
        pixmap_ = QPixmap::fromImage(plate);
        pixmap_.setDevicePixelRatio(dpr);
    }
    DrawExposed(painter, QPoint(0, 0), pixmap_, event->rect());
}

} // namespace xl
