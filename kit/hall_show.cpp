/*
 * Hides a stage's form controls from the audience while keeping track of which ones the layout
 * wants shown. Follow decides from the projection, the window state and the saved switch whether
 * the show is on; Start hides the controls and End brings back those the layout still shows. In
 * between, the event filter catches the layout's own show and hide calls and records them in a
 * property on each control, which ShownOnStage reads. On one screen Follow also runs HallBar,
 * which polls the mouse and appears at the bottom edge.
 */
#include "kit/hall_show.h"

#include "data/program_settings.h"
#include "kit/design_stage.h"
#include "kit/fonts.h"
#include "kit/presenter_keys.h"
#include "kit/stage_console.h"
#include "kit/stage_look.h"
#include "kit/stage_projection.h"
#include "kit/winner_card.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace xl {

namespace {

// Set on a control the hall does not see while the layout shows it.
constexpr const char* kHallHidden = "xlHallHidden";
constexpr const char* kHallBar = "xlHallBar";
constexpr int kMouseCheckMs = 150;
constexpr int kBarFontPixels = 15;

// The casts accept subclasses too, so list, table and multi-line text boxes count through
// QAbstractScrollArea. Plain labels do not; FormControls adds those that name a control.
bool IsFormControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QAbstractScrollArea*>(widget);
}

// A widget inside a control (a list box's own parts) or inside the winner
// card is not one of the stage's controls.
bool PartOfAnother(const QWidget* widget, const QWidget* stage)
{
    // Starts at the parent, so a control is not held to be part of itself. The line edit inside a
    // spin box is skipped here, as it disappears with the spin box.
    for (const QWidget* up = widget->parentWidget(); up && up != stage; up = up->parentWidget()) {
        if (IsFormControl(up) || qobject_cast<const WinnerCard*>(up))
            return true;
    }
    return false;
}

} // namespace

bool ShownOnStage(const QWidget* control)
{
    // isHidden is the widget's own flag, so a control still counts as shown while the whole window
    // is hidden. A control without the property reads as false.
    return !control->isHidden() || control->property(kHallHidden).toBool();
}

bool InHallBar(const QWidget* widget)
{
    // Starts at the widget itself, so the bar counts as its own part, and stops before the
    // enclosing window.
    for (const QWidget* up = widget; up && !up->isWindow(); up = up->parentWidget()) {
        if (up->property(kHallBar).toBool())
            return true;
    }
    return false;
}

// ---- bar --------------------------------------------------------------------

HallBar::HallBar(QWidget* stage, std::function<void(QPoint)> menu)
    : QWidget(stage), stage_(stage), menu_(std::move(menu))
{
    setObjectName(QStringLiteral("大屏操作条"));
    setAccessibleName(objectName());
    setProperty(kHallBar, true);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* rows = new QVBoxLayout(this);
    notes_ = new QLabel(this);
    notes_->setObjectName(QStringLiteral("标签_提示"));
    notes_->setWordWrap(true);
    notes_->hide();
    rows->addWidget(notes_);
    auto* buttons = new QHBoxLayout;
    auto* options = new QHBoxLayout;
    rows->addLayout(buttons);
    rows->addLayout(options);
    twins_ = new StageTwins(stage, this, buttons, options);
    buttons->addStretch(1);
    options->addStretch(1);
    auto* menuButton = new QPushButton(QStringLiteral("菜单…"), this);
    menuButton->setObjectName(QStringLiteral("按钮菜单"));
    menuButton->setAccessibleName(menuButton->text());
    menuButton->setFocusPolicy(Qt::NoFocus);
    connect(menuButton, &QPushButton::clicked, this, [this, menuButton] {
        const QPoint at = menuButton->mapToGlobal(QPoint(0, 0));
        if (menu_) {
            menu_(at);
        } else {
            // Without a menu function the stage gets the event a right-click at the button would
            // send. sendEvent returns after delivery, so the event can live on the stack.
            QContextMenuEvent request(QContextMenuEvent::Mouse, stage_->mapFromGlobal(at), at);
            QCoreApplication::sendEvent(stage_, &request);
        }
    });
    buttons->addWidget(menuButton);
    // Covers the twins' buttons made so far as well: a click in the bar must not take the keyboard
    // focus from the stage, whose keys run the draw.
    for (auto* button : findChildren<QAbstractButton*>())
        button->setFocusPolicy(Qt::NoFocus);
    // White text on the dark strip.
    setStyleSheet(QStringLiteral("QCheckBox, QLabel { color: white; }"));
    // The cursor is polled rather than tracked by move events, which would go to whichever child
    // widget lies under the mouse. The timer runs only between SetActive(true) and
    // SetActive(false).
    mouse_ = new QTimer(this);
    mouse_->setInterval(kMouseCheckMs);
    connect(mouse_, &QTimer::timeout, this, &HallBar::FollowMouse);
    hide();
}

QWidget* HallBar::twinOf(const QString& stageControlName) const
{
    return twins_->twinOf(stageControlName);
}

void HallBar::SetNotes(const QString& text)
{
    notes_->setText(text);
    notes_->setAccessibleName(text);
    notes_->setVisible(!text.isEmpty());
    // A hidden bar needs no layout now, because FollowMouse calls Fit before showing it.
    if (isVisible())
        Fit();
}

void HallBar::Fit()
{
    const double factor = DesignStage::FactorFor(QSizeF(stage_->size()));
    // The font goes first, since the size hint below is measured with it. A factor of 2 gives 30
    // pixels.
    setFont(UiFont(int(std::lround(kBarFontPixels * factor))));
    // The bar is never higher than the band that calls it up: on a stage 1080 high the cap is 172
    // pixels.
    const int height = std::min(sizeHint().height(), int(stage_->height() * kBand));
    setGeometry(0, stage_->height() - height, stage_->width(), height);
}

void HallBar::SetActive(bool active)
{
    active_ = active;
    if (active) {
        mouse_->start();
        // Checks at once, so that a mouse already at the bottom edge need not wait for the first
        // tick.
        FollowMouse();
    } else {
        mouse_->stop();
        hide();
    }
}

void HallBar::FollowMouse()
{
    if (!active_)
        return;
    // The band at the bottom edge, and the bar itself once it shows.
    const QPoint at = stage_->mapFromGlobal(QCursor::pos());
    // On a stage 1080 high the band starts at 907. The rectangle reaches below the stage, but the
    // test against the stage's own rectangle cuts that off.
    const QRect band(0, int(stage_->height() * (1.0 - kBand)), stage_->width(), stage_->height());
    const bool under = stage_->rect().contains(at) && (band.contains(at) || (isVisible() && geometry().contains(at)));
    // A menu opened from the bar keeps it until the menu closes.
    const bool menuOpen = QApplication::activePopupWidget() != nullptr;
    if (under && !isVisible()) {
        Fit();
        show();
        raise();
    } else if (!under && isVisible() && !menuOpen) {
        // activePopupWidget covers the whole application, so an open combo box list also delays
        // this. The first tick after it closes hides the bar if the mouse has left.
        hide();
    }
}

void HallBar::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 150));
    painter.drawRoundedRect(rect().adjusted(4, 0, -4, -4), 8, 8);
}

// ---- show -------------------------------------------------------------------

HallShow::HallShow(QWidget* stage, StageProjection* projection) : QObject(stage), stage_(stage), projection_(projection)
{
    // Through this filter a change of window state leads to Follow, and a resize refits a visible
    // bar.
    stage_->installEventFilter(this);
}

bool HallShow::ShowOnlyInFullScreen()
{
    // A switch that was never saved counts as on; a saved false is kept.
    return SavedSwitch(ProgramSwitch::StageShowOnly).value_or(true);
}

void HallShow::Follow()
{
    const bool full = stage_->windowState() & Qt::WindowFullScreen;
    const bool wanted = projection_->projecting() || (full && ShowOnlyInFullScreen());
    // Start also runs when the show is already on, to pick up controls created since the last
    // call. End runs only after a Start.
    if (wanted)
        Start();
    else if (on_)
        End();
    // The bar serves one screen only: on two, the console does.
    if (on_ && !projection_->projecting()) {
        if (!bar_) {
            // The bar gets a copy of the menu function as it is now, so SetMenu has to come before
            // the first show on one screen. Notes set earlier were only stored and are handed over
            // here.
            bar_ = new HallBar(stage_, menu_);
            bar_->SetNotes(notes_);
        }
        bar_->SetActive(true);
    } else if (bar_) {
        bar_->SetActive(false);
    }
}

std::vector<QWidget*> HallShow::FormControls() const
{
    std::vector<QWidget*> controls;
    std::vector<QWidget*> named;
    for (QWidget* widget : stage_->findChildren<QWidget*>()) {
        // Child dialogs have a window of their own and are left alone. The stage itself must be a
        // top-level window, or this test would skip all its children.
        if (widget->window() != stage_ || InHallBar(widget) || PartOfAnother(widget, stage_))
            continue;
        if (IsFormControl(widget))
            controls.push_back(widget);
    }
    // And the labels that name them ("取消图片抽", "抽取人次：").
    for (QLabel* label : stage_->findChildren<QLabel*>()) {
        if (label->buddy() && std::find(controls.begin(), controls.end(), label->buddy()) != controls.end())
            named.push_back(label);
    }
    controls.insert(controls.end(), named.begin(), named.end());
    return controls;
}

void HallShow::HideFromHall(QWidget* control)
{
    // The property is set before hiding, so ShownOnStage keeps answering true throughout. hide()
    // delivers its event at once, and hiding_ stops the filter from reading it as the layout's
    // wish and clearing the property.
    control->setProperty(kHallHidden, true);
    hiding_ = true;
    control->hide();
    hiding_ = false;
    // The window may hide it as its layout says: that hide must reach the
    // filter below, not be skipped as a hide of a hidden control.
    control->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
}

void HallShow::Start()
{
    const bool was = on_;
    on_ = true;
    for (QWidget* control : FormControls()) {
        // Each control is recorded once, however often Start runs.
        const bool known =
            std::any_of(hidden_.begin(), hidden_.end(), [control](const QPointer<QWidget>& h) { return h == control; });
        if (!known) {
            hidden_.emplace_back(control);
            control->installEventFilter(this);
        }
        // A control the layout has hidden is watched too but gets no mark, so it stays hidden at
        // the end unless the layout shows it meanwhile.
        if (!control->isHidden())
            HideFromHall(control);
    }
    // Emitted only on the change from off to on, once the controls are out of sight.
    if (!was)
        emit switched(true);
}

void HallShow::End()
{
    on_ = false;
    for (const QPointer<QWidget>& control : hidden_) {
        // The pointer is null if the control was deleted during the show.
        if (!control)
            continue;
        control->removeEventFilter(this);
        // Read the mark before clearing it: it alone tells a control hidden for the hall from one
        // the layout hid. An invalid QVariant removes the property.
        const bool shown = control->property(kHallHidden).toBool();
        control->setProperty(kHallHidden, QVariant());
        if (shown)
            control->show();
    }
    hidden_.clear();
    emit switched(false);
}

void HallShow::SetNotes(const QString& text)
{
    notes_ = text;
    if (bar_)
        bar_->SetNotes(text);
}

void HallShow::AddMenuEntries(QMenu* menu)
{
    menu->addSeparator();
    QAction* full = menu->addAction(QStringLiteral("全屏显示（F11）"));
    full->setCheckable(true);
    full->setChecked(stage_->windowState() & Qt::WindowFullScreen);
    full->setEnabled(!projection_->projecting());
    connect(full, &QAction::triggered, this, [this] { ToggleFullScreen(stage_); });
    QAction* only = menu->addAction(QStringLiteral("大屏只显示抽奖"));
    only->setCheckable(true);
    only->setChecked(ShowOnlyInFullScreen());
    connect(only, &QAction::triggered, this, [this](bool checked) {
        // Save first, since Follow reads the switch back to decide whether the show goes on.
        SaveSwitch(ProgramSwitch::StageShowOnly, checked);
        Follow();
    });
    QAction* opens = menu->addAction(QStringLiteral("打开时全屏"));
    opens->setCheckable(true);
    opens->setChecked(SwitchOn(ProgramSwitch::StageFullScreen));
    // Only stores the choice; the open window keeps its present state.
    connect(opens, &QAction::triggered, this,
            [](bool checked) { SaveSwitch(ProgramSwitch::StageFullScreen, checked); });
    AddLookMenu(menu, [this](const QString& sentence) { emit lookRefused(sentence); });
}

bool HallShow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == stage_) {
        if (event->type() == QEvent::WindowStateChange)
            Follow();
        else if (event->type() == QEvent::Resize && bar_ && bar_->isVisible())
            bar_->Fit();
        return QObject::eventFilter(watched, event);
    }
    // Outside the show, and during the hide made by HideFromHall, events say nothing new about the
    // layout.
    if (!on_ || hiding_ || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* control = static_cast<QWidget*>(watched);
    // The layout shows a control: it stays out of the hall's sight. The
    // layout hides it: it stays hidden when the show ends.
    if (event->type() == QEvent::ShowToParent)
        HideFromHall(control);
    else if (event->type() == QEvent::HideToParent)
        control->setProperty(kHallHidden, false);
    return QObject::eventFilter(watched, event);
}

} // namespace xl
