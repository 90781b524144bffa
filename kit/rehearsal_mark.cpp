/*
 * Keeps a caption label in a window's top-left corner, placed again when the window is resized or
 * shown and raised again when the cover appears.
 */
#include "kit/rehearsal_mark.h"

#include "kit/fonts.h"

#include <QEvent>

namespace xl {

RehearsalMark::RehearsalMark(QWidget* window, QWidget* cover) : QLabel(Caption(), window)
{
    setObjectName(QStringLiteral("标签_彩排"));
    setAccessibleName(text());
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("QLabel { color: #1a1a1a; background: rgba(255, 214, 0, 235);"
                                 " border: 3px solid #1a1a1a; border-radius: 6px; padding: 2px 14px; }"));
    window->installEventFilter(this);
    if (cover)
        cover->installEventFilter(this);
    Place();
    show();
}

void RehearsalMark::Place()
{
    QWidget* window = parentWidget();
    if (!window)
        return;
    // The face is an eighteenth of the window's height, never under 22 pixels: a height of 1080
    // gives 60 and a margin of 20, a height of 300 gives 22 and a margin of 7.
    const int px = qMax(22, window->height() / 18);
    if (font().pixelSize() != px)
        setFont(UiFont(px, QFont::Bold));
    adjustSize();
    const int margin = qMax(6, px / 3);
    move(margin, margin);
    raise();
}

bool RehearsalMark::eventFilter(QObject* watched, QEvent* event)
{
    // Showing the cover changes only the stacking order, so raising is enough there.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Place();
    else if (watched != parentWidget() && event->type() == QEvent::Show)
        raise();
    return QLabel::eventFilter(watched, event);
}

} // namespace xl
