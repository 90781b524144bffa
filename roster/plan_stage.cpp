/*
 * Joins the plan's run to the draw window: a switch turns drawing by the plan on, a panel shows
 * the round, and keys or menu entries step through the rounds. Prepare is the check ahead of a
 * draw and BeforeStop the one at the stop; both recount the places from the records, so draws of
 * another running copy are included. Methods that change the run call Show to bring the panel up
 * to date, except Recount, which leaves that to its callers. Without a usable plan no widgets are
 * made, and on() stays false.
 */
#include "roster/plan_stage.h"

#include "kit/event_look.h"
#include "data/paths.h"
#include "data/program_settings.h"
#include "kit/fonts.h"
#include "data/winners.h"
#include "journal/journal.h"
#include "roster/plan_progress.h"
#include "roster/plan_record.h"
#include "roster/roster_lines.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QSignalBlocker>

#include <cmath>

namespace xl {

namespace {

QString PlanPath()
{
    return RunPathU8(datafile::kPrizePlan);
}

// The lock the saves of the day's results hold (FileLock): empty without a
// desktop folder.
QString ResultsLockPath()
{
    const QString desktop = GetDesktopDirectory();
    return desktop.isEmpty() ? QString() : desktop + FromGbk(WinnersFileName(DrawKind::Roster));
}

// How long a draw waits for another copy's save.
constexpr int kLockWaitMs = 3000;

} // namespace

PlanStage::PlanStage(QWidget* window, DesignStage& stage, ProgramState& state, DrawRecord& record)
    : QObject(window), window_(window), stage_(stage), state_(state), record_(record), run_(state.roster.plan)
{
    const bool hasPlan = run_.Load(PlanPath());
    if (!run_.problem().isEmpty())
        ShowMessage(G("抽奖计划无法使用：") + ToGbk(run_.problem()) + G("\r\n本次按原来的方式抽奖。"), 0,
                    G("温馨提示："));
    // The switch and the panel are not created then, which is why on(), TakeLook, Place and Show
    // test their pointers before use.
    if (!hasPlan)
        return;
    // The day's rounds as its records prove them, so that a restart (or
    // results not kept) counts what was really drawn.
    run_.Resume(PlanPlacesToday(RecordJournalPath(DrawKind::Roster, record_.commitment())));

    switch_ = new QCheckBox(QStringLiteral("按计划抽奖"), window);
    switch_->setObjectName(QStringLiteral("选择框_按计划抽奖"));
    switch_->setAccessibleName(switch_->text());
    stage.Place(switch_, QRect(373, 620, 200, 18));
    stage.SetFont(switch_, UiFont(13));
    QPalette palette = switch_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    switch_->setPalette(palette);
    // A check box with the focus would take the space key as a toggle.
    switch_->setFocusPolicy(Qt::NoFocus);
    switch_->setLayoutDirection(Qt::RightToLeft);
    switch_->setToolTip(QStringLiteral("勾选后，按“抽奖计划”页的奖项一轮一轮抽取：每按一次抽取本轮的每次抽取人数。"
                                       "↓ 下一轮，↑ 上一轮（也在右键菜单中）。程序会记住这个选择。"));
    // Set before the toggled signal is connected below, so restoring the stored choice does not
    // run Turned, which would save it again and emit Switched.
    switch_->setChecked(SwitchOn(ProgramSwitch::DrawByPlan));

    panel_ = new QWidget(window);
    // The style sheet in TakeLook selects the panel by this name; changing it here alone would
    // lose the background and border.
    panel_->setObjectName(QStringLiteral("面板_抽奖计划"));
    panel_->setAttribute(Qt::WA_StyledBackground);
    TakeLook();
    // Below the lanterns that hang from the backdrop's top corners.
    stage.Place(panel_, QRect(20, 176, 410, 444));
    level_ = MakeLabel("标签_计划奖项", 52, QFont::Bold);
    prize_ = MakeLabel("标签_计划奖品", 30, QFont::Bold);
    picture_ = new QLabel(panel_);
    picture_->setObjectName(QStringLiteral("图片框_计划奖品"));
    picture_->setAccessibleName(picture_->objectName());
    picture_->setAlignment(Qt::AlignCenter);
    progress_ = MakeLabel("标签_计划进度", 40, QFont::Bold);
    notice_ = MakeLabel("标签_计划提示", 18, QFont::Normal);
    notice_->setWordWrap(true);
    stage.Place(level_, QRect(10, 8, 390, 66));
    stage.Place(prize_, QRect(10, 76, 390, 42));
    stage.Place(picture_, QRect(105, 124, 200, 180));
    stage.Place(progress_, QRect(10, 308, 390, 56));
    stage.Place(notice_, QRect(10, 366, 390, 70));

    connect(switch_, &QCheckBox::toggled, this, &PlanStage::Turned);
    Show();
}

void PlanStage::Record()
{
    // Depends on on(), so a switch that is off also removes lists written while it was on.
    on() ? RecordPlan(record_, run_) : RecordNoPlan(record_);
}

void PlanStage::Turned(bool checked)
{
    // Switching off is allowed at any time, and so is switching on again once the record holds the
    // plan. Only a started record without the plan refuses.
    if (checked && record_.started() && !record_.hasList(QStringLiteral("plan"))) {
        // The code on screen, shown before the first stop, includes no
        // plan: stops drawn by it now could not be checked against it.
        const QSignalBlocker blocker(switch_);
        // With signals blocked this does not enter Turned a second time, so the stored choice is
        // left as it was and Switched is not emitted.
        switch_->setChecked(false);
        ShowMessage(G("本次打开已经开始抽奖，校验码中不包含抽奖计划，不能再改为按计划抽奖。\r\n")
                        + G("请关闭本窗口后重新打开，在第一次抽奖之前勾选“按计划抽奖”。"),
                    0, G("温馨提示："));
        return;
    }
    // A failed save is reported but does not undo the choice, which still holds for this window.
    if (const WriteResult saved = SaveSwitch(ProgramSwitch::DrawByPlan, checked); !saved)
        TellWriteFailed(ProgramSettingsPath(), saved.reason);
    // A started record keeps its lists. Switching off after the first stop therefore leaves "plan"
    // in place, and that is what permits switching on again.
    if (!record_.started())
        Record();
    Show();
    emit Switched(checked);
}

QLabel* PlanStage::MakeLabel(const char* name, int pixelHeight, int weight)
{
    // As a child of the panel the label moves and hides with it, so panel_ has to exist before the
    // first call.
    auto* label = new QLabel(panel_);
    label->setObjectName(QString::fromUtf8(name));
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xff, 0xe6, 0x6d));
    label->setPalette(palette);
    stage_.SetFont(label, UiFont(pixelHeight, weight));
    return label;
}

void PlanStage::TakeLook()
{
    if (!panel_)
        return; // no plan to show
    // The classic stage's dark red, else the card of the event's theme.
    const EventLook& look = ShownLook();
    if (look.classic()) {
        panel_->setStyleSheet(
            QStringLiteral("#面板_抽奖计划 { background: rgba(120, 10, 4, 200); border-radius: 12px; }"));
    } else {
        const ThemeColours colours = look.colours();
        // darker(140) divides the brightness by 1.4, so a value of 210 becomes 150. The alpha of
        // 210 out of 255 below lets a little of the backdrop through.
        const QColor card = colours.card.darker(140);
        panel_->setStyleSheet(QStringLiteral("#面板_抽奖计划 { background: rgba(%1, %2, %3, 210); border: 2px solid %4;"
                                             " border-radius: 12px; }")
                                  .arg(card.red())
                                  .arg(card.green())
                                  .arg(card.blue())
                                  .arg(colours.accent.name()));
    }
}

bool PlanStage::on() const
{
    return switch_ && switch_->isChecked() && !run_.empty();
}

void PlanStage::Recount()
{
    // This opening's own journal is left out here and its changes are added from memory below.
    // With 2 places given elsewhere and 3 here the round counts 5; reading the journal as well
    // would make it 8.
    QHash<Text, qint64> given = PlanPlacesToday(RecordJournalPath(DrawKind::Roster, record_.commitment()));
    for (const PlanPlaceChange& change : PlanPlaceChanges(record_.Opening(false)))
        given[change.round] += change.places;
    run_.Recount(given);
}

void PlanStage::BeforeStop(RosterDraw& draw)
{
    // make_unique below builds the new lock before the old one is destroyed, so a lock left from
    // the stop before has to go first, or this copy could wait for itself.
    lock_.reset();
    // A redraw draws the places its forfeit gave back.
    const int index = draw.planRound() - 1;
    // A draw of no round has round 0 and so index -1; the range test keeps it away from the
    // lookups below.
    if (!on() || !draw.planned() || draw.redrawing() || index < 0 || index >= run_.rounds().size())
        return;
    // Taken before the recount and kept in lock_ after the return, so that a copy waiting for the
    // same lock cannot save between this count and what follows the stop.
    if (const QString path = ResultsLockPath(); !path.isEmpty())
        lock_ = std::make_unique<FileLock>(path, kLockWaitMs);
    Recount();
    const int left = std::max(0, run_.left(index));
    if (left >= draw.planCount())
        return;
    const PlanRound& round = run_.rounds().at(index);
    // With 5 people planned and 3 places left the draw is cut to 3, while its level, round, prize
    // and groups stay the same. With none left it is set to 0 and the message below is shown.
    draw.SetPlanned(round.level, index + 1, round.prize, left, draw.planGroups());
    if (left > 0)
        return;
    // Nothing is drawn, so nothing is recorded: the lock goes at once.
    lock_.reset();
    Show();
    ShowMessage(round.level + G(" 的名额已被另一个正在运行的抽奖程序抽完，本次没有抽取。"), 0, G("温馨提示："));
}

bool PlanStage::Prepare(RosterDraw& draw, RosterMode mode, const std::function<void()>& leaveOut)
{
    lock_.reset();
    if (!on()) {
        // An empty level and round 0 replace whatever an earlier planned draw had set, and true
        // lets the caller go on without the plan.
        draw.SetPlanned({}, 0, {}, 0);
        return true;
    }
    TellIfChanged();
    {
        // Another copy of the program may have drawn since: a round it
        // filled is not drawn here, and the hall sees it full first.
        const QString path = ResultsLockPath();
        // This lock covers only the recount and ends with the block. Places can still go to
        // another copy before the stop, which is why BeforeStop counts again under its own lock.
        const std::unique_ptr<FileLock> lock = path.isEmpty() ? nullptr : std::make_unique<FileLock>(path, kLockWaitMs);
        // Index and state are noted first because Recount may already move on to the next round.
        // Only a round that was open and is now full ends the draw here; one that was full before
        // goes on to PrepareRound.
        const int shown = run_.current();
        const bool open = !run_.finished(shown);
        Recount();
        if (open && run_.finished(shown)) {
            Show();
            ShowMessage(run_.rounds().at(shown).level + G(" 的名额已被另一个正在运行的抽奖程序抽完。"), 0,
                        G("温馨提示："));
            return false;
        }
    }
    Show();
    const bool ready = draw.PrepareRound(mode, leaveOut);
    Show();
    return ready;
}

void PlanStage::StepNext()
{
    if (!on())
        return;
    TellIfChanged();
    // The first call moves nothing when places are left; only then is the question put, and the
    // answer 0 repeats the step with the skip allowed. At the last round Next returns Edge, so no
    // question appears.
    if (run_.Next() == PlanRun::Step::Unfinished && ShowMessage(run_.UnfinishedQuestion(), 1, G("温馨提示：")) == 0)
        run_.Next(true);
    Show();
}

void PlanStage::TellIfChanged()
{
    // ChangedOnDisk is true only once, so calling this at each step and each draw does not repeat
    // the message.
    if (run_.ChangedOnDisk())
        ShowMessage(PlanRun::ChangedNotice(), 0, G("温馨提示："));
}

void PlanStage::StepPrevious()
{
    if (!on())
        return;
    TellIfChanged();
    // Going back needs no question: it leaves the counts alone and notes no skip.
    run_.Previous();
    Show();
}

bool PlanStage::HandleKey(const QKeyEvent* event, bool drawing)
{
    // With the plan off the arrow keys are reported as not handled, so the caller can still use
    // them.
    if ((event->key() != Qt::Key_Down && event->key() != Qt::Key_Up) || !on())
        return false;
    // A key held down would otherwise run through several rounds. Repeats and presses during a
    // draw do nothing, yet they still count as handled.
    if (!event->isAutoRepeat() && !drawing)
        event->key() == Qt::Key_Down ? StepNext() : StepPrevious();
    return true;
}

void PlanStage::AddMenuEntries(QMenu* menu, bool drawing)
{
    if (!on())
        return;
    menu->addSeparator();
    QAction* next = menu->addAction(QStringLiteral("下一轮（↓）"), this, &PlanStage::StepNext);
    // The same limit at which Next returns Edge: with 3 rounds, index 2 disables the entry. Both
    // entries are also disabled during a draw, as the keys are.
    next->setEnabled(!drawing && run_.current() + 1 < run_.rounds().size());
    QAction* previous = menu->addAction(QStringLiteral("上一轮（↑）"), this, &PlanStage::StepPrevious);
    previous->setEnabled(!drawing && run_.current() > 0);
}

void PlanStage::Place(const QRect& column, const QRect& excludeBox)
{
    if (!switch_)
        return;
    // As wide as its caption, its square on the right as in the rows above.
    const QRect at = stage_.Design(switch_);
    // The size hint is in the window's units, and dividing by the factor turns it into design
    // units. Rounding up and adding 2 keeps the caption whole: 151 at a factor of 1.5 gives 101 +
    // 2 = 103.
    const int width = int(std::ceil(switch_->sizeHint().width() / stage_.factor())) + 2;
    stage_.Place(switch_, QRect(excludeBox.x(), at.y(), width, at.height()));
    // On the left of the central column, as close as the window allows.
    const QRect panel = stage_.Design(panel_);
    // For a panel 410 wide, a column at 460 puts it at 26; a column at 430 would give -4, so it
    // stops at 6.
    stage_.Move(panel_, QPoint(std::max(6, column.x() - panel.width() - 24), panel.y()));
    Show();
}

QStringList PlanStage::ConsoleLines() const
{
    if (!on())
        return {};
    const int current = run_.current();
    const PlanRound& round = run_.round();
    // Two lines at least and four at most: the next round is left out at the last one, and the
    // announcement when it is empty.
    QStringList lines{QStringLiteral("第 %1 / %2 轮：%3　%4")
                          .arg(current + 1)
                          .arg(run_.rounds().size())
                          .arg(FromGbk(round.level), FromGbk(round.prize)),
                      FromGbk(run_.Progress())
                          + QStringLiteral("，还剩 %1 个名额").arg(std::max(0, run_.left(current)))};
    if (current + 1 < run_.rounds().size()) {
        const PlanRound& next = run_.rounds().at(current + 1);
        lines << QStringLiteral("下一轮：%1　%2").arg(FromGbk(next.level), FromGbk(next.prize));
    }
    if (!run_.announcement().isEmpty())
        lines << FromGbk(run_.announcement());
    return lines;
}

void PlanStage::Show()
{
    if (!panel_)
        return;
    panel_->setVisible(on());
    if (!on())
        return;
    const PlanRound& round = run_.round();
    const auto set = [](QLabel* label, const QString& text) {
        // Show runs after many events, often with nothing new, so equal texts are left alone and
        // cause no repaint.
        if (label->text() != text) {
            label->setText(text);
            label->setAccessibleName(text);
        }
    };
    set(level_, FromGbk(round.level));
    set(prize_, FromGbk(round.prize));
    set(progress_, FromGbk(run_.Progress()));
    // An announcement takes this line until it is cleared. Otherwise the size of the next stop is
    // shown, cut to the places left: 5 per stop with 3 left reads 3.
    QString notice = FromGbk(run_.announcement());
    if (notice.isEmpty())
        notice = QStringLiteral("第 %1 / %2 轮 · 每次抽取 %3 人%4")
                     .arg(run_.current() + 1)
                     .arg(run_.rounds().size())
                     .arg(std::min(round.perStop, std::max(0, run_.left(run_.current()))))
                     .arg(round.excludeWinners ? QStringLiteral(" · 排除已中奖") : QString());
    set(notice_, notice);
    // The prize's picture, as the other draws find it, at the box's size.
    const QSize box = picture_->size() * picture_->devicePixelRatioF();
    // Loading and scaling are repeated only for another prize or box size. The valid flag makes
    // the first call load even when the prize is empty and so equals the initial shownPicture_.
    if (!shownPictureValid_ || shownPicture_ != round.prize || shownBox_ != box) {
        shownPicture_ = round.prize;
        shownPictureValid_ = true;
        shownBox_ = box;
        const QImage image = QImage::fromData(ReadFileBytes(RosterDraw::PrizePicturePath(round.prize)));
        // Stays null when the picture is missing or unreadable; setting it then clears the label,
        // so the previous prize's picture does not remain.
        QPixmap pixmap;
        if (!image.isNull() && !box.isEmpty()) {
            pixmap = QPixmap::fromImage(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            // The image was scaled in device pixels: at a ratio of 1.5 a box of 200 by 180 holds
            // 300 by 270. The ratio makes it display at the box's own size.
            pixmap.setDevicePixelRatio(picture_->devicePixelRatioF());
        }
        picture_->setPixmap(pixmap);
    }
}

} // namespace xl
