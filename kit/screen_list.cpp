/*
 * Lists the connected screens, primary first, behind a pointer that can be swapped. CurrentScreens
 * makes the system's list on first use. ScopedScreenList puts another in its place and restores
 * the earlier one when destroyed, so nested replacements must end in reverse order.
 */
#include "kit/screen_list.h"

#include <QGuiApplication>
#include <QScreen>

namespace xl {

namespace {

// The system's screens, as Qt reports them.
class SystemScreens final : public ScreenList {
public:
    SystemScreens()
    {
        connect(qApp, &QGuiApplication::screenAdded, this, &ScreenList::Added);
        connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* screen) {
            // Set just while the signal runs, so a slot that calls Screens() gets the list without
            // the leaving screen.
            gone_ = screen;
            emit Removed(screen);
            gone_ = nullptr;
        });
    }
    QList<QScreen*> Screens() const override
    {
        QList<QScreen*> screens;
        QScreen* primary = QGuiApplication::primaryScreen();
        if (primary && primary != gone_)
            screens << primary;
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen != primary && screen != gone_)
                screens << screen;
        }
        return screens;
    }

private:
    // A screen being removed is still listed by Qt while its signal runs.
    QScreen* gone_ = nullptr;
};

ScreenList*& Current()
{
    static ScreenList* current = nullptr;
    return current;
}

} // namespace

ScreenList& CurrentScreens()
{
    if (!Current()) {
        static auto* system = new SystemScreens; // lives as long as the program
        Current() = system;
    }
    return *Current();
}

// CurrentScreens() makes the system's list if there is none yet, so saved_ is never null.
ScopedScreenList::ScopedScreenList(ScreenList* replacement) : saved_(&CurrentScreens())
{
    Current() = replacement;
}

ScopedScreenList::~ScopedScreenList()
{
    Current() = saved_;
}

QString ScreenCaption(const QList<QScreen*>& screens, const QScreen* screen)
{
    const QSize size = screen->geometry().size();
    // A screen missing from the list has index -1 and is numbered 0.
    return QStringLiteral("屏幕 %1（%2×%3）").arg(screens.indexOf(screen) + 1).arg(size.width()).arg(size.height());
}

} // namespace xl
