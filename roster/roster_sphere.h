#pragma once
// The whole hall rolling: while a name draw rolls in a look of the event's
// (the organiser's choice "名字球", on unless turned off), every name that
// may win turns on the stage's sphere (kit/name_sphere_stage.h) in place of
// the one rolling name, and at the stop the winners' cards fly to their
// plates on the winner card. The draw decides the winners at the press as
// ever; this view only shows the pool it took and the stop it made.
//
// The window installs it once its stage is made and tells it when a stop is
// over (StopOver); the rest it follows from the draw's signals and the
// winner card.
#include "roster/roster_draw.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace xl {

class NameSphereStage;
class WinnerCard;

class RosterSphere : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QWidget* window = nullptr;
        RosterDraw* draw = nullptr;
        WinnerCard* card = nullptr;
        // An entry as the stage shows it (masked as "隐藏个人信息" says).
        std::function<Text(const Text&)> shown;
        // The prize picture on show, at the sphere's heart.
        std::function<QImage()> prize;
        // What the sphere stands in for while it shows (the rolling name,
        // its caption, the prize's box, the last result's line).
        std::vector<QWidget*> standIns;
    };
    explicit RosterSphere(Parts parts);
    ~RosterSphere() override;

    // Whether the names roll on the sphere: a look of the event's and the
    // organiser's choice.
    static bool Wanted();
    // The draw's stop is over (RosterView::StopOver): a stop that drew
    // nobody ends the sphere.
    void StopOver();

    NameSphereStage* stage() const { return stage_; }
    // The places in the pool of the last stop's winners, as they flew.
    const QList<qsizetype>& flownPlaces() const { return flownPlaces_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rolled(int timer, int periodMs);
    void Stopped(const DrawStop& stop);
    void Fly();
    void End();
    void StandAside(bool aside);
    void Hide(QWidget* standIn);

    Parts parts_;
    NameSphereStage* stage_ = nullptr;
    TextList pool_; // the entries of the roll on show
    bool awaiting_ = false; // the roll stopped, its stop not yet over
    bool drew_ = false; // that stop drew somebody
    TextList winners_; // the stop's, waiting for the card
    QList<qsizetype> flownPlaces_;
    bool asideFor_ = false;
    bool hiding_ = false;
    std::vector<std::pair<QPointer<QWidget>, bool>> wanted_; // each stand-in, and whether its window shows it
};

} // namespace xl
