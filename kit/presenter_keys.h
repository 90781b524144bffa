#pragma once
// The keys of a presenter clicker and the full-screen key, shared by the
// three draw windows. A clicker sends PageDown (or Right) for "next" and
// PageUp (or Left) for "back".
#include <QKeyEvent>
#include <QWidget>

namespace xl {

enum class StageKey {
    None, // not one of these keys
    Main, // PageDown, Right: the window's main key
    Back, // PageUp, Left: accepted and ignored, never harmful
    FullScreen, // F11
    WinnerCard, // F9: the winner card on or off
};

StageKey ClassifyStageKey(const QKeyEvent* event);

// Full screen on or off; leaving it returns to the maximised window.
void ToggleFullScreen(QWidget* window);
// Maximises a draw window over the available area of its owner's screen
// (or its own), also where no window manager carries out the maximising.
void FillScreen(QWidget* window);

class WinnerCard;

// F11 (full screen on or off), F9 (the winner card's switch) and Escape
// (closes the winner card on show, or else ends full screen), the same in
// every draw window; true when the key was one of them. A held key repeats
// neither switch.
bool HandleSwitchKey(const QKeyEvent* event, StageKey key, QWidget* window, WinnerCard* card);

} // namespace xl
