#include "roster/roster_draw_window.h"

#include "data/program_settings.h"
#include "data/winners.h"
#include "journal/journal.h"
#include "roster/plan_progress.h"
#include "roster/plan_record.h"
#include "roster/roster_record.h"
#include "roster/roster_sphere.h"
#include "pictures/builtin.h"
#include "kit/design_stage.h"
#include "kit/fonts.h"
#include "kit/png_control.h"
#include "kit/presenter_keys.h"
#include "kit/stage_command.h"
#include "kit/hall_show.h"
#include "kit/event_look.h"
#include "kit/name_reel.h"
#include "kit/stage_look.h"
#include "kit/stage_projection.h"
#include "kit/winner_card.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace xl {

namespace {

constexpr int kDesignWidth = 954;
constexpr int kDesignHeight = 653;
// The stage's height in design units on a 16:9 screen.
constexpr int kDesignHeightForHall = DesignStage::kDesignHeight;

} // namespace

RosterDrawWindow::RosterDrawWindow(ProgramState& state, QWidget* parent)
    : QDialog(parent), state_(state), draw_(state, this)
{
    setObjectName(QStringLiteral("RosterDrawWindow"));
    setWindowTitle(QStringLiteral("姓名号码抽奖"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setGeometry(50, 50, kDesignWidth, kDesignHeight);

    ui_ = MakeRosterControls(this, stage_);
    designedRolling_ = stage_.Design(ui_.rollLabel);
    resultLine_ = new QLabel(this);
    resultLine_->setObjectName(QStringLiteral("标签_中奖结果"));
    resultLine_->setTextFormat(Qt::PlainText);
    resultLine_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    resultLine_->setWordWrap(true);
    resultLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A result is read from the back of the hall: 4.4 % of the stage's height.
    stage_.SetLegibleFont(resultLine_, UiFont(34, QFont::Bold), kResultShare);
    resultLine_->hide();
    connect(session_.projection()->hall(), &HallShow::switched, this, [this] {
        RosterRelayout();
        ShowResultLine();
    });
    png_ = new PngControl(this);
    connect(CommandOf(ui_.redrawButton), &QAction::triggered, this, [this] {
        // The question opens beside the controls, not over the winners on
        // the stage (on the console when the stage is projected).
        const ScopedDialogAnchor near(ui_.redrawButton);
        // A redraw for some absent winners is a draw: "排除已中奖" applies.
        if (amends_.RedrawForAbsentWinners([this] { PrepareDraw(draw_.keyMode()); })) {
            CommandOf(ui_.redrawButton)->setEnabled(false);
            marks_.Show();
        }
    });

    // The session takes every stop (its choices from that stop's key of the
    // record's chain), runs the draw's timers and passes it the draw keys.
    session_.Attach(draw_);
    // In the event's looks, several names roll at once and the stop slows
    // down onto its winners before the card comes.
    celebrate_ = CelebrationOn();
    reel_ = new NameReel(this);
    if (celebrate_)
        session_.SetLanding([this](const StopOutcome& stop) { return LandReel(stop); });
    // Landed: the card names the winners from here (a lone winner stays on
    // the label); with the card off the reel keeps showing them.
    connect(reel_, &NameReel::landed, this, [this] {
        if (session_.card()->isOn() || reel_->slotCount() == 1)
            reel_->Stop();
        ShowReel();
        ShowResultLine();
    });
    // Shown once the session has journaled and recorded it; the round's
    // places are free for other copies of the program from then on.
    connect(&draw_, &DrawModel::stopped, this, [this](const DrawStop& stop) {
        plan_->AfterStop();
        plan_->Show();
        if (!stop.outcome || stop.outcome->forfeit)
            return;
        CommandOf(ui_.redrawButton)->setEnabled(!amends_.lastWinners().isEmpty());
        marks_.StopRecorded(*stop.outcome);
    });
    // A draw button starts its draw, and the keys start that mode from then on.
    connect(CommandOf(ui_.numberButton), &QAction::triggered, this, [this] { draw_.Start(RosterMode::Number); });
    connect(CommandOf(ui_.nameButton), &QAction::triggered, this, [this] { draw_.Start(RosterMode::Name); });
    connect(CommandOf(ui_.stopButton), &QAction::triggered, this, [this] { draw_.Stop(); });
    connect(ChoiceOf(ui_.combo), &QAction::triggered, this,
            [this] { draw_.ChooseFixedPrize(ToGbk(ui_.combo->currentText())); });
    // The boxes act on their state, however it was changed (mouse, keyboard,
    // assistive technology).
    connect(ui_.fixedBox, &QCheckBox::toggled, this, [this](bool checked) { draw_.ToggleFixedPrize(checked); });
    connect(ui_.noPictureBox, &QCheckBox::toggled, this, [this](bool checked) { draw_.ToggleNoPicture(checked); });

    ui_.excludeBox = MakeExcludeBox(this, stage_);
    // The choice is the organiser's, kept from one opening to the next; the
    // box tells at once how many it leaves out.
    ui_.excludeBox->setChecked(SwitchOn(ProgramSwitch::LeaveOutEarlierWinners));
    connect(ui_.excludeBox, &QCheckBox::toggled, this, [this](bool checked) {
        if (const WriteResult saved = SaveSwitch(ProgramSwitch::LeaveOutEarlierWinners, checked); !saved)
            TellWriteFailed(ProgramSettingsPath(), saved.reason);
        ShowExcludedCount();
        Changed(); // the pool on show counts them or not
    });
    plan_ = new PlanStage(this, stage_, state_, session_.record());
    draw_.SetPlan(&plan_->run());
    connect(plan_, &PlanStage::Switched, this, [this] {
        session_.RefreshCommitment();
        RosterRelayout(); // the hall's stage keeps clear of the plan's panel
        Changed();
    });
    setFocusPolicy(Qt::StrongFocus);
    // The presenter's keys reach the draw wherever the keyboard focus is.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // RosterOpen: the picture box, the welcome picture and the lists.
    png_->Attach(ui_.pictureBox);
    draw_.Open();
    session_.UsePeople(state_.roster.people);
    session_.SetCardFacts(
        {.prizePicture =
             [this](const StopOutcome&) { return draw_.picture() == RosterPicture::Prize ? png_->image() : QImage(); },
         .masked = [this] { return people_ && people_->masking(); }});
    ShowScaledPictures();
    RecordRosterLists(session_.record(), state_);
    RecordPeople(session_.record(), state_);
    // The records of the event's earlier days, whose winners "排除已中奖"
    // may leave out after midnight.
    // When the event began, when not at the start of the day: the places
    // and winners before it are an earlier event's.
    if (const QDateTime begun = CurrentEvent().start;
        begun != QDateTime(CurrentServices().clock->Now().date(), QTime(0, 0)))
        session_.record().AddItemsList(QStringLiteral("event"), QStringLiteral("当前活动.ini"),
                                       {begun.toString(Qt::ISODate).toLatin1()});
    if (const TextList earlier = EarlierEventRecords(); !earlier.isEmpty())
        session_.record().AddItemsList(QString::fromLatin1(kEventRecordsRole), QStringLiteral("中奖记录"), earlier);
    plan_->Record();
    people_ = new PeopleStage(this, stage_, draw_);
    // The pool on show leaves out whom the next start leaves out: the plan's
    // round says whether, otherwise the box.
    people_->SetLeavingOut([this] {
        const bool leaving = plan_->on() ? plan_->run().round().excludeWinners : ui_.excludeBox->isChecked();
        return leaving ? amends_.PendingEarlierWinners(session_.journal().FilePath()) : QSet<Text>();
    });
    connect(people_, &PeopleStage::Changed, this, [this] { shownLabel_.clear(), Changed(); });
    // In a look of the event's, the pool turns on a sphere while it rolls.
    sphere_ = new RosterSphere(
        {.window = this,
         .draw = &draw_,
         .card = session_.card(),
         .shown = [this](const Text& entry) { return people_->Shown(entry); },
         .prize = [this] { return draw_.picture() == RosterPicture::Prize ? png_->image() : QImage(); },
         .standIns = {ui_.rollLabel, ui_.caption, ui_.pictureBox, resultLine_}});
    session_.ShowCommitment();
    ShowExcludedCount();
    TakeLook();
    session_.SetRelook([this] { TakeLook(); });
    Changed();
}

RosterDrawWindow::~RosterDrawWindow() = default;

void RosterDrawWindow::TakeLook()
{
    if (EventTitle::CoverBanner(ui_.banner))
        ui_.banner->setPixmap(QPixmap());
    const ThemeColours colours = ShownLook().colours();
    for (const auto& [label, colour] : {std::pair<QLabel*, QColor>{resultLine_, colours.result},
                                        std::pair<QLabel*, QColor>{ui_.rollLabel, colours.rolling}}) {
        QPalette coloured = label->palette();
        coloured.setColor(QPalette::WindowText, colour);
        label->setPalette(coloured);
    }
    plan_->TakeLook();
    backgroundFor_ = QSize(); // made again at the next paint
    RosterRelayout(); // the banner, the reel's colours and the signboard
    update();
}

void RosterDrawWindow::LabelChanged()
{
    // The sphere, when it turns, shows the names instead (and flies the winners to the card).
    const bool sphere = RosterSphere::Wanted() && draw_.state().roster.drawMode == 0;
    if (celebrate_ && draw_.rolling() && !sphere) {
        if (reel_->state() != NameReel::State::Rolling)
            StartReel();
        reel_->SetPosition(draw_.state().roster.rollIndex - 1);
    }
    // Constant work per roll tick: one label text when the entry changed.
    if (!draw_.label().isSharedWith(shownLabel_)) {
        shownLabel_ = draw_.label();
        ShowLabel();
    }
}

void RosterDrawWindow::ShowLabel()
{
    // Masked only when it names someone: the draw's own texts stay whole.
    ui_.rollLabel->setText(FromGbk(draw_.labelIsEntry() ? people_->Shown(shownLabel_) : shownLabel_));
}

void RosterDrawWindow::PictureChanged()
{
    switch (draw_.picture()) {
    case RosterPicture::Welcome: {
        const QImage sign = LookSignPicture(QSize(200, 200), stage_.pixelScale());
        png_->SetImage(sign.isNull() ? BuiltinImageFor("roster_welcome.png", stage_.pixelScale()) : sign);
    }
        png_->SetBackType(2);
        break;
    case RosterPicture::Empty: png_->SetImage(QImage()); break;
    case RosterPicture::Prize: {
        // Each prize picture is read and decoded once per opening.
        auto it = prizeImages_.find(draw_.pictureName());
        if (it == prizeImages_.end())
            it =
                prizeImages_.insert(draw_.pictureName(),
                                    QImage::fromData(ReadFileBytes(RosterDraw::PrizePicturePath(draw_.pictureName()))));
        png_->SetImage(*it);
        png_->SetBackType(1);
        break;
    }
    }
}

bool RosterDrawWindow::Starting(RosterMode mode)
{
    if (!PrepareDraw(mode))
        return false;
    // The winners of the last stop can no longer be redrawn.
    CommandOf(ui_.redrawButton)->setEnabled(false);
    // A draw started with a button takes the card away (a key only closes it).
    session_.card()->Dismiss();
    session_.SkipReveal();
    reel_->Stop();
    ShowReel();
    return true;
}

void RosterDrawWindow::StartReel()
{
    // One slot per winner of the stop to come.
    const int count = draw_.redrawing() ? 1
        : draw_.planned()               ? draw_.planCount()
                                        : int(TextToInteger(WinnersPerStop()));
    reel_->Roll(std::max(1, count), draw_.state().roster.drawPool.size(), [this](qsizetype place) {
        const TextList& pool = draw_.state().roster.drawPool;
        return place < pool.size() ? FromGbk(people_->Shown(pool[place])) : QString();
    });
    ShowReel();
}

int RosterDrawWindow::LandReel(const StopOutcome& stop)
{
    if (stop.forfeit || stop.winners.isEmpty())
        return 0;
    QStringList winners;
    for (const Text& winner : stop.winners)
        winners << FromGbk(people_->Shown(winner));
    const int ms = reel_->Land(winners);
    ShowReel();
    // The reveal's sound comes with the landing.
    draw_.music().HoldReveal(ms);
    return ms;
}

void RosterDrawWindow::ShowReel()
{
    // The reel stands where the rolling label does, in its place.
    // Several names take the label's band and the results column under it
    // (which would tell the winners before the reel lands on them).
    const QRect label = stage_.Design(ui_.rollLabel);
    const QRect column = stage_.Design(ui_.column);
    reel_->SetPlaces(ui_.rollLabel->geometry(),
                     stage_.ToWindow(QRect(column.left() - 16, label.top() - 6, column.width() + 32,
                                           column.bottom() - label.top() + 6)));
    reel_->SetLook(ui_.rollLabel->font(), ShownLook().colours().rolling, ShownLook().colours().accent);
    const bool covering = reel_->isVisible();
    ui_.rollLabel->setVisible(!covering);
    // The hall's stage shows neither the entry's caption nor the column.
    if (session_.projection()->hall()->on())
        return;
    ui_.caption->setVisible(!covering || reel_->slotCount() == 1);
    ui_.column->setVisible(!covering || (reel_->slotCount() == 1 && reel_->state() != NameReel::State::Landing));
}

bool RosterDrawWindow::PrepareDraw(RosterMode mode)
{
    // Drawing by the plan, the round says whether earlier winners are out.
    if (plan_->on())
        return plan_->Prepare(draw_, mode, [this] { LeaveOutEarlierWinners(true); });
    plan_->Prepare(draw_, mode, {});
    LeaveOutEarlierWinners();
    return true;
}

int RosterDrawWindow::Ask(const Text& text, int buttons, const Text& title)
{
    return ShowMessage(text, buttons, title);
}

void RosterDrawWindow::Stopping()
{
    // The names the reel passes before the winners, read while the pool stands.
    if (reel_->state() == NameReel::State::Rolling) {
        const RosterState& roster = draw_.state().roster;
        reel_->Hold(
            roster.rollIndex - 1, roster.drawPool.size(),
            [&roster, this](qsizetype place) { return FromGbk(people_->Shown(roster.drawPool[place])); },
            1000.0 / RosterDraw::kRollMs);
    }
    // A round's places are counted again as the stop draws them.
    plan_->BeforeStop(draw_);
    // A stop with winners makes them the ones a redraw would replace.
    amends_.Forget();
    CommandOf(ui_.redrawButton)->setEnabled(false);
}

Text RosterDrawWindow::WinnersPerStop() const
{
    return ToGbk(ui_.countBox->text());
}

void RosterDrawWindow::StopOver()
{
    // Nobody drawn: the reel has nothing to land on.
    if (reel_->state() == NameReel::State::Held) {
        reel_->Stop();
        ShowReel();
    }
    plan_->AfterStop();
    sphere_->StopOver();
}

void RosterDrawWindow::Changed()
{
    if (!people_)
        return; // still opening: shown once all is made
    if (draw_.label() != shownLabel_ || shownLabel_.isEmpty()) {
        shownLabel_ = draw_.label();
        ShowLabel();
    }
    ui_.caption->setText(FromGbk(draw_.caption()));
    // The names on the stage are masked while "隐藏个人信息" is on.
    people_->ShowColumn(ui_.column, draw_.results());
    ShowResultLine();
    people_->Show(plan_->on() ? &plan_->run().round() : nullptr, draw_.rolling());
    // The organiser's, never the hall's: on the console when projected.
    session_.Note(QStringLiteral("示例名单"), people_->sampleNotice());
    CommandOf(ui_.stopButton)->setEnabled(draw_.stopEnabled());
    // Drawing by plan, the round rules the count and the exclusion (its
    // panel says them): their controls are not shown meanwhile.
    ui_.countBox->setEnabled(!plan_->on());
    for (QWidget* ruled : std::initializer_list<QWidget*>{ui_.countBox, ui_.countLabel, ui_.excludeBox})
        ruled->setVisible(!plan_->on());
    plan_->Show();
    CommandOf(ui_.nameButton)->setEnabled(draw_.nameButtonEnabled());
    if (draw_.comboItems() != shownComboItems_) {
        shownComboItems_ = draw_.comboItems();
        ui_.combo->clear();
        for (const Text& item : shownComboItems_)
            ui_.combo->addItem(FromGbk(item));
    }
    const int chosen = draw_.comboText().isEmpty() ? -1 : int(shownComboItems_.indexOf(draw_.comboText()));
    if (ui_.combo->currentIndex() != chosen)
        ui_.combo->setCurrentIndex(chosen);
    ui_.combo->setVisible(draw_.comboVisible());
    if (ui_.combo->isVisible())
        ui_.combo->raise();
}

void RosterDrawWindow::ShowResultLine()
{
    QString line;
    QString shown;
    const QList<StopOutcome>& stops = session_.stops();
    if (!stops.isEmpty() && !stops.last().forfeit && !stops.last().winners.isEmpty()) {
        QStringList winners;
        for (const Text& winner : stops.last().winners)
            winners << FromGbk(people_ ? people_->Shown(winner) : winner);
        line = QStringLiteral("恭喜 ") + winners.join(QStringLiteral("、"));
        const QString prize = stops.last().prize.isEmpty() ? QString() : FromGbk(stops.last().prize);
        if (!prize.isEmpty())
            line += QStringLiteral(" 获得 ") + prize;
        // For the hall: a name is never cut at the end of a line; the names
        // fill as many lines as they need, the prize has its own line.
        const QFontMetrics metrics(resultLine_->font());
        const int width = std::max(1, resultLine_->width());
        QStringList lines{QStringLiteral("恭喜")};
        for (const QString& winner : winners) {
            const QString longer = lines.last() + QStringLiteral("　") + winner;
            if (metrics.horizontalAdvance(longer) <= width || lines.last().isEmpty())
                lines.last() = longer;
            else
                lines << winner;
        }
        if (!prize.isEmpty())
            lines << QStringLiteral("获得 ") + prize;
        shown = lines.join(QLatin1Char('\n'));
    }
    if (resultLine_->text() != shown) {
        resultLine_->setText(shown);
        resultLine_->setAccessibleName(line);
    }
    const bool landing = reel_ && reel_->state() == NameReel::State::Landing;
    resultLine_->setVisible(session_.projection()->hall()->on() && !line.isEmpty() && !landing);
}

void RosterDrawWindow::RosterRelayout()
{
    const bool hall = session_.projection()->hall()->on();
    if (!hall) {
        // The window's own layout, as designed.
        stage_.Place(ui_.rollLabel, designedRolling_);
        ui_.caption->show();
        stage_.SetLegibleFont(ui_.rollLabel, UiFont(62, QFont::Bold), kRollingShare);
        stage_.SetLegibleFont(resultLine_, UiFont(34, QFont::Bold), kResultShare);
        resultLine_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    PlaceRosterControls(ui_, stage_);
    const QRect column = stage_.Design(ui_.column);
    plan_->Place(column, stage_.Design(ui_.excludeBox));
    if (people_)
        people_->Place(column);
    if (hall)
        PlaceHallShow();
    else
        stage_.Place(resultLine_, QRect(column.x() - 150, column.y() + 4, column.width() + 300, 100));
    if (reel_)
        ShowReel();
    ShowResultLine(); // its lines break at the new width
}

void RosterDrawWindow::PlaceHallShow()
{
    // The hall sees no column, check box or button: the rolling entry takes
    // the middle of the stage, large, and the result the room below it, down
    // to the codes along the bottom edge. On 4:3 the extra height goes
    // between them. A plan's panel keeps the left side; the entry and the
    // result then stay clear of it, centred all the same.
    const int width = stage_.designWidth();
    const int height = stage_.designHeight();
    int side = 48;
    if (auto* panel = findChild<QWidget*>(QStringLiteral("面板_抽奖计划")); panel && panel->isVisibleTo(this))
        side = std::max(side, stage_.Design(panel).right() + 20);
    const int band = std::max(120, width - 2 * side);
    const int spare = std::max(0, height - kDesignHeightForHall);
    const int rollTop = 300 + spare / 4;
    // "姓名：" / "号码：" names a field of the window's form: the hall sees
    // the entry alone.
    ui_.caption->hide();
    const int rollHeight = 150;
    stage_.Place(ui_.rollLabel, QRect((width - band) / 2, rollTop + 30, band, rollHeight));
    stage_.SetLegibleFont(ui_.rollLabel, UiFont(112, QFont::Bold), kRollingShare);
    const int resultTop = rollTop + 30 + rollHeight + 36 + spare / 4;
    // The codes along the bottom edge keep their two lines.
    const int resultBottom = height - 56;
    stage_.Place(resultLine_, QRect((width - band) / 2, resultTop, band, std::max(60, resultBottom - resultTop)));
    // Larger than the window's own result, in the middle of its room.
    stage_.SetLegibleFont(resultLine_, UiFont(46, QFont::Bold), kResultShare);
    resultLine_->setAlignment(Qt::AlignCenter);
    if (people_)
        people_->PlaceForHall(QRect((width - band) / 2, rollTop + 30 + rollHeight, band, 30),
                              QRect((width - band) / 2, rollTop, band, 30));
}

void RosterDrawWindow::LeaveOutEarlierWinners(bool evenUnticked)
{
    if (!ui_.excludeBox->isChecked() && !evenUnticked)
        return;
    const qsizetype excluded = amends_.LeaveOutEarlierWinners(session_.journal().FilePath());
    // A round of the plan leaves them out with the box unticked: its caption stays.
    if (ui_.excludeBox->isChecked())
        ShowExcludeCount(ui_.excludeBox, stage_, excluded);
}

void RosterDrawWindow::ShowExcludedCount()
{
    ShowExcludeCount(ui_.excludeBox, stage_,
                     ui_.excludeBox->isChecked() ? amends_.CountEarlierWinners(session_.journal().FilePath()) : -1);
}

void RosterDrawWindow::ShowScaledPictures()
{
    const double factor = stage_.factor();
    png_->SetScale(factor);
    // The banner made at the box's size in device pixels.
    const double dpr = devicePixelRatioF();
    QPixmap banner = QPixmap::fromImage(ScaledPixels(BuiltinImageFor("roster_banner.png", stage_.pixelScale()),
                                                     (QSizeF(ui_.banner->size()) * dpr).toSize()));
    banner.setDevicePixelRatio(dpr);
    if (!ui_.banner->findChild<EventTitle*>())
        ui_.banner->setPixmap(banner);
    ScaleCheckBoxes(ui_, stage_);
    if (draw_.picture() == RosterPicture::Welcome)
        PictureChanged();
}

void RosterDrawWindow::ShowFilling()
{
    FillScreen(this);
    session_.OpenOnScreens({.rolling = {},
                            .details = [this] { return plan_->ConsoleLines() + people_->ConsoleLines(); },
                            .menu = {},
                            .key = {}});
}

void RosterDrawWindow::contextMenuEvent(QContextMenuEvent* event)
{
    session_.ShowMenu(event->globalPos(), [this](QMenu* menu) { AddPlanMenuEntries(menu); });
}

bool RosterDrawWindow::HandleStageKey(QKeyEvent* event)
{
    // 1 to 9 mark the last stop's winner of that place as absent (again:
    // not absent), unless the count box takes the digit.
    if (event->key() >= Qt::Key_1 && event->key() <= Qt::Key_9 && focusWidget() != ui_.countBox
        && event->modifiers() == Qt::NoModifier && amends_.lastWinners().size() > event->key() - Qt::Key_1) {
        if (!event->isAutoRepeat())
            marks_.Toggle(event->key() - Qt::Key_1);
        return true;
    }
    if (event->key() == Qt::Key_Delete && focusWidget() != ui_.countBox) {
        session_.card()->Dismiss();
        if (!event->isAutoRepeat())
            CommandOf(ui_.redrawButton)->trigger(); // nothing while it is disabled
        return true;
    }
    if (plan_->HandleKey(event, draw_.rolling()))
        return true;
    if (!session_.HandleKey(event))
        return false;
    // A draw key takes the keyboard from the count box.
    if (focusWidget() == ui_.countBox)
        setFocus();
    return true;
}

bool RosterDrawWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A click on a winner line of the last stop marks that winner absent
    // for "弃奖重抽" (a second click: present again).
    if (event->type() == QEvent::MouseButtonPress && watched == ui_.column->viewport()
        && marks_.Press(static_cast<QMouseEvent*>(event)))
        return true;
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The count box keeps its cursor keys.
        const bool cursorKey = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
        if (!(watched == ui_.countBox && cursorKey) && HandleStageKey(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void RosterDrawWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape is a draw key too: the draw closes only through the save question.
    if (!HandleStageKey(event))
        QDialog::keyPressEvent(event);
}

void RosterDrawWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const bool rescaled = stage_.Fit();
    RosterRelayout();
    if (rescaled)
        ShowScaledPictures();
}

void RosterDrawWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const double dpr = devicePixelRatioF();
    if (backgroundFor_ != size() || background_.devicePixelRatio() != dpr) {
        // Scaled once per window size, not per paint, at the screen's resolution.
        const QSize pixels = (QSizeF(size()) * dpr).toSize();
        const QImage looked = StageBackdrop(DrawKind::Roster, pixels);
        background_ = QPixmap::fromImage(
            looked.isNull() ? ScaledPixels(BuiltinImageFor("roster_background.jpg", stage_.pixelScale()), pixels)
                            : looked);
        background_.setDevicePixelRatio(dpr);
        backgroundFor_ = size();
    }
    DrawExposed(painter, QPoint(0, 0), background_, event->rect());
}

void RosterDrawWindow::done(int result)
{
    if (!session_.Close())
        return;
    draw_.Close();
    QDialog::done(result);
}

} // namespace xl
