#pragma once
// The people list in the number and name draw window: the switch that draws
// names from it ("按人员名单抽"), who may win (the groups, "只抽已签到"), the
// pool on show ("本轮参与：销售部 86 人"), "按权重抽取" for a list with a 权重
// column (the stage says "本轮按权重抽取" while it applies) and "隐藏个人信息",
// which masks names and numbers on the stage while the results and files
// keep them whole.
#include "kit/design_stage.h"
#include "roster/roster_draw.h"

#include <QObject>
#include <QSet>

#include <functional>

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

    // What the stage shows of an entry or of the result lines: masked while
    // "隐藏个人信息" is on.
    bool masking() const;
    Text Shown(const Text& entry) const;
    // Brings the result column up to date with `results` (masked or not).
    void ShowColumn(QPlainTextEdit* column, const Text& results);

    // The earlier winners the next start will leave out, so that the pool
    // on show does not count them before the first draw.
    void SetLeavingOut(std::function<QSet<Text>()> leavingOut) { leavingOut_ = std::move(leavingOut); }

    // On the right of the central column (`column`, in design units).
    void Place(const QRect& column);
    // While the hall sees the show only: the pool's line centred in `line`
    // (design units), under the rolling entry, and "本轮按权重抽取" in
    // `above`, over it.
    void PlaceForHall(const QRect& line, const QRect& above);
    // The controls and the pool as the draw and the switches stand; drawing
    // by plan, `round` is the round on show, which names the groups. A round
    // of the plan draws from the people list when there is one, and the
    // switch "按人员名单抽" is not shown while it does.
    void Show(const PlanRound* round, bool drawing);
    // Whether the next draw of the keys' mode takes a sample list of the
    // starter data (said to the organiser before the first draw).
    bool drawsSample() const;
    // What Show found to say of it: the notice, or empty.
    const QString& sampleNotice() const { return sampleNotice_; }

    // What the operator's console shows beside the round: the lines of the
    // check-in file that were not read at its last reading (none: all were).
    QStringList ConsoleLines() const;

    QCheckBox* peopleBox() const { return peopleBox_; }
    QCheckBox* presentBox() const { return presentBox_; }
    QComboBox* groupBox() const { return groupBox_; }
    QCheckBox* maskBox() const { return maskBox_; }
    QCheckBox* weightBox() const { return weightBox_; }
    QLabel* poolLabel() const { return poolLabel_; }
    QLabel* weightLabel() const { return weightLabel_; }

signals:
    // The stage must show its entries and results again.
    void Changed();

private:
    GroupRule ChosenGroups() const;

    QWidget* window_;
    DesignStage& stage_;
    RosterDraw& draw_;
    QCheckBox* peopleBox_ = nullptr;
    QCheckBox* presentBox_ = nullptr;
    QComboBox* groupBox_ = nullptr;
    QCheckBox* maskBox_ = nullptr;
    QCheckBox* weightBox_ = nullptr;
    QLabel* poolLabel_ = nullptr;
    QLabel* weightLabel_ = nullptr;
    QString sampleNotice_; // before the first draw from a sample list
    std::function<QSet<Text>()> leavingOut_;
    qsizetype shownResults_ = 0;
    QList<qsizetype> stopEnds_; // where each stop's lines end in the results, kept apart when shown again
    bool shownMasked_ = false;
};

} // namespace xl
