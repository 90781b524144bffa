/*
 * Paints a window's frame from an event filter in place of the system's. SkinWindow gives each
 * top-level window one SkinFrame, which enters itself in a static list; the other calls find it
 * there by window pointer, so no SmartSkin object holds state of its own. The theme colour is a
 * single value shared by all frames. Painting is done in design units scaled by the window's
 * factor, while mouse positions and update areas are in window pixels.
 */
#include "kit/smart_skin.h"

#include "kit/fonts.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QEvent>
#include <QLinearGradient>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtMath>
#include <QWidget>

#include <algorithm>

namespace xl {

namespace {

// Returned by reference, so SetThemeColour assigns straight into the one shared colour.
QColor& Theme()
{
    static QColor colour(255, 0, 0);
    return colour;
}

const QColor kGold(246, 196, 83);
const QColor kPaleGold(255, 236, 176);
const QColor kBody(255, 248, 238);

// A caption button painted by the skin itself (untouched by the control look).
class CaptionButton final : public QAbstractButton {
public:
    enum Kind { Minimise, Close };
    CaptionButton(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind)
    {
        // Without focus, a click here leaves the keyboard with the window's own controls.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        // Hover makes Qt repaint the button when the mouse enters or leaves, which the
        // underMouse() test in paintEvent relies on.
        setAttribute(Qt::WA_Hover, true);
        setToolTip(kind == Close ? QStringLiteral("关闭") : QStringLiteral("最小化"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The half-pixel inset centres the 1-pixel outline on whole pixels, so it stays sharp: a
        // 40×19 button gives x from 0.5 to 39.5.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0, -0.5, -0.5);
        QColor fill = Theme().darker(kind_ == Close ? 135 : 120);
        if (underMouse())
            fill = kind_ == Close ? QColor(232, 60, 40) : Theme().lighter(125);
        // Darkens whichever fill was chosen above, so a press shows on top of the hover colour.
        if (isDown())
            fill = fill.darker(120);
        QPainterPath shape;
        // The shape starts 4 pixels above the widget, where it is clipped, so only the lower
        // corners look rounded.
        shape.addRoundedRect(r.adjusted(0, -4, 0, 0), 4, 4);
        p.fillPath(shape, fill);
        p.setPen(QPen(QColor(kGold.red(), kGold.green(), kGold.blue(), 160), 1));
        p.drawPath(shape);
        p.setPen(QPen(kPaleGold, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = r.center();
        if (kind_ == Close) {
            p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
            p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
        } else {
            p.drawLine(c + QPointF(-5, 3), c + QPointF(5, 3));
        }
    }

private:
    Kind kind_;
};

// The skin of one window: its event filter paints the frame, keeps the caption
// buttons in place and moves the window while its banner is dragged.
class SkinFrame final : public QObject {
public:
    // The window is the parent and deletes the frame; the destructor then takes the frame off the
    // list, so All() holds live frames only.
    explicit SkinFrame(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QStringLiteral("xl_skin_frame"));
        minimise_ = new CaptionButton(CaptionButton::Minimise, window);
        minimise_->setObjectName(QStringLiteral("xl_skin_minimise"));
        minimise_->setFixedSize(SmartSkin::kMinimiseButtonSize);
        close_ = new CaptionButton(CaptionButton::Close, window);
        close_->setObjectName(QStringLiteral("xl_skin_close"));
        close_->setFixedSize(SmartSkin::kCloseButtonSize);
        QObject::connect(minimise_, &QAbstractButton::clicked, window, &QWidget::showMinimized);
        // Goes through QWidget::close, so the window's closeEvent can still refuse.
        QObject::connect(close_, &QAbstractButton::clicked, window, &QWidget::close);
        window->installEventFilter(this);
        PlaceButtons();
        All().append(this);
    }
    ~SkinFrame() override { All().removeAll(this); }

    static QList<SkinFrame*>& All()
    {
        static QList<SkinFrame*> frames;
        return frames;
    }
    // Matches the exact pointer: a child of a skinned window finds nothing, so callers holding a
    // child must pass its window().
    static SkinFrame* Of(const QWidget* window)
    {
        for (SkinFrame* f : All())
            if (f->window_ == window)
                return f;
        return nullptr;
    }

    void Refresh()
    {
        if (window_) {
            minimise_->update();
            close_->update();
            window_->update();
        }
    }

    Text status;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::Paint: Paint(); return false; // the window's own painting follows (over the body)
        case QEvent::Resize: PlaceButtons(); return false;
        case QEvent::WindowTitleChange:
            // Only the banner shows the title, so only that band is redrawn: 80 units at factor
            // 1.5 are 120 pixels.
            window_->update(0, 0, window_->width(), qRound(SmartSkin::kBannerHeight * Factor()));
            return false;
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton && e->position().y() < SmartSkin::kBannerHeight * Factor()) {
                dragging_ = true;
                // Keeps the distance from the window's corner to the mouse, so the grabbed point
                // stays under the pointer. A press at (500,130) on a window at (400,100) stores
                // (100,30); moving to (520,150) puts the window at (420,120).
                dragOffset_ = e->globalPosition().toPoint() - window_->frameGeometry().topLeft();
                return true;
            }
            return false;
        }
        case QEvent::MouseMove:
            if (dragging_) {
                auto* e = static_cast<QMouseEvent*>(event);
                window_->move(e->globalPosition().toPoint() - dragOffset_);
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            // The release of any button ends the drag; without a drag the event goes on to the
            // window.
            if (dragging_) {
                dragging_ = false;
                return true;
            }
            return false;
        default: return false;
        }
    }

private:
    // The scale of a window laid out for a bigger screen than the design's.
    double Factor() const { return SmartSkin::FactorOf(window_); }

    void PlaceButtons()
    {
        // Laid out from the right edge: in a window 600 wide, a 40-wide close button stands at 554
        // and a 27-wide minimise button at 527.
        const int right = window_->width() - 6;
        close_->move(right - close_->width(), 0);
        minimise_->move(close_->x() - minimise_->width(), 0);
        // Raised at each placing, so controls the window has added since do not cover the buttons.
        minimise_->raise();
        close_->raise();
    }

    void Paint()
    {
        // This painter must end before Paint returns, because the window's paintEvent comes next
        // and a widget takes one painter at a time.
        QPainter p(window_);
        // Drawn in design units: the frame grows with the window's scale.
        const double factor = Factor();
        p.scale(factor, factor);
        // Back from pixels to design units: 1500 pixels at factor 1.5 are 1000 units, which the
        // painter's scale turns into 1500 again.
        const int w = qRound(window_->width() / factor);
        const int h = qRound(window_->height() / factor);
        const QColor theme = Theme();
        p.setRenderHint(QPainter::Antialiasing, true);

        // The body, then the side borders and both bands in the theme colour.
        p.fillRect(QRect(0, 0, w, h), kBody);
        // The borders run the full height; the banner and strip are painted later and cover their
        // ends.
        p.fillRect(QRect(0, 0, SmartSkin::kBorderWidth, h), theme.darker(115));
        p.fillRect(QRect(w - SmartSkin::kBorderWidth, 0, SmartSkin::kBorderWidth, h), theme.darker(115));

        const QRect banner(0, 0, w, SmartSkin::kBannerHeight);
        QLinearGradient bannerFill(0, 0, 0, banner.height());
        bannerFill.setColorAt(0.0, theme.lighter(112));
        bannerFill.setColorAt(0.55, theme);
        bannerFill.setColorAt(1.0, theme.darker(145));
        p.fillRect(banner, bannerFill);

        // Faint gold rings, like lucky clouds, behind the right of the banner.
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 5; ++i) {
            // Centres step 26 units to the right and alternate between heights 58 and 32. Each has
            // rings of radius 22, 15 and 8, fainter towards the inside.
            const QPointF centre(w - 120 + i * 26.0, 58 - (i % 2) * 26.0);
            for (int ring = 0; ring < 3; ++ring) {
                p.setPen(QPen(QColor(255, 214, 110, 46 - ring * 10), 1.4));
                p.drawEllipse(centre, 22.0 - ring * 7, 22.0 - ring * 7);
            }
        }
        // A gold medallion before the title.
        const QPointF medal(40, banner.height() / 2.0);
        // The gradient's centre lies up and left of the medal's, which makes it look lit from
        // there.
        QRadialGradient medalFill(medal + QPointF(-5, -6), 26);
        medalFill.setColorAt(0, QColor(255, 236, 160));
        medalFill.setColorAt(1, QColor(214, 150, 30));
        p.setPen(QPen(theme.darker(160), 1.5));
        p.setBrush(medalFill);
        p.drawEllipse(medal, 23, 23);
        p.setPen(QPen(theme.darker(130), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(medal, 18, 18);
        p.setFont(UiFont(24, QFont::Bold));
        p.setPen(theme.darker(125));
        p.drawText(QRectF(medal.x() - 23, medal.y() - 23, 46, 46), Qt::AlignCenter, QStringLiteral("福"));

        // The title, pale gold with a soft shadow.
        const QRect titleRect(74, 0, w - 74 - 90, banner.height());
        p.setFont(UiFont(28, QFont::Bold));
        p.setPen(QColor(90, 0, 0, 150));
        p.drawText(titleRect.translated(2, 2), Qt::AlignVCenter | Qt::AlignLeft, window_->windowTitle());
        p.setPen(kPaleGold);
        p.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft, window_->windowTitle());

        // QRect::bottom() is the last row inside, 79 here, so the line covers rows 78 and 79 of
        // the banner.
        p.fillRect(QRect(0, banner.bottom() - 1, w, 2), kGold);

        // The status strip with its one line of text.
        const QRect strip(0, h - SmartSkin::kStatusHeight, w, SmartSkin::kStatusHeight);
        QLinearGradient stripFill(0, strip.top(), 0, strip.bottom());
        stripFill.setColorAt(0.0, theme.darker(120));
        stripFill.setColorAt(1.0, theme.darker(150));
        p.fillRect(strip, stripFill);
        p.fillRect(QRect(0, strip.top(), w, 1), kGold);
        p.setFont(TextArtFont(13));
        p.setPen(kPaleGold);
        p.drawText(SmartSkin::StatusTextRect(QSize(w, h)), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   FromGbk(status));
    }

    QPointer<QWidget> window_;
    CaptionButton* minimise_ = nullptr;
    CaptionButton* close_ = nullptr;
    bool dragging_ = false;
    QPoint dragOffset_;
};

} // namespace

SmartSkin::SmartSkin(QObject* parent) : QObject(parent) {}

void SmartSkin::SetThemeColour(int colour)
{
    // Unpacks the low byte first: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    Theme() = QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    RefreshAll();
}

void SmartSkin::SkinWindow(QWidget* window)
{
    if (!window)
        return;
    // A child widget may be passed; its top-level window is the one skinned.
    window = window->window();
    if (SkinFrame* frame = SkinFrame::Of(window)) {
        frame->Refresh();
        return;
    }
    // Must be read before the flag changes, since setWindowFlag hides the window; it is shown
    // again below if it was visible.
    const bool wasVisible = window->isVisible();
    if (!(window->windowFlags() & Qt::FramelessWindowHint))
        window->setWindowFlag(Qt::FramelessWindowHint, true);
    // Only ever raises the minimum: a larger one set by the window stays.
    window->setMinimumSize(std::max(window->minimumWidth(), kMinimumWidth),
                           std::max(window->minimumHeight(), kMinimumHeight));
    new SkinFrame(window);
    // The frame takes over: the window gets a size event as the system frame would send.
    QResizeEvent resized(window->size(), window->size());
    // Sent at once, so the frame's filter places the buttons and the window's own resize handling
    // runs before SkinWindow returns.
    QCoreApplication::sendEvent(window, &resized);
    if (wasVisible)
        window->show();
    window->update();
}

void SmartSkin::RefreshAll()
{
    for (SkinFrame* frame : SkinFrame::All())
        frame->Refresh();
}

void SmartSkin::SetStatusText(QWidget* window, const Text& text)
{
    SkinFrame* frame = window ? SkinFrame::Of(window->window()) : nullptr;
    if (!frame)
        return;
    frame->status = text;
    QWidget* top = window->window();
    const double factor = FactorOf(top);
    // Uses the same rounding as Paint, so the area found is the one the text is drawn in.
    const QRect design = StatusTextRect(QSize(qRound(top->width() / factor), qRound(top->height() / factor)));
    // Rounded outwards so that partly covered pixels are redrawn too; the +1 is there because
    // QRect's right and bottom are inclusive. A 900×600 window at factor 1.5 is 600×400 units, and
    // its text from 5 to 595 becomes pixels 7 to 893.
    top->update(QRect(QPoint(qFloor(design.left() * factor), qFloor(design.top() * factor)),
                      QPoint(qCeil((design.right() + 1) * factor), qCeil((design.bottom() + 1) * factor))));
}

QColor SmartSkin::ThemeColour()
{
    return Theme();
}

bool SmartSkin::IsSkinned(const QWidget* window)
{
    return window && SkinFrame::Of(window) != nullptr;
}

Text SmartSkin::StatusText(const QWidget* window)
{
    const SkinFrame* frame = SkinFrame::Of(window);
    return frame ? frame->status : Text();
}

double SmartSkin::FactorOf(const QWidget* window)
{
    // A missing property reads as 0 and yields 1, as does any value below 1, so callers can divide
    // by the result.
    const double factor = window ? window->property(kDesignFactorProperty).toDouble() : 0.0;
    return factor > 1.0 ? factor : 1.0;
}

QRect SmartSkin::StatusTextRect(const QSize& windowSize)
{
    // Sits 3 units higher than the strip: at 600×400 the text box starts at 371 and the strip at
    // 374.
    return QRect(5, windowSize.height() - 3 - kStatusHeight, windowSize.width() - 10, kStatusHeight);
}

QRect SmartSkin::ClientRect(const QSize& windowSize)
{
    // A 600×400 window leaves 596×294 at (2,80).
    return QRect(kBorderWidth, kBannerHeight, windowSize.width() - 2 * kBorderWidth,
                 windowSize.height() - kBannerHeight - kStatusHeight);
}

} // namespace xl
