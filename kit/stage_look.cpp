/*
 * Puts the event's look on a draw window: child widgets paint the logo and the title, and
 * functions make the signboard, the backdrop and the menu that changes the look. All of it asks
 * ShownLook() when called, so the logo takes up a changed look at its next Place and the title at
 * its next paint. Both widgets let the mouse through to what lies below and follow their parent's
 * size by an event filter on it.
 */
#include "kit/stage_look.h"

#include "pictures/builtin.h"

#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace xl {

LogoCorner::LogoCorner(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("图片框_活动标志"));
    setAccessibleName(objectName());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    window->installEventFilter(this);
    Place();
}

void LogoCorner::Place()
{
    QWidget* window = parentWidget();
    const double dpr = window->devicePixelRatioF();
    // A window 1080 high gives int(75.6), a logo 75 high, with a margin of 12. At a pixel ratio of
    // 2 the logo is asked for at 150 device pixels, so it stays sharp.
    const int height = std::max(16, int(window->height() * kHeightShare));
    const QImage logo = LookLogo(ShownLook(), int(height * dpr));
    if (logo.isNull()) {
        hide();
        return;
    }
    // The logo keeps its proportions within a box four times as wide as high: one of 800×100 at
    // height 75 and ratio 1 becomes 300×37, not 600×75.
    const QSize pixels = logo.size().scaled(QSize(int(height * dpr * 4), int(height * dpr)), Qt::KeepAspectRatio);
    shown_ = ScaledPixels(logo, pixels);
    shown_.setDevicePixelRatio(dpr);
    const QSize logical = (QSizeF(pixels) / dpr).toSize();
    const int margin = std::max(4, int(window->height() * 0.012));
    setGeometry(window->width() - logical.width() - margin, margin, logical.width(), logical.height());
    show();
    raise();
}

bool LogoCorner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Place();
    return QWidget::eventFilter(watched, event);
}

void LogoCorner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), shown_);
}

EventTitle::EventTitle(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("标签_活动标题"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    Relook();
}

void EventTitle::Relook()
{
    const EventLook& look = ShownLook();
    setAccessibleName(look.subtitle.isEmpty() ? look.title : look.title + QLatin1Char(' ') + look.subtitle);
    update();
}

bool EventTitle::Wanted()
{
    return !ShownLook().title.isEmpty();
}

bool EventTitle::CoverBanner(QWidget* banner)
{
    EventTitle* title = banner->findChild<EventTitle*>(QString(), Qt::FindDirectChildrenOnly);
    if (!Wanted()) {
        delete title;
        return false;
    }
    if (title) {
        title->Relook();
        return true;
    }
    // A new title takes the banner's rectangle by hand, since its filter acts on later resizes
    // alone, and a child added to a visible parent stays hidden until show.
    title = new EventTitle(banner);
    title->setGeometry(banner->rect());
    banner->installEventFilter(title);
    title->show();
    return true;
}

bool ChooseLook(int choice, QString* error)
{
    return SaveLook(LookChosen(ShownLook(), choice), error);
}

QMenu* AddLookMenu(QMenu* menu, const std::function<void(const QString&)>& failed)
{
    QMenu* looks = menu->addMenu(QStringLiteral("活动外观"));
    looks->setObjectName(QStringLiteral("菜单_活动外观"));
    auto* group = new QActionGroup(looks);
    const int inForce = LookChoiceOf(ShownLook());
    const QStringList names = LookChoiceNames();
    for (int choice = 0; choice < names.size(); ++choice) {
        QAction* entry = looks->addAction(names[choice]);
        entry->setCheckable(true);
        entry->setChecked(choice == inForce);
        group->addAction(entry);
        // `failed` is captured by value, because the entry can be triggered after the caller's
        // reference has ended.
        QObject::connect(entry, &QAction::triggered, looks, [choice, failed] {
            QString error;
            if (!ChooseLook(choice, &error) && failed)
                failed(error);
        });
    }
    return looks;
}

bool EventTitle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

QImage LookSignPicture(QSize design, double pixelScale)
{
    if (!EventTitle::Wanted())
        return {};
    // A scale below 1 counts as 1. A box of 300×100 at 1.5 gives 450×150 pixels which, marked with
    // that ratio, still draw as 300×100.
    const double scale = std::max(1.0, pixelScale);
    QImage sign = LookSign(ShownLook(), (QSizeF(design) * scale).toSize());
    sign.setDevicePixelRatio(scale);
    return sign;
}

QImage StageBackdrop(DrawKind kind, QSize pixels)
{
    return LookBackdrop(ShownLook(), kind, pixels);
}

void EventTitle::paintEvent(QPaintEvent*)
{
    const EventLook& look = ShownLook();
    const double dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (painted_.size() != pixels || painted_.devicePixelRatio() != dpr || !(paintedLook_ == look)) {
        painted_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared before the title goes on.
        // `setting` ends with this block, before the picture is drawn to the widget.
        painted_.fill(Qt::transparent);
        painted_.setDevicePixelRatio(dpr);
        QPainter setting(&painted_);
        setting.setRenderHint(QPainter::Antialiasing);
        PaintLookTitle(setting, QRectF(rect()), look);
        paintedLook_ = look;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), painted_);
}

} // namespace xl
