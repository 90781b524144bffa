#pragma once
// The sign-in wall (签到墙) for the hall's screen while guests arrive, in the
// event's look as the draw stages wear it: the theme's backdrop, the title
// and subtitle, the logo; "已签到 N / M" large; the names as a wall of name
// cards filling the screen, masked as the stage masks them, the newest first
// and lit for a moment as it fades in; and, while check-in from phones runs,
// its QR code with the address under it. It only shows: the check-in window
// tells it who arrived.
//
// The cards shrink as names arrive down to a floor (their text 2.5 % of the
// screen's height); past what fits at the floor, the oldest leave the wall.
#include "data/checkin.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QLabel;
class QScreen;
class QVariantAnimation;

namespace xl {

// Where everything stands on a wall of `size` showing `names` cards.
struct WallLayout {
    QRect title; // the event's title and subtitle
    QRect count; // "已签到 N / M"
    QRect code; // the QR code and the address; empty without phones
    QRect cards; // the room of the name cards
    QList<QRect> card; // one per name shown, the newest first
    int textPixels = 0; // the height of a card's name
};

// The card text never goes below this share of the wall's height, and a
// card is wide enough for this many characters at that height.
inline constexpr double kWallTextFloor = 0.025;
inline constexpr double kWallTextCeiling = 0.08;
inline constexpr int kWallCardChars = 4;
WallLayout LayOutWall(QSize size, qsizetype names, bool code);

class SignInWall : public QWidget {
    Q_OBJECT
public:
    // How many arrivals the wall remembers (more than any screen shows).
    static constexpr int kNamesKept = 5000;
    // How long the newest card stays lit, and how long it fades in.
    static constexpr int kHighlightMs = 4000;
    static constexpr int kArrivalMs = 600;

    explicit SignInWall(const CheckInStore& store, QWidget* parent = nullptr);

    // Someone checked in (their place in the people list).
    void Arrived(qsizetype person);
    // The count, and the QR code as check-in from phones now stands.
    void Refresh();
    // Full screen on the screen the stages are projected to (the one saved
    // as the stage's, else the second screen), or the only one there is.
    // Its projector unplugged, the wall comes back as a window on the
    // laptop's screen, leaving the laptop usable; plugged in again, it goes
    // back full screen there.
    void ShowOnStageScreen();
    static QScreen* StageScreen();

    QLabel* count() const { return count_; }
    QLabel* code() const { return code_; }
    // The names on the wall, the newest first, as shown (masked).
    QStringList names() const;
    const WallLayout& layout() const { return layout_; }
    bool highlighting() const { return lit_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Place();
    void ScreenRemoved(QScreen* screen);
    void ScreenAdded();

    const CheckInStore& store_;
    QStringList names_; // newest first
    WallLayout layout_;
    QLabel* count_ = nullptr;
    QLabel* code_ = nullptr;
    QLabel* link_ = nullptr;
    QVariantAnimation* arrival_ = nullptr;
    bool lit_ = false;
    int litSerial_ = 0;
    bool projectorLost_ = false; // shown on the laptop until it is back
};

} // namespace xl
