#pragma once
// The rolling names on the stage: every name that may win on a small card,
// turning on a sphere (on the wall, a drum the pool streams through, when
// the pool is large), and at the stop the winners' cards flying to their
// plates on the winner card. It only shows: the names it is given, the
// winners it is told; it draws nothing and decides nothing. The geometry is
// kit/name_sphere.h's; this widget paints it.
//
// Each name's card is drawn once into a picture, at the size the stage
// shows it largest, and kept for the opening (on the wall, while the name
// holds a slot); a frame only places pictures. The cards behind the middle
// are dots.
#include "kit/name_sphere.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QTimer;

namespace xl {

class NameSphereStage : public QWidget {
    Q_OBJECT
public:
    // Covers `window` and follows its size; hidden until Roll.
    explicit NameSphereStage(QWidget* window);
    ~NameSphereStage() override;

    // Where a winner's card lands on the winner card, in the window's
    // coordinates: its plate, and the line of its name in the card's font.
    struct Landing {
        QRectF plate;
        QRectF nameLine;
        QString name;
        int pixels = 0;
        bool leftAligned = false;
    };

    // A roll begins with the pool of `count` entries, `nameAt` giving each
    // (from 0, in the pool's order) as the hall may see it: the crowd
    // turns, fast. A large pool's names are asked as they come on the wall.
    void Roll(qsizetype count, std::function<QString(qsizetype)> nameAt);
    void Roll(const QStringList& names);
    // The roll stopped: the crowd slows down while the stop is settled.
    void Slow();
    // The winners, by their places in the pool (-1: not in it), leave the
    // crowd for `landings` (as many); `landed` follows the last landing.
    void Fly(const QList<qsizetype>& places, const QList<Landing>& landings);
    // Nothing more to show.
    void End();

    // The picture at the crowd's heart (the prize rolling with the names);
    // asked at every frame, scaled once per picture.
    void SetHeart(std::function<QImage()> picture) { heart_ = std::move(picture); }
    // The clock the animation follows, in milliseconds (tests step it).
    void SetClock(std::function<qint64()> now) { now_ = std::move(now); }

    enum class Phase { Idle, Rolling, Slowing, Flying };
    Phase phase() const { return phase_; }
    bool onWall() const { return wall_; }
    qsizetype names() const { return count_; }
    // The places in the pool of the names on show now: the whole pool on
    // the sphere, the front of the wall.
    QList<qsizetype> PlacesOnShow() const;
    // How many name cards were drawn into pictures since the stage was made.
    int cardsMade() const { return made_; }
    int cardsKept() const { return int(cards_.size()); }
    // Frames painted since the stage was made.
    qint64 frames() const { return frames_; }
    const std::vector<Flight>& flights() const { return flights_; }
    // The flights' time now, in seconds after the stop.
    double flightSeconds() const;
    // Where name `place` of the pool is painted now (empty when it is not
    // on show), in the stage's coordinates.
    QRectF CardRect(qsizetype place) const;
    // The lens the crowd is seen through at the present size.
    Lens lens() const;
    double yaw() const { return yaw_; }
    // Where the last frame painted the crowd.
    QRectF lastPainted() const { return painted_; }

signals:
    void landed();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Card {
        QImage image; // device pixels
        QSizeF size; // at depth 0, in the stage's pixels
    };
    void Frame();
    void Layout();
    // The card of `name` at the present card height, drawn once.
    const Card& CardOf(const QString& name);
    void PaintCrowd(QPainter& painter);
    void PaintFlights(QPainter& painter);
    void PaintHeart(QPainter& painter, const Lens& lens);
    // The wall's slot holding name `place` and showing now, or -1.
    int SlotOf(qsizetype place) const;
    // The cards of the names no slot of the wall holds go.
    void DropUnheld();
    double Seconds() const;

    // The name of place `place`; of slot `slot` of the wall, which takes
    // its entry's name when the entry changed.
    QString NameOfPlace(qsizetype place) const;
    const QString& SlotName(int slot);

    qsizetype count_ = 0;
    std::function<QString(qsizetype)> nameAt_;
    QStringList sphereNames_; // every name, on the sphere
    std::vector<qsizetype> slotEntries_; // the wall's: the entry each slot holds
    QStringList slotNames_;
    bool wall_ = false;
    std::vector<Point3> points_;
    WallShape wallShape_;
    double cardHeight_ = 0; // at depth 0, on the ladder of card sizes
    int cardStep_ = 0;
    QHash<QString, Card> cards_; // by name, for the card height `cardStep_`
    QImage dot_;
    int made_ = 0;
    qint64 frames_ = 0;
    Phase phase_ = Phase::Idle;
    double yaw_ = 0;
    double tilt_ = 0;
    double rate_ = 0; // radians a second
    double lastSeconds_ = 0;
    double slowFrom_ = 0;
    QTimer* timer_ = nullptr;
    std::function<qint64()> now_;
    QElapsedTimer clock_;
    std::function<QImage()> heart_;
    qint64 heartKey_ = -1;
    QPixmap heartShown_;
    // The flight.
    std::vector<Flight> flights_;
    QList<Landing> landings_;
    QList<QImage> flightNames_; // the name of each in its card's font, at its landing size
    QList<QString> flightCards_; // the crowd's card each leaves from
    double flightStart_ = 0;
    // Where the last frame painted the crowd: the next frame repaints that
    // and a margin for the turn, not the whole stage.
    QRectF painted_;
};

} // namespace xl
