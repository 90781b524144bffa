#include "kit/draw_session.h"

#include "data/program_settings.h"
#include "data/rehearsal.h"
#include "journal/results_save.h"
#include "kit/commitment_label.h"
#include "kit/hall_numbers_box.h"
#include "kit/presenter_keys.h"
#include "kit/rehearsal_mark.h"
#include "kit/save_dialogs.h"
#include "kit/stage_projection.h"
#include "kit/winner_card.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

namespace xl {

DrawSession::DrawSession(DrawKind kind, QWidget* window, const QByteArray& root)
    : kind_(kind), window_(window), journal_(kind), record_(kind, root), card_(new WinnerCard(window)),
      timers_(std::make_unique<DrawTimers>(window))
{
    // The journal names the record, so a start after a crash files the record
    // with these results, and a failing disk is told once for both.
    journal_.SetRecord(&record_);
    // A failing disk is told at once: the draw goes on, and the results and
    // the whole record are saved at closing.
    journal_.OnTrouble([] {
        ShowMessage(
            G("无法写入中奖记录的备份文件，程序意外退出时本次的中奖记录可能丢失。\r\n请在关闭抽奖窗口时保存中奖信息。"),
            0, G("温馨提示："));
    });
    record_.onJournalTrouble = [] {
        ShowMessage(G("无法写入抽奖记录的备份文件（磁盘已满或无法写入），程序意外退出时本次的抽奖记录将不完整。\r\n")
                        + G("请清理磁盘空间，并在关闭抽奖窗口时保存中奖信息，抽奖记录会随之完整保存。"),
                    0, G("温馨提示："));
    };
    // A clock set back behind the last saved draw is told before drawing.
    WarnIfClockBehind();
    projection_ = new StageProjection(window);
    // A rehearsal's draws are marked on the stage, and on the console below.
    if (InRehearsal())
        new RehearsalMark(window, card_);
    // The hall's numbers, asked for before the first stop when the organiser
    // chose so.
    if (SwitchOn(ProgramSwitch::HallNumbers))
        hall_ = new HallNumbersBox(window, [this](const QByteArray& digits) { return record_.SetHallDigits(digits); });
}

DrawSession::~DrawSession()
{
    QObject::disconnect(stopsTaken_);
    timers_->Run(nullptr);
    // The console goes before the results it shows.
    delete projection_.data();
}

void DrawSession::Attach(DrawModel& draw)
{
    QObject::disconnect(stopsTaken_);
    draw_ = &draw;
    draw.SetRandom(&record_.random());
    stopsTaken_ = QObject::connect(&draw, &DrawModel::stopped, window_, [this](const DrawStop& stop) { Take(stop); });
    timers_->Run(&draw);
}

void DrawSession::Take(const DrawStop& stop)
{
    // Journaled before anything shows it; recorded next, with its key.
    if (stop.outcome)
        Stopped(*stop.outcome);
    if (!stop.entry.isEmpty())
        record_.AddStop(stop.entry);
}

void DrawSession::OpenOnScreens(ConsoleFacts facts)
{
    if (!facts.rolling)
        facts.rolling = [this] { return draw_ && draw_->busy(); };
    if (!facts.key && draw_)
        facts.key = [this](DrawKey key) { draw_->HandleKey(key); };
    projection_->SetFacts({.rolling = std::move(facts.rolling),
                           .details = std::move(facts.details),
                           .code =
                               [this, rehearsal = InRehearsal()] {
                                   QString code = CommitmentLabel::Caption(record_.shortCommitment());
                                   if (hall_ && hall_->taken())
                                       code += QStringLiteral("　") + hall_->shownLine();
                                   return rehearsal ? RehearsalMark::Caption() + QStringLiteral("（结果不计入）　") + code
                                                    : code;
                               },
                           .stops = [this] { return stops_; },
                           .menu = std::move(facts.menu),
                           .mainKey = !facts.key ? std::function<void()>() : [this, key = std::move(facts.key)] {
                               if (!CardTakes(DrawKey::Space, false, false))
                                   key(DrawKey::Space);
                           }});
    projection_->Open();
}

bool DrawSession::CardTakes(DrawKey key, bool cardTakesAnyKey, bool autoRepeat)
{
    if (!card_->isVisible() || (!cardTakesAnyKey && key == DrawKey::None))
        return false;
    // The card stays until the next key: that key only clears it.
    if (!autoRepeat)
        card_->Dismiss();
    return true;
}

void DrawSession::ShowCommitment()
{
    auto* code = new CommitmentLabel(record_.shortCommitment(), window_);
    code_ = code;
    code->StayAbove(card_);
    record_.onCommitmentRenewed = [code](const QString& shown) { code->SetCommitment(shown); };
    record_.onStopCode = [code](qsizetype stop, const QString& shown) { code->SetStopCode(stop, shown); };
}

void DrawSession::RefreshCommitment()
{
    if (code_)
        code_->SetCommitment(record_.shortCommitment());
}

DrawKey DrawSession::Read(const QKeyEvent* event, bool cardTakesAnyKey)
{
    const StageKey stage = ClassifyStageKey(event);
    if (HandleSwitchKey(event, stage, window_, card_))
        return DrawKey::Taken;
    DrawKey key = DrawKey::None;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = DrawKey::Enter; break;
    case Qt::Key_Space: key = DrawKey::Space; break;
    default:
        key = stage == StageKey::Main ? DrawKey::Main : stage == StageKey::Back ? DrawKey::Back : DrawKey::None;
        break;
    }
    if (CardTakes(key, cardTakesAnyKey, event->isAutoRepeat()))
        return DrawKey::Taken;
    // No draw before the hall's numbers: the key puts the cursor in their box.
    // In the box itself, Enter takes the digits.
    if (hall_ && !hall_->taken() && key != DrawKey::None && key != DrawKey::Back) {
        if (hall_->field()->hasFocus())
            return DrawKey::None;
        hall_->Ask();
        return DrawKey::Taken;
    }
    // A key held down does not repeat its action.
    if (event->isAutoRepeat() && key != DrawKey::None)
        return DrawKey::Taken;
    return key;
}

bool DrawSession::HandleKey(const QKeyEvent* event, bool cardTakesAnyKey)
{
    const DrawKey key = Read(event, cardTakesAnyKey);
    if (key == DrawKey::None)
        return false;
    if (draw_)
        draw_->HandleKey(key);
    return true;
}

void DrawSession::ShowMenu(const QPoint& globalPos, const std::function<void(QMenu*)>& addEntries)
{
    QMenu menu(projection_->owner());
    card_->AddMenuEntry(&menu);
    // From the next opening on: each asks the hall for digits first.
    QAction* hall = menu.addAction(QStringLiteral("开抽前请来宾报数（现场随机数）"));
    hall->setObjectName(QStringLiteral("菜单_现场随机数"));
    hall->setCheckable(true);
    hall->setChecked(SwitchOn(ProgramSwitch::HallNumbers));
    QObject::connect(hall, &QAction::toggled, [](bool on) { SaveSwitch(ProgramSwitch::HallNumbers, on); });
    if (addEntries)
        addEntries(&menu);
    projection_->AddMenuEntries(&menu);
    menu.exec(globalPos);
}

void DrawSession::Stopped(const StopOutcome& stop)
{
    journal_.Log(stop);
    stops_.append(stop);
}

bool DrawSession::Close()
{
    if (closed_)
        return true;
    closed_ = true;
    // Nothing ticks while the question is open; what is decided is shown.
    timers_->Pause();
    if (draw_)
        draw_->Settle();
    if (steps_.pause)
        steps_.pause();
    const Text fileName = WinnersFileName(kind_);
    const SaveOutcome outcome = SaveDrawResults(stops_, fileName, &journal_, &record_);
    if (outcome == SaveOutcome::Failed || outcome == SaveOutcome::Kept) {
        closed_ = false;
        if (draw_)
            draw_->Resume();
        timers_->Resume();
        if (steps_.stay)
            steps_.stay();
        return false;
    }
    // Not saved: the record still tells that this opening drew.
    if (outcome == SaveOutcome::Declined) {
        QString recordPath;
        if (const WriteResult filed = record_.FileDiscarded(fileName, &recordPath); !filed && !recordPath.isEmpty())
            TellWriteFailed(recordPath, filed.reason);
    }
    journal_.Finish();
    record_.Finish();
    return true;
}

} // namespace xl
