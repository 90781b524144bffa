#pragma once
// Confetti over the winner card: a bounded number of paper pieces in the
// theme's colours, shot up from the two lower corners and raining from the
// top, fluttering as they fall, until the last has left the card. Every
// piece lives in one array made once (no allocation per frame), and the
// pieces' scatter comes from a generator of their own: the effect never
// touches the draw's stream, so a stop's outcome is the same with it or
// without.
#include <QBrush>
#include <QColor>
#include <QList>
#include <QSizeF>

#include <array>

class QPainter;

namespace xl {

struct ThemeColours;

class Confetti {
public:
    // The most pieces ever on show, however often it bursts.
    static constexpr int kMaxPieces = 360;
    // The colours of its pieces in a theme (a few shades of its own).
    static QList<QColor> ColoursOf(const ThemeColours& theme);

    Confetti();

    // A new burst over `area` (every piece of the last one ends): pieces of
    // `colours` (the first kMaxColours of them; none: gold and red), their
    // scatter from `seed`.
    static constexpr int kMaxColours = 6;
    void Burst(QSizeF area, const QList<QColor>& colours, quint32 seed = 1);
    // Moves every piece on by `seconds`; a piece below the area is gone.
    void Advance(double seconds);
    void Paint(QPainter& painter) const;
    // Every piece gone (or none ever shot).
    bool settled() const { return alive_ == 0; }
    int alive() const { return alive_; }
    // The region the pieces cover now (empty when settled).
    QSizeF area() const { return area_; }
    void Clear();

private:
    struct Piece {
        float x, y; // centre, in pixels of the area
        float vx, vy; // pixels per second
        float angle, spin; // radians, radians per second
        float flip, flipRate; // the flutter: the piece turns its face
        float w, h;
        float delay; // seconds before it appears
        quint8 colour;
        bool alive;
    };
    float Uniform(float low, float high);

    std::array<Piece, kMaxPieces> pieces_{};
    std::array<QBrush, kMaxColours> brushes_{}; // made at the burst: painting makes none
    int colourCount_ = 0;
    int alive_ = 0;
    QSizeF area_;
    quint32 state_ = 1;
};

} // namespace xl
