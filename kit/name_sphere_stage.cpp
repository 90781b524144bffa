/*
 * Paints the rolling names over a whole window, and then the winners' cards flying to their
 * places. Roll sets the pool, Layout turns it and the widget's size into points, a card height and
 * a dot, and a timer calls Frame, which advances the turn by the time passed and asks for a
 * repaint. phase_ decides what Frame advances and what paintEvent draws: the crowd, or the flights
 * that Fly sets up from the crowd's present turn. Cards are drawn once per name and kept in
 * cards_, which the crowd and the flights share. When the last flight is over, Frame ends the show
 * and emits landed.
 */
#include "kit/name_sphere_stage.h"

#include "kit/event_look.h"
#include "kit/fonts.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace xl {

namespace {

// About sixty frames a second. The interval sets only how smooth the motion looks: Frame moves
// things by measured time, so a late tick does not slow the turn.
constexpr int kFrameMs = 16;
// Radians a second: the sphere turns once in about six seconds while the
// names roll, the wall once in twenty.
constexpr double kSphereRate = 1.05;
constexpr double kWallRate = 0.32;
// After the stop the crowd slows to this share of its speed within this time.
constexpr double kSlowShare = 0.12;
constexpr double kSlowSeconds = 0.8;
// Distances are in radii and must stay above 1, because CardOf divides by the distance less 1. At
// depth 1 a card is magnified 3.5 / 2.5 = 1.4 times on the sphere and 5 / 4 = 1.25 times on the
// wall.
constexpr double kSphereDistance = 3.5;
constexpr double kWallDistance = 5.0;

// The clamp lets callers pass a time before the start or past the end: the result then rests at 0
// or 1.
double Smooth(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Blends each channel on its own, alpha included. t is not clamped here, so it has to come in from
// 0 to 1, as FlightLanding gives it.
QColor Mixed(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// `size` fitted into `room`, its aspect kept, centred.
QRectF Fitted(const QSizeF& size, const QRectF& room)
{
    // An empty size has no aspect to keep, so the whole room is taken.
    if (size.isEmpty())
        return room;
    const QSizeF shown = size.scaled(room.size(), Qt::KeepAspectRatio);
    return QRectF(room.center().x() - shown.width() / 2, room.center().y() - shown.height() / 2, shown.width(),
                  shown.height());
}

} // namespace

// The stage starts hidden with its timer stopped; Roll or Fly sets it going. It needs a real
// window, whose size it follows.
NameSphereStage::NameSphereStage(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("名字球"));
    setAccessibleName(objectName());
    // The stage covers the whole window, so without this it would catch the clicks meant for the
    // widgets under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // A child widget is not resized along with its parent, so the parent's resize events are
    // watched instead.
    window->installEventFilter(this);
    setGeometry(window->rect());
    // Started once and never restarted: phases remember the second they began and work with
    // differences.
    clock_.start();
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(kFrameMs);
    connect(timer_, &QTimer::timeout, this, &NameSphereStage::Frame);
}

NameSphereStage::~NameSphereStage() = default;

// now_, when set, replaces the clock; both count in milliseconds.
double NameSphereStage::Seconds() const
{
    return (now_ ? now_() : clock_.elapsed()) / 1000.0;
}

bool NameSphereStage::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: the base class's answer is returned, so the window still handles
    // its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        // The old rectangle belongs to the old layout. Left empty, it makes the next Frame repaint
        // the whole stage.
        painted_ = QRectF();
        if (phase_ != Phase::Idle)
            Layout();
    }
    return QWidget::eventFilter(watched, event);
}

// Worked out afresh from the widget's size at each call, so it follows a resize by itself. On a
// stage of 1920 x 1080 the centre is (960, 615.6), and the radius is 356.4 for the sphere and 768
// for the wall.
Lens NameSphereStage::lens() const
{
    Lens l;
    l.centre = QPointF(width() / 2.0, height() * 0.57);
    if (wall_) {
        l.radius = std::min(width() * 0.40, height() * 1.0);
        l.distance = kWallDistance;
    } else {
        l.radius = std::min(height() * 0.33, width() * 0.42);
        l.distance = kSphereDistance;
    }
    return l;
}

// Needs count_, wall_ and the widget's geometry to be set already, since the points, the slots and
// the card height all derive from them.
void NameSphereStage::Layout()
{
    const Lens l = lens();
    double height = 0;
    if (wall_) {
        wallShape_ = WallShapeFor(QSizeF(size()), l.radius);
        points_ = WallPoints(wallShape_.columns, wallShape_.rows, wallShape_.halfHeight);
        height = wallShape_.cardHeight;
        // -1 marks a slot whose name has not been read. WallEntry gives 0 or more for a pool that
        // is not empty, so the first SlotName of each slot reads its name.
        slotEntries_.assign(points_.size(), -1);
        slotNames_ = QStringList(qsizetype(points_.size()), QString());
    } else {
        points_ = SpherePoints(int(count_));
        height = SphereCardHeight(int(count_), l.radius);
    }
    // Card heights on a ladder of quarter steps of a doubling: a pool a few
    // names shorter keeps the cards drawn for the last one.
    const int step = int(std::lround(4 * std::log2(std::max(2.0, height))));
    // Cards are kept by name alone, so all of them must belong to one height step; a new step
    // empties the cache.
    if (step != cardStep_ || cards_.isEmpty()) {
        cards_.clear();
        cardStep_ = step;
    }
    // The height is rounded to its step: 39.6 pixels give step 21, and so cards of about 38. The
    // floor of 2 above keeps the logarithm defined for a height of 0.
    cardHeight_ = std::pow(2.0, step / 4.0);
    // A dot for each card behind the middle.
    const ThemeColours colours = ShownLook().colours();
    const double dpr = devicePixelRatioF();
    const int side = std::max(3, int(std::lround(cardHeight_ * 0.45 * dpr)));
    dot_ = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    dot_.fill(Qt::transparent);
    QPainter p(&dot_);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(side / 2.0, side / 2.0), side / 2.0);
    glow.setColorAt(0, colours.accent.lighter(130));
    glow.setColorAt(0.5, colours.accent);
    QColor rim = colours.accent;
    rim.setAlpha(0);
    glow.setColorAt(1, rim);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QRectF(0, 0, side, side));
    p.end();
    // Set only after painting, so the gradient and the ellipse above are measured in device
    // pixels.
    dot_.setDevicePixelRatio(dpr);
}

// The reference points into cards_, so use it before anything adds to or removes from the cache.
// Equal names share one card.
const NameSphereStage::Card& NameSphereStage::CardOf(const QString& name)
{
    auto it = cards_.find(name);
    if (it != cards_.end())
        return *it;
    // Drawn at the size the nearest card is shown, once.
    const Lens l = lens();
    // The image is made for depth 1, so cards farther back are scaled down and stay sharp.
    const double nearest = l.distance / (l.distance - 1);
    const double dpr = devicePixelRatioF();
    const double high = std::max(4.0, std::ceil(cardHeight_ * nearest * dpr));
    const QFont font = UiFont(std::max(4, int(high * 0.5)), QFont::Bold);
    const QFontMetricsF metrics(font);
    // Width follows the name between 2 and 5.5 heights. At a height of 100, a name 300 wide gets a
    // card of 380; one 600 wide is held to 550 and elided to 490.
    const double wide = std::clamp(metrics.horizontalAdvance(name) + high * 0.8, high * 2.0, high * 5.5);
    const QString shown = metrics.elidedText(name, Qt::ElideRight, wide - high * 0.6);
    const ThemeColours colours = ShownLook().colours();
    QImage image(int(std::ceil(wide)), int(high), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double border = std::max(1.0, high * 0.05);
    // A pen draws half its width to each side of the path, so the plate is inset by half the
    // border to keep the stroke within the image.
    const QRectF plate = QRectF(image.rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QLinearGradient fill(plate.topLeft(), plate.bottomLeft());
    // Deeper than the backdrop, so the names stand out of it in every theme.
    QColor top = colours.card.darker(115);
    QColor bottom = colours.card.darker(200);
    top.setAlpha(235);
    bottom.setAlpha(235);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setBrush(fill);
    p.setPen(QPen(colours.accent, border));
    p.drawRoundedRect(plate, high * 0.22, high * 0.22);
    p.setFont(font);
    p.setPen(colours.rolling);
    p.drawText(plate, Qt::AlignCenter, shown);
    p.end();
    ++made_;
    // The stored size is in logical pixels at depth 0, ready to be multiplied by a projected
    // scale: an image 140 high at a pixel ratio of 2 on the sphere counts as 140 / 2 / 1.4 = 50.
    Card card{image, QSizeF(image.size()) / dpr / nearest};
    return *cards_.insert(name, card);
}

void NameSphereStage::Roll(const QStringList& names)
{
    // The list is captured by value, because nameAt_ outlives this call.
    Roll(names.size(), [names](qsizetype place) { return names[place]; });
}

QString NameSphereStage::NameOfPlace(qsizetype place) const
{
    // Places outside the pool, including the -1 that WallEntry gives for an empty one, have an
    // empty name.
    if (place < 0 || place >= count_)
        return {};
    return wall_ ? nameAt_(place) : sphereNames_[place];
}

// Asks for a name only when the slot's entry changes, which happens at the back of the drum, not
// at every frame. With 1000 slots and a pool of 2500, slot 5 holds entries 5, 1005, 2005 and then
// 505.
const QString& NameSphereStage::SlotName(int slot)
{
    const qsizetype entry = WallEntry(slot, wallShape_, yaw_, count_);
    if (slotEntries_[size_t(slot)] != entry) {
        slotEntries_[size_t(slot)] = entry;
        slotNames_[slot] = NameOfPlace(entry);
    }
    return slotNames_[slot];
}

// On the sphere every place is on show. On the wall only slots well round to the front count, by
// the same depth limit as in SlotOf, so until the next turn CardRect finds a slot for each place
// listed here.
QList<qsizetype> NameSphereStage::PlacesOnShow() const
{
    QList<qsizetype> places;
    if (!wall_) {
        for (qsizetype place = 0; place < count_; ++place)
            places << place;
        return places;
    }
    const Turn turn(yaw_, tilt_);
    for (int slot = 0; slot < wallShape_.slotCount() && size_t(slot) < points_.size(); ++slot) {
        if (turn(points_[size_t(slot)]).z > 0.15)
            places << WallEntry(slot, wallShape_, yaw_, count_);
    }
    return places;
}

void NameSphereStage::Roll(qsizetype count, std::function<QString(qsizetype)> nameAt)
{
    count_ = std::max<qsizetype>(0, count);
    // On the wall this function is called as slots come round, and again by DropUnheld in End, so
    // whatever it reads must stay valid that long.
    nameAt_ = std::move(nameAt);
    wall_ = OnWall(count_);
    sphereNames_.clear();
    // The sphere reads all its names now, at most kSphereMostNames of them, and no longer depends
    // on nameAt_ afterwards.
    if (!wall_) {
        for (qsizetype place = 0; place < count_; ++place)
            sphereNames_ << nameAt_(place);
    }
    flights_.clear();
    landings_.clear();
    flightNames_.clear();
    flightCards_.clear();
    // Geometry comes before Layout, which measures the widget.
    setGeometry(parentWidget()->rect());
    Layout();
    // Taken after Layout, so the time spent laying out is not counted as turning.
    lastSeconds_ = Seconds();
    rate_ = wall_ ? kWallRate : kSphereRate;
    phase_ = Phase::Rolling;
    painted_ = QRectF();
    // Under the stage's labels and pictures, over its backdrop.
    lower();
    show();
    timer_->start();
    update();
}

void NameSphereStage::Slow()
{
    // A second call must not start the slow-down again. The crowd does not stop by itself: it
    // keeps creeping until Fly or End.
    if (phase_ != Phase::Rolling)
        return;
    phase_ = Phase::Slowing;
    slowFrom_ = Seconds();
}

// Ends any phase without emitting landed; Frame does that itself. The cards stay cached for the
// next roll, apart from those DropUnheld removes on the wall.
void NameSphereStage::End()
{
    phase_ = Phase::Idle;
    timer_->stop();
    flights_.clear();
    landings_.clear();
    flightNames_.clear();
    flightCards_.clear();
    hide();
    DropUnheld();
}

double NameSphereStage::flightSeconds() const
{
    return phase_ == Phase::Flying ? Seconds() - flightStart_ : 0;
}

void NameSphereStage::Frame()
{
    const double now = Seconds();
    // After a stall the crowd moves on by at most a tenth of a second: two seconds lost turn the
    // sphere by 0.105 radians, not 2.1. A clock that steps back gives no turn.
    const double step = std::clamp(now - lastSeconds_, 0.0, 0.1);
    lastSeconds_ = now;
    if (phase_ == Phase::Rolling || phase_ == Phase::Slowing) {
        double rate = rate_;
        // Halfway through the slow-down the rate is 1 - 0.88 * 0.5 = 0.56 of full speed, and from
        // its end on it stays at 0.12.
        if (phase_ == Phase::Slowing)
            rate *= 1 - (1 - kSlowShare) * Smooth((now - slowFrom_) / kSlowSeconds);
        yaw_ += rate * step;
        // A slow nod, so the sphere shows its poles now and then.
        tilt_ = wall_ ? 0.06 : 0.32 + 0.12 * std::sin(now * 0.45);
        // A card moves a few pixels a frame: the last frame's room and a
        // margin of a card's height take this frame.
        if (painted_.isEmpty())
            update();
        else
            update(painted_.adjusted(-cardHeight_, -cardHeight_, cardHeight_, cardHeight_).toAlignedRect());
        // The wall lets go of the cards of names that left it, now and then.
        if (wall_ && cards_.size() > 3 * wallShape_.slotCount())
            DropUnheld();
        return;
    }
    if (phase_ == Phase::Flying) {
        update();
        if (flightSeconds() >= FlightsEnd(flights_)) {
            // End comes before the signal, so a receiver that starts a new roll at once does not
            // have it stopped again here.
            End();
            emit landed();
        }
    }
}

// An empty rectangle means the place has no card on show, which Fly relies on. A card not drawn
// yet is given an estimated width of 2.6 heights, since this const method cannot draw it.
QRectF NameSphereStage::CardRect(qsizetype place) const
{
    if (place < 0 || place >= count_ || points_.empty())
        return {};
    const Lens l = lens();
    const Turn turn(yaw_, tilt_);
    auto found = cards_.constFind(NameOfPlace(place));
    const QSizeF base = found != cards_.cend() ? found->size : QSizeF(cardHeight_ * 2.6, cardHeight_);
    Projected shown;
    if (wall_) {
        const int slot = SlotOf(place);
        if (slot < 0)
            return {};
        shown = Project(turn(points_[size_t(slot)]), l);
    } else {
        shown = Project(turn(points_[size_t(place)]), l);
    }
    const QSizeF size = base * shown.scale;
    return QRectF(shown.at.x() - size.width() / 2, shown.at.y() - size.height() / 2, size.width(), size.height());
}

// Near the end of a pool smaller than two rounds of slots, two slots can hold the same entry; the
// first one facing front wins. With 1000 slots and a pool of 1600, slot 700 holds entry 100 after
// one pass, as slot 100 does before its own.
int NameSphereStage::SlotOf(qsizetype place) const
{
    const Turn turn(yaw_, tilt_);
    for (int slot = 0; slot < wallShape_.slotCount() && size_t(slot) < points_.size(); ++slot) {
        if (WallEntry(slot, wallShape_, yaw_, count_) == place && turn(points_[size_t(slot)]).z > 0.15)
            return slot;
    }
    return -1;
}

void NameSphereStage::DropUnheld()
{
    if (!wall_)
        return;
    // Slots at the back count as held too, since their cards are about to come round.
    QSet<QString> held;
    for (int slot = 0; slot < wallShape_.slotCount() && size_t(slot) < points_.size(); ++slot)
        held.insert(SlotName(slot));
    // erase returns the following element, so the loop steps forward in one branch or the other
    // and never past an erased one.
    for (auto it = cards_.begin(); it != cards_.end();)
        it = held.contains(it.key()) ? std::next(it) : cards_.erase(it);
}

// Winner i flies to landing i, and whatever one list has beyond the other is ignored. The starts
// are taken from the present yaw_ and tilt_, so the cards leave from where the crowd stands.
void NameSphereStage::Fly(const QList<qsizetype>& places, const QList<Landing>& landings)
{
    const qsizetype count = std::min(places.size(), landings.size());
    std::vector<QRectF> from;
    std::vector<QRectF> to;
    landings_.clear();
    flightNames_.clear();
    flightCards_.clear();
    // The front slots of the wall, nearest first: where a winner not on
    // the wall at the stop comes out from.
    std::vector<std::pair<double, int>> front;
    // Depths are stored negated, so that an ordinary ascending sort puts the nearest slot first.
    if (wall_) {
        const Turn turn(yaw_, tilt_);
        for (int slot = 0; slot < wallShape_.slotCount() && size_t(slot) < points_.size(); ++slot) {
            const double depth = turn(points_[size_t(slot)]).z;
            if (depth > 0.3)
                front.emplace_back(-depth, slot);
        }
        std::sort(front.begin(), front.end());
    }
    const Lens l = lens();
    const Turn turn(yaw_, tilt_);
    const double dpr = devicePixelRatioF();
    int spare = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const Landing& landing = landings[i];
        const QString crowdName = places[i] >= 0 && places[i] < count_ ? NameOfPlace(places[i]) : landing.name;
        // Must come before CardRect, which then finds the card in the cache and uses its true
        // width instead of the estimate.
        const Card& card = CardOf(crowdName);
        QRectF start = CardRect(places[i]);
        if (start.isEmpty()) {
            // Without a front slot to borrow, the card starts at the centre at its depth 0 size.
            // With them, each such winner takes the next slot, starting over when they run out.
            Projected at{l.centre, 1, 0};
            if (!front.empty())
                at = Project(turn(points_[size_t(front[size_t(spare++ % front.size())].second)]), l);
            const QSizeF size = card.size * at.scale;
            start = QRectF(at.at.x() - size.width() / 2, at.at.y() - size.height() / 2, size.width(), size.height());
        }
        from.push_back(start);
        to.push_back(landing.plate);
        landings_ << landing;
        flightCards_ << crowdName;
        // The name as the winner card sets it, drawn once for the flight.
        QImage line((landing.nameLine.size() * dpr).toSize().expandedTo(QSize(1, 1)),
                    QImage::Format_ARGB32_Premultiplied);
        line.fill(Qt::transparent);
        // Set before painting, unlike the dot's, so the font and the rectangle below are in
        // logical pixels.
        line.setDevicePixelRatio(dpr);
        QPainter p(&line);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(UiFont(std::max(1, landing.pixels), QFont::Bold));
        p.setPen(Qt::white);
        p.drawText(QRectF(QPointF(0, 0), landing.nameLine.size()),
                   (landing.leftAligned ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, landing.name);
        p.end();
        flightNames_ << line;
    }
    // With five winners and the default 0.8 seconds, the cards leave at 0, 0.05, 0.1, 0.15 and 0.2
    // seconds and fly 0.6 each. With no winners the list is empty, and the next Frame ends the
    // show and emits landed.
    flights_ = Flights(from, to);
    // Started once all the images are drawn, so that work does not eat into the flight.
    flightStart_ = Seconds();
    phase_ = Phase::Flying;
    // Over the winner card, which has just come up.
    raise();
    show();
    timer_->start();
    update();
}

void NameSphereStage::paintEvent(QPaintEvent*)
{
    ++frames_;
    QPainter painter(this);
    if (phase_ == Phase::Flying)
        PaintFlights(painter);
    else if (phase_ != Phase::Idle)
        PaintCrowd(painter);
}

void NameSphereStage::PaintHeart(QPainter& painter, const Lens& l)
{
    // The wall's cards stand close together: no heart shows through them.
    const QImage picture = heart_ && !wall_ ? heart_() : QImage();
    if (picture.isNull())
        return;
    const double side = l.radius * 0.62;
    const double dpr = devicePixelRatioF();
    // The scaled copy is reused while heart_ returns the same image data; a picture with a new
    // cache key is scaled again.
    if (picture.cacheKey() != heartKey_ || heartShown_.isNull()) {
        const QSize pixels = (QSizeF(side, side) * dpr).toSize();
        heartShown_ = QPixmap::fromImage(
            picture.scaled(pixels.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        heartShown_.setDevicePixelRatio(dpr);
        heartKey_ = picture.cacheKey();
    }
    const QSizeF shown = QSizeF(heartShown_.size()) / dpr;
    painter.setOpacity(0.95);
    const QRectF place(l.centre.x() - shown.width() / 2, l.centre.y() - shown.height() / 2, shown.width(),
                       shown.height());
    painter.drawPixmap(place, heartShown_, QRectF(heartShown_.rect()));
    painted_ |= place;
}

// Painted from back to front: dots behind the middle, then the heart, then the cards, so the heart
// appears to sit inside the sphere. painted_ is rebuilt from everything placed, even where
// clipping hides it, because Frame repaints only around that room.
void NameSphereStage::PaintCrowd(QPainter& painter)
{
    painted_ = QRectF();
    if (points_.empty() || count_ == 0)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const Lens l = lens();
    const Turn turn(yaw_, tilt_);
    struct Shown {
        float depth;
        int point;
        Projected at;
        double facing;
    };
    std::vector<Shown> front;
    front.reserve(points_.size());
    const QSizeF dot = QSizeF(dot_.size()) / dot_.devicePixelRatio();
    for (size_t i = 0; i < points_.size(); ++i) {
        const Point3 turned = turn(points_[i]);
        const Projected at = Project(turned, l);
        if (at.depth > 0) {
            // On the drum a card turns away toward its sides.
            const double facing = wall_ ? std::max(0.2, turned.z / std::max(1e-6, std::hypot(turned.x, turned.z))) : 1;
            front.push_back({float(at.depth), int(i), at, facing});
            continue;
        }
        painter.setOpacity(DotOpacity(at.depth));
        const QPointF corner(at.at.x() - dot.width() / 2, at.at.y() - dot.height() / 2);
        painter.drawImage(corner, dot_);
        painted_ |= QRectF(corner, dot);
    }
    PaintHeart(painter, l);
    // Farthest first, so nearer cards cover those behind them.
    std::sort(front.begin(), front.end(), [](const Shown& a, const Shown& b) { return a.depth < b.depth; });
    for (const Shown& shown : front) {
        const Card& card = CardOf(wall_ ? SlotName(shown.point) : sphereNames_[shown.point]);
        // Only the width takes the facing: a card 60 degrees round the drum is about half as wide,
        // and past roughly 78 degrees the floor of 0.2 holds.
        const QSizeF size(card.size.width() * shown.at.scale * shown.facing, card.size.height() * shown.at.scale);
        painter.setOpacity(CardOpacity(shown.depth));
        const QRectF place(shown.at.at.x() - size.width() / 2, shown.at.at.y() - size.height() / 2, size.width(),
                           size.height());
        painter.drawImage(place, card.image);
        painted_ |= place;
    }
    painter.setOpacity(1);
}

void NameSphereStage::PaintFlights(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double seconds = flightSeconds();
    const ThemeColours colours = ShownLook().colours();
    QColor plateFrom = colours.card.darker(115);
    plateFrom.setAlpha(235);
    // The winner card's own plate.
    const QColor plateTo(255, 255, 255, 16);
    // Fly fills landings_, flightCards_ and flightNames_ in step with the flights, so one index
    // serves all four.
    for (size_t i = 0; i < flights_.size(); ++i) {
        const Flight& flight = flights_[i];
        const QRectF rect = FlightRect(flight, seconds);
        const double landing = FlightLanding(flight, seconds);
        // Negative until the card leaves, which Smooth turns into 0. In a flight of 0.6 seconds
        // the names have crossed over by 0.21, while the plate starts changing its look only at
        // 0.36.
        const double progress = flight.duration > 0 ? (seconds - flight.delay) / flight.duration : 1;
        // The crowd's card gives way to the name as the winner card sets it.
        const double turned = Smooth(progress / 0.35);
        const Landing& target = landings_[qsizetype(i)];
        painter.setOpacity(1);
        painter.setPen(
            QPen(Mixed(colours.accent, QColor(255, 214, 90, 0), landing), std::max(1.0, rect.height() * 0.04)));
        painter.setBrush(Mixed(plateFrom, plateTo, landing));
        painter.drawRoundedRect(rect, rect.height() * 0.15, rect.height() * 0.15);
        if (turned < 1) {
            // Fetched by name rather than kept from Fly, so a card dropped by a new layout is
            // simply drawn again.
            const Card& card = CardOf(flightCards_[qsizetype(i)]);
            painter.setOpacity(1 - turned);
            painter.drawImage(Fitted(card.size, rect), card.image);
        }
        // The plate's width and height are divisors below, so an empty plate gets no name line.
        if (turned > 0 && !target.plate.isEmpty()) {
            // The line keeps its place within the plate as the plate grows.
            const double sx = rect.width() / target.plate.width();
            const double sy = rect.height() / target.plate.height();
            const QRectF line(rect.left() + (target.nameLine.left() - target.plate.left()) * sx,
                              rect.top() + (target.nameLine.top() - target.plate.top()) * sy,
                              target.nameLine.width() * sx, target.nameLine.height() * sy);
            painter.setOpacity(turned);
            painter.drawImage(line, flightNames_[qsizetype(i)]);
        }
    }
    painter.setOpacity(1);
}

} // namespace xl
