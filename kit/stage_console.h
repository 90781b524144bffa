#pragma once
// The operator's console of a draw whose stage shows on a projector: on the
// laptop's screen, the window's own buttons and options (each a twin of the
// stage's control: a button or switch is a second view of the control's
// command, see kit/stage_command.h), whether a draw runs, the round and what
// is left where the window has a plan, the last winners, the code on screen,
// and a live miniature of the stage. Every key pressed here goes to the stage
// window's key rule, so the presenter keys, Space and Return work whichever
// of the two windows has the focus.
#include "data/stop_outcome.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QHBoxLayout;
class QTimer;

namespace xl {

// The twins of a stage's controls (buttons, switches, list and text boxes of
// the window's own), made into two rows of another widget: buttons in one,
// options in the other. Each shows while the stage's layout shows its
// control (see kit/hall_show.h), and a list or text box is enabled with it.
class StageTwins : public QObject {
    Q_OBJECT
public:
    StageTwins(QWidget* stage, QWidget* parent, QHBoxLayout* buttons, QHBoxLayout* options);
    QWidget* twinOf(const QString& stageControlName) const;
    // A control of the stage the twins offer a twin of.
    static bool Offered(const QWidget* widget, const QWidget* stage);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Twin {
        QPointer<QWidget> source;
        QWidget* twin = nullptr;
    };
    QWidget* MakeTwin(QWidget* source);
    void Place(const Twin& t);

    QWidget* stage_;
    QList<Twin> twins_;
};

class StageConsole : public QWidget {
    Q_OBJECT
public:
    // What the console shows of the draw; each is asked again at every
    // refresh.
    struct Facts {
        std::function<bool()> rolling; // a draw is under way
        std::function<QStringList()> details; // the round, its prize and what is left
        std::function<QString()> code; // "本轮校验码：…"
        // The organiser's notes, never shown to the hall (a sample list,
        // music that could not be played).
        std::function<QStringList()> notes;
        std::function<QList<StopOutcome>()> stops; // this opening's stops, oldest first
        // Shows the window's menu at a point of the console; none: the stage
        // window gets the context-menu event.
        std::function<void(QPoint)> menu;
        // What the stage's one key (Space) does: the console's button
        // "开始 / 停止（空格）" runs it. None: the button is disabled.
        std::function<void()> mainKey;
        // The hall's numbers ("现场随机数"): whether the stage still waits
        // for them, and their taking, as typed on the console (false when
        // refused; the stage's box says why). None: never asked.
        std::function<bool()> hallWanted;
        std::function<bool(const QString&)> takeHall;
        std::function<QString()> hallNote; // why digits were refused, or that they repeat the last
    };

    // How often the miniature and the texts follow the stage (the twins
    // follow their controls at once).
    static constexpr int kRefreshMs = 250;
    // The last winners listed, newest first.
    static constexpr int kShownStops = 8;

    StageConsole(QWidget* stage, Facts facts);

    // Brings the texts up to date with the stage.
    void Refresh();
    // Draws the stage, scaled down, into the miniature.
    void RefreshMiniature();
    // Scales the console's text for its screen.
    void FitToScreen();

    QLabel* miniature() const { return miniature_; }
    QLabel* stateLabel() const { return state_; }
    QLabel* detailsLabel() const { return details_; }
    QLabel* codeLabel() const { return code_; }
    QLabel* notesLabel() const { return notes_; }
    QPlainTextEdit* winnersBox() const { return winners_; }
    // The hall's digits typed here, shown on the stage once taken.
    QLineEdit* hallField() const { return hallField_; }
    // The twin of a control of the stage (by the stage control's name).
    QWidget* twinOf(const QString& stageControlName) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The console's close box closes the draw, as the window's own does.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void MakeTwins(QWidget* row);
    // True when a key pressed in `watched` goes to the stage window's keys.
    bool GoesToStage(const QObject* watched, const QKeyEvent* key) const;
    void ShowMenuAt(QPoint globalPos);

    QWidget* stage_;
    Facts facts_;
    QLabel* miniature_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* details_ = nullptr;
    QLabel* code_ = nullptr;
    QLabel* notes_ = nullptr;
    QWidget* hallRow_ = nullptr;
    QLineEdit* hallField_ = nullptr;
    QLabel* hallNote_ = nullptr;
    void TakeHall();
    QPlainTextEdit* winners_ = nullptr;
    QTimer* timer_ = nullptr;
    QAction* mainKey_ = nullptr;
    StageTwins* twins_ = nullptr;
    qsizetype shownStops_ = -1;
};

} // namespace xl
