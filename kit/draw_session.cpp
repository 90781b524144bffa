#include "kit/draw_session.h"

#include "data/evening_seal.h"
#include "data/program_settings.h"
#include "data/rehearsal.h"
#include "journal/results_save.h"
#include "kit/commitment_label.h"
#include "kit/event_look.h"
#include "kit/hall_numbers_box.h"
#include "kit/hall_show.h"
#include "kit/stage_look.h"
#include "kit/presenter_keys.h"
#include "kit/rehearsal_mark.h"
#include "kit/save_dialogs.h"
#include "kit/stage_console.h"
#include "kit/stage_projection.h"
#include "kit/winner_card.h"
#include "kit/winner_photos.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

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
    // Under a seal the opening draws from the sealed data only, keyed by the
    // evening's secret as well; a seal that fails lets nothing be drawn.
    if (const SealState seal = CheckSeal(); seal.is == SealState::Is::Fine) {
        record_.SetSeal(seal.seal->ToJson(), seal.secret);
        sealCode_ = seal.seal->Code();
        seal_ = std::make_unique<EveningSeal>(*seal.seal);
    } else if (seal.is != SealState::Is::None) {
        sealRefusal_ = seal.Sentence();
    }
    // The hall's numbers, asked for before the first stop when the organiser
    // chose so, and always under a seal.
    if (SwitchOn(ProgramSwitch::HallNumbers) || !sealCode_.isEmpty())
        hall_ = new HallNumbersBox(window, [this](const QByteArray& digits) {
            const bool taken = record_.SetHallDigits(digits);
            if (taken)
                Note(QStringLiteral("现场随机数"), {});
            return taken;
        });
    // The event's logo in the corner of every stage.
    logo_ = new LogoCorner(window);
    // A look chosen while the window is open shows at once.
    lookSaved_ = QObject::connect(&LookChanges::Current(), &LookChanges::saved, window, [this] { Relook(); });
    QObject::connect(projection_->hall(), &HallShow::lookRefused, window,
                     [this](const QString& sentence) { Note(QStringLiteral("活动外观"), sentence); });
    revealTimer_ = new QTimer(window);
    revealTimer_->setSingleShot(true);
    QObject::connect(revealTimer_, &QTimer::timeout, window, [this] { Reveal(true); });
    // Turned on while a result stands, the card shows it at once.
    QObject::connect(card_, &WinnerCard::switched, window, [this](bool on) {
        const bool busy = draw_ ? draw_->busy() : rolling_ && rolling_();
        if (on && lastCard_ && !busy && !revealing())
            card_->Show(*lastCard_);
    });
}

DrawSession::~DrawSession()
{
    QObject::disconnect(stopsTaken_);
    QObject::disconnect(lookSaved_);
    timers_->Run(nullptr);
    // The console goes before the results it shows.
    delete projection_.data();
}

void DrawSession::Attach(DrawModel& draw)
{
    QObject::disconnect(stopsTaken_);
    draw_ = &draw;
    draw.SetRandom(&record_.random());
    draw.SetGate([this] { return MayDraw(); });
    stopsTaken_ = QObject::connect(&draw, &DrawModel::stopped, window_, [this](const DrawStop& stop) { Take(stop); });
    QObject::connect(&draw, &DrawModel::note, window_, [this](const QString& sentence) { Note(sentence, sentence); });
    timers_->Run(&draw);
}

bool DrawSession::MayDraw()
{
    if (!sealRefusal_.isEmpty()) {
        Note(QStringLiteral("封存"), sealRefusal_);
        return false;
    }
    // A sealed rule turned in the window: nothing is drawn by another rule.
    if (seal_) {
        if (const QStringList changed = SwitchesChangedSince(*seal_); !changed.isEmpty()) {
            Note(QStringLiteral("封存"),
                 QStringLiteral("%1与封存 %2 时不同：请改回，或关闭窗口后在主窗口重新封存。")
                     .arg(changed.join(QStringLiteral("、")), sealCode_));
            return false;
        }
        Note(QStringLiteral("封存"), {});
    }
    if (hall_ && !hall_->taken()) {
        hall_->Ask();
        Note(QStringLiteral("现场随机数"), QStringLiteral("请先输入来宾报出的现场随机数，再开始抽奖。"));
        return false;
    }
    Note(QStringLiteral("现场随机数"), {});
    return true;
}

bool DrawSession::TakeHallDigits(const QString& typed)
{
    if (!hall_)
        return false;
    hall_->field()->setText(typed);
    hall_->Take();
    if (projection_ && projection_->console())
        projection_->console()->Refresh();
    return hall_->taken();
}

void DrawSession::Take(const DrawStop& stop)
{
    // Journaled before anything shows it; recorded next, with its key.
    if (stop.outcome) {
        journal_.Log(*stop.outcome);
        stops_.append(*stop.outcome);
    }
    if (!stop.entry.isEmpty())
        record_.AddStop(stop.entry);
    else
        record_.SetPending(stop.pending);
    if (stop.outcome)
        ShowCard(*stop.outcome);
}

void DrawSession::ShowCard(const StopOutcome& stop)
{
    // Shown once it is kept: every stop that won something, while the card is on.
    std::optional<CardContent> content = CardOf(stop);
    if (!content)
        return;
    lastCard_ = std::make_unique<CardContent>(std::move(*content));
    // The stage slows down onto the result first, the card on or off; the
    // result is the one just journaled, whatever the slow-down shows.
    celebrating_ = CelebrationOn();
    const int landing = celebrating_ && landing_ ? landing_(stop) : 0;
    if (landing > 0) {
        revealTimer_->start(landing);
        return;
    }
    Reveal(false);
}

void DrawSession::Reveal(bool landed)
{
    revealTimer_->stop();
    // A draw started while the stage slowed down takes the stage.
    if (!lastCard_ || !card_->isOn() || (landed && draw_ && draw_->busy()))
        return;
    card_->Show(*lastCard_);
    if (celebrating_)
        card_->Celebrate(quint32(stops_.size()) * 2654435761u + 1);
}

bool DrawSession::revealing() const
{
    return revealTimer_->isActive();
}

void DrawSession::SkipReveal()
{
    revealTimer_->stop();
}

void DrawSession::OpenOnScreens(ConsoleFacts facts)
{
    if (!facts.rolling)
        facts.rolling = [this] { return draw_ && draw_->busy(); };
    rolling_ = facts.rolling;
    if (!facts.key && draw_)
        facts.key = [this](DrawKey key) { draw_->HandleKey(key); };
    projection_->SetFacts({.rolling = std::move(facts.rolling),
                           .details = std::move(facts.details),
                           .code =
                               [this, rehearsal = InRehearsal()] {
                                   QString code = CommitmentLabel::Shown(record_.shortCommitment(), latestCode_);
                                   if (!sealCode_.isEmpty())
                                       code = CommitmentLabel::SealCaption(sealCode_) + QStringLiteral("　") + code;
                                   if (hall_ && hall_->taken())
                                       code += QStringLiteral("　") + hall_->shownLine();
                                   return rehearsal ? RehearsalMark::Caption() + QStringLiteral("（结果不计入）　") + code
                                                    : code;
                               },
                           .notes = [this] { return notes(); },
                           .stops = [this] { return stops_; },
                           .menu = std::move(facts.menu),
                           .mainKey = !facts.key ? std::function<void()>() : [this, key = std::move(facts.key)] {
                               if (revealing())
                                   return; // the slow-down lands first
                               if (!CardTakes(DrawKey::Space, false, false))
                                   key(DrawKey::Space);
                           },
                           .hallWanted = [this] { return hall_ && !hall_->taken(); },
                           .takeHall = [this](const QString& typed) { return TakeHallDigits(typed); },
                           .hallNote = [this] { return hall_ ? hall_->note() : QString(); }});
    projection_->Open();
}

void DrawSession::Note(const QString& key, const QString& text)
{
    const auto it = std::find_if(notes_.begin(), notes_.end(), [&](const auto& n) { return n.first == key; });
    if (it != notes_.end()) {
        if (it->second == text)
            return;
        if (text.isEmpty())
            notes_.erase(it);
        else
            it->second = text;
    } else if (!text.isEmpty()) {
        notes_.append({key, text});
    } else {
        return;
    }
    ShowNotes();
    if (projection_ && projection_->console())
        projection_->console()->Refresh();
}

QStringList DrawSession::notes() const
{
    QStringList texts;
    for (const auto& n : notes_)
        texts << n.second;
    return texts;
}

void DrawSession::ShowNotes()
{
    if (!notesLabel_) {
        notesLabel_ = new QLabel(window_);
        notesLabel_->setObjectName(QStringLiteral("标签_提示"));
        notesLabel_->setWordWrap(true);
        notesLabel_->setTextFormat(Qt::PlainText);
        notesLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
        notesLabel_->setStyleSheet(QStringLiteral(
            "QLabel { background: rgba(255, 248, 220, 230); color: #7a2e00; border: 1px solid #d0a050; padding: 6px; }"));
        QObject::connect(projection_->hall(), &HallShow::switched, notesLabel_, [this] { ShowNotes(); });
    }
    const QString text = notes().join(QLatin1Char('\n'));
    notesLabel_->setText(text);
    notesLabel_->setAccessibleName(text);
    // The window's own place, while the hall does not see it.
    const bool hallSees = projection_->projecting() || projection_->hall()->on();
    notesLabel_->setVisible(!text.isEmpty() && !hallSees);
    if (notesLabel_->isVisible()) {
        const int width = std::max(240, window_->width() / 3);
        notesLabel_->setFixedWidth(width);
        notesLabel_->adjustSize();
        notesLabel_->move(8, 8);
        notesLabel_->raise();
    }
    projection_->hall()->SetNotes(text);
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
    if (!sealCode_.isEmpty())
        code->SetSealCode(sealCode_);
    code->StayAbove(card_);
    record_.onCommitmentRenewed = [code](const QString& shown) { code->SetCommitment(shown); };
    record_.onStopCode = [this, code](qsizetype stop, const QString& shown) {
        latestCode_ = CommitmentLabel::StopCaption(stop, shown);
        code->SetLatestCode(latestCode_);
    };
    record_.onForfeitCode = [this, code](qsizetype stop, const QString& shown) {
        latestCode_ = CommitmentLabel::ForfeitCaption(stop, shown);
        code->SetLatestCode(latestCode_);
    };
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
    // While the stage slows down onto the result, a draw key does nothing.
    if (revealing() && key != DrawKey::None)
        return DrawKey::Taken;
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

void DrawSession::Relook()
{
    if (relook_)
        relook_();
    logo_->Place();
    card_->update();
    if (StageConsole* console = projection_->console())
        console->RefreshMiniature();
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
    // Sealed, the switch is the seal's (and every opening asks all the same).
    hall->setEnabled(sealCode_.isEmpty() && sealRefusal_.isEmpty());
    QObject::connect(hall, &QAction::toggled, [](bool on) { SaveSwitch(ProgramSwitch::HallNumbers, on); });
    if (addEntries)
        addEntries(&menu);
    projection_->AddMenuEntries(&menu);
    projection_->hall()->AddMenuEntries(&menu);
    menu.exec(globalPos);
}

void DrawSession::UsePeople(const QList<Person>& people)
{
    if (!photos_) {
        photos_ = new WinnerPhotos(window_);
        card_->SetPhotos(photos_);
    }
    // As large as a lone winner's photo on the screen the stage is on.
    const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    const double height = screen ? screen->geometry().height() * screen->devicePixelRatio() : 1080;
    photos_->Open(people, std::clamp(int(height * 0.45), 128, 720));
}

std::optional<CardContent> DrawSession::CardOf(const StopOutcome& stop) const
{
    // A forfeit, a spin cut off and the grid's " 再来一次!" win nothing.
    if (stop.forfeit)
        return std::nullopt;
    if (stop.kind == DrawKind::Grid && stop.cell <= 0)
        return std::nullopt;
    if (stop.kind == DrawKind::Wheel && stop.wheelLevel <= 0)
        return std::nullopt;
    if (stop.kind == DrawKind::Roster && stop.winners.isEmpty())
        return std::nullopt;
    CardContent content;
    content.headline = QStringLiteral("恭喜中奖！");
    content.level = FromGbk(stop.level).trimmed();
    content.prize = FromGbk(stop.prize).trimmed();
    if (stop.kind == DrawKind::Wheel && !stop.winners.isEmpty())
        content.level = FromGbk(stop.winners.first()).trimmed(); // the level's name, "一等奖"
    if (cardFacts_.prizePicture)
        content.prizePicture = cardFacts_.prizePicture(stop);
    if (stop.kind != DrawKind::Roster) {
        // "谢谢参与" (the wheel's empty level, the grid's filler) won nothing to congratulate on.
        if (content.prize == QStringLiteral("谢谢参与"))
            content.headline.clear();
        return content;
    }
    // Masked as the stage is, even when the choice could not be saved.
    const bool masked = cardFacts_.masked ? cardFacts_.masked() : SwitchOn(ProgramSwitch::HideDetails);
    static const PhotoBook nobody;
    const PhotoBook& book = photos_ ? photos_->book() : nobody;
    for (qsizetype i = 0; i < stop.winners.size(); ++i) {
        const Text& winner = stop.winners[i];
        const Text staffNumber = stop.staffNumbers.value(i).trimmed();
        qsizetype place = staffNumber.isEmpty() ? -1 : book.PersonOf(staffNumber);
        if (place < 0)
            place = book.PersonOf(winner);
        CardWinner shown;
        Text name = winner;
        Text group = stop.groups.value(i).trimmed();
        if (place >= 0) {
            const Person& person = book.people()[place];
            if (group.isEmpty())
                group = person.group.trimmed();
            shown.photo = book.FileOfPerson(place);
            shown.portrait = true;
        } else {
            shown.photo = book.FileOf(winner);
            shown.portrait = !shown.photo.isEmpty();
        }
        // The department stands under the name: the name as the list shows
        // it loses the department it carries ("张伟（销售部）").
        const Text carried = G("（") + group + G("）");
        if (!group.isEmpty() && name.endsWith(carried) && name.size() > carried.size())
            name.chop(carried.size());
        if (masked) {
            name = MaskShownName(name);
            shown.photo.clear(); // a face is a personal detail too
        }
        shown.name = FromGbk(name);
        shown.group = FromGbk(group);
        content.winners << shown;
    }
    return content;
}

bool DrawSession::Close()
{
    if (closed_)
        return true;
    closed_ = true;
    // A slow-down under way ends on its card (seen above the question).
    if (revealing())
        Reveal(true);
    // Nothing ticks while the question is open; what is decided is shown.
    timers_->Pause();
    if (draw_)
        draw_->Settle();
    const Text fileName = WinnersFileName(kind_);
    const SaveOutcome outcome = SaveDrawResults(stops_, fileName, &journal_, &record_);
    if (outcome == SaveOutcome::Failed || outcome == SaveOutcome::Kept) {
        closed_ = false;
        if (draw_)
            draw_->Resume();
        timers_->Resume();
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
