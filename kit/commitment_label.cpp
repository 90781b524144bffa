/*
 * Builds the text of a corner label from up to three parts and keeps the label placed in its
 * window. Each setter stores its part and calls Show, which rebuilds the whole text and then calls
 * Place, because new text can change the label's size. Place also runs from the event filter when
 * the window is resized or shown.
 */
#include "kit/commitment_label.h"

#include "kit/fonts.h"

#include <QEvent>

namespace xl {

QString CommitmentLabel::Caption(const QString& shortCommitment)
{
    return QStringLiteral("本轮校验码：") + shortCommitment;
}

CommitmentLabel::CommitmentLabel(const QString& shortCommitment, QWidget* window) : QLabel(window)
{
    setObjectName(QStringLiteral("透明标签_本轮校验码"));
    setTextFormat(Qt::PlainText);
    SetCommitment(shortCommitment);
    // Clicks on this corner go through to the window beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("QLabel { color: rgba(255, 248, 220, 230); background: rgba(60, 0, 0, 120);"
                                 " border-radius: 4px; padding: 1px 6px; }"));
    // The label gets no resize events of its parent by itself, so it watches them; `window` must
    // not be null here.
    window->installEventFilter(this);
    Place();
}

QString CommitmentLabel::StopCaption(qsizetype stop, const QString& shortCode)
{
    return QStringLiteral("第 %1 次校验码：").arg(stop) + shortCode;
}

QString CommitmentLabel::ForfeitCaption(qsizetype stop, const QString& shortCode)
{
    return QStringLiteral("第 %1 次弃奖校验码：").arg(stop) + shortCode;
}

QString CommitmentLabel::Shown(const QString& shortCommitment, const QString& latestCaption)
{
    return latestCaption.isEmpty() ? Caption(shortCommitment)
                                   : Caption(shortCommitment) + QLatin1Char('\n') + latestCaption;
}

QString CommitmentLabel::SealCaption(const QString& sealCode)
{
    return QStringLiteral("已封存：") + sealCode;
}

void CommitmentLabel::SetSealCode(const QString& sealCode)
{
    seal_ = sealCode;
    Show();
}

void CommitmentLabel::SetCommitment(const QString& shortCommitment)
{
    commitment_ = shortCommitment;
    Show();
}

void CommitmentLabel::SetLatestCode(const QString& caption)
{
    latest_ = caption;
    Show();
}

void CommitmentLabel::Show()
{
    setText(seal_.isEmpty() ? Shown(commitment_, latest_)
                            : SealCaption(seal_) + QLatin1Char('\n') + Shown(commitment_, latest_));
    setAccessibleName(text());
    Place();
}

void CommitmentLabel::Place()
{
    QWidget* window = parentWidget();
    if (!window)
        return;
    // Legible at 1366x768 and grows with a big screen.
    const int px = qMax(12, window->height() / 56);
    // A window 768 high gives 13 px, one 1080 high 19; below 728 it stays at 12.
    if (font().pixelSize() != px)
        setFont(UiFont(px));
    // Comes after the font and before the move, since the corner is reckoned from the label's new
    // width and height.
    adjustSize();
    const int margin = qMax(4, px / 2);
    move(window->width() - width() - margin, window->height() - height() - margin);
    raise();
}

void CommitmentLabel::StayAbove(QWidget* cover)
{
    // raise() reorders siblings only, so `cover` has to be a child of the same window.
    cover->installEventFilter(this);
}

bool CommitmentLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Place();
    else if (watched != parentWidget() && event->type() == QEvent::Show)
        raise(); // a stop's code stays in sight with its result
    return QLabel::eventFilter(watched, event);
}

} // namespace xl
