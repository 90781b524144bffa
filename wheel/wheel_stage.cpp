#include "wheel/wheel_stage.h"

#include "kit/design_stage.h"
#include "kit/fonts.h"
#include "kit/png_control.h"
#include "kit/stage_look.h"
#include "pictures/builtin.h"
#include "wheel/wheel_draw.h"

#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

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
    const QImage looked = StageBackdrop(DrawKind::Wheel, size);
    if (!looked.isNull()) {
        QPixmap event = QPixmap::fromImage(looked);
        event.setDevicePixelRatio(devicePixelRatio);
        return event;
    }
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
    SetScale(1.0);
}

void SideMenu::SetScale(double factor)
{
    factor = std::max(1.0, factor);
    const int width = int(std::lround(kStripWidth * factor));
    strip_ = side_.isNull() ? QImage() : ScaledPixels(side_, QSize(width, int(std::lround(side_.height() * factor))));
    setStyleSheet(QStringLiteral("QMenu { background: #fff8e7; border: 1px solid #b8860b; padding: 3px 3px 3px %1px; }"
                                 "QMenu::item { color: #8b0000; padding: %2px %3px %2px %4px; }"
                                 "QMenu::item:selected { background: #d81e06; color: #ffe08a; }")
                      .arg(width + 1)
                      .arg(int(std::lround(6 * factor)))
                      .arg(int(std::lround(28 * factor)))
                      .arg(int(std::lround(14 * factor))));
    setFont(UiFont(int(std::lround(15 * factor))));
    // The strip's words stand at its foot: a short menu would cut them off.
    setMinimumHeight(strip_.isNull() ? 0 : strip_.height() + 2);
}

void SideMenu::paintEvent(QPaintEvent* event)
{
    QMenu::paintEvent(event);
    QPainter painter(this);
    const QRect strip(1, 1, std::max(kStripWidth, strip_.width()), height() - 2);
    if (!strip_.isNull()) {
        // The strip's picture stands on the menu's bottom edge.
        painter.fillRect(strip, QColor(strip_.pixel(0, 0)));
        painter.drawImage(QPoint(strip.left(), strip.bottom() + 1 - strip_.height()), strip_);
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
    // The plate comes back at every stop of the turning: unchanged, its
    // picture made for the screen is kept.
    if (picture == picture_)
        return;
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

WheelPictures::WheelPictures(QWidget* window, const DesignStage& stage, QWidget* face, QWidget* pointer, QWidget* prize,
                             QWidget* banner)
    : stage_(stage), bannerBox_(banner), faceBox_(face), pointerBox_(pointer), face_(new PngControl(window)),
      pointer_(new PngControl(window)), prize_(new PngControl(window)), banner_(new PngControl(window))
{
    face_->Attach(face);
    face_->SetImage(BuiltinImage("wheel_face.png"));
    face_->SetBackType(1);
    // The face is opaque inside its round edge: the pointer box over
    // the hub lies wholly on it.
    pointer_->Attach(pointer);
    prize_->Attach(prize);
    banner_->Attach(banner);
    TakeLook();
}

void WheelPictures::TakeLook()
{
    // The event's title in place of "获奖奖品".
    titled_ = EventTitle::CoverBanner(bannerBox_);
    if (titled_)
        banner_->SetImage(QByteArray());
    else
        banner_->SetImage(BuiltinImageFor("wheel_banner.bmp", stage_.pixelScale()));
    if (idleShown_)
        prize_->SetImage(IdlePicture());
}

QImage WheelPictures::IdlePicture() const
{
    // The event's signboard, or the built-in one.
    const QImage sign = LookSignPicture(QSize(200, 200), stage_.pixelScale());
    return sign.isNull() ? ReadyPicture("idle.png", stage_.pixelScale()) : sign;
}

void WheelPictures::Rescale()
{
    for (PngControl* control : {face_, pointer_, prize_, banner_})
        control->SetScale(stage_.factor());
    if (!titled_)
        banner_->SetImage(BuiltinImageFor("wheel_banner.bmp", stage_.pixelScale()));
    // The pointer turns through eight pictures during a spin: each is made
    // for this scale now, not in the middle of the first lap.
    for (int level = 1; level <= 8; ++level)
        pointer_->PrepareNatural(ReadyPicture(PointerPictureName(level), stage_.pixelScale()));
    if (!shownPointer_.isEmpty())
        pointer_->SetImage(ReadyPicture(shownPointer_.constData(), stage_.pixelScale()));
    if (idleShown_)
        prize_->SetImage(IdlePicture());
}

void WheelPictures::ShowPointer(const char* pictureName)
{
    shownPointer_ = pictureName;
    pointer_->SetImage(ReadyPicture(pictureName, stage_.pixelScale()));
}

void WheelPictures::ShowPrize(const Bytes& bytes)
{
    idleShown_ = false;
    prize_->SetImage(bytes);
    prize_->SetBackType(1);
}

void WheelPictures::ShowIdle()
{
    // The signboard is taller than the box: shown whole, scaled to fit.
    idleShown_ = true;
    prize_->SetImage(IdlePicture());
    prize_->SetBackType(2);
}

void WheelPictures::ClearPrize()
{
    idleShown_ = false;
    prize_->SetImage(QByteArray());
}

void WheelPictures::MakePointerUnderlay(double devicePixelRatio)
{
    // The pointer box lies over the wheel's hub, where the face is opaque:
    // what shows under it is the face alone, whatever the canvas beneath.
    const QSize pixels = (QSizeF(pointerBox_->size()) * devicePixelRatio).toSize();
    if (pixels == underlayFor_)
        return;
    underlayFor_ = pixels;
    pointer_->SetUnderlay(QPixmap());
    const bool shown = pointerBox_->isVisibleTo(faceBox_);
    pointerBox_->setVisible(false);
    pointer_->SetUnderlay(faceBox_->grab(pointerBox_->geometry()));
    pointerBox_->setVisible(shown);
}

} // namespace xl
