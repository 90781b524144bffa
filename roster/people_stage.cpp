/*
 * Builds the switches and pool labels for drawing from a people list, and keeps them, the draw and
 * the result column in step. The constructor sets each control from the stored switches and the
 * roster, hands the outcome to the draw, and only then connects the handlers. After that a toggle
 * updates the draw where it concerns it and emits Changed, the cue to call Show and ShowColumn
 * again. Show reads the draw's state back and decides what is visible, enabled and counted.
 * Masking is applied to text on its way to the stage, so the results passed in stay whole.
 */
#include "roster/people_stage.h"

#include "data/paths.h"
#include "data/prize_plan.h"
#include "data/program_settings.h"
#include "data/starter_lists.h"
#include "kit/fonts.h"
#include "kit/stage_command.h"
#include "roster/roster_lines.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/seeded_random.h"
#include "runtime/services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include <cmath>

namespace xl {

namespace {

QCheckBox* MakeBox(QWidget* window, const char* name, const char* text, const char* tip)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), window);
    box->setObjectName(QString::fromUtf8(name));
    box->setAccessibleName(box->text());
    box->setToolTip(QString::fromUtf8(tip));
    // Without keyboard focus a box cannot swallow a key press, such as the space bar, that is
    // meant for the window.
    box->setFocusPolicy(Qt::NoFocus);
    // Its square on the right of its caption, as the boxes under the column.
    box->setLayoutDirection(Qt::RightToLeft);
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    box->setPalette(palette);
    return box;
}

// A line of the results with the names in it masked: winner lines and the
// lines of "弃奖重抽" name people; prize lines do not.
Text MaskedLine(const Text& line)
{
    // These four texts must match the wording of the stage lines exactly, spaces included. A line
    // that matches neither pair is returned as it came, so a change of wording there would show
    // names unmasked.
    static const Text winnerBefore = G("□  恭喜， ");
    static const Text winnerAfter = G(" 中奖啦！ □");
    static const Text absentBefore = G("△ 弃奖重抽： ");
    static const Text absentAfter = G(" 未到场，");
    if (line.startsWith(winnerBefore)) {
        // The search starts behind the opening words, so a hit lies past position 0 and the slice
        // between the two markers is the name alone. Everything from the closing marker on is kept
        // as it is.
        const qsizetype end = line.indexOf(winnerAfter, winnerBefore.size());
        if (end > 0)
            return winnerBefore + MaskShownName(line.mid(winnerBefore.size(), end - winnerBefore.size()))
                + line.mid(end);
    }
    if (line.startsWith(absentBefore)) {
        const qsizetype end = line.indexOf(absentAfter, absentBefore.size());
        if (end > 0) {
            Text names = line.mid(absentBefore.size(), end - absentBefore.size());
            Text more; // " 等 12 人"
            // Cuts the count off before the names are split: "张三、李四 等 12 人" becomes the names
            // "张三、李四" and the tail " 等 12 人". Left on, the tail would be masked as part of the
            // last name.
            if (const qsizetype at = names.indexOf(G(" 等 ")); at >= 0) {
                more = names.mid(at);
                names.truncate(at);
            }
            TextList masked;
            for (const Text& name : SplitText(names, G("、")))
                masked.append(MaskShownName(name));
            return absentBefore + masked.join(G("、")) + more + line.mid(end);
        }
    }
    return line;
}

} // namespace

// Needs a draw whose roster is already loaded, since the group choices and the starting state of
// the boxes are taken from it here and the group choices are not rebuilt later.
PeopleStage::PeopleStage(QWidget* window, DesignStage& stage, RosterDraw& draw)
    : QObject(window), window_(window), stage_(stage), draw_(draw)
{
    const RosterState& roster = draw.state().roster;
    const bool people = !roster.people.isEmpty();
    if (!draw.peopleProblem().isEmpty())
        ShowMessage(G("人员名单无法使用：") + ToGbk(QDir::toNativeSeparators(RunPathU8(datafile::kPeopleList)))
                        + G("\r\n") + ToGbk(draw.peopleProblem()) + G("\r\n\r\n姓名抽奖仍用姓名抽奖名单。"),
                    0, G("温馨提示"));
    poolLabel_ = new QLabel(window);
    poolLabel_->setObjectName(QStringLiteral("标签_本轮参与"));
    QPalette palette = poolLabel_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    poolLabel_->setPalette(palette);
    stage.Place(poolLabel_, QRect(0, 344, 420, 30));
    stage.SetFont(poolLabel_, UiFont(20, QFont::Bold));
    // Told to the hall while the draw goes by weight.
    weightLabel_ = new QLabel(QStringLiteral("本轮按权重抽取"), window);
    weightLabel_->setObjectName(QStringLiteral("标签_按权重抽取"));
    weightLabel_->setAccessibleName(weightLabel_->text());
    weightLabel_->setPalette(palette);
    stage.Place(weightLabel_, QRect(0, 308, 420, 30));
    stage.SetFont(weightLabel_, UiFont(20, QFont::Bold));
    weightLabel_->hide();

    peopleBox_ = MakeBox(window, "选择框_按人员名单抽", "按人员名单抽",
                         "勾选后，姓名抽奖从人员名单（姓名、工号、部门）中抽取；同名的人以部门或工号区分。"
                         "程序会记住这个选择。");
    presentBox_ = MakeBox(window, "选择框_只抽已签到", "只抽已签到",
                          "勾选后，只有已签到的人能中奖；每次停止时读取最新的签到记录。");
    weightBox_ = MakeBox(window, "选择框_按权重抽取", "按权重抽取",
                         "勾选后，从人员名单抽取时每人中奖的机会与“权重”一栏成正比（权重 0 不会中奖）；"
                         "大屏上显示“本轮按权重抽取”。人员名单没有权重一栏时不显示。程序会记住这个选择。");
    maskBox_ = MakeBox(window, "选择框_隐藏个人信息", "隐藏个人信息",
                       "勾选后，大屏上的姓名、手机号和身份证号只显示首尾（张*三、13*******78）；"
                       "保存的中奖名单保持完整。程序会记住这个选择。");
    // Each item carries its rule as data, apart from its caption: an empty string for all groups,
    // "销售部" for that group only, "除 销售部" for all but that group. ChosenGroups parses the data, so
    // captions can change freely but the data must stay in the form GroupRule::Parse reads.
    groupBox_ = new QComboBox(window);
    groupBox_->setObjectName(QStringLiteral("组合框_可中奖部门"));
    groupBox_->setFocusPolicy(Qt::NoFocus);
    groupBox_->setToolTip(QStringLiteral("本轮哪些部门的人可以中奖；按计划抽奖时由计划的“可中奖部门”一栏决定。"));
    groupBox_->addItem(QStringLiteral("全部部门"), QString());
    const TextList groups = GroupsOf(roster.people);
    for (const Text& group : groups)
        groupBox_->addItem(QStringLiteral("仅 ") + FromGbk(group), FromGbk(group));
    for (const Text& group : groups)
        groupBox_->addItem(QStringLiteral("除 ") + FromGbk(group), QStringLiteral("除 ") + FromGbk(group));
    groupBox_->setAccessibleName(groupBox_->currentText());
    for (QWidget* control : std::initializer_list<QWidget*>{peopleBox_, presentBox_, weightBox_, groupBox_, maskBox_})
        stage.SetFont(control, UiFont(14));

    // Without a people list the box stays off whatever the stored switch says. The stored value is
    // left alone, because the handler that saves it is not connected yet.
    peopleBox_->setChecked(people && SwitchOn(ProgramSwitch::DrawFromPeople));
    // A people list and the name list still the starter's sample (or
    // empty): the names are the people's, and the organiser is told once
    // (the switch is then saved on).
    if (people && !peopleBox_->isChecked() && (IsStarterNameList(roster.nameListSha256) || roster.nameList.isEmpty())) {
        peopleBox_->setChecked(true);
        SaveSwitch(ProgramSwitch::DrawFromPeople, true);
        ShowMessage(G("姓名抽奖名单.txt ") + (roster.nameList.isEmpty() ? G("是空的") : G("还是程序自带的示例名单"))
                        + G("，已有人员名单（") + IntegerToText(roster.people.size())
                        + G(" 人）：姓名抽奖改为从人员名单抽取（已勾选“按人员名单抽”）。"),
                    0, G("温馨提示"));
    }
    // The boxes are set before their handlers exist, so the draw has to be told each starting
    // value by hand, here and in the calls below. Connecting earlier would save the switches and
    // emit Changed in the middle of construction.
    draw_.UsePeople(peopleBox_->isChecked());
    maskBox_->setChecked(SwitchOn(ProgramSwitch::HideDetails));
    // On as soon as anyone has checked in.
    presentBox_->setChecked(people && draw_.CheckedIn() > 0);
    // Told once at opening; what a later reading finds goes to the console,
    // without stopping the show.
    if (!draw_.checkInProblems().isEmpty())
        ShowMessage(G("签到记录没有全部读入：") + ToGbk(QDir::toNativeSeparators(RunPathU8(datafile::kCheckInLog)))
                        + G("\r\n") + ToGbk(draw_.checkInProblems().join(QStringLiteral("\r\n")))
                        + G("\r\n\r\n其余各行的签到照常有效。"),
                    0, G("温馨提示"));
    draw_.UsePresent(presentBox_->isChecked());
    draw_.SetGroups(ChosenGroups());
    weightBox_->setChecked(roster.peopleWeighted && SwitchOn(ProgramSwitch::DrawByWeight));
    draw_.UseWeights(weightBox_->isChecked());

    // A failed save is reported, but the choice still takes effect for this window; only its being
    // remembered is lost. The weight and masking handlers below work the same way.
    connect(peopleBox_, &QCheckBox::toggled, this, [this](bool on) {
        if (const WriteResult saved = SaveSwitch(ProgramSwitch::DrawFromPeople, on); !saved)
            TellWriteFailed(ProgramSettingsPath(), saved.reason);
        draw_.UsePeople(on);
        emit Changed();
    });
    // Not saved as a switch: at each opening the box starts from whether anyone has checked in.
    connect(presentBox_, &QCheckBox::toggled, this, [this](bool on) {
        draw_.UsePresent(on);
        emit Changed();
    });
    connect(groupBox_, &QComboBox::currentIndexChanged, this, [this] {
        groupBox_->setAccessibleName(groupBox_->currentText());
        draw_.SetGroups(ChosenGroups());
        emit Changed();
    });
    connect(weightBox_, &QCheckBox::toggled, this, [this](bool on) {
        if (const WriteResult saved = SaveSwitch(ProgramSwitch::DrawByWeight, on); !saved)
            TellWriteFailed(ProgramSettingsPath(), saved.reason);
        draw_.UseWeights(on);
        emit Changed();
    });
    // The draw is not told, because masking changes what is shown and not who can win. Changed
    // alone makes the stage redraw its texts.
    connect(maskBox_, &QCheckBox::toggled, this, [this](bool on) {
        if (const WriteResult saved = SaveSwitch(ProgramSwitch::HideDetails, on); !saved)
            TellWriteFailed(ProgramSettingsPath(), saved.reason);
        emit Changed();
    });
}

PeopleStage::~PeopleStage() = default;

GroupRule PeopleStage::ChosenGroups() const
{
    return GroupRule::Parse(ToGbk(groupBox_->currentData().toString()));
}

QStringList PeopleStage::ConsoleLines() const
{
    const QStringList& problems = draw_.checkInProblems();
    if (problems.isEmpty())
        return {};
    QStringList lines{QStringLiteral("签到记录没有全部读入：")};
    // Keeps the console short: with 5 problems it shows the heading, the first 3 and a closing
    // line that says 2 more exist.
    constexpr qsizetype kShown = 3;
    lines << problems.mid(0, kShown);
    if (problems.size() > kShown)
        lines << QStringLiteral("……（另有 %1 条）").arg(problems.size() - kShown);
    return lines;
}

bool PeopleStage::masking() const
{
    return maskBox_->isChecked();
}

Text PeopleStage::Shown(const Text& entry) const
{
    return masking() ? MaskShownName(entry) : entry;
}

void PeopleStage::ShowColumn(QPlainTextEdit* column, const Text& results)
{
    // New results are normally appended. The column is rebuilt from the start only when masking
    // was switched or the results got shorter. In the second case the remembered stop ends belong
    // to a text that is gone, so they are dropped; after a mere switch of masking they are kept
    // for the rebuild below.
    if (masking() != shownMasked_ || results.size() < shownResults_) {
        column->clear();
        if (results.size() < shownResults_)
            stopEnds_.clear();
        shownResults_ = 0;
        shownMasked_ = masking();
    }
    if (results.size() == shownResults_)
        return;
    // The prize line above its winners, one stop at a time.
    Text added;
    // On a rebuild each stop is converted by itself, as it was when first shown. With ends at 120
    // and 200 and results of 200, the pieces are 0 to 120 and 120 to 200, and the rest is empty.
    // Converting the whole text at once would treat several stops as one.
    if (shownResults_ == 0 && !stopEnds_.isEmpty()) {
        qsizetype from = 0;
        for (qsizetype end : std::as_const(stopEnds_)) {
            if (end > results.size())
                break;
            added += RosterStageLines(results.mid(from, end - from));
            from = end;
        }
        added += RosterStageLines(results.mid(from));
    } else {
        // Whatever was added since the last call counts as one stop, so the column should be
        // brought up to date after each stop.
        added = RosterStageLines(results.mid(shownResults_));
    }
    // Keeps the ends strictly ascending: a rebuild of unchanged results adds no second entry for
    // the same end.
    if (stopEnds_.isEmpty() || stopEnds_.last() < results.size())
        stopEnds_ << results.size();
    // Masking comes after the conversion, since MaskedLine recognises names by the wording of the
    // finished stage lines.
    if (shownMasked_) {
        TextList lines = SplitText(added, "\r\n");
        for (Text& line : lines)
            line = MaskedLine(line);
        added = lines.join("\r\n");
    }
    QString text = FromGbk(added);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A separate cursor adds the text at the end without moving the widget's own cursor or
    // selection.
    QTextCursor cursor(column->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    shownResults_ = results.size();
    column->verticalScrollBar()->setValue(column->verticalScrollBar()->maximum());
}

void PeopleStage::Place(const QRect& column)
{
    // QRect::right() is x + width - 1, so a column at 300 that is 400 wide gives 699 and the
    // controls start at 723.
    const int x = column.right() + 24;
    stage_.Place(poolLabel_, QRect(x, column.y(), 420, 30));
    poolLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    stage_.Place(weightLabel_, QRect(x, column.y() - 36, 420, 30));
    weightLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    int y = column.y() + 40;
    // sizeHint() is in window pixels while Place takes design units, hence the division: a hint of
    // 150 at factor 1.5 gives 100, plus 8 to spare. With the column's top at 100 the boxes stand
    // at 140, 168, 196 and 224, and the group list at 252.
    for (QWidget* control : std::initializer_list<QWidget*>{peopleBox_, presentBox_, weightBox_, maskBox_}) {
        // As wide as its caption, its square on the right.
        const int width = int(std::ceil(control->sizeHint().width() / stage_.factor())) + 8;
        stage_.Place(control, QRect(x, y, width, 22));
        y += 28;
    }
    stage_.Place(groupBox_, QRect(x, y, 170, 26));
    // The squares grow with the stage, the captions keep their scaled size.
    const QString sheet = stage_.factor() == 1.0
        ? QString()
        : QStringLiteral("QCheckBox { font-size: %1px; } QCheckBox::indicator { width: %2px; height: %2px; }")
              .arg(stage_.ToWindow(14))
              .arg(stage_.ToWindow(13));
    // At factor 1.0 the sheet is empty, which also takes off one set earlier at another scale.
    for (QCheckBox* box : {peopleBox_, presentBox_, weightBox_, maskBox_})
        box->setStyleSheet(sheet);
}

// Moves only the two labels; the controls keep the places Place gave them. Both functions set the
// alignment, because each has to undo the other's.
void PeopleStage::PlaceForHall(const QRect& line, const QRect& above)
{
    stage_.Place(poolLabel_, line);
    poolLabel_->setAlignment(Qt::AlignCenter);
    stage_.Place(weightLabel_, above);
    weightLabel_->setAlignment(Qt::AlignCenter);
}

// An empty list is no sample, and a name draw from the people list ignores the name list
// altogether. The answer depends on fromPeople(), so Show asks only after it has settled that
// source.
bool PeopleStage::drawsSample() const
{
    const RosterState& roster = draw_.state().roster;
    if (draw_.keyMode() == RosterMode::Number)
        return !roster.numberList.isEmpty() && IsStarterNumberList(roster.numberListSha256);
    return !draw_.fromPeople() && !roster.nameList.isEmpty() && IsStarterNameList(roster.nameListSha256);
}

void PeopleStage::Show(const PlanRound* round, bool drawing)
{
    const RosterState& roster = draw_.state().roster;
    const bool people = !roster.people.isEmpty();
    // A round of the plan draws from the people list; without the plan the
    // switch says. (UsePeople shows everything again.)
    if (people && !drawing) {
        // The source is changed only when it differs, which ends the recursion: once the draw
        // holds the wanted value, the repeated call passes on to the rest. The box itself is not
        // touched, so the operator's own choice applies again when no round is given.
        const bool wanted = round || peopleBox_->isChecked();
        if (draw_.fromPeople() != wanted) {
            draw_.UsePeople(wanted);
            return;
        }
    }
    // Before the first draw: a sample list is about to be drawn from.
    const bool sample = !drawing && draw_.results().isEmpty() && drawsSample();
    // Cleared on each pass that gets here, so the notice goes away once a draw runs or has left
    // results.
    sampleNotice_.clear();
    if (sample) {
        sampleNotice_ = draw_.keyMode() == RosterMode::Number
            ? QStringLiteral("注意：号码抽奖名单.txt 还是程序自带的示例号码（001–030）。"
                             "请先在主窗口“号码奖设置”页生成或导入号码。")
            : QStringLiteral("注意：姓名抽奖名单.txt 还是程序自带的 %1 个示例姓名。"
                             "请先在主窗口“号码奖设置”页导入人员名单或姓名名单。")
                  .arg(roster.nameList.size());
    }
    peopleBox_->setVisible(people && !round);
    CommandOf(peopleBox_)->setEnabled(!drawing);
    const bool fromPeople = draw_.fromPeople();
    presentBox_->setVisible(fromPeople);
    CommandOf(presentBox_)->setEnabled(!drawing && people);
    // Only a people list with a 权重 column has weights to draw by.
    weightBox_->setVisible(fromPeople && roster.peopleWeighted);
    CommandOf(weightBox_)->setEnabled(!drawing);
    weightLabel_->setVisible(draw_.weighted());
    // "全部部门" is always the first item, so a count above 1 means the people list names at least one
    // group.
    groupBox_->setVisible(fromPeople && groupBox_->count() > 1 && !round);
    groupBox_->setEnabled(!drawing);
    poolLabel_->setVisible(fromPeople);
    // Without the people list the pool label is hidden, so nothing is counted and its old text may
    // stay.
    if (!fromPeople)
        return;
    // Drawing by plan, the round on show names the groups (the pool on show
    // is the round's before its draw starts).
    const GroupRule groups = drawing ? draw_.pool().groups
        : round                      ? GroupRule::Parse(round->groups)
                                     : draw_.chosenGroups();
    QString who = groups.everyone() ? QStringLiteral("全部") : FromGbk(groups.ToText());
    if (draw_.presentOnly())
        who += QStringLiteral(" 已签到");
    // Before a start, the earlier winners it will leave out are not counted.
    const qsizetype size =
        !drawing && leavingOut_ ? draw_.PeoplePoolSizeWithout(groups, leavingOut_()) : draw_.PeoplePoolSize(groups);
    // For all groups with the check-in filter on, this reads for example "本轮参与：全部 已签到 86 人". The
    // count leaves out earlier winners only when no draw is running and SetLeavingOut has supplied
    // a function.
    const QString text = QStringLiteral("本轮参与：%1 %2 人").arg(who).arg(size);
    // Show may run often with nothing new to say, so the label and its accessible name are touched
    // only when the text differs.
    if (poolLabel_->text() != text) {
        poolLabel_->setText(text);
        poolLabel_->setAccessibleName(text);
    }
}

} // namespace xl
