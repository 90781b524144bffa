/*
 * Moves a draw window between one screen and two. The opening, the menu's entries and screens
 * coming or going all end in ProjectTo, which spreads stage and console over two screens, or
 * Gather, which brings them back to one. The first screen in the list counts as the laptop's, and
 * a non-null screen_ is what "projecting" means. While projecting, the console owns the program's
 * question boxes; the owner before it is kept in earlierOwner_ and put back by Gather or the
 * destructor.
 */
#include "kit/stage_projection.h"

#include "data/program_settings.h"
#include "kit/hall_show.h"
#include "kit/presenter_keys.h"
#include "kit/screen_list.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWidget>

namespace xl {

namespace {

// The screen chosen is kept for the next opening; the organiser is told
// when it cannot be.
void SaveStageScreenOrTell(const QString& name)
{
    if (const WriteResult saved = SaveStageScreen(name); !saved)
        TellWriteFailed(ProgramSettingsPath(), saved.reason);
}

} // namespace

StageProjection::StageProjection(QWidget* stage) : QObject(stage), stage_(stage)
{
    connect(&CurrentScreens(), &ScreenList::Added, this, &StageProjection::ScreenAdded);
    connect(&CurrentScreens(), &ScreenList::Removed, this, &StageProjection::ScreenRemoved);
    stage_->installEventFilter(this);
    hall_ = new HallShow(stage_, this);
}

// The console takes its own copy of the facts when it is first made and is reused afterwards, so
// facts set later reach the hall's menu but not that console.
void StageProjection::SetFacts(StageConsole::Facts facts)
{
    facts_ = std::move(facts);
    hall_->SetMenu(facts_.menu);
}

StageProjection::~StageProjection()
{
    // The owner goes back before the console is deleted, so no later question is given a dead
    // widget as its parent.
    if (projecting())
        SetDialogOwner(earlierOwner_);
    delete console_.data();
}

QWidget* StageProjection::owner() const
{
    if (projecting() && console_)
        return console_;
    return stage_;
}

void StageProjection::Open()
{
    OpenOnScreens();
    // Only a stage left on the laptop needs this; ProjectTo has already made a projected one full
    // screen.
    if (!projecting() && SwitchOn(ProgramSwitch::StageFullScreen))
        stage_->setWindowState(stage_->windowState() | Qt::WindowFullScreen);
    hall_->Follow();
}

void StageProjection::OpenOnScreens()
{
    const QList<QScreen*> screens = CurrentScreens().Screens();
    if (screens.size() < 2)
        return;
    const QString saved = SavedStageScreen();
    if (saved == QString::fromUtf8(kStageOnLaptop))
        return;
    // The laptop's screen is skipped. A remembered name that matches none of the others falls
    // through to the question, which offers the second screen.
    for (QScreen* screen : screens.mid(1)) {
        if (screen->name() == saved) {
            ProjectTo(screen);
            return;
        }
    }
    Offer(screens.at(1), "检测到第二块屏幕：%1。\r\n把抽奖画面全屏放映到这块屏幕，本机屏幕显示操作台吗？", "放映",
          "不放映");
}

void StageProjection::Offer(QScreen* screen, const char* question, const char* yes, const char* no)
{
    if (offering_)
        return;
    // The question can stand open while screens come and go; the flag keeps a second one from
    // opening over it, and the QPointer notices if the offered screen is deleted meanwhile.
    offering_ = true;
    const QPointer<QScreen> offered(screen);
    const QString text = QString::fromUtf8(question).arg(ScreenCaption(CurrentScreens().Screens(), screen));
    const int answer = AskMessage(ToGbk(text), {G(yes), G(no)}, 1, G("放映"));
    offering_ = false;
    // A yes for a screen that has gone meanwhile saves nothing and leaves lost_ as it was. A no is
    // remembered as the laptop, so the next opening does not ask.
    if (answer == 0 && offered && CurrentScreens().Screens().contains(offered.data())) {
        ProjectTo(offered);
        SaveStageScreenOrTell(offered->name());
    } else if (answer != 0) {
        lost_.clear();
        SaveStageScreenOrTell(QString::fromUtf8(kStageOnLaptop));
    }
}

void StageProjection::ProjectTo(QScreen* screen)
{
    const QList<QScreen*> screens = CurrentScreens().Screens();
    // A null or unlisted screen, the laptop's own, or a lone screen all mean the one window, so
    // callers check projecting() afterwards to learn which way it went.
    if (!screen || screens.size() < 2 || screen == screens.first() || !screens.contains(screen)) {
        Gather();
        return;
    }
    QScreen* laptop = screens.first();
    if (!console_)
        console_ = new StageConsole(stage_, facts_);
    // Going from one projector straight to another must not store the owner again: it is the
    // console by then, and Gather would hand the questions to a hidden window.
    if (!projecting())
        earlierOwner_ = DialogOwner();
    screen_ = screen;
    lost_.clear();
    // The stage fills the projector; its resize scales it for that screen.
    stage_->setWindowState(stage_->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    MoveToScreen(stage_, screen);
    stage_->setGeometry(screen->geometry());
    stage_->setWindowState(stage_->windowState() | Qt::WindowFullScreen);
    MoveToScreen(console_, laptop);
    console_->setGeometry(laptop->availableGeometry());
    console_->setWindowState(Qt::WindowMaximized);
    // Every question from now on shows on the console, never to the hall.
    SetDialogOwner(console_);
    // For a stage not yet shown the console waits; eventFilter brings it up at the stage's Show.
    if (stage_->isVisible())
        ShowConsole();
    hall_->Follow();
}

void StageProjection::ShowConsole()
{
    console_->FitToScreen();
    console_->show();
    console_->raise();
    console_->activateWindow();
}

void StageProjection::Gather()
{
    // Read before screen_ is cleared. When nothing was projected, only the console is hidden and
    // the stage keeps its place and state.
    const bool was = projecting();
    screen_ = nullptr;
    if (console_) {
        // A question open on the console stays in sight: it moves to the stage.
        for (QDialog* box : console_->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
            if (box->isVisible()) {
                // Passing the flags keeps the box a window of its own. setParent hides a widget,
                // hence the show, and this comes before the console's hide, which would take its
                // boxes along.
                box->setParent(stage_, box->windowFlags());
                box->show();
            }
        }
        console_->hide();
    }
    if (!was)
        return;
    SetDialogOwner(earlierOwner_);
    const QList<QScreen*> screens = CurrentScreens().Screens();
    stage_->setWindowState(stage_->windowState() & ~Qt::WindowFullScreen);
    if (!screens.isEmpty())
        MoveToScreen(stage_, screens.first());
    FillScreen(stage_);
    if (stage_->isVisible())
        stage_->activateWindow();
    hall_->Follow();
}

void StageProjection::AddMenuEntries(QMenu* menu)
{
    const QList<QScreen*> screens = CurrentScreens().Screens();
    if (screens.size() < 2 && !projecting())
        return;
    menu->addSeparator();
    for (QScreen* screen : screens) {
        const bool laptop = screen == screens.first();
        QAction* entry = menu->addAction(QStringLiteral("放映到：")
                                         + (laptop ? QStringLiteral("本机屏幕") : ScreenCaption(screens, screen)));
        entry->setCheckable(true);
        entry->setChecked(laptop ? !projecting() : screen == screen_);
        connect(entry, &QAction::triggered, this, [this, laptop, chosen = QPointer<QScreen>(screen)] {
            if (!chosen)
                return;
            if (laptop) {
                Gather();
                SaveStageScreenOrTell(QString::fromUtf8(kStageOnLaptop));
            } else {
                ProjectTo(chosen);
                // ProjectTo may have gathered instead, and then the screen is not remembered.
                if (projecting())
                    SaveStageScreenOrTell(chosen->name());
            }
        });
    }
}

void StageProjection::KeepMenuEntries(QMenu* menu, QAction* before)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu, before] {
        // Entries put in at an earlier opening carry the property and are taken out first; without
        // this the list would grow each time. The menu's other entries are left alone.
        for (QAction* old : menu->actions()) {
            if (old->property("xlScreenEntry").toBool()) {
                menu->removeAction(old);
                if (old->menu())
                    old->menu()->deleteLater();
                old->deleteLater();
            }
        }
        QMenu fresh;
        AddMenuEntries(&fresh);
        hall_->AddMenuEntries(&fresh);
        for (QAction* entry : fresh.actions()) {
            // A submenu goes along with its entry (it would go with `fresh`).
            if (QMenu* sub = entry->menu())
                sub->setParent(menu, sub->windowFlags());
            // `fresh` deletes the actions it owns at the end of this call, so each passes to the
            // lasting menu. Inserting each before the same action keeps their order.
            entry->setParent(menu);
            entry->setProperty("xlScreenEntry", true);
            menu->insertAction(before, entry);
        }
    });
}

void StageProjection::ScreenRemoved(QScreen* screen)
{
    if (screen != screen_.data())
        return;
    // The name is taken before Gather clears screen_. The saved choice is untouched, so the next
    // opening still looks for this projector.
    lost_ = screen->name();
    Gather();
}

void StageProjection::ScreenAdded(QScreen* screen)
{
    if (projecting() || lost_.isEmpty())
        return;
    // Asked once the screen settled, outside the system's notice.
    QTimer::singleShot(0, this, [this, added = QPointer<QScreen>(screen)] {
        // Everything is tested again, since before the timer fires the screen may go, the menu may
        // project the stage or the window may close.
        if (added && !projecting() && !lost_.isEmpty() && stage_->isVisible())
            Offer(added, "放映屏幕又接上了：%1。\r\n把抽奖画面放回这块屏幕吗？", "放回去", "留在本机");
    });
}

bool StageProjection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == stage_ && console_) {
        // The console comes and goes with the stage. The event is passed on, so the stage still
        // handles its own Show and Hide.
        if (event->type() == QEvent::Show && projecting())
            ShowConsole();
        else if (event->type() == QEvent::Hide)
            console_->hide();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace xl
