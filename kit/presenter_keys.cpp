/*
 * Sorts key presses into the keys a draw window knows and carries out the window-state and
 * winner-card switches. A caller first gets a StageKey from ClassifyStageKey and passes it on to
 * HandleSwitchKey, which acts only on the two switches and Escape. Main and Back yield false
 * there, so they are left to the window.
 */
#include "kit/presenter_keys.h"

#include "kit/winner_card.h"

#include <QGuiApplication>
#include <QScreen>

namespace xl {

StageKey ClassifyStageKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
    case Qt::Key_Right: return StageKey::Main;
    case Qt::Key_PageUp:
    case Qt::Key_Left: return StageKey::Back;
    case Qt::Key_F11: return StageKey::FullScreen;
    case Qt::Key_F9: return StageKey::WinnerCard;
    default: return StageKey::None;
    }
}

void ToggleFullScreen(QWidget* window)
{
    if (window->windowState() & Qt::WindowFullScreen)
        window->setWindowState((window->windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
    else
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
}

void FillScreen(QWidget* window)
{
    const QWidget* owner = window->parentWidget();
    QScreen* screen = owner && owner->screen() ? owner->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        window->setGeometry(screen->availableGeometry());
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

bool HandleSwitchKey(const QKeyEvent* event, StageKey key, QWidget* window, WinnerCard* card)
{
    if (key == StageKey::FullScreen) {
        // A repeat still returns true: a held F11 counts as handled but switches once.
        if (!event->isAutoRepeat())
            ToggleFullScreen(window);
        return true;
    }
    if (key == StageKey::WinnerCard) {
        if (!event->isAutoRepeat())
            card->SetOn(!card->isOn());
        return true;
    }
    // Escape closes the winner card, or else ends full screen; it never
    // closes the draw window.
    if (event->key() == Qt::Key_Escape) {
        // isVisibleTo asks about the card relative to the window, so a hidden window does not make
        // a shown card count as closed.
        if (card->isVisibleTo(window))
            card->Dismiss();
        else if (window->windowState() & Qt::WindowFullScreen)
            ToggleFullScreen(window);
        return true;
    }
    return false;
}

} // namespace xl
