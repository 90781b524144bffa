#pragma once
// The event's own look of the three stages: its title and subtitle (in place
// of "获奖奖品" and the signboard), its logo in a corner of every stage, the
// backdrop (one of the built-in themes, or the organiser's own picture,
// filled without distortion), and the colours of the rolling name, the
// result and the winner card. Nothing set is the built-in look "经典": the
// classic stage as it always was.
//
// The look is kept in xinglan.ini (section "活动外观", declared with the
// other settings) and its pictures in the data folder's "活动外观" folder,
// each written through the one write path. A look travels as one file
// (ExportLook, ImportLook). Every picture the organiser gives is read
// bounded: its file size, and its pixels before it is decoded; a picture
// that cannot be used is refused with a sentence naming the file, and the
// look stays as it was.
#include "data/stop_outcome.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

namespace xl {

enum class LookTheme { Red, Blue, Gold };
inline constexpr int kLookThemeCount = 3;

struct ThemeColours {
    QColor rolling; // the rolling name or number
    QColor result; // the announcement of a result, the grid's labels
    QColor card; // the winner card
    QColor cardText; // the card's headline and prize
    QColor accent; // titles, frames
};

// "新春红", "科技蓝", "典雅金".
QString ThemeName(LookTheme theme);
std::optional<LookTheme> ThemeNamed(const QString& name);
ThemeColours ColoursOf(LookTheme theme);

struct EventLook {
    QString title; // "星澜科技 2027 年会"
    QString subtitle;
    LookTheme theme = LookTheme::Red;
    QString logo; // file name in the look folder, empty for none
    QString background; // file name in the look folder, empty for the theme's
    std::optional<QColor> rolling, result, card; // the organiser's, else the theme's

    // Nothing of the event's: the classic stage.
    bool classic() const;
    ThemeColours colours() const;
    bool operator==(const EventLook&) const = default;
};

// The pictures of the look lie here: RunDirectory + "\活动外观".
QString LookFolder();
// The look as saved; the look shown on the stages (read once, again after
// a change is saved).
EventLook SavedLook();
const EventLook& ShownLook();
// Saves every value of the look; false and `error` set when a value could
// not be saved. Either way LookChanges::saved() follows.
bool SaveLook(const EventLook& look, QString* error);

// Told once after every save of the look (not once per value): a draw window
// open at the time takes the new look at once.
class LookChanges : public QObject {
    Q_OBJECT
public:
    static LookChanges& Current();
signals:
    void saved();
};

// The built-in looks a draw window's menu offers: "经典" (nothing of the
// event's), then the three themes.
inline constexpr int kLookChoiceCount = 1 + kLookThemeCount;
QStringList LookChoiceNames();
// The choice in force: "经典" for the classic look, else its theme.
int LookChoiceOf(const EventLook& look);
// The look after a choice: "经典" is the classic look; a theme keeps the
// event's title, pictures and colours and takes the theme.
EventLook LookChosen(const EventLook& look, int choice);

// The moment of celebration at every stop that won something: the roll
// slows down onto the result already drawn, then the winner card comes with
// confetti in the theme's colours. The organiser's choice ("庆祝效果");
// never chosen, it is on in the event's own looks and off in "经典".
bool CelebrationOn();
// Saves the choice; false and `error` set when it could not be saved.
bool SaveCelebration(bool on, QString* error);

// What a picture of the look is for: the bounds differ.
enum class LookPictureRole { Logo, Background };
// The largest file taken, and the largest number of pixels decoded.
inline constexpr qint64 kMaxLogoBytes = 8LL * 1024 * 1024;
inline constexpr qint64 kMaxBackgroundBytes = 40LL * 1024 * 1024;
inline constexpr qint64 kMaxLogoPixels = 16LL * 1000 * 1000;
inline constexpr qint64 kMaxBackgroundPixels = 50LL * 1000 * 1000;
// The decoder's own limit, in megabytes of decoded picture.
inline constexpr int kLookAllocationLimitMb = 256;

// Decodes a picture of the look from its bytes (PNG, JPEG, or for a logo
// SVG without scripts or references outside it). A null image and the
// reason (one sentence, naming `shownName`) when it cannot be used. An SVG
// is drawn `svgHeight` pixels high.
QImage DecodeLookPicture(const QByteArray& bytes, const QString& shownName, LookPictureRole role, QString* error,
                         int svgHeight = 512);
// Whether the file at `path` is an SVG, by its first bytes.
bool LookPictureIsSvg(const QString& path);
// Reads the file (bounded before it is read whole) and decodes it.
QImage ReadLookPicture(const QString& path, LookPictureRole role, QString* error, int svgHeight = 512);
// Takes a picture of the organiser's into the look folder: checked, then
// written there as "标志.<ext>" or "背景.<ext>". Returns the file name for
// the look, or empty with `error` set (the look folder left as it was).
QString TakeLookPicture(const QString& path, LookPictureRole role, QString* error);
// The look's logo and background, decoded once per file.
QImage LookLogo(const EventLook& look, int height);
QImage LookBackground(const EventLook& look);

// One file holding the whole look, pictures included.
inline constexpr int kLookFileVersion = 1;
inline constexpr qint64 kMaxLookFileBytes = 64LL * 1024 * 1024;
bool ExportLook(const EventLook& look, const QString& path, QString* error);
// Reads a look file, checks every value and picture, and on success takes
// its pictures into the look folder and returns the look (not yet saved).
std::optional<EventLook> ImportLook(const QString& path, QString* error);

// The backdrop of a stage in this look, covering `pixels` without
// distortion: the theme's, or the organiser's picture. Null for the classic
// backdrop of the draw (the window paints its own).
QImage LookBackdrop(const EventLook& look, DrawKind kind, QSize pixels);
// The event's title and subtitle, set in `room`, as large as fits.
void PaintLookTitle(QPainter& painter, const QRectF& room, const EventLook& look);
// The signboard of the stage in this look: the title and subtitle on a card.
QImage LookSign(const EventLook& look, QSize pixels);

} // namespace xl
