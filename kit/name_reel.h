#pragma once
// The rolling names of a stage, several at once: while a draw of several
// winners rolls, one slot per winner (up to kMaxSlots) shows the list
// passing; at the stop every slot slows down (RollEase) and lands on its
// winner, already drawn. The reel shows, it never draws: the winners are
// handed to Land after the stop rule has decided them, and the entries that
// pass before them are read at the stop from the list as it stood.
#include "journal/roll_ease.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QTimer;

namespace xl {

class NameReel : public QWidget {
    Q_OBJECT
public:
    // The most slots on show; a stop of more winners lands the first ones
    // (the winner card then names them all).
    static constexpr int kMaxSlots = 10;
    // About this long from the stop to the landing.
    static constexpr int kSlowDownMs = 1000;
    // The entry at a 0-based place of the list, as the hall may see it.
    using Entry = std::function<QString(qsizetype)>;

    explicit NameReel(QWidget* parent);

    // Where the slots stand: one slot in `single` (the rolling label's
    // place), several in `several`, in the widget's parent's coordinates.
    void SetPlaces(const QRect& single, const QRect& several);
    // The rolling label's font (its pixel size is the largest a slot takes)
    // and the colours of the rolling and of the landed names.
    void SetLook(const QFont& font, const QColor& rolling, const QColor& landed);

    // Rolling: `count` entries of a list of `size` at once, each slot a
    // `size / count` part of the list after the one before.
    void Roll(int count, qsizetype size, Entry entry);
    // The roll's place (0-based) now.
    void SetPosition(qsizetype position);
    // The stop, before the list changes: every slot's entries up to its
    // landing are read from the roll's place, for a roll of `stepsPerSecond`.
    void Hold(qsizetype position, qsizetype size, const Entry& entry, double stepsPerSecond);
    // Slows down onto `winners` (slot i onto winner i); the ms until every
    // slot has landed. 0 when nothing was held.
    int Land(const QStringList& winners);
    // Hidden, the roll over.
    void Stop();

    enum class State { Idle, Rolling, Held, Landing, Landed };
    // Landed as soon as the slow-down's time is up (the frame that shows it may come later).
    State state() const;
    const RollEase& ease() const { return ease_; }
    // What each slot shows `elapsedMs` after the landing began (Landing and
    // Landed), or now (Rolling).
    QStringList ShownAt(qint64 elapsedMs) const;
    QStringList shown() const;
    // The slots on show now.
    int slotCount() const;

signals:
    // Every slot stands on its winner.
    void landed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Place();
    void Frame();
    // The widest of `names` in widths of its font's size.
    double Widest(const QStringList& names) const;

    State state_ = State::Idle;
    int rollingSlots_ = 1;
    qsizetype size_ = 0;
    qsizetype position_ = 0;
    Entry entry_;
    RollEase ease_;
    std::vector<QStringList> passing_; // per slot: the entries shown before the landing
    QStringList winners_;
    double widest_ = 4.2; // the widest name on show, in widths of the font's size
    QRect single_, several_;
    QFont font_;
    QColor rolling_ = Qt::white;
    QColor landed_ = QColor(255, 214, 90);
    QElapsedTimer clock_;
    QTimer* frames_ = nullptr;
};

} // namespace xl
