/*
 * Gives standard controls one flat look across the application, in two parts that Enable installs
 * together: a proxy style over Fusion that paints check and radio indicators, and a style sheet
 * for the rest. The application's sheet text is also the only record of state. Its opening marker
 * tells IsEnabled that the look is on, and two further marks fence off the arrow rules so that
 * SetArrowScale can swap just that block. SetArrowScale therefore does nothing until Enable has
 * run.
 */
#include "kit/control_look.h"

#include "pictures/builtin.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace xl {

namespace {

// Has to stay the very first text of the application sheet, because IsEnabled tests with
// startsWith. Text put in front of it makes the look read as off, and the next Enable would
// install everything again.
const char* const kMarker = "/* xl-control-look */";

// An icon that the base style makes only when it is first drawn or asked
// about. The base style reads its pictures through Qt's image reader, which
// loads every image format plugin on first use: for the overflow button
// every toolbar has, which hardly ever shows, that was done at each start.
class DeferredIconEngine final : public QIconEngine {
public:
    // Only the option's text direction is kept (it picks the picture).
    DeferredIconEngine(QStyle* base, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : base_(base), which_(which)
    {
        option_.direction = direction;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The ratio is fixed at 1.0, so `size` is taken as plain pixels and the application's own
        // device ratio plays no part.
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // QIcon::pixmap wants the logical size and the ratio separately, so the scale is divided
        // out first: 32x32 at scale 2 asks for 16x16 at ratio 2.
        return Icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    // Even a null check has to make the icon, so code that only tests the icon ends the deferral
    // too.
    bool isNull() override { return Icon().isNull(); }
    QString iconName() override { return Icon().name(); }
    QString key() const override { return QStringLiteral("xl-deferred"); }
    // The copy takes over the present state: cloned before first use it makes its own icon later,
    // cloned afterwards it shares the one already made.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    // Every drawing and size query comes through here, and the first one makes the icon. The flag
    // is set before the attempt, so a style that has gone, or one that returns no icon, leaves an
    // empty icon for good instead of being asked again at each paint.
    const QIcon& Icon()
    {
        if (!made_) {
            made_ = true;
            if (base_)
                icon_ = base_->standardIcon(which_, &option_);
        }
        return icon_;
    }

    // Icons can outlive the style that handed them out; the guarded pointer turns null when the
    // style is destroyed, and Icon() checks it.
    QPointer<QStyle> base_;
    QStyle::StandardPixmap which_;
    QStyleOption option_;
    bool made_ = false;
    QIcon icon_;
};

// Check and radio indicators drawn flat (the style sheet carries the rest).
class ControlLookStyle final : public QProxyStyle {
public:
    // The proxy style takes ownership of the Fusion style it is given.
    ControlLookStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        // The deferred icon gets the base style, not this one: asking this style again would
        // return another deferred icon, and so on without end. With no option to read, the
        // application's text direction picks the picture.
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new DeferredIconEngine(baseStyle(), which,
                                                option ? option->direction : QGuiApplication::layoutDirection()));
        return QProxyStyle::standardIcon(which, option, widget);
    }

    // Check and radio boxes grow with their text, from the style's own size
    // beside the program's 12-pixel face.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // QFontInfo gives a pixel size even for a face set in points, where QFont::pixelSize() is
        // -1. The product is truncated and never falls below the base: a base of 13 with an
        // 18-pixel face gives 234 / 12 = 19, while a 10-pixel face keeps 13.
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            if (widget)
                return std::max(base, base * QFontInfo(widget->font()).pixelSize() / 12);
            return base;
        default: return base;
        }
    }

    // Elements take one of three ways: a tool button's down arrow in a place larger than 12 pixels
    // is drawn as a triangle, check and radio indicators are drawn flat, and the rest goes to the
    // base style unchanged.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // A tool button's drop-down arrow fills the place its rule gives it
        // (the base style keeps its arrows at their 1x size on any screen).
        if (element == PE_IndicatorArrowDown && qobject_cast<const QToolButton*>(widget)
            && std::min(option->rect.width(), option->rect.height()) > 12) {
            const QRectF r = option->rect;
            // The triangle is as wide as 70% of the shorter side and half as high as it is wide,
            // centred in the place: a 20x20 place gives one 14 wide and 7 high.
            const qreal side = std::min(r.width(), r.height()) * 0.7;
            const QPointF c = r.center();
            QPolygonF triangle;
            triangle << QPointF(c.x() - side / 2, c.y() - side / 4) << QPointF(c.x() + side / 2, c.y() - side / 4)
                     << QPointF(c.x(), c.y() + side / 4);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(option->palette.color(
                option->state & State_Enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
            painter->drawPolygon(triangle);
            painter->restore();
            return;
        }
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const bool enabled = option->state & State_Enabled;
        const bool on = option->state & State_On;
        // Tested before `on` further down, so a box in the partly checked state shows the square
        // and not the tick.
        const bool partial = option->state & State_NoChange;
        const QColor border = enabled ? ControlLook::BorderColour() : QColor(200, 200, 200);
        const QColor mark = enabled ? QColor(196, 20, 20) : QColor(170, 170, 170);
        // Half a pixel in on each side puts a one-pixel pen on pixel centres, which keeps the
        // antialiased border crisp. The box is then cut to the largest centred square, so an
        // oblong rectangle doesn't stretch the mark.
        QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal side = std::min(box.width(), box.height());
        box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        QColor fill = enabled ? Qt::white : QColor(244, 244, 244);
        // Comes last, so the pressed colour replaces the enabled or the disabled fill.
        if (option->state & State_Sunken)
            fill = QColor(240, 245, 230);
        // The border keeps its weight against the box: one pixel per 13.
        const qreal edge = std::max<qreal>(1.0, std::round(side / 13.0));
        // The pen straddles the outline, so a thicker one needs a deeper inset to stay inside the
        // option's rectangle. A 27-pixel rectangle has side 26 and edge 2: each side moves in
        // another 0.5, and the stroke still ends at the rectangle's edge. With edge 1 nothing
        // moves.
        box.adjust(edge / 2 - 0.5, edge / 2 - 0.5, 0.5 - edge / 2, 0.5 - edge / 2);
        painter->setPen(QPen(border, edge));
        painter->setBrush(fill);
        if (element == PE_IndicatorRadioButton) {
            painter->drawEllipse(box);
            if (on) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(mark);
                painter->drawEllipse(box.center(), side * 0.24, side * 0.24);
            }
        } else {
            painter->drawRect(box);
            if (partial) {
                painter->fillRect(box.adjusted(side * 0.28, side * 0.28, -side * 0.28, -side * 0.28), mark);
            } else if (on) {
                QPainterPath tick;
                // The points are fractions of the side, so the tick keeps its shape at any size;
                // its pen is 14% of the side but at least 1.6 pixels, so small boxes keep a
                // readable mark.
                tick.moveTo(box.left() + side * 0.22, box.top() + side * 0.52);
                tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.72);
                tick.lineTo(box.left() + side * 0.78, box.top() + side * 0.28);
                painter->setPen(
                    QPen(mark, std::max<qreal>(1.6, side * 0.14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                // drawPath also fills with the current brush, and the box's fill colour would
                // cover the inside of the tick.
                painter->setBrush(Qt::NoBrush);
                painter->drawPath(tick);
            }
        }
        painter->restore();
    }
};

// ArrowRules writes both marks around its rules and SetArrowScale searches for them. Neither text
// contains the other, so a search for one cannot stop at the other.
const char* const kArrowsBegin = "/* xl-arrows */";
const char* const kArrowsEnd = "/* xl-arrows-end */";

// The arrows of combo and spin boxes: the style sheet draws them from the
// built-in pictures, at `factor` times their size (the large pictures from
// twice on).
QString ArrowRules(double factor = 1.0)
{
    // The large pictures start at a factor of 1.75. At 1.7 the arrow is 15x9 pixels from the plain
    // pictures, at 2 it is 18x10 from the large ones; factors below 1 stay at 9x5.
    const QByteArray large = factor >= 1.75 ? QByteArrayLiteral("@3x") : QByteArray();
    const auto picture = [&large](const char* stem) { return BuiltinSheetPath((stem + large + ".png").constData()); };
    const int width = std::max(9, int(std::lround(9 * factor)));
    const int height = std::max(5, int(std::lround(5 * factor)));
    // The order of the arg calls matters: the first fills %1 to %4 in one go, and each later call
    // fills the lowest number left, so width goes to %5, height to %6 and the pressed offset to
    // %7.
    return QString::fromLatin1(kArrowsBegin)
        + QStringLiteral(R"(
QComboBox::down-arrow, QAbstractSpinBox::down-arrow { image: url("%1"); width: %5px; height: %6px; }
QComboBox::down-arrow:disabled, QAbstractSpinBox::down-arrow:disabled { image: url("%2"); }
QAbstractSpinBox::up-arrow { image: url("%3"); width: %5px; height: %6px; }
QAbstractSpinBox::up-arrow:disabled { image: url("%4"); }
QComboBox::down-arrow:on { top: %7px; }
)")
              .arg(picture("arrow_down"), picture("arrow_down_off"), picture("arrow_up"), picture("arrow_up_off"))
              .arg(width)
              .arg(height)
              .arg(std::max(1, int(std::lround(factor))))
        + QString::fromLatin1(kArrowsEnd);
}

} // namespace

QString ControlLook::StyleSheet()
{
    // The arrow rules are the ones for factor 1, whatever SetArrowScale has put into the live
    // sheet. Among rules of equal weight the later one wins, so keep their order: `:flat` stands
    // after `:hover` and `:pressed` so that a flat button stays transparent in those states.
    return QString::fromLatin1(kMarker) + ArrowRules() + QStringLiteral(R"(
QPushButton {
    color: #5a1208;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #f2f5ea);
    border: 1px solid rgb(164,185,127);
    border-radius: 0px;
    padding: 0.15em 0.6em;
}
QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffaf0, stop:1 #fbecc8); }
QPushButton:pressed, QPushButton:checked { background: #f3e2b8; }
QPushButton:focus { border: 1px solid rgb(164,185,127); }
QPushButton:disabled { color: #a8a8a8; background: #f4f4f4; }
QPushButton:flat { border: none; background: transparent; }
QLineEdit, QTextEdit, QPlainTextEdit {
    border: 1px solid rgb(164,185,127);
    background: #ffffff;
    selection-background-color: #d94a3a;
    selection-color: #ffffff;
}
QLineEdit { padding: 1px 3px; }
QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled { background: #f4f4f4; color: #a0a0a0; }
QComboBox {
    border: 1px solid rgb(164,185,127);
    background: #ffffff;
    padding: 1px 4px;
    selection-background-color: #d94a3a;
}
QComboBox:disabled { background: #f4f4f4; color: #a0a0a0; }
QComboBox::drop-down {
    subcontrol-origin: padding;
    subcontrol-position: top right;
    width: 1.33em;
    border-left: 1px solid rgb(164,185,127);
    background: #f2f5ea;
}
QComboBox QAbstractItemView {
    border: 1px solid rgb(164,185,127);
    background: #ffffff;
    selection-background-color: #f6e2b0;
    selection-color: #5a1208;
    outline: none;
}
QAbstractSpinBox {
    border: 1px solid rgb(164,185,127);
    background: #ffffff;
    padding: 1px 2px;
}
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button {
    subcontrol-origin: padding;
    width: 1.25em;
    border-left: 1px solid rgb(164,185,127);
    background: #f2f5ea;
}
QAbstractSpinBox::up-button { subcontrol-position: top right; border-bottom: 1px solid rgb(164,185,127); }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; }
QGroupBox {
    border: 1px solid rgb(164,185,127);
    margin-top: 0.75em;
    padding-top: 0.33em;
}
QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 8px;
    padding: 0 3px;
    color: #8a1a0c;
}
)");
}

// Edits the live application sheet and not a fresh StyleSheet(), so text added around the arrow
// block survives.
void ControlLook::SetArrowScale(double factor)
{
    if (!IsEnabled())
        return;
    const QString sheet = qApp->styleSheet();
    const qsizetype begin = sheet.indexOf(QLatin1String(kArrowsBegin));
    const qsizetype end = sheet.indexOf(QLatin1String(kArrowsEnd));
    // Also covers a missing end mark, whose index of -1 lies before any begin.
    if (begin < 0 || end < begin)
        return;
    const QString rules = ArrowRules(factor);
    const qsizetype after = end + qsizetype(qstrlen(kArrowsEnd));
    // Setting an application sheet restyles every widget, so an unchanged block is left alone. A
    // factor of 1.01 still rounds to 9x5 and produces the same text as 1.0.
    if (sheet.mid(begin, after - begin) != rules)
        qApp->setStyleSheet(sheet.left(begin) + rules + sheet.mid(after));
}

// False before the application object exists, and again once the application sheet is replaced by
// one without the marker.
bool ControlLook::IsEnabled()
{
    return qApp && qApp->styleSheet().startsWith(QLatin1String(kMarker));
}

void ControlLook::Enable()
{
    // The cast leaves a program without a widget application untouched.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || IsEnabled())
        return;
    // The application takes ownership of the style. The sheet set next replaces any application
    // sheet that was there before.
    QApplication::setStyle(new ControlLookStyle);
    app->setStyleSheet(StyleSheet());
}

} // namespace xl
