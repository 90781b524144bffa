#include "roster/roster_sphere.h"

#include "data/program_settings.h"
#include "kit/event_look.h"
#include "kit/name_sphere_stage.h"
#include "kit/winner_card.h"
#include "runtime/gbk.h"

#include <QEvent>
#include <QSet>
#include <QWidget>

namespace xl {

RosterSphere::RosterSphere(Parts parts) : QObject(parts.window), parts_(std::move(parts))
{
    stage_ = new NameSphereStage(parts_.window);
    if (parts_.prize)
        stage_->SetHeart(parts_.prize);
    connect(parts_.draw, &DrawModel::timerChanged, this, &RosterSphere::Rolled);
    connect(parts_.draw, &DrawModel::stopped, this, &RosterSphere::Stopped);
    connect(stage_, &NameSphereStage::landed, this, [this] {
        parts_.card->SetWinnersHidden(false);
        End();
    });
    // A key or a click that takes the card away ends the flight with it.
    parts_.card->installEventFilter(this);
    for (QWidget* standIn : parts_.standIns)
        standIn->installEventFilter(this);
}

RosterSphere::~RosterSphere() = default;

bool RosterSphere::Wanted()
{
    return !ShownLook().classic() && SwitchOn(ProgramSwitch::LookNameSphere);
}

void RosterSphere::Rolled(int timer, int periodMs)
{
    if (timer != RosterDraw::kRollTimer)
        return;
    if (periodMs > 0) {
        // A name draw in a look of the event's: the pool it took turns.
        if (parts_.draw->state().roster.drawMode != 0 || !Wanted()) {
            End();
            return;
        }
        pool_ = parts_.draw->state().roster.drawPool;
        awaiting_ = false;
        drew_ = false;
        winners_.clear();
        stage_->Roll(pool_.size(), [pool = pool_, shown = parts_.shown](qsizetype place) {
            return FromGbk(shown ? shown(pool[place]) : pool[place]);
        });
        StandAside(true);
        return;
    }
    if (stage_->phase() == NameSphereStage::Phase::Rolling) {
        stage_->Slow();
        awaiting_ = true;
        drew_ = false;
    }
}

void RosterSphere::Stopped(const DrawStop& stop)
{
    if (!awaiting_ || !stop.outcome || stop.outcome->forfeit)
        return;
    winners_ = stop.outcome->winners;
    drew_ = true;
    // The card came up with the stop (the session shows it first); turned
    // off, there is none to fly to.
    if (parts_.card->isVisible())
        Fly();
    else if (!parts_.card->isOn())
        End();
}

void RosterSphere::StopOver()
{
    if (!awaiting_)
        return;
    awaiting_ = false;
    if (!drew_)
        End(); // nobody drawn
}

void RosterSphere::Fly()
{
    WinnerCard* card = parts_.card;
    const QList<QString> names = card->winners();
    if (names.size() != winners_.size()) {
        End();
        return;
    }
    // Each winner's card in the crowd: the first place on show holding the
    // entry and not taken by a winner before it.
    QHash<Text, QList<qsizetype>> onShow;
    QSet<Text> wanted(winners_.begin(), winners_.end());
    for (qsizetype place : stage_->PlacesOnShow()) {
        if (place >= 0 && place < pool_.size() && wanted.contains(pool_[place]))
            onShow[pool_[place]].append(place);
    }
    flownPlaces_.clear();
    QList<NameSphereStage::Landing> landings;
    const QPoint offset = card->mapTo(parts_.window, QPoint(0, 0)) - stage_->mapTo(parts_.window, QPoint(0, 0));
    for (qsizetype i = 0; i < winners_.size(); ++i) {
        QList<qsizetype>& places = onShow[winners_[i]];
        flownPlaces_ << (places.isEmpty() ? qsizetype(-1) : places.takeFirst());
        landings.append({.plate = card->plateRect(int(i)).translated(offset),
                         .nameLine = card->nameRect(int(i)).translated(offset),
                         .name = names[i],
                         .pixels = card->winnerPixels(),
                         .leftAligned = card->showsPortraits()});
    }
    winners_.clear();
    card->SetWinnersHidden(true);
    stage_->Fly(flownPlaces_, landings);
}

void RosterSphere::End()
{
    awaiting_ = false;
    winners_.clear();
    if (stage_->phase() == NameSphereStage::Phase::Flying)
        parts_.card->SetWinnersHidden(false);
    stage_->End();
    StandAside(false);
}

void RosterSphere::Hide(QWidget* standIn)
{
    hiding_ = true;
    standIn->hide();
    hiding_ = false;
    // The window's own hide must still reach the filter below, not be
    // skipped as a hide of a hidden widget.
    standIn->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
}

void RosterSphere::StandAside(bool aside)
{
    if (aside == asideFor_)
        return;
    asideFor_ = aside;
    if (aside) {
        wanted_.clear();
        for (QWidget* standIn : parts_.standIns) {
            wanted_.emplace_back(standIn, !standIn->isHidden());
            Hide(standIn);
        }
        return;
    }
    for (auto& [standIn, shown] : wanted_) {
        if (standIn && shown)
            standIn->show();
    }
    wanted_.clear();
}

bool RosterSphere::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parts_.card) {
        if (event->type() == QEvent::Hide && stage_->phase() == NameSphereStage::Phase::Flying)
            End();
        else if (event->type() == QEvent::Show && !winners_.isEmpty() && !awaiting_)
            Fly(); // a card that comes up after the stop is over
        return false;
    }
    // While the sphere shows, a stand-in the window shows again stays
    // aside (and shows when the sphere ends); one it hides stays hidden.
    if (asideFor_ && !hiding_ && watched->isWidgetType()) {
        auto* standIn = static_cast<QWidget*>(watched);
        for (auto& [widget, shown] : wanted_) {
            if (widget != standIn)
                continue;
            if (event->type() == QEvent::ShowToParent) {
                shown = true;
                Hide(standIn);
            } else if (event->type() == QEvent::HideToParent) {
                shown = false;
            }
        }
    }
    return false;
}

} // namespace xl
