#pragma once
// The event's look on a draw window's stage: its logo in the stage's top
// right corner (every stage), and its title where a stage shows one.
#include "kit/event_look.h"

#include <QWidget>

#include <functional>

class QMenu;

namespace xl {

// The logo in the top right corner of `window`, 7 % of its height, or
// nothing when the look has none. Follows the window's size.
class LogoCorner : public QWidget {
    Q_OBJECT
public:
    explicit LogoCorner(QWidget* window);
    static constexpr double kHeightShare = 0.07;
    void Place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shown_;
};

// The event's title and subtitle, set as large as they fit the widget (the
// window places it where its banner stands and hides the banner).
class EventTitle : public QWidget {
    Q_OBJECT
public:
    explicit EventTitle(QWidget* parent);
    // True when the look has a title to show.
    static bool Wanted();
    // Covers a banner box with the title, following its size; false (and
    // nothing made) when the look has no title. The banner then shows no
    // picture of its own. Called again after the look changed, it takes the
    // title made before away when the look has none, else shows the new one.
    static bool CoverBanner(QWidget* banner);
    // Names and repaints the title in the look shown now.
    void Relook();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The outlined, shaded title is set once per size and look, not per paint.
    QImage painted_;
    EventLook paintedLook_;
};

// The submenu "活动外观" of a draw window's menu: the built-in looks, the one
// in force checked. A choice is saved as the page "活动外观" saves a look;
// `failed` hears the sentence when it could not be.
QMenu* AddLookMenu(QMenu* menu, const std::function<void(const QString&)>& failed);
// Saves the look after choosing `choice` (LookChoiceNames) for the look in force.
bool ChooseLook(int choice, QString* error);

// The stage's signboard in the event's look (the title on a card) for a box
// of `design` size at `pixelScale` device pixels per design pixel; null when
// the look has no title (the built-in signboard shows).
QImage LookSignPicture(QSize design, double pixelScale);
// The backdrop in the event's look covering a window of `pixels`; null for
// the draw's classic backdrop.
QImage StageBackdrop(DrawKind kind, QSize pixels);

} // namespace xl
