/*
 * Draws a full-window overlay that announces a draw's headline, prize and winners, and keeps the
 * on/off switch for it. Show stores the content, Arrange turns it and the widget's size into
 * layout_, and the rect helpers and paintEvent then read layout_ without choosing sizes again. So
 * whatever alters the size or the text has to run Arrange before the next paint, as Show,
 * SetAbsent and the window's resize do. Scaled portraits and the scaled prize picture are cached
 * between paints and dropped when content or geometry changes. The switch is a separate path: its
 * action calls Turned, which saves the setting and signals the change.
 */
#include "kit/winner_card.h"

#include "data/program_settings.h"
#include "kit/event_look.h"
#include "kit/fonts.h"
#include "kit/winner_photos.h"
#include "runtime/services.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace xl {

namespace {

const QColor kGold(255, 214, 90);
const QColor kPaleGold(255, 236, 180);
const QColor kDeepRed(96, 4, 10);

// The lines of a winner's text: the name, and under it the department at
// this share of the name's size.
constexpr double kGroupShare = 0.62;
// Height of a text line as a multiple of its pixel size. Arrange divides the cell height by it
// while nameCell, nameRect and groupRect multiply by it, so both sides have to use the same value
// or the text outgrows its cell.
constexpr double kLineSpacing = 1.22;

int Advance(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

// The largest pixel size at which `text` is at most `width` wide, from
// `pixels` down (the fonts' widths do not grow exactly with their size).
int FitWidth(const QString& text, int pixels, int width, int weight, int smallest = 8)
{
    // Each step takes about 6% off and rounds down, so 100 goes to 94, then 88, then 82, and the
    // loop always ends. At `smallest` it stops even if the text is still too wide; the caller has
    // to cope with that, as the elided prize line does.
    while (pixels > smallest && Advance(UiFont(pixels, weight), text) > width)
        pixels = std::max(smallest, int(pixels * 0.94));
    return pixels;
}

QString Surname(const QString& name)
{
    return name.isEmpty() ? QString() : name.left(1);
}

// A photo (or none) as a round portrait of `side` pixels; without a photo,
// the surname on a warm disc.
QPixmap RoundPortrait(const QImage& photo, const QString& surname, int side, double dpr)
{
    // The image is made in device pixels: a side of 80 at a ratio of 1.5 gives 120. The ratio set
    // on the pixmap at the end makes it draw at 80 again, but sharp. At least one pixel keeps the
    // image valid.
    const int px = std::max(1, int(std::lround(side * dpr)));
    QImage round(px, px, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter p(&round);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
    if (!photo.isNull()) {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(0, 0, px, px));
        // SourceIn keeps the photo only where the white disc was painted and takes over the disc's
        // soft edge, which a clip path would leave jagged. The whole image is stretched to the
        // square, so its proportions hold only if it is square itself.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.drawImage(QRectF(0, 0, px, px), photo);
    } else {
        QRadialGradient disc(QPointF(px * 0.35, px * 0.3), px * 0.8);
        disc.setColorAt(0, QColor(255, 200, 90));
        disc.setColorAt(1, QColor(196, 92, 20));
        p.setBrush(disc);
        p.drawEllipse(QRectF(0, 0, px, px));
        p.setPen(QColor(120, 20, 10));
        p.setFont(UiFont(std::max(1, int(px * 0.5)), QFont::Bold));
        p.drawText(QRectF(0, 0, px, px), Qt::AlignCenter, surname);
    }
    // The painter has to let go of the image before it is converted.
    p.end();
    QPixmap pixmap = QPixmap::fromImage(round);
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

} // namespace

bool WinnerCard::Enabled()
{
    return SwitchOn(ProgramSwitch::WinnerCard);
}

// Returns whether the setting was stored; a failed write has already been reported to the user by
// then, so callers need not report it again.
bool WinnerCard::SetEnabled(bool on)
{
    const WriteResult saved = SaveSwitch(ProgramSwitch::WinnerCard, on);
    if (!saved)
        TellWriteFailed(ProgramSettingsPath(), saved.reason);
    return saved.ok;
}

WinnerCard::WinnerCard(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("大屏中奖者"));
    setAccessibleName(QStringLiteral("大屏中奖者"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // The card is a child but not part of a layout, so it follows the window's size by watching
    // its resize events.
    window->installEventFilter(this);
    setGeometry(window->rect());
    on_ = Enabled();
    switch_ = new QAction(QStringLiteral("大屏显示中奖者"), this);
    switch_->setObjectName(QStringLiteral("大屏显示中奖者"));
    switch_->setCheckable(true);
    // Set before the connect below, so that restoring the saved state does not run Turned, which
    // would write the setting back and emit switched during construction.
    switch_->setChecked(on_);
    switch_->setShortcut(QKeySequence(Qt::Key_F9));
    switch_->setShortcutContext(Qt::WidgetShortcut); // F9 reaches the window's key rule, not the menu
    connect(switch_, &QAction::toggled, this, &WinnerCard::Turned);
}

WinnerCard::~WinnerCard() = default;

// Only observes: the result comes from the base class, so the window still handles its own resize.
// Arrange has to follow setGeometry because it reads width() and height().
bool WinnerCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        Arrange();
    }
    return QWidget::eventFilter(watched, event);
}

// Null is allowed and leaves the card with placeholders only. The old source is disconnected
// first, so its late photos no longer trigger repaints here.
void WinnerCard::SetPhotos(WinnerPhotos* photos)
{
    if (photos_)
        disconnect(photos_, nullptr, this, nullptr);
    photos_ = photos;
    if (!photos)
        return;
    // A photo read after the card showed its placeholder shows at once.
    connect(photos, &WinnerPhotos::photoRead, this, [this](const QString& file) {
        for (const CardWinner& winner : std::as_const(content_.winners)) {
            if (winner.photo == file) {
                // The placeholder is cached under another key, so this drops only a pixmap made
                // from the file earlier. The next paint finds the photo and scales it. One match
                // is enough, since update() repaints all the winners.
                scaledPhotos_.remove(file);
                if (isVisible())
                    update();
                return;
            }
        }
    });
}

// Joins the non-empty parts with spaces and the names with 、. An absent winner gets the absence
// note in place of the group, just as on the painted card.
QString WinnerCard::ShownText() const
{
    QStringList parts;
    for (const QString& part : {content_.headline, content_.level, content_.prize})
        if (!part.isEmpty())
            parts << part;
    QStringList names;
    for (const CardWinner& winner : content_.winners) {
        QString name = winner.name;
        if (winner.absent)
            name += QStringLiteral("（未到场）");
        else if (!winner.group.isEmpty())
            name += QStringLiteral("（") + winner.group + QStringLiteral("）");
        names << name;
    }
    if (!names.isEmpty())
        parts << names.join(QStringLiteral("、"));
    return parts.join(QLatin1Char(' '));
}

// Replaces the whole content and shows the card on top of its siblings. It does not look at on_,
// so a caller that respects the switch has to check it first. Winners hidden for an earlier card
// become visible again; SetWinnersHidden(true) therefore belongs after this call.
void WinnerCard::Show(CardContent content)
{
    content_ = std::move(content);
    winnersHidden_ = false;
    // What the card shows is its accessible name.
    setAccessibleName(ShownText());
    // Pixmaps are keyed by file or surname, not by card, so they are dropped with the old content.
    scaledPhotos_.clear();
    scaledPrize_ = QPixmap();
    setGeometry(parentWidget()->rect());
    Arrange();
    show();
    raise();
    update();
}

// Only hides: content_ stays, so winners() and ShownText() go on answering for the last card.
void WinnerCard::Dismiss()
{
    hide();
}

// Marks are matched to winners by position. Winners past the end of a shorter list count as
// present, so an empty list clears all the marks.
void WinnerCard::SetAbsent(const QList<bool>& absent)
{
    bool changed = false;
    for (qsizetype i = 0; i < content_.winners.size(); ++i) {
        const bool mark = i < absent.size() && absent[i];
        changed = changed || content_.winners[i].absent != mark;
        content_.winners[i].absent = mark;
    }
    if (!changed)
        return;
    setAccessibleName(ShownText());
    // A mark changes more than colour: the note replaces the group text, and a first mark can add
    // a second line to all the cells, so the sizes have to be chosen again.
    Arrange();
    update();
}

QStringList WinnerCard::winners() const
{
    QStringList names;
    for (const CardWinner& winner : content_.winners)
        names << winner.name;
    return names;
}

// The index has to be valid; it is not checked here.
QString WinnerCard::ShownName(int index) const
{
    return content_.winners[index].name;
}

void WinnerCard::mousePressEvent(QMouseEvent* event)
{
    // A click anywhere on the overlay closes it, and accepting the event keeps the click from
    // reaching the window underneath.
    hide();
    event->accept();
}

// Works from the top down: headline, prize band, then the grid of names in what is left. The grid
// is first estimated from text proportions, then checked against real font widths once layout_ is
// filled.
void WinnerCard::Arrange()
{
    Layout l;
    const int w = width();
    const int h = height();
    const int n = int(content_.winners.size());
    l.card = QRect(int(w * 0.035), int(h * 0.04), int(w * 0.93), int(h * 0.92));
    const int margin = std::max(6, int(h * 0.025));
    const QRect inner = l.card.adjusted(margin, margin, -margin, -margin);
    // More than ten winners get a smaller headline and a thinner band to leave room for names: at
    // a height of 1080 the headline is 54 pixels instead of 70.
    l.headlinePixels = std::max(12, int(h * (n > 10 ? 0.05 : 0.065)));
    l.headline = QRect(inner.left(), inner.top(), inner.width(), int(l.headlinePixels * 1.3));
    const bool hasPrize = !content_.prize.isEmpty() || !content_.level.isEmpty() || !content_.prizePicture.isNull();

    // The prize's band: its picture, the 奖项 above the prize's name. With
    // winners it is a band under the headline; alone it is the whole card.
    const int bandTop = l.headline.bottom() + 1 + margin / 3;
    int bandHeight = 0;
    if (n == 0)
        bandHeight = inner.bottom() - bandTop;
    else if (hasPrize)
        bandHeight = int(h * (n > 10 ? 0.13 : 0.18));
    l.band = QRect(inner.left(), bandTop, inner.width(), bandHeight);
    if (bandHeight > 0) {
        const bool picture = !content_.prizePicture.isNull();
        int side = picture ? (n == 0 ? std::min(int(bandHeight * 0.82), int(l.band.width() * 0.42)) : bandHeight) : 0;
        // A small picture (a grid cell's) is not blown up past three times its size.
        if (picture) {
            const QSizeF natural = content_.prizePicture.deviceIndependentSize();
            // The limit is three times the picture's longer side or 22% of the height, whichever
            // is more. At a height of 1080 a 100-pixel picture may reach 300, and a 50-pixel one
            // 237 rather than 150.
            side = std::min(side, std::max(int(std::max(natural.width(), natural.height()) * 3), int(h * 0.22)));
        }
        const int gap = picture ? std::max(6, int(h * 0.025)) : 0;
        const int textRoom = l.band.width() - side - gap;
        // With winners the shares are of the band, written as shares of the height. At 1080 with
        // five winners the band is 194 high, the level 58 pixels and the prize 73; their lines
        // take 75 and 94, so both fit under each other.
        const double levelShare = n == 0 ? 0.10 : 0.30 * bandHeight / h;
        const double prizeShare = n == 0 ? 0.12 : 0.38 * bandHeight / h;
        // Zero means there is no such line; the heights below then become zero and paintEvent
        // skips it.
        l.levelPixels = content_.level.isEmpty() ? 0 : std::max(10, int(h * levelShare));
        l.prizePixels = content_.prize.isEmpty() ? 0 : std::max(10, int(h * prizeShare));
        if (l.levelPixels)
            l.levelPixels = FitWidth(content_.level, l.levelPixels, textRoom, QFont::Bold);
        if (l.prizePixels)
            l.prizePixels = FitWidth(content_.prize, l.prizePixels, textRoom, QFont::Bold);
        const int levelHeight = int(l.levelPixels * 1.3);
        const int prizeHeight = int(l.prizePixels * 1.3);
        const int textWidth = std::max(l.levelPixels ? Advance(UiFont(l.levelPixels, QFont::Bold), content_.level) : 0,
                                       l.prizePixels ? Advance(UiFont(l.prizePixels, QFont::Bold), content_.prize) : 0);
        // Picture, gap and text are centred as one group. Without a picture, side and gap are both
        // zero and the text alone is centred.
        const int groupWidth = side + gap + std::min(textRoom, textWidth);
        const int left = l.band.left() + (l.band.width() - groupWidth) / 2;
        l.picture = QRect(left, l.band.top() + (bandHeight - side) / 2, side, side);
        const int textLeft = left + side + gap;
        const int textTop = l.band.top() + (bandHeight - levelHeight - prizeHeight) / 2;
        l.levelLine = QRect(textLeft, textTop, std::min(textRoom, textWidth), levelHeight);
        l.prizeLine = QRect(textLeft, textTop + levelHeight, std::min(textRoom, textWidth), prizeHeight);
    }
    const int namesTop = bandHeight > 0 && n > 0 ? l.band.bottom() + 1 + margin / 2 : bandTop;
    l.names = QRect(inner.left(), namesTop, inner.width(), std::max(1, inner.bottom() - namesTop));

    // The names: of the layouts within a tenth of the largest text, the one
    // with the fewest rows (names read along wide rows). The first rows hold
    // one name more than the rest, never one name alone at the end of the
    // top row. Photos stand left of each name while the names stay large
    // enough with them.
    const int count = std::max(1, n);
    l.groups = false;
    bool portraits = false;
    for (const CardWinner& winner : content_.winners) {
        // One group or one absence is enough to reserve the second line in all the cells, which
        // keeps the names of a row on one height.
        l.groups = l.groups || !winner.group.isEmpty() || winner.absent;
        portraits = portraits || winner.portrait;
    }
    const QFont nameProbe = UiFont(100, QFont::Bold);
    const QFont groupProbe = UiFont(100);
    double widest = 1; // in pixels of text per pixel of name size
    for (int i = 0; i < n; ++i) {
        // Measuring at 100 pixels gives widths per pixel of name size. A name 300 wide counts 3.0;
        // a group 600 wide counts 6 times 0.62, or 3.72, and would then be what limits the size.
        widest = std::max(widest, Advance(nameProbe, ShownName(i)) / 100.0);
        const QString group = content_.winners[i].absent ? QStringLiteral("未到场") : content_.winners[i].group;
        widest = std::max(widest, Advance(groupProbe, group) / 100.0 * kGroupShare);
    }
    // Text height per pixel of name size: 1.22 for names alone, about 1.98 with a group line
    // below.
    const double lines = l.groups ? kLineSpacing * (1 + kGroupShare) : kLineSpacing;
    const int cap = std::max(12, int(h * 0.15));
    struct Option {
        int rows, columns, pixels;
        bool portraits;
    };
    // Tries the row counts in rising order, so the first option that is large enough is also the
    // one with the fewest rows. It reads `widest` by reference, which lets a second call use a
    // corrected width.
    auto best = [&](bool withPortraits) {
        std::vector<Option> options;
        int largest = 0;
        for (int rows = 1; rows <= count; ++rows) {
            // Rounded up. For five winners, rows 1, 2, 3 and 5 give 5, 3, 2 and 1 columns; 4 rows
            // would still need 2 columns and is skipped below.
            const int columns = (count + rows - 1) / rows;
            if (rows > 1 && (count + rows - 2) / (rows - 1) == columns)
                continue; // more rows, as many columns: no gain
            const double cellWidth = double(l.names.width()) / columns;
            const double cellHeight = double(l.names.height()) / rows;
            const double pad = std::min(cellWidth, cellHeight) * 0.06;
            // A portrait takes at most 40% of the cell's width, and a third pad separates it from
            // the text. photoRect and nameRect repeat these proportions, so they have to change
            // together.
            const double side = withPortraits ? std::min(cellHeight - 2 * pad, cellWidth * 0.4) : 0;
            const double textWidth = cellWidth - side - (withPortraits ? 3 : 2) * pad;
            const double textHeight = cellHeight - 2 * pad;
            const int pixels = int(std::min({double(cap), textHeight / lines, textWidth / widest}));
            // Never zero, because the size chosen is divided by further down.
            options.push_back({rows, columns, std::max(1, pixels), withPortraits});
            largest = std::max(largest, options.back().pixels);
        }
        // Fewer rows may cost a tenth of the size, but never the size the
        // hall reads (a fortieth of the stage) when a layout reaches it.
        const int legible = (h + 39) / 40;
        // At a height of 1080 the legible size is 27. If the largest option is 100, anything from
        // 90 up will do; if it is 29, a tenth less would be 26.1, so the bar stays at 27.
        const double enough = largest >= legible ? std::max(largest * 0.9, double(legible)) : largest * 0.9;
        for (const Option& option : options)
            if (option.pixels >= enough)
                return option;
        return options.front();
    };
    auto choose = [&] {
        Option chosen = best(false);
        if (portraits && n > 0) {
            // With photos unless they would make the names much smaller, or
            // smaller than the hall reads.
            const Option withPhotos = best(true);
            // At a height of 1080 photos need names of at least 27 pixels, and either 70% of the
            // size without photos or about a twenty-second of the height. Against 50 without
            // photos, 40 passes and 30 does not; against 100, 50 still passes because it is large
            // enough in itself.
            if (withPhotos.pixels * 40 >= h
                && (withPhotos.pixels >= chosen.pixels * 0.7 || withPhotos.pixels * 22 >= h))
                chosen = withPhotos;
        }
        return chosen;
    };
    Option chosen = choose();
    // Text does not grow quite in proportion to its size (hinting rounds
    // each glyph's advance): measured at the size chosen, a wider text
    // chooses again, so the fit below seldom has to shrink the names.
    double widestThere = widest;
    const QFont nameThere = UiFont(chosen.pixels, QFont::Bold);
    // The floor of 6 matters for small names: at 8 pixels the group font would be 4 but is held at
    // 6, so it needs more width per name pixel than the probe showed. Dividing by the name size
    // below accounts for that.
    const QFont groupThere = UiFont(std::max(6, int(chosen.pixels * kGroupShare)));
    for (int i = 0; i < n; ++i) {
        widestThere = std::max(widestThere, double(Advance(nameThere, ShownName(i))) / chosen.pixels);
        const QString group = content_.winners[i].absent ? QStringLiteral("未到场") : content_.winners[i].group;
        widestThere = std::max(widestThere, double(Advance(groupThere, group)) / chosen.pixels);
    }
    if (widestThere > widest) {
        widest = widestThere;
        chosen = choose();
    }
    l.rows = chosen.rows;
    l.columns = chosen.columns;
    l.pixels = chosen.pixels;
    l.portraits = chosen.portraits;
    // The remainder goes to the first rows: seven names in three rows give 3, 2, 2. The first row
    // thus has as many names as there are columns.
    for (int row = 0; row < l.rows; ++row)
        l.rowCounts << count / l.rows + (row < count % l.rows ? 1 : 0);
    // Has to be stored before the fit below, because nameRect and groupRect read layout_, not the
    // local copy.
    layout_ = l;
    // The fonts' own widths have the last word: every name fits its cell.
    if (n > 0) {
        // Shrinks by about 5% a round until all the texts fit or the size is down to 6, where it
        // stops whether they fit or not. The rects are asked again each round, since without
        // photos the cells' height depends on the text size.
        for (bool fits = false; !fits && layout_.pixels > 6;) {
            layout_.groupPixels = std::max(6, int(layout_.pixels * kGroupShare));
            fits = true;
            const QFont nameFont = UiFont(layout_.pixels, QFont::Bold);
            const QFont groupFont = UiFont(layout_.groupPixels);
            for (int i = 0; i < n && fits; ++i) {
                const CardWinner& winner = content_.winners[i];
                const QString group = winner.absent ? QStringLiteral("未到场") : winner.group;
                fits = Advance(nameFont, ShownName(i)) <= nameRect(i).width()
                    && Advance(groupFont, group) <= groupRect(i).width();
            }
            if (!fits)
                layout_.pixels = int(layout_.pixels * 0.95);
        }
        // The last round may have lowered the size after the group size was taken from it, so it
        // is derived once more.
        layout_.groupPixels = std::max(6, int(layout_.pixels * kGroupShare));
        int widestText = 0;
        for (int i = 0; i < n; ++i) {
            const CardWinner& winner = content_.winners[i];
            widestText = std::max(
                {widestText, Advance(UiFont(layout_.pixels, QFont::Bold), ShownName(i)),
                 Advance(UiFont(layout_.groupPixels), winner.absent ? QStringLiteral("未到场") : winner.group)});
        }
        // One width for the whole card: photoRect centres each photo and its text by it, so photos
        // in a column share a left edge.
        layout_.textWidth = widestText;
    }
    // Without portraits the rect is empty and its width zero. The prize pixmap below is dropped in
    // any case and remade by the next paint.
    if (scaledSide_ != int(photoRect(0).width()))
        scaledPhotos_.clear();
    scaledPrize_ = QPixmap();
}

// Finds the row by walking rowCounts, then places the cell in it. Plates, photos and texts are all
// placed from this cell.
QRectF WinnerCard::nameCell(int index) const
{
    const Layout& l = layout_;
    int row = 0;
    int first = 0; // the index of the row's first name
    while (row + 1 < l.rowCounts.size() && index >= first + l.rowCounts[row])
        first += l.rowCounts[row++];
    const int inRow = row < l.rowCounts.size() ? l.rowCounts[row] : 1;
    const double columnWidth = double(l.names.width()) / l.columns;
    // A block of rows centred in the names area; a shorter row centred in
    // the width.
    const double lineHeight = l.pixels * (l.groups ? kLineSpacing * (1 + kGroupShare) : kLineSpacing);
    // With photos the rows share the full height, so the portraits can be large. Without them each
    // row is a quarter higher than its text and the block is centred, which keeps a few names from
    // drifting apart.
    const double rowHeight = l.portraits ? double(l.names.height()) / l.rows : lineHeight * 1.25;
    const double blockHeight = std::min(double(l.names.height()), l.rows * rowHeight);
    const double top = l.names.top() + (l.names.height() - blockHeight) / 2;
    const double step = blockHeight / l.rows;
    // Half a column for each missing name: with three columns of 500, a row of two starts 250
    // further right.
    const double left = l.names.left() + (l.columns - inRow) * columnWidth / 2;
    return QRectF(left + (index - first) * columnWidth, top + row * step, columnWidth, step);
}

QRectF WinnerCard::photoRect(int index) const
{
    if (!layout_.portraits || content_.winners.isEmpty())
        return {};
    const QRectF cell = nameCell(index);
    const double pad = std::min(cell.width(), cell.height()) * 0.06;
    // Rounded down to whole pixels, so that the side Arrange compares and the side paintEvent asks
    // for are the same number and the cache holds.
    const double side = std::floor(std::min(cell.height() - 2 * pad, cell.width() * 0.4));
    // The photo and the text as one group, centred in the cell by the
    // widest text of the card, so that the columns line up.
    double offset = pad;
    if (layout_.textWidth >= 0)
        offset = std::max(pad, (cell.width() - side - pad - layout_.textWidth) / 2);
    return QRectF(cell.left() + offset, cell.top() + (cell.height() - side) / 2, side, side);
}

// The space right of the photo, or the padded cell without one. Name and group are centred
// vertically as one block, and this is its upper part.
QRectF WinnerCard::nameRect(int index) const
{
    const QRectF cell = nameCell(index);
    const double pad = std::min(cell.width(), cell.height()) * 0.06;
    const QRectF photo = photoRect(index);
    const double left = layout_.portraits ? photo.right() + pad : cell.left() + pad;
    const double width = cell.right() - pad - left;
    const double nameHeight = layout_.pixels * kLineSpacing;
    const double block = layout_.groups ? nameHeight + layout_.pixels * kGroupShare * kLineSpacing : nameHeight;
    return QRectF(left, cell.top() + (cell.height() - block) / 2, width, nameHeight);
}

QRectF WinnerCard::groupRect(int index) const
{
    const QRectF name = nameRect(index);
    // The height is zero but the width stays that of the name, so the fit check in Arrange needs
    // no special case.
    if (!layout_.groups)
        return QRectF(name.left(), name.bottom(), name.width(), 0);
    return QRectF(name.left(), name.bottom(), name.width(), layout_.pixels * kGroupShare * kLineSpacing);
}

QRectF WinnerCard::plateRect(int index) const
{
    const QRectF cell = nameCell(index);
    // Several winners get plates filling their cells, for an even grid. A single winner's plate
    // hugs the photo and text instead, with a margin of 0.3 of the text size, cut off at the cell.
    if (content_.winners.size() > 1) {
        const double pad = std::min(cell.width(), cell.height()) * 0.03;
        return cell.adjusted(pad, pad, -pad, -pad);
    }
    QRectF used = nameRect(index).united(groupRect(index));
    if (layout_.portraits)
        used = used.united(photoRect(index));
    else if (layout_.textWidth >= 0)
        used = QRectF(used.center().x() - layout_.textWidth / 2.0, used.top(), layout_.textWidth, used.height());
    const double margin = layout_.pixels * 0.3;
    return used.adjusted(-margin, -margin, margin, margin).intersected(cell);
}

// The layout is kept, so names can appear later without anything moving, and only their area is
// repainted.
void WinnerCard::SetWinnersHidden(bool hidden)
{
    if (winnersHidden_ == hidden)
        return;
    winnersHidden_ = hidden;
    update(layout_.names);
}

QPixmap WinnerCard::PortraitOf(int index, int side)
{
    const CardWinner& winner = content_.winners[index];
    const QImage photo = photos_ && !winner.photo.isEmpty() ? photos_->Photo(winner.photo) : QImage();
    // Placeholders are cached by surname and shared by winners who have the same one. The leading
    // newline keeps such a key apart from a photo's file name.
    const QString key = photo.isNull() ? QStringLiteral("\n") + Surname(winner.name) : winner.photo;
    // The cache holds a single size at a time, as all the portraits of a card are equally large.
    if (scaledSide_ != side) {
        scaledPhotos_.clear();
        scaledSide_ = side;
    }
    auto it = scaledPhotos_.find(key);
    if (it == scaledPhotos_.end())
        it = scaledPhotos_.insert(key, RoundPortrait(photo, Surname(winner.name), side, devicePixelRatioF()));
    return *it;
}

// Paints from back to front: dimmed stage, card, headline, prize, winners. The look is read at
// each paint, so a changed look needs only a repaint, not a new layout.
void WinnerCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const Layout& l = layout_;
    // The event's card colours, or the red card with gold.
    const EventLook& look = ShownLook();
    // The fixed red and gold apply only while the red theme has no card colour of its own;
    // otherwise all the shades are derived from the look's colours.
    const bool classic = look.theme == LookTheme::Red && !look.card;
    const ThemeColours colours = look.colours();
    const QColor gold = classic ? kGold : colours.cardText;
    // The stage dims behind the card.
    p.fillRect(rect(), QColor(20, 0, 0, 170));

    // The card: deep red with a warm light from above and a gold rim.
    const double radius = std::max(6.0, l.card.height() * 0.035);
    QLinearGradient fill(l.card.topLeft(), l.card.bottomLeft());
    fill.setColorAt(0, classic ? QColor(200, 24, 24) : colours.card.lighter(125));
    fill.setColorAt(0.55, classic ? QColor(150, 10, 16) : colours.card);
    fill.setColorAt(1, classic ? kDeepRed : colours.card.darker(170));
    QPainterPath shape;
    shape.addRoundedRect(l.card, radius, radius);
    p.fillPath(shape, fill);
    p.save();
    // Keeps the glow and the rays inside the rounded corners. The clip is lifted again before the
    // rim is drawn.
    p.setClipPath(shape);
    QRadialGradient glow(QPointF(l.card.center().x(), l.card.top()), l.card.width() * 0.55);
    glow.setColorAt(0, QColor(255, 200, 90, 110));
    glow.setColorAt(0.5, QColor(255, 160, 60, 30));
    glow.setColorAt(1, QColor(255, 140, 40, 0));
    p.fillRect(l.card, glow);
    // Fine rays from the headline.
    p.setPen(Qt::NoPen);
    const QPointF origin(l.card.center().x(), l.headline.center().y());
    const double reach = l.card.width();
    for (int ray = 0; ray < 24; ++ray) {
        // Twenty-four rays, 15 degrees apart and about 4.6 degrees wide. They reach a full card
        // width from the headline, and the clip cuts off what lies outside.
        const double a = ray * M_PI / 12;
        QPainterPath wedge;
        wedge.moveTo(origin);
        wedge.lineTo(origin + QPointF(std::cos(a - 0.04), std::sin(a - 0.04)) * reach);
        wedge.lineTo(origin + QPointF(std::cos(a + 0.04), std::sin(a + 0.04)) * reach);
        wedge.closeSubpath();
        p.fillPath(wedge, QColor(255, 220, 140, 14));
    }
    p.restore();
    const double rim = std::max(2.0, height() * 0.005);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(gold, rim));
    // A pen paints half its width to either side, so the rect is pulled in by half the rim to keep
    // the stroke within the card.
    p.drawRoundedRect(QRectF(l.card).adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2), radius, radius);
    p.setPen(QPen(QColor(255, 230, 160, 120), std::max(1.0, rim / 2.5)));
    const double inset = rim * 2.5;
    p.drawRoundedRect(QRectF(l.card).adjusted(inset, inset, -inset, -inset), radius * 0.8, radius * 0.8);

    // The headline, gold with a soft shadow.
    const QFont headlineFont = UiFont(l.headlinePixels, QFont::Bold);
    p.setFont(headlineFont);
    const QString headline = content_.headline;
    p.setPen(QColor(60, 0, 0, 160));
    p.drawText(QRectF(l.headline).translated(0, l.headlinePixels * 0.06), Qt::AlignCenter, headline);
    QLinearGradient shine(0, l.headline.top(), 0, l.headline.bottom());
    shine.setColorAt(0, classic ? QColor(255, 244, 190) : gold.lighter(125));
    shine.setColorAt(0.6, gold);
    shine.setColorAt(1, classic ? QColor(230, 160, 40) : gold.darker(120));
    p.setPen(QPen(QBrush(shine), 1));
    p.drawText(l.headline, Qt::AlignCenter, headline);

    // The prize: its picture on a light plate, the 奖项 in gold, the prize in white.
    if (!l.picture.isEmpty() && !content_.prizePicture.isNull()) {
        const QRectF plate = QRectF(l.picture).adjusted(-rim, -rim, rim, rim);
        p.setPen(QPen(gold, rim));
        p.setBrush(QColor(255, 250, 240));
        p.drawRoundedRect(plate, plate.width() * 0.08, plate.width() * 0.08);
        const double dpr = devicePixelRatioF();
        // The picture fills 92% of its square, in device pixels, which leaves a light border on
        // the plate.
        const QSize target = (QSizeF(l.picture.size()) * 0.92 * dpr).toSize();
        // Scaling smoothly is costly, so the result is reused while its size is right. The
        // comparison also catches a changed device pixel ratio, after which Arrange may not have
        // run.
        if (scaledPrize_.isNull()
            || scaledPrize_.size() != content_.prizePicture.size().scaled(target, Qt::KeepAspectRatio)) {
            scaledPrize_ =
                QPixmap::fromImage(content_.prizePicture.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        const QSizeF shown = QSizeF(scaledPrize_.size()) / dpr;
        // QRect::center() gives whole pixels: for 101 pixels starting at 0 it is 50 where the
        // middle is 50.5, hence the added half.
        const QPointF at(l.picture.center().x() - shown.width() / 2 + 0.5,
                         l.picture.center().y() - shown.height() / 2 + 0.5);
        p.drawPixmap(QRectF(at, shown), scaledPrize_, QRectF(QPointF(0, 0), QSizeF(scaledPrize_.size())));
    }
    if (l.levelPixels > 0) {
        p.setFont(UiFont(l.levelPixels, QFont::Bold));
        p.setPen(gold);
        p.drawText(l.levelLine, Qt::AlignLeft | Qt::AlignVCenter, content_.level);
    }
    if (l.prizePixels > 0) {
        p.setFont(UiFont(l.prizePixels, QFont::Bold));
        p.setPen(Qt::white);
        // Text that FitWidth could not shrink enough ends in an ellipsis here; the extra pixel
        // keeps text that just fits from being cut.
        p.drawText(l.prizeLine, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(p.font()).elidedText(content_.prize, Qt::ElideRight, l.prizeLine.width() + 1));
    }
    if (!content_.winners.isEmpty() && l.band.height() > 0) {
        // A thin gold rule between the prize and its winners.
        const double y = l.names.top() - std::max(2.0, height() * 0.008);
        QLinearGradient rule(l.names.left(), 0, l.names.right(), 0);
        rule.setColorAt(0, QColor(255, 214, 90, 0));
        rule.setColorAt(0.5, QColor(255, 214, 90, 200));
        rule.setColorAt(1, QColor(255, 214, 90, 0));
        p.setPen(QPen(QBrush(rule), std::max(1.0, rim / 2)));
        p.drawLine(QPointF(l.names.left(), y), QPointF(l.names.right(), y));
    }

    // The winners.
    if (content_.winners.isEmpty() || winnersHidden_)
        return;
    const QFont nameFont = UiFont(l.pixels, QFont::Bold);
    const QFont groupFont = UiFont(l.groupPixels);
    for (int i = 0; i < content_.winners.size(); ++i) {
        const CardWinner& winner = content_.winners[i];
        if (content_.winners.size() > 1) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 16));
            const QRectF plate = plateRect(i);
            p.drawRoundedRect(plate, plate.height() * 0.15, plate.height() * 0.15);
        }
        if (l.portraits) {
            const QRectF photo = photoRect(i);
            const int side = int(photo.width());
            if (side > 2) {
                p.drawPixmap(photo.topLeft(), PortraitOf(i, side));
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(gold, std::max(1.5, side * 0.035)));
                p.drawEllipse(photo);
            }
        }
        const Qt::Alignment align = (l.portraits ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
        p.setFont(nameFont);
        p.setPen(winner.absent ? QColor(200, 170, 170) : Qt::white);
        const QRectF name = nameRect(i);
        p.drawText(name, align, winner.name);
        if (winner.absent) {
            // The strike-through covers just the name, not its rect, so its start follows the
            // alignment: the left edge beside a photo, otherwise half the text's width left of the
            // centre.
            const double advance = Advance(nameFont, winner.name);
            const double left = l.portraits ? name.left() : name.center().x() - advance / 2;
            p.setPen(QPen(QColor(255, 220, 220), std::max(1.5, l.pixels * 0.07)));
            p.drawLine(QPointF(left, name.center().y()), QPointF(left + advance, name.center().y()));
        }
        if (l.groups) {
            p.setFont(groupFont);
            p.setPen(winner.absent ? QColor(255, 170, 150) : kPaleGold);
            p.drawText(groupRect(i), align, winner.absent ? QStringLiteral("未到场") : winner.group);
        }
    }
}

// Turned runs exactly once either way: through the action's toggled signal if the state changes,
// directly if it does not. So the setting is saved and switched emitted even when the value is the
// same.
void WinnerCard::SetOn(bool on)
{
    if (switch_->isChecked() != on)
        switch_->setChecked(on); // Turned
    else
        Turned(on);
}

// Turning off also closes a card on display; turning on shows nothing by itself. The new state
// holds for this run and is signalled even if saving it failed, which SetEnabled reports.
void WinnerCard::Turned(bool on)
{
    on_ = on;
    if (!on)
        Dismiss();
    SetEnabled(on);
    emit switched(on);
}

QAction* WinnerCard::AddMenuEntry(QMenu* menu)
{
    // The action belongs to the card, not to the menu, so its checked state is the same wherever
    // it is added.
    menu->addAction(switch_);
    return switch_;
}

} // namespace xl
