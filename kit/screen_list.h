#pragma once
// The screens a draw can show on: the laptop's own first, then any projector
// beside it. Behind a small interface, so that tests add and remove screens
// (a virtual display cannot be unplugged).
#include <QList>
#include <QObject>
#include <QString>

class QScreen;
class QWidget;

namespace xl {

class ScreenList : public QObject {
    Q_OBJECT
public:
    // The screens now connected; the first is the laptop's (the primary).
    virtual QList<QScreen*> Screens() const = 0;

signals:
    // A screen came or went; Screens() already tells the new state.
    void Added(QScreen* screen);
    void Removed(QScreen* screen);
};

// The screen list in force: the system's, or the one a test put in its place.
ScreenList& CurrentScreens();
// Replaces the screen list for the life of the object (tests).
class ScopedScreenList {
public:
    explicit ScopedScreenList(ScreenList* replacement);
    ~ScopedScreenList();
    ScopedScreenList(const ScopedScreenList&) = delete;
    ScopedScreenList& operator=(const ScopedScreenList&) = delete;

private:
    ScreenList* saved_;
};

// Moves a window to `screen`, shown again if the move hid it (a window
// moved between two X screens is made anew there).
void MoveToScreen(QWidget* window, QScreen* screen);

// How the organiser sees a screen: "屏幕 2（1920×1080）", numbered from 1 in
// the list's order.
QString ScreenCaption(const QList<QScreen*>& screens, const QScreen* screen);

} // namespace xl
