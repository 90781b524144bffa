#include "kit/confetti.h"

#include "kit/event_look.h"

#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace xl {

namespace {

// In shares of the area's height, per second.
constexpr float kGravity = 0.9f;
constexpr float kFallSpeed = 0.22f; // a piece of paper's steady fall
constexpr float kDrag = 2.2f; // how fast it loses the speed it was shot with

} // namespace

QList<QColor> Confetti::ColoursOf(const ThemeColours& theme)
{
    // No white: the names are white. The card's own hue, bright (lighter()
    // would wash a deep red out to pink-white).
    const int hue = std::max(0, theme.card.hsvHue());
    const int saturation = std::max(150, theme.card.hsvSaturation());
    return {theme.accent,
            theme.cardText,
            theme.accent.darker(135),
            theme.cardText.darker(115),
            QColor::fromHsv(hue, saturation, 255),
            QColor::fromHsv(hue, saturation, 190)};
}

Confetti::Confetti() = default;

float Confetti::Uniform(float low, float high)
{
    // xorshift32: the pieces' own scatter.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return low + (high - low) * float(state_ & 0xFFFFFF) / float(0x1000000);
}

void Confetti::Burst(QSizeF area, const QList<QColor>& colours, quint32 seed)
{
    area_ = area;
    state_ = seed ? seed : 1;
    colourCount_ = 0;
    for (const QColor& colour : colours)
        if (colourCount_ < kMaxColours)
            brushes_[colourCount_++] = QBrush(colour);
    if (colourCount_ == 0) {
        brushes_[0] = QBrush(QColor(255, 214, 90));
        brushes_[1] = QBrush(QColor(214, 28, 18));
        colourCount_ = 2;
    }
    const float w = float(area.width());
    const float h = float(area.height());
    const float size = std::max(5.0f, h * 0.02f);
    alive_ = 0;
    for (int i = 0; i < kMaxPieces; ++i) {
        Piece& p = pieces_[i];
        p.w = size * Uniform(0.7f, 1.3f);
        p.h = p.w * Uniform(0.4f, 0.65f);
        p.angle = Uniform(0, 6.2832f);
        p.spin = Uniform(-7, 7);
        p.flip = Uniform(0, 6.2832f);
        p.flipRate = Uniform(4, 11);
        p.colour = quint8(i % colourCount_);
        p.alive = true;
        if (i % 2 == 0) {
            // Shot up and inwards from a lower corner.
            const bool left = i % 4 == 0;
            p.x = left ? Uniform(0, w * 0.04f) : Uniform(w * 0.96f, w);
            p.y = h + p.h;
            const float speed = h * Uniform(1.1f, 1.75f);
            const float slant = Uniform(0.12f, 0.55f); // from the vertical
            p.vx = (left ? 1 : -1) * speed * std::sin(slant);
            p.vy = -speed * std::cos(slant);
            p.delay = Uniform(0, 0.35f);
        } else {
            // Raining from above the whole width.
            p.x = Uniform(0, w);
            p.y = -Uniform(p.h, h * 0.35f);
            p.vx = Uniform(-0.05f, 0.05f) * h;
            p.vy = Uniform(0.6f, 1.0f) * kFallSpeed * h;
            p.delay = Uniform(0, 0.9f);
        }
        ++alive_;
    }
}

void Confetti::Advance(double seconds)
{
    if (alive_ == 0 || seconds <= 0)
        return;
    const float dt = float(std::min(seconds, 0.1)); // a stalled frame does not throw pieces away
    const float h = float(area_.height());
    const float fall = kFallSpeed * h;
    const float keep = std::exp(-kDrag * dt);
    alive_ = 0;
    for (Piece& p : pieces_) {
        if (!p.alive)
            continue;
        if (p.delay > 0) {
            p.delay -= dt;
            ++alive_;
            continue;
        }
        // Shot pieces slow down in the air; every piece ends up falling at
        // paper's pace, swaying as it turns.
        p.vy += kGravity * h * dt;
        p.vx *= keep;
        if (p.vy > fall)
            p.vy = fall + (p.vy - fall) * keep;
        p.x += (p.vx + std::sin(p.flip) * h * 0.03f) * dt;
        p.y += p.vy * dt;
        p.angle += p.spin * dt;
        p.flip += p.flipRate * dt;
        p.alive = p.y < h + 2 * p.w;
        alive_ += p.alive ? 1 : 0;
    }
}

void Confetti::Paint(QPainter& painter) const
{
    if (alive_ == 0)
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    int shown = -1;
    for (const Piece& p : pieces_) {
        if (!p.alive || p.delay > 0)
            continue;
        if (p.colour != shown) {
            painter.setBrush(brushes_[p.colour]);
            shown = p.colour;
        }
        // A rectangle turned by its angle, narrowed as it turns its face.
        const float c = std::cos(p.angle);
        const float s = std::sin(p.angle);
        const float hw = p.w * 0.5f * std::max(0.15f, std::abs(std::cos(p.flip)));
        const float hh = p.h * 0.5f;
        const QPointF corners[4] = {
            {p.x - c * hw + s * hh, p.y - s * hw - c * hh},
            {p.x + c * hw + s * hh, p.y + s * hw - c * hh},
            {p.x + c * hw - s * hh, p.y + s * hw + c * hh},
            {p.x - c * hw - s * hh, p.y - s * hw + c * hh},
        };
        painter.drawConvexPolygon(corners, 4);
    }
    painter.restore();
}

void Confetti::Clear()
{
    for (Piece& p : pieces_)
        p.alive = false;
    alive_ = 0;
}

} // namespace xl
