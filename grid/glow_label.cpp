/*
 * Paints a label's text as outlined, gradient-filled letters on a rounded ribbon, and keeps each
 * finished picture in a hash keyed by the text. A paint looks the text up, renders it only on a
 * miss and copies the pixmap to the widget. The look's colours are baked into the pictures but are
 * not part of the key, so a change of look needs Relook to empty the hash.
 */
#include "grid/glow_label.h"

#include "kit/event_look.h"

#include <QPainter>
#include <QPainterPath>

namespace xl {

GlowLabel::GlowLabel(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
}

QPixmap GlowLabel::Render(const QString& content) const
{
    const qreal dpr = devicePixelRatioF();
    // Allocated in device pixels but painted in logical ones: at a ratio of 2, a 448 x 48 label
    // gets an 896 x 96 image.
    QImage image((size() * dpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = font();
    // Long prize names shrink to fit rather than being cut off.
    const int natural = QFontMetrics(f).horizontalAdvance(content);
    // At 34 pixels, a text 880 wide in a 448 label becomes 34 * 440 / 880 = 17. A font sized in
    // points reports -1 here and is left as it is.
    if (natural > width() - 8 && f.pixelSize() > 0)
        f.setPixelSize(qMax(12, f.pixelSize() * (width() - 8) / natural));
    const QFontMetrics fm(f);
    const double x = (width() - fm.horizontalAdvance(content)) / 2.0;
    // The baseline that centres ascent plus descent: height 48, ascent 30 and descent 8 give 35,
    // leaving 5 above and below.
    const double y = (height() + fm.ascent() - fm.descent()) / 2.0;
    QPainterPath path;
    path.addText(QPointF(x, y), f, content);
    // A dark ribbon behind the words keeps them readable over cells and backdrop.
    const QRectF ribbon = path.boundingRect().adjusted(-18, -6, 18, 6) & QRectF(rect()).adjusted(1, 1, -1, -1);
    // In the event's card colour, or dark red.
    const EventLook& look = ShownLook();
    const bool red = look.theme == LookTheme::Red && !look.card;
    const QColor card = look.colours().card;
    QLinearGradient band(0, ribbon.top(), 0, ribbon.bottom());
    band.setColorAt(0, red ? QColor(120, 0, 0, 190) : QColor(card.red(), card.green(), card.blue(), 200));
    band.setColorAt(1,
                    red ? QColor(70, 0, 0, 210)
                        : QColor(card.darker(160).red(), card.darker(160).green(), card.darker(160).blue(), 220));
    p.setPen(QPen(QColor(255, 205, 80, 220), 1.5));
    p.setBrush(band);
    p.drawRoundedRect(ribbon, ribbon.height() / 2, ribbon.height() / 2);
    p.translate(2, 3);
    p.fillPath(path, QColor(40, 0, 0, 150));
    // Undoes the shadow's offset, or the outline and fill would shift with it.
    p.translate(-2, -3);
    p.strokePath(path, QPen(QColor(110, 0, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Gold, or the event's colour of a result.
    QLinearGradient gold(0, y - fm.ascent(), 0, y);
    if (look.result) {
        gold.setColorAt(0, look.result->lighter(140));
        gold.setColorAt(1, *look.result);
    } else if (look.theme != LookTheme::Red) {
        gold.setColorAt(0, look.colours().accent.lighter(150));
        gold.setColorAt(1, look.colours().accent);
    } else {
        gold.setColorAt(0, QColor(255, 250, 200));
        gold.setColorAt(1, QColor(255, 200, 40));
    }
    // Filled after the stroke, so only the outline's outer half stays visible.
    p.fillPath(path, gold);
    return QPixmap::fromImage(image);
}

void GlowLabel::Relook()
{
    cache_.clear();
    update();
}

void GlowLabel::paintEvent(QPaintEvent*)
{
    const QString content = text();
    if (content.isEmpty())
        return;
    // A run shows the same few prize names over and over: each is drawn once.
    if (cachedFor_ != size()) {
        cache_.clear();
        cachedFor_ = size();
    }
    auto it = cache_.find(content);
    if (it == cache_.end()) {
        if (cache_.size() >= 256)
            cache_.clear();
        it = cache_.insert(content, Render(content));
    }
    QPainter(this).drawPixmap(0, 0, *it);
}

} // namespace xl
