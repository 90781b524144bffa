/*
 * Shows arriving people as cards on a large window, newest first, beside a head count and, while
 * phone check-in runs for the same store, a code to scan. Arrived adds a name and calls Refresh,
 * which renews the label texts and ends in Place; Place has LayOutWall turn the window size and
 * the number of names into rectangles, kept in layout_. Painting reads layout_ and names_
 * together, so a change to names_ must be followed by Place before the next paint. The remaining
 * methods choose the stage screen and move the window when screens come and go.
 */
#include "lists/sign_in_wall.h"

#include "data/program_settings.h"
#include "kit/event_look.h"
#include "kit/screen_list.h"
#include "kit/stage_look.h"
#include "phones/phone_service.h"
#include "runtime/gbk.h"

#include <QGuiApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVariantAnimation>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace xl {

namespace {

// A card's name takes this share of its height, and its width holds
// kWallCardChars characters and a margin.
constexpr double kTextShareOfCard = 0.7;
constexpr double kCardWidthInText = kWallCardChars + 0.6;

struct Grid {
    int cellW = 0, cellH = 0, columns = 0, rows = 0;
};

// Counts the whole cards that fit at one text size. n cards need only n - 1 gaps, so one gap is
// added to the room before dividing: with text 30, gap 4 and a height of 200, a card is 43 high
// and (200 + 4) / 47 gives 4 rows, which take 184. The clamp to 0 covers a room of negative size,
// as a tiny window yields.
Grid GridFor(QSize room, int text, int gap)
{
    Grid grid;
    grid.cellH = int(std::ceil(text / kTextShareOfCard));
    grid.cellW = int(std::ceil(text * kCardWidthInText));
    grid.columns = std::max(0, (room.width() + gap) / (grid.cellW + gap));
    grid.rows = std::max(0, (room.height() + gap) / (grid.cellH + gap));
    return grid;
}

} // namespace

// Pure arithmetic on its arguments, touching no widget. The cards returned may be fewer than
// `names`: what does not fit at the smallest text gets no card, and since card i belongs to name
// i, those dropped are the last in the list.
WallLayout LayOutWall(QSize size, qsizetype names, bool code)
{
    WallLayout out;
    const int w = size.width(), h = size.height();
    if (w <= 0 || h <= 0)
        return out;
    const int margin = int(std::lround(h * 0.02));
    const int band = int(std::lround(h * 0.12));
    // The logo stands in the top right corner, 7 % of the height.
    const int logoRoom = int(std::lround(h * (LogoCorner::kHeightShare + 0.04)));
    out.title = QRect(margin, margin, int(w * 0.56) - margin, band);
    out.count =
        QRect(out.title.right() + 1 + margin, margin, w - logoRoom - margin - out.title.right() - 1 - margin, band);
    const int top = margin + band + margin;
    const int bottom = h - margin;
    int right = w - margin;
    if (code) {
        const int codeW = int(std::lround(w * 0.18));
        // QRect's right edge is left + width - 1, hence the ones here. At 1280 x 720 with margin
        // 14, `right` is 1266 and codeW 230, so the code starts at 1037 and the cards end at 1022,
        // leaving 14 free pixels between.
        out.code = QRect(right - codeW + 1, top, codeW, bottom - top);
        right = out.code.left() - margin - 1;
    }
    out.cards = QRect(QPoint(margin, top), QPoint(right, bottom - 1));
    const int gap = std::max(2, int(std::lround(h * 0.004)));
    const int floor = int(std::ceil(h * kWallTextFloor));
    const int ceiling = std::max(floor, int(h * kWallTextCeiling));
    int text = floor;
    // Tries sizes from large to small, so the first that holds every name is the largest possible.
    // When none does, `text` keeps the floor set above and the capacity limits `shown` below.
    for (int t = ceiling; t >= floor; --t) {
        const Grid grid = GridFor(out.cards.size(), t, gap);
        if (qsizetype(grid.columns) * grid.rows >= names) {
            text = t;
            break;
        }
    }
    const Grid grid = GridFor(out.cards.size(), text, gap);
    out.textPixels = text;
    const qsizetype shown = std::min<qsizetype>(names, qsizetype(grid.columns) * grid.rows);
    if (shown <= 0)
        return out;
    // As few rows as the names need, the columns balanced over them; the
    // block centred in the room.
    int columns = int(std::min<qsizetype>(grid.columns, shown));
    // Both divisions round up. With 10 names and room for 8 columns, this gives 2 rows, and the
    // next line narrows them to 5 columns, so the rows hold 5 and 5 instead of 8 and 2.
    const int rows = int((shown + columns - 1) / columns);
    columns = int((shown + rows - 1) / rows);
    const int blockW = columns * grid.cellW + (columns - 1) * gap;
    const int blockH = rows * grid.cellH + (rows - 1) * gap;
    const int left = out.cards.left() + (out.cards.width() - blockW) / 2;
    const int upper = out.cards.top() + (out.cards.height() - blockH) / 2;
    out.card.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i) {
        const int row = int(i / columns), column = int(i % columns);
        out.card.append(
            QRect(left + column * (grid.cellW + gap), upper + row * (grid.cellH + gap), grid.cellW, grid.cellH));
    }
    return out;
}

SignInWall::SignInWall(const CheckInStore& store, QWidget* parent) : QWidget(parent, Qt::Window), store_(store)
{
    setObjectName(QStringLiteral("签到墙"));
    setWindowTitle(QStringLiteral("签到墙"));
    setAccessibleName(QStringLiteral("签到墙"));
    // The window is still hidden, so Qt holds the resize event back until it is shown; Place
    // therefore does not run before the labels below exist.
    resize(1280, 720);
    const QColor text = ShownLook().colours().accent;
    const QString ink = QStringLiteral("QLabel { color: %1; background: transparent; }").arg(text.name());
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("签到墙人数"));
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    count_->setStyleSheet(ink);
    code_ = new QLabel(this);
    code_->setObjectName(QStringLiteral("签到墙二维码"));
    code_->setAccessibleName(QStringLiteral("签到墙二维码"));
    code_->setAlignment(Qt::AlignCenter);
    link_ = new QLabel(this);
    link_->setObjectName(QStringLiteral("签到墙网址"));
    link_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    link_->setStyleSheet(ink);
    new LogoCorner(this);
    arrival_ = new QVariantAnimation(this);
    arrival_->setStartValue(0.0);
    arrival_->setEndValue(1.0);
    arrival_->setDuration(kArrivalMs);
    arrival_->setEasingCurve(QEasingCurve::OutCubic);
    // Only the newest card moves during the animation, so only its area is repainted, with 8
    // pixels around it.
    connect(arrival_, &QVariantAnimation::valueChanged, this, [this] {
        if (!layout_.card.isEmpty())
            update(layout_.card.first().adjusted(-8, -8, 8, 8));
    });
    connect(&PhoneCheckIn::Current(), &PhoneCheckIn::runningChanged, this, &SignInWall::Refresh);
    connect(&CurrentScreens(), &ScreenList::Removed, this, &SignInWall::ScreenRemoved);
    connect(&CurrentScreens(), &ScreenList::Added, this, &SignInWall::ScreenAdded);
    Refresh();
}

QStringList SignInWall::names() const
{
    return names_;
}

// `person` is an index into the store's people; one out of range is ignored. The name is kept as
// MaskShownName returns it, newest first, and past kNamesKept the oldest leaves. The head count
// comes from the store instead, so it can exceed the names on the wall.
void SignInWall::Arrived(qsizetype person)
{
    if (person < 0 || person >= store_.People().size())
        return;
    names_.prepend(FromGbk(MaskShownName(store_.Shown()[person])));
    if (names_.size() > kNamesKept)
        names_.removeLast();
    lit_ = true;
    // Each arrival starts its own timer, and only the latest may put the light out. If a second
    // person comes while the first is lit, the first timer finds a newer serial and does nothing,
    // so the second card keeps its full kHighlightMs.
    const int serial = ++litSerial_;
    QTimer::singleShot(kHighlightMs, this, [this, serial] {
        if (serial != litSerial_)
            return;
        lit_ = false;
        update();
    });
    // start() does nothing on a running animation, so it is stopped first to begin again from 0
    // for the new card.
    arrival_->stop();
    arrival_->start();
    Refresh();
}

void SignInWall::Refresh()
{
    count_->setText(FromGbk(store_.CountText()));
    count_->setAccessibleName(count_->text());
    const PhoneCheckIn& phones = PhoneCheckIn::Current();
    // The service must be running for this very store object; a session on another store would
    // show a code that does not feed this wall.
    const bool running = phones.Running() && phones.Store().get() == &store_;
    code_->setVisible(running);
    link_->setVisible(running);
    if (running) {
        // The unscaled picture is kept as a property, so that Place scales from the original at
        // every resize and never from an already scaled copy.
        code_->setProperty("code", QPixmap::fromImage(phones.Code(10)));
        // The address in two lines, the host and the page, each whole.
        QString address = phones.PageAddress();
        if (const qsizetype host = address.indexOf(QLatin1Char('/'), address.indexOf(QLatin1String("//")) + 2);
            host > 0)
            address.insert(host + 1, QLatin1Char('\n'));
        link_->setText(QStringLiteral("手机连场地 Wi-Fi，扫码签到\n") + address);
    } else {
        code_->setProperty("code", QVariant());
        code_->clear();
        link_->clear();
    }
    link_->setAccessibleName(link_->text());
    Place();
}

void SignInWall::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Place();
}

void SignInWall::Place()
{
    // isVisibleTo answers for the label's own setting even while the window is hidden, as during
    // the constructor's Refresh; isVisible would say false then and leave no room for the code.
    layout_ = LayOutWall(size(), names_.size(), code_->isVisibleTo(this));
    QFont counted = font();
    counted.setBold(true);
    counted.setPixelSize(std::max(8, int(layout_.count.height() * 0.55)));
    count_->setFont(counted);
    count_->setGeometry(layout_.count);
    if (!layout_.code.isEmpty()) {
        const QRect box = layout_.code;
        const int side = std::min(box.width(), int(box.height() * 0.7));
        code_->setGeometry(box.left() + (box.width() - side) / 2, box.top(), side, side);
        const QPixmap pixmap = code_->property("code").value<QPixmap>();
        if (!pixmap.isNull())
            code_->setPixmap(pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation));
        // As large as a fiftieth of the height, smaller when a line would
        // not fit the column whole.
        QFont linked = font();
        int pixels = std::max(10, int(height() * 0.022));
        linked.setPixelSize(pixels);
        double widest = 0;
        for (const QString& line : link_->text().split(QLatin1Char('\n')))
            widest = std::max(widest, QFontMetricsF(linked).horizontalAdvance(line));
        // Shrinks in proportion to the widest line: at 15 pixels, a line of 300 in a box of 230
        // gives 15 * 226 / 300, so 11. It does not go below 8.
        if (widest > box.width() - 4)
            pixels = std::max(8, int(pixels * (box.width() - 4) / widest));
        linked.setPixelSize(pixels);
        link_->setFont(linked);
        link_->setGeometry(box.left(), box.top() + side + height() / 80, box.width(),
                           box.bottom() - box.top() - side - height() / 80);
    }
    update();
}

void SignInWall::ShowOnStageScreen()
{
    QScreen* screen = StageScreen();
    // Leaves full screen first, so that the move and the geometry apply to a normal window and
    // showFullScreen then fills the screen it stands on.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    if (screen) {
        MoveToScreen(this, screen);
        setGeometry(screen->geometry());
    }
    showFullScreen();
    raise();
    activateWindow();
}

// Acts only when the visible wall stood on the screen that went. It becomes a normal window
// centred on the first screen, two thirds of the available room each way: 1500 x 900 gives 1000 x
// 600.
void SignInWall::ScreenRemoved(QScreen* screen)
{
    if (!isVisible() || screen != this->screen())
        return;
    const QList<QScreen*> screens = CurrentScreens().Screens();
    if (screens.isEmpty())
        return;
    projectorLost_ = true;
    QScreen* laptop = screens.first();
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    MoveToScreen(this, laptop);
    const QRect room = laptop->availableGeometry();
    const QSize size = room.size() * 2 / 3;
    setGeometry(QRect(room.center() - QPoint(size.width() / 2, size.height() / 2), size));
}

void SignInWall::ScreenAdded()
{
    if (!projectorLost_)
        return;
    // Once the screen settled, outside the system's notice.
    QTimer::singleShot(0, this, [this] {
        // Two screens added in quick succession queue two calls; the first clears the flag and the
        // second stops here.
        if (!projectorLost_)
            return;
        projectorLost_ = false;
        if (isVisible())
            ShowOnStageScreen();
    });
}

// The first screen counts as the laptop's. With several, the saved choice decides; a saved name
// that matches no connected screen falls back to the second one.
QScreen* SignInWall::StageScreen()
{
    const QList<QScreen*> screens = CurrentScreens().Screens();
    if (screens.isEmpty())
        return nullptr;
    if (screens.size() < 2)
        return screens.first();
    const QString saved = SavedStageScreen();
    if (saved == QString::fromUtf8(kStageOnLaptop))
        return screens.first();
    for (QScreen* screen : screens.mid(1)) {
        if (screen->name() == saved)
            return screen;
    }
    return screens.at(1);
}

void SignInWall::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const EventLook& look = ShownLook();
    const ThemeColours colours = look.colours();
    const QImage backdrop = StageBackdrop(DrawKind::Roster, size());
    if (!backdrop.isNull()) {
        painter.drawImage(rect(), backdrop);
    } else {
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, QColor(0x9c, 0x12, 0x1b));
        fill.setColorAt(1, QColor(0x5a, 0x08, 0x0e));
        painter.fillRect(rect(), fill);
    }
    if (!look.title.isEmpty()) {
        PaintLookTitle(painter, layout_.title, look);
    } else {
        QFont titled = font();
        titled.setBold(true);
        titled.setPixelSize(std::max(8, int(layout_.title.height() * 0.6)));
        painter.setFont(titled);
        painter.setPen(colours.accent);
        painter.drawText(layout_.title, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("签到墙"));
    }
    QFont named = font();
    named.setBold(true);
    named.setPixelSize(std::max(1, layout_.textPixels));
    // Outside the animation this is 1, so the first card is drawn at full size and opacity.
    const double arriving =
        arrival_->state() == QAbstractAnimation::Running ? arrival_->currentValue().toDouble() : 1.0;
    for (qsizetype i = 0; i < layout_.card.size(); ++i) {
        QRectF card = layout_.card[i];
        const bool newest = i == 0 && lit_;
        // Saved and restored per card, so the newest card's opacity does not carry over to the
        // others.
        painter.save();
        if (i == 0 && arriving < 1.0) {
            painter.setOpacity(arriving);
            const double grow = 0.85 + 0.15 * arriving;
            const QPointF centre = card.center();
            card.setSize(card.size() * grow);
            card.moveCenter(centre);
        }
        const double radius = card.height() * 0.18;
        QColor fill = newest ? colours.accent : colours.card;
        fill.setAlpha(newest ? 235 : 170);
        painter.setPen(QPen(newest ? colours.result : colours.accent, std::max(1.0, card.height() * 0.04)));
        painter.setBrush(fill);
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), radius, radius);
        QFont font = named;
        const QFontMetricsF metrics(font);
        const double room = card.width() - card.height() * 0.3;
        const double wide = metrics.horizontalAdvance(names_[i]);
        // The width shrinks with the pixel size: at 40 pixels, a name 250 wide in a room of 200 is
        // drawn at 32.
        if (wide > room) // a name longer than a card was made for
            font.setPixelSize(std::max(1, int(font.pixelSize() * room / wide)));
        painter.setFont(font);
        painter.setPen(newest ? colours.card : colours.cardText);
        painter.drawText(card, Qt::AlignCenter, names_[i]);
        painter.restore();
    }
}

} // namespace xl
