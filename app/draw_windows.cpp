/*
 * Maps each draw kind to its window class and runs that window on the caller's stack until it is
 * closed.
 */
#include "app/draw_windows.h"

#include "grid/grid_draw_window.h"
#include "roster/roster_draw_window.h"
#include "wheel/wheel_draw_window.h"

namespace xl {

namespace {

template <class Window>
void Open(ProgramState& state, QWidget* owner)
{
    Window window(state, owner);
    // Set while the window is still hidden, because Qt applies a change of modality only at the
    // next show.
    window.setWindowModality(Qt::ApplicationModal);
    window.ShowFilling();
    window.exec();
}

} // namespace

void OpenDrawWindow(DrawKind kind, ProgramState& state, QWidget* owner)
{
    switch (kind) {
    case DrawKind::Wheel: Open<WheelDrawWindow>(state, owner); break;
    case DrawKind::Roster: Open<RosterDrawWindow>(state, owner); break;
    case DrawKind::Grid: Open<GridDrawWindow>(state, owner); break;
    }
}

} // namespace xl
