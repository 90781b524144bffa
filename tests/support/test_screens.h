#pragma once
// A display of two X screens (support/run_two_screens.sh): the laptop's
// 1366x768 first, the projector's 1920x1080 beside it, and a screen list of
// the test's own that unplugs the projector and plugs it back in.
#include "kit/screen_list.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace xl::testing {

// The screens as the test says they are: a subset of the display's.
class TestScreens final : public ScreenList {
public:
    QList<QScreen*> Screens() const override { return shown; }
    void Unplug(QScreen* screen)
    {
        shown.removeAll(screen);
        emit Removed(screen);
    }
    void PlugIn(QScreen* screen)
    {
        shown.append(screen);
        emit Added(screen);
    }
    QList<QScreen*> shown = QGuiApplication::screens();
};

inline QScreen* Laptop()
{
    return QGuiApplication::screens().at(0);
}

inline QScreen* Projector()
{
    return QGuiApplication::screens().at(1);
}

// Fills the projector.
inline bool OnProjector(const QWidget& window)
{
    return window.screen() == Projector() && window.geometry() == Projector()->geometry();
}

} // namespace xl::testing
