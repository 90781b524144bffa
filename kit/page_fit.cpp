/*
 * Fits the texts and the content of a page into the room it has once shown. A filter on the page's
 * events shrinks the fonts at the first show only, then moves the content at that and at later
 * shows and resizes. For each control, FittingPixelSize takes the text from ShownText and tries
 * sizes with Fits until one passes.
 */
#include "kit/page_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTextDocument>

#include <algorithm>

namespace xl {

namespace {

// Room the control's own drawing takes beside its text.
int TextRoom(const QWidget* control)
{
    if (qobject_cast<const QPushButton*>(control))
        return 18; // padding and border of the control look
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control)) {
        const QStyle* style = control->style();
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, control)
            + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, control) + 2;
    }
    return 0;
}

// Without wrapping, a single line passes the height test even in a box lower than the font: one
// 15-pixel line in a 12-pixel box fits, while two such lines in a 20-pixel box need 30 and do not.
bool Fits(const QWidget* control, const QString& text, const QFont& font, bool wraps)
{
    const QFontMetrics metrics(font);
    QRect box = control->contentsRect();
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        const int margin = label->margin();
        box.adjust(margin, margin, -margin, -margin);
    }
    const int width = box.width() - TextRoom(control);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (!wraps) {
        for (const QString& line : lines)
            if (metrics.horizontalAdvance(line) > width)
                return false;
        return lines.size() * metrics.height() <= std::max(box.height(), metrics.height());
    }
    // The rectangle is far taller than a box, so the measured height is what the wrapped text
    // needs and not what it was given.
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
    return needed.width() <= width && needed.height() <= box.height();
}

// Returns an empty text for rich text and for other kinds of control, which FittingPixelSize
// answers with -1.
QString ShownText(const QWidget* control, bool* wraps)
{
    *wraps = false;
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return {};
        QString text = label->text();
        text.remove(QLatin1Char('\r'));
        // A text close to one line's width keeps to one line; a long text in
        // a tall box is meant to wrap.
        const QFontMetrics metrics(label->font());
        // In a box 100 wide a text wraps from 151 pixels on. It is measured in the label's present
        // font, so the choice stays the same while smaller sizes are tried.
        const int width = label->contentsRect().width();
        *wraps =
            label->wordWrap() && !text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) > width * 3 / 2;
        return text;
    }
    // The ampersand only marks the shortcut letter and takes no width.
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text().remove(QLatin1Char('&'));
    return {};
}

// Owned by the page as its QObject child, so it lives as long as the page does.
class PageFitter final : public QObject {
public:
    explicit PageFitter(QWidget* page) : QObject(page), page_(page) { page->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == page_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
            if (!textsFitted_ && event->type() == QEvent::Show) {
                textsFitted_ = true;
                // Searches through all levels below the page, unlike MoveContent, which needs only
                // the direct children because their own children move with them.
                for (QWidget* control : page_->findChildren<QWidget*>()) {
                    const int pixels = FittingPixelSize(control);
                    if (pixels > 0 && pixels != QFontInfo(control->font()).pixelSize()) {
                        QFont font = control->font();
                        font.setPixelSize(pixels);
                        control->setFont(font);
                    }
                }
            }
            MoveContent();
        }
        // The event is only observed: the base class lets it go on to the page.
        return QObject::eventFilter(watched, event);
    }

private:
    // Example: content designed down to 400 on a page 380 high with a strip of 25 moves up by 20.
    // At the next call its bottom is at 380, and adding shift_ gives 400 again, so repeated calls
    // do not add up. When the page grows to 400, the shift becomes 0 and the content moves back
    // down.
    void MoveContent()
    {
        // The designed bottom of the content, before any move of ours.
        int bottom = 0;
        for (QObject* child : page_->children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (control && !control->isWindow() && !control->isHidden())
                bottom = std::max(bottom, control->geometry().bottom() + 1 + shift_);
        }
        // The page's offset inside the nearest tab control is the most the content may move.
        // Without a tab control it stays 0, and so does the shift.
        int strip = 0;
        for (QWidget* w = page_->parentWidget(); w; w = w->parentWidget()) {
            if (qobject_cast<QTabWidget*>(w)) {
                strip = page_->mapTo(w, QPoint(0, 0)).y();
                break;
            }
        }
        const int shift = std::clamp(bottom - page_->height(), 0, strip);
        if (shift == shift_)
            return;
        // Hidden controls did not count for the bottom but move too, so they are in line with the
        // others when shown later.
        for (QObject* child : page_->children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (control && !control->isWindow())
                control->move(control->x(), control->y() + shift_ - shift);
        }
        shift_ = shift;
    }

    QPointer<QWidget> page_;
    bool textsFitted_ = false;
    int shift_ = 0;
};

} // namespace

// A font already smaller than the minimum, such as 8 pixels against 9, never enters the loop and
// keeps its size.
int FittingPixelSize(const QWidget* control, int minimumPixels)
{
    bool wraps = false;
    const QString text = ShownText(control, &wraps);
    QFont font = control->font();
    if (text.isEmpty())
        return -1;
    // A face set in points counts in the pixels it has on this screen.
    const int present = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // A text that fits at no size keeps its face: a smaller one would not help.
    for (int pixels = present; pixels >= minimumPixels; --pixels) {
        font.setPixelSize(pixels);
        if (Fits(control, text, font, wraps))
            return pixels;
    }
    return present;
}

// Call it once per page: a second fitter would keep a shift of its own and know nothing of the
// first one's moves.
void FitPageToTab(QWidget* page)
{
    new PageFitter(page);
}

} // namespace xl
