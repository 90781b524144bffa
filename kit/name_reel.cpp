/*
 * Draws names rolling in several slots at once and slows them down onto the winners. The calls run
 * in the order Roll, SetPosition for each move, Hold, then Land; Stop returns to idle from
 * wherever it stands. Hold reads ahead the names the slowdown will pass, because the list may
 * change before Land. From Land on, the clock alone decides what is shown: the frame timer just
 * asks for repaints and emits landed once at the end.
 */
#include "kit/name_reel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace xl {

NameReel::NameReel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("滚动名单"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The reel lies over the stage, so clicks must pass through to what is beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    frames_ = new QTimer(this);
    frames_->setTimerType(Qt::PreciseTimer);
    frames_->setInterval(16);
    connect(frames_, &QTimer::timeout, this, &NameReel::Frame);
}

void NameReel::SetPlaces(const QRect& single, const QRect& several)
{
    single_ = single;
    several_ = several;
    Place();
}

void NameReel::SetLook(const QFont& font, const QColor& rolling, const QColor& landed)
{
    font_ = font;
    rolling_ = rolling;
    landed_ = landed;
    update();
}

NameReel::State NameReel::state() const
{
    // The time may be up before the next timer tick. Callers then already see Landed, while state_
    // waits for Frame, which still has to emit the signal.
    if (state_ == State::Landing && ease_.landed(clock_.elapsed()))
        return State::Landed;
    return state_;
}

int NameReel::slotCount() const
{
    // The winners set the number of slots once landing starts: three rolling slots and five
    // winners give five. Place must therefore run after state_ and winners_ have changed.
    if (state_ == State::Landing || state_ == State::Landed)
        return int(std::min<qsizetype>(kMaxSlots, winners_.size()));
    return rollingSlots_;
}

void NameReel::Place()
{
    setGeometry(slotCount() > 1 ? several_ : single_);
}

void NameReel::Roll(int count, qsizetype size, Entry entry)
{
    frames_->stop();
    state_ = State::Rolling;
    rollingSlots_ = std::clamp(count, 1, kMaxSlots);
    size_ = size;
    entry_ = std::move(entry);
    winners_.clear();
    passing_.clear();
    Place();
    // The names are set as large as the widest of a sample of the list allows.
    QStringList sample;
    // At most 64 entries spread over the list: with 1000 names the indexes are 0, 15, 31 and so on
    // up to 984. An empty list never calls entry_.
    for (qsizetype i = 0; i < std::min<qsizetype>(size_, 64); ++i)
        sample << entry_(i * size_ / std::min<qsizetype>(size_, 64));
    widest_ = Widest(sample);
    // One slot rolls on the stage's own label; the reel shows several.
    setVisible(rollingSlots_ > 1 && size_ > 0);
    raise();
}

void NameReel::SetPosition(qsizetype position)
{
    position_ = position;
    if (state_ == State::Rolling && isVisible())
        update();
}

void NameReel::Hold(qsizetype position, qsizetype size, const Entry& entry, double stepsPerSecond)
{
    frames_->stop();
    ease_ = RollEase::Over(stepsPerSecond, kSlowDownMs);
    // Rows are filled for the maximum number of slots, as Land may bring more winners than there
    // were rolling slots.
    passing_.assign(kMaxSlots, {});
    if (size > 0 && entry) {
        // The same spacing as in ShownAt, so the names carry on from where they were. With 100
        // names, 5 slots and position 7, slot 2 starts at 47.
        const qsizetype stride = std::max<qsizetype>(1, size / std::max(1, rollingSlots_));
        for (int slot = 0; slot < kMaxSlots; ++slot) {
            QStringList& names = passing_[slot];
            names.reserve(ease_.steps);
            // The double remainder brings a negative position into range: -3 in a list of 10
            // becomes 7.
            const qsizetype base = (position % size + size) % size + slot * stride;
            for (qint64 step = 0; step < ease_.steps; ++step)
                names << entry((base + step) % size);
        }
    }
    state_ = State::Held;
    entry_ = {}; // the list changes at the stop: only what was read stays
    size_ = 0;
}

int NameReel::Land(const QStringList& winners)
{
    // Without a preceding Hold, without winners or with no names read ahead there is nothing to
    // land: the reel goes idle and the caller gets 0 milliseconds.
    if (state_ != State::Held || winners.isEmpty() || passing_.empty() || passing_.front().isEmpty()) {
        Stop();
        return 0;
    }
    winners_ = winners;
    QStringList shownNames = winners_;
    for (const QStringList& names : passing_)
        shownNames += names;
    // Measured over passing names and winners together, so the type size stays the same through
    // the whole slowdown.
    widest_ = std::max(widest_, Widest(shownNames));
    state_ = State::Landing;
    Place();
    show();
    raise();
    // Started after the measuring, which would otherwise use up part of the slowdown.
    clock_.start();
    frames_->start();
    update();
    return int(ease_.durationMs());
}

void NameReel::Stop()
{
    frames_->stop();
    state_ = State::Idle;
    passing_.clear();
    winners_.clear();
    entry_ = {};
    hide();
}

double NameReel::Widest(const QStringList& names) const
{
    QFont probe = font_;
    probe.setPixelSize(100);
    const QFontMetrics metrics(probe);
    int widest = 200; // two characters at least
    for (const QString& name : names)
        widest = std::max(widest, metrics.horizontalAdvance(name));
    // The width per pixel of type size: a name 300 wide at 100 pixels gives 3.0. The floor of 2.0
    // also keeps the division in paintEvent away from zero.
    return widest / 100.0;
}

void NameReel::Frame()
{
    if (ease_.landed(clock_.elapsed())) {
        frames_->stop();
        state_ = State::Landed;
        update();
        // The signal comes last, so a receiver may call Roll or Stop without its new state being
        // overwritten here.
        emit landed();
        return;
    }
    update();
}

QStringList NameReel::ShownAt(qint64 elapsedMs) const
{
    QStringList names;
    const int count = slotCount();
    if (state_ == State::Rolling) {
        if (size_ <= 0 || !entry_)
            return names;
        const qsizetype stride = std::max<qsizetype>(1, size_ / count);
        const qsizetype at = (position_ % size_ + size_) % size_;
        for (int slot = 0; slot < count; ++slot)
            names << entry_((at + slot * stride) % size_);
        return names;
    }
    if (state_ != State::Landing && state_ != State::Landed)
        return names;
    const qint64 step = state_ == State::Landed ? ease_.steps : ease_.StepAt(elapsedMs);
    // Before the last step a slot shows the name read ahead for that step; from ease_.steps on,
    // its winner.
    for (int slot = 0; slot < count; ++slot)
        names << (step >= ease_.steps ? winners_[slot] : passing_[slot].value(step));
    return names;
}

QStringList NameReel::shown() const
{
    return ShownAt(clock_.isValid() ? clock_.elapsed() : 0);
}

void NameReel::paintEvent(QPaintEvent*)
{
    const QStringList names = shown();
    const int count = int(names.size());
    if (count == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // One row up to five, two rows beyond; each slot a plate of its own.
    const int rows = count > 5 ? 2 : 1;
    // Rounded up: seven names make rows of four and three.
    const int perRow = (count + rows - 1) / rows;
    const double cellW = double(width()) / perRow;
    const double cellH = double(height()) / rows;
    // As large as the stage's label, within the slot, the widest name whole.
    int pixels = std::max(8, font_.pixelSize() > 0 ? font_.pixelSize() : int(height() * 0.6));
    // The smallest of three limits. A slot 400 wide with a widest name of 4.0 allows 86 pixels.
    pixels = std::min({pixels, int(cellH * 0.55), int(cellW * 0.86 / widest_)});
    QFont font = font_;
    font.setPixelSize(std::max(8, pixels));
    p.setFont(font);
    const QFontMetrics metrics(font);
    const bool landed = state() == State::Landed;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int inRow = row == rows - 1 ? count - perRow * (rows - 1) : perRow;
        // Centres a shorter last row: at width 1200 with four slots to a row, a row of three
        // starts at 150.
        const double left = (width() - inRow * cellW) / 2 + (i - row * perRow) * cellW;
        const QRectF cell(left, row * cellH, cellW, cellH);
        if (count > 1) {
            const QRectF plate = cell.adjusted(cellW * 0.04, cellH * 0.08, -cellW * 0.04, -cellH * 0.08);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, landed ? 120 : 96));
            p.drawRoundedRect(plate, plate.height() * 0.18, plate.height() * 0.18);
        }
        // Names can still be too wide, as the rolling size rests on a sample and never drops below
        // 8 pixels.
        const QString text = metrics.elidedText(names[i], Qt::ElideRight, int(cellW * 0.94));
        const bool onWinner = landed;
        p.setPen(QColor(0, 0, 0, 150));
        p.drawText(cell.translated(0, pixels * 0.05), Qt::AlignCenter, text);
        p.setPen(onWinner ? landed_ : rolling_);
        p.drawText(cell, Qt::AlignCenter, text);
    }
}

} // namespace xl
