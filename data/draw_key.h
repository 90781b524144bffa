#pragma once

namespace xl {

// A key as the draws read it, once the draw windows' common keys (full
// screen, the winner card's switch, Escape) have had their effect.
enum class DrawKey {
    None, // not a draw key: the window's controls have it
    Taken, // used up already: a switch key, a held key's repeat, or the key that only cleared the winner card
    Enter, // Return or Enter
    Space,
    Main, // PageDown or Right: the presenter's "next"
    Back, // PageUp or Left: accepted and ignored, never harmful
};

} // namespace xl
