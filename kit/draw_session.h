#pragma once
// What every draw window keeps beside its stage: the results journal and the
// draw record of this opening, the code on screen, the winner card and its
// menu entry, the draw keys, the draw's timers, and the close sequence
// (close, the save question, saving, then finishing or staying open). The
// three windows use it alike, so a change to how a draw's results are kept
// is made here once.
//
// The protocol between a window, its draw and the session: the window hands
// its draw (a DrawModel) to Attach before opening it. From then on the
// session journals and records every stop the draw reports with its
// stopped() signal (the window only shows it: its own connection to that
// signal runs after the session's), runs the timers the draw asks for with
// timerChanged(), passes the draw keys to it (HandleKey), and closes it:
// the window's done() asks Close(), the one way a draw window closes (the
// close box, "退出", the program's close); no question is ever asked from a
// destructor.
#include "data/draw_key.h"
#include "data/people.h"
#include "data/stop_outcome.h"
#include "data/winners.h"
#include "journal/draw_model.h"
#include "journal/draw_record.h"
#include "journal/journal.h"
#include "kit/draw_timers.h"
#include "kit/stage_projection.h"

#include <QImage>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QMenu;
class QTimer;
class QWidget;

namespace xl {

class CommitmentLabel;
struct EveningSeal;
class HallNumbersBox;
class LogoCorner;
class WinnerCard;
class WinnerPhotos;
struct CardContent;

class DrawSession {
public:
    // Opens the journal and the record of a draw of `kind` in `window`,
    // and puts the winner card on the window. `root` is the secret root of
    // the record's key chain (DrawRecord).
    DrawSession(DrawKind kind, QWidget* window, const QByteArray& root = NewSeed());
    ~DrawSession();
    DrawSession(const DrawSession&) = delete;
    DrawSession& operator=(const DrawSession&) = delete;

    ResultsJournal& journal() { return journal_; }
    DrawRecord& record() { return record_; }
    WinnerCard* card() const { return card_; }

    // The window's draw: every choice of its stops comes from the record's
    // keyed stream, its stops are taken here, its timers run here and the
    // draw keys go to it. Before the draw opens (opening arms timers), and
    // before the window's own connections to its stopped() signal.
    void Attach(DrawModel& draw);
    DrawTimers& timers() { return *timers_; }

    // What the winner card shows of a stop beside its outcome: the picture
    // the stage shows for the stop's prize (none: no picture), and
    // `masked`: whether the stage hides personal details now (none: as
    // "隐藏个人信息" is saved).
    struct CardFacts {
        std::function<QImage(const StopOutcome&)> prizePicture;
        std::function<bool()> masked;
    };
    void SetCardFacts(CardFacts facts) { cardFacts_ = std::move(facts); }
    // The people of the opening: the card names each winner's department
    // and shows their photo (read ahead from now on, never at a stop).
    void UsePeople(const QList<Person>& people);
    WinnerPhotos* photos() const { return photos_; }
    // The card of a stop (its 奖项, prize and picture, and each winner with
    // department and photo, masked while "隐藏个人信息" is on); nothing
    // when the stop won nothing. Every stop shows it while the card is on.
    std::optional<CardContent> CardOf(const StopOutcome& stop) const;
    // The moment of celebration (CelebrationOn): `land` starts the stage's
    // slow-down onto a stop already drawn and returns how long it lasts in
    // ms (0: none); the card comes when it has landed, with confetti. While
    // it slows down, a draw key is taken and does nothing (no new draw, no
    // card closed, the result unchanged): a presenter's second press in
    // the slow-down is not the next draw's. A draw that shows its result
    // itself (the wheel) lands at once.
    void SetLanding(std::function<int(const StopOutcome&)> land) { landing_ = std::move(land); }
    // How the window takes the event's look: at its opening, and again
    // whenever a look is saved while it is open (chosen in its menu's
    // "活动外观"). The session itself follows with the logo, the winner card
    // and the console's miniature. The draw, its results and its record are
    // not touched: a roll under way rolls on.
    void SetRelook(std::function<void()> relook) { relook_ = std::move(relook); }
    // Shows the look saved now on the open window (what a save sets off).
    void Relook();
    bool revealing() const;
    // A draw started meanwhile (a button): the slow-down's card does not come.
    void SkipReveal();
    // The outcomes of the stops taken so far.
    const QList<StopOutcome>& stops() const { return stops_; }

    // Shows the code the record commits to, in the window's corner, and
    // follows it when the key chain is renewed. Called once the record
    // holds the opening's lists.
    void ShowCommitment();
    // The opening's lists changed before its first stop: the code on screen
    // follows them.
    void RefreshCommitment();

    // Reads a key pressed on the stage. With `cardTakesAnyKey`, every key
    // clears a winner card on show; otherwise only the draw keys do.
    DrawKey Read(const QKeyEvent* event, bool cardTakesAnyKey = false);
    // Read, then the attached draw's step for a step key (DrawModel's key
    // map). True when the key was a draw key, used or not: the window's
    // controls do not get it.
    bool HandleKey(const QKeyEvent* event, bool cardTakesAnyKey = false);

    // What the window tells the console of its stage on a projector.
    struct ConsoleFacts {
        std::function<bool()> rolling; // a draw is under way (none: the attached draw's busy())
        std::function<QStringList()> details; // the round, its prize and what is left
        std::function<void(QPoint)> menu; // the window's own menu (none: its context menu)
        // Runs a draw key as the window's key rule does once the session has
        // read it; the console's one-key button is Space through it (none:
        // the attached draw's key map).
        std::function<void(DrawKey)> key;
    };
    // Once the window fills the laptop's screen: the stage goes to the
    // projector when one is there and chosen (see StageProjection).
    void OpenOnScreens(ConsoleFacts facts);
    StageProjection* projection() const { return projection_; }
    // The box of the hall's numbers on the stage; none when not asked for.
    HallNumbersBox* hallNumbers() const { return hall_; }
    // Takes the hall's digits typed on the console (or anywhere but the
    // stage's own box), as the box does: false, with the box saying why,
    // when they are refused.
    bool TakeHallDigits(const QString& typed);
    // The code of the seal in force (封存) the opening draws under; empty
    // without a seal. While a seal is in force the stage and the console
    // show "已封存：<code>", and every opening asks the hall for digits.
    const QString& sealCode() const { return sealCode_; }
    // Why the opening may not draw under the seal in force (the seal file
    // or its secret fails, or a sealed file changed): every start and stop
    // is refused and the sentence is on the console. Empty otherwise.
    const QString& sealRefusal() const { return sealRefusal_; }
    // Whether a draw may start or stop now (DrawModel::SetGate): not before
    // the hall's numbers are in (the cursor goes to their box), nor while
    // the seal refuses.
    bool MayDraw();

    // A note for the organiser under `key` (the same key replaces it; an
    // empty text takes it back): on the console while the stage is
    // projected, in the bar of one screen while the hall sees the show,
    // and on the window itself otherwise (the laptop's own window). Never
    // on the stage the hall sees. The draw's note() signal arrives here.
    void Note(const QString& key, const QString& text);
    QStringList notes() const;
    QLabel* notesLabel() const { return notesLabel_; }

    // The window's context menu: the winner card's switch, then what
    // `addEntries` adds, then the screens to show the stage on. On the
    // console while the stage is projected.
    void ShowMenu(const QPoint& globalPos, const std::function<void(QMenu*)>& addEntries = {});

    // The close: the draw's timers are held and a stop it has decided is
    // announced (DrawModel::Settle), the results are offered
    // for saving under one file name (the record's too, even across
    // midnight), and the journal and record end. False when the organiser
    // went back to the draw or the results could not be saved: the window
    // stays open with them, the journal stays (they are offered again at the
    // next start) and the draw goes on (DrawModel::Resume, then its timers).
    // Closing again after a true answer does nothing.
    bool Close();

private:
    // A stop of the attached draw: its outcome journaled at once and kept
    // for the close's save (which writes the text file and the workbook's
    // rows from these values), then its entry, when it has one, added to
    // the record; without one (a forfeit's goes with the next stop), what is
    // pending is kept with the opening.
    void Take(const DrawStop& stop);
    // The stop's winner card, when it won something and the card is on.
    void ShowCard(const StopOutcome& stop);
    // The card of the last stop, at once or once its slow-down has `landed`.
    void Reveal(bool landed);
    // A winner card on show takes the key, which only clears it.
    bool CardTakes(DrawKey key, bool cardTakesAnyKey, bool autoRepeat);

    DrawKind kind_;
    QWidget* window_;
    ResultsJournal journal_;
    DrawRecord record_;
    WinnerCard* card_ = nullptr;
    QPointer<StageProjection> projection_;
    CommitmentLabel* code_ = nullptr;
    QString latestCode_; // the latest code under the opening's, as both screens caption it
    HallNumbersBox* hall_ = nullptr; // "现场随机数", when asked for
    QString sealCode_;
    QString sealRefusal_;
    std::unique_ptr<EveningSeal> seal_; // the seal in force the opening draws under
    QPointer<DrawModel> draw_;
    std::unique_ptr<DrawTimers> timers_; // the window's children, gone with the session
    QMetaObject::Connection stopsTaken_;
    QMetaObject::Connection lookSaved_;
    QList<StopOutcome> stops_;
    bool closed_ = false;
    QList<QPair<QString, QString>> notes_;
    QLabel* notesLabel_ = nullptr; // the window's child
    void ShowNotes();
    CardFacts cardFacts_;
    WinnerPhotos* photos_ = nullptr; // the window's child
    std::function<bool()> rolling_;
    std::unique_ptr<CardContent> lastCard_; // the last stop's, shown again when the card is turned on
    std::function<int(const StopOutcome&)> landing_;
    QTimer* revealTimer_ = nullptr; // the window's child: the slow-down under way
    LogoCorner* logo_ = nullptr; // the window's child
    std::function<void()> relook_;
    bool celebrating_ = false; // the last stop's card comes with confetti
};

} // namespace xl
