#include "app/draw_windows.h"

#include "grid/grid_draw_window.h"
#include "roster/roster_draw_window.h"
#include "wheel/wheel_draw_window.h"

#include <QGuiApplication>
#include <QScreen>

namespace xl {

void OpenWheelDrawWindow(ProgramState& state, QWidget* owner)
{
    WheelDrawWindow window(state, owner);
    window.setWindowModality(Qt::ApplicationModal);
    window.ShowFilling();
    window.exec();
}

void OpenRosterDrawWindow(ProgramState& state, QWidget* owner)
{
    RosterDrawWindow window(state, owner);
    // Cover the screen even where no window manager carries out the maximising.
    if (QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
}

void OpenGridDrawWindow(ProgramState& state, QWidget* owner)
{
    GridDrawWindow window(state, owner);
    window.setWindowModality(Qt::ApplicationModal);
    // Covers the screen even where no window manager carries out the maximising.
    if (QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    window.exec();
}

} // namespace xl
