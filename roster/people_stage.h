#pragma once
// The people list in the number and name draw window: the switch that draws
// names from it ("按人员名单抽"), who may win (the groups, "只抽已签到"), the
// pool on show ("本轮参与：销售部 86 人") and "隐藏个人信息", which masks
// names and numbers on the stage while the results and files keep them
// whole.
#include "data/checkin.h"
#include "kit/design_stage.h"
#include "roster/roster_draw.h"

#include <QDateTime>
#include <QObject>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace xl {

struct PlanRound;

class PeopleStage : public QObject {
    Q_OBJECT
public:
    // Made after the draw's Open, which read the people list.
    PeopleStage(QWidget* window, DesignStage& stage, RosterDraw& draw);
    ~PeopleStage() override;

    // Before a draw starts: who may win is the plan's round's (`round`), or
    // the organiser's choice without a plan.
    void BeforeStart(const PlanRound* round);
    // Before a stop: who is present now, read from the check-in file.
    void BeforeStop();

    // What the stage shows of an entry or of the result lines: masked while
    // "隐藏个人信息" is on.
    bool masking() const;
    Text Shown(const Text& entry) const;
    // Brings the result column up to date with `results` (masked or not).
    void ShowColumn(QPlainTextEdit* column, const Text& results);

    // On the right of the central column (`column`, in design units).
    void Place(const QRect& column);
    // The controls and the pool as the draw and the switches stand; drawing
    // by plan, `round` is the round on show, which names the groups.
    void Show(const PlanRound* round, bool drawing);

    QCheckBox* peopleBox() const { return peopleBox_; }
    QCheckBox* presentBox() const { return presentBox_; }
    QComboBox* groupBox() const { return groupBox_; }
    QCheckBox* maskBox() const { return maskBox_; }
    QLabel* poolLabel() const { return poolLabel_; }

signals:
    // The stage must show its entries and results again.
    void Changed();

private:
    // Reads the check-in file's complete lines into the draw's presence
    // (with "只抽已签到" on).
    void ReadPresence();
    // Loads the check-in file's complete lines when the file changed since
    // the last load (once at opening, then at most once per start or stop);
    // true when it was read.
    bool LoadCheckIns();
    GroupRule ChosenGroups() const;

    QWidget* window_;
    DesignStage& stage_;
    RosterDraw& draw_;
    std::unique_ptr<CheckInStore> checkIns_;
    QCheckBox* peopleBox_ = nullptr;
    QCheckBox* presentBox_ = nullptr;
    QComboBox* groupBox_ = nullptr;
    QCheckBox* maskBox_ = nullptr;
    QLabel* poolLabel_ = nullptr;
    qint64 readSize_ = -1; // the check-in file when last read
    QDateTime readTime_;
    qsizetype linesSize_ = 0; // its complete lines then, and their digest
    QString linesDigest_;
    qsizetype shownResults_ = 0;
    QList<qsizetype> stopEnds_; // where each stop's lines end in the results, kept apart when shown again
    bool shownMasked_ = false;
};

} // namespace xl
