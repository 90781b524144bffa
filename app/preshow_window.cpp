/*
 * Builds the checklist dialog and keeps it in step with a PreShowCheck, which holds the facts
 * while the widgets here just draw them. Clicks and key presses go to the check; its lineChanged
 * signal comes back to ShowLine and its keyNoted signal to the key box's Show, so no handler here
 * marks an item done by itself. ShowLine redraws one row, then the summary, and for the screen row
 * also the projector buttons. The constructor makes the rows first, then connects the signals,
 * then fills the rows once, because ShowLine uses the row labels without testing them for null.
 */
#include "app/preshow_window.h"

#include "app/preshow_check.h"
#include "data/program_settings.h"
#include "kit/design_stage.h"
#include "kit/fonts.h"
#include "kit/screen_list.h"
#include "runtime/services.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace xl {

namespace {

// The order here is the order of the rows. The label arrays are indexed by the enum's own value
// instead, so reordering this list moves rows without mixing up labels, but a new item also needs
// room in states_ and texts_.
constexpr PreShowItem kItems[] = {PreShowItem::Screen,  PreShowItem::Sound, PreShowItem::Keys,
                                  PreShowItem::CheckIn, PreShowItem::Disk,  PreShowItem::LookAndMusic,
                                  PreShowItem::Seal};

// Plain text keeps Qt from guessing at rich text, so a "<" in a fact or a key name shows as it is.
QLabel* PlainLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* Button(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The controls' names take the item's name: "标签_开场检查_签到_状态".
QString ControlName(PreShowItem item, const char* what)
{
    // Both arguments go into a single arg() call, which replaces them in one pass: a "%" in the
    // item's name cannot be taken for a place marker.
    return QStringLiteral("标签_开场检查_%1_%2").arg(PreShowItemName(item), QString::fromUtf8(what));
}

} // namespace

// ---- the key box ------------------------------------------------------------

PresenterKeyBox::PresenterKeyBox(PreShowCheck* check, double factor, QWidget* parent) : QFrame(parent), check_(check)
{
    setObjectName(QStringLiteral("开场检查_翻页笔按键"));
    // A QFrame takes no focus by default, and without focus keyPressEvent would not be called.
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    // Sizes grow with the screen but do not shrink below the design: px(13) is 19 at a factor of
    // 1.5 (19.5 cut to an int) and stays 13 at 0.8.
    const auto px = [factor](int design) { return std::max(design, int(design * factor)); };
    fontPx_ = px(13);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(8), px(6), px(8), px(6));
    column->setSpacing(px(4));
    hint_ = PlainLabel(this, QStringLiteral("标签_翻页笔提示"));
    column->addWidget(hint_);
    auto* grid = new QGridLayout;
    grid->setSpacing(px(6));
    int i = 0;
    // Four caps to a row: the sixth key has i = 5 and lands in row 1, column 1. Show walks the
    // same PresenterKeyCaps list and looks the labels up by key code, so a key in that list must
    // have its label in caps_ before Show first runs.
    for (const PresenterKeyCap& key : PresenterKeyCaps()) {
        QLabel* cap = PlainLabel(this, QStringLiteral("按键_") + key.caption);
        cap->setAlignment(Qt::AlignCenter);
        cap->setMinimumWidth(px(120));
        caps_.insert(key.key, cap);
        grid->addWidget(cap, i / 4, i % 4);
        ++i;
    }
    column->addLayout(grid);
    other_ = PlainLabel(this, QStringLiteral("标签_其他按键"));
    other_->setWordWrap(true);
    column->addWidget(other_);
    connect(check_, &PreShowCheck::keyNoted, this, &PresenterKeyBox::Show);
    Show();
}

// Redraws the whole box from the focus and the check's record of keys, keeping no state of its
// own. It runs after a noted key and on both focus changes, as the hint and the border depend on
// hasFocus().
void PresenterKeyBox::Show()
{
    const bool listening = hasFocus();
    hint_->setText(listening ? QStringLiteral("正在接收按键：请逐个按翻页笔的每个键。")
                             : QStringLiteral("先点一下这个方框，再逐个按翻页笔的每个键。"));
    hint_->setAccessibleName(hint_->text());
    // A sheet of its own would set the box's labels in the application's
    // font: the size is the window's.
    const QString size = QStringLiteral("font-size: %1px;").arg(fontPx_);
    // In a Qt style sheet the "::" of a namespace is written "--". Naming the class keeps the
    // border on the box; a bare rule would give the labels inside one too.
    setStyleSheet(QStringLiteral("xl--PresenterKeyBox { border: 2px %1; } QLabel { %2 }")
                      .arg(listening ? QStringLiteral("solid #2e7d32") : QStringLiteral("dashed #b0a080"), size));
    for (const PresenterKeyCap& key : PresenterKeyCaps()) {
        QLabel* cap = caps_.value(key.key);
        const bool seen = check_->KeySeen(key.key);
        cap->setText((seen ? QStringLiteral("✓ ") : QString()) + key.caption + QLatin1Char('\n') + key.meaning);
        cap->setAccessibleName(
            QStringLiteral("%1：%2，%3")
                .arg(key.caption, key.meaning, seen ? QStringLiteral("已按") : QStringLiteral("未按")));
        cap->setStyleSheet(
            (seen ? QStringLiteral("QLabel { background: #c8f0c8; color: #14501a; border: 1px solid #2e7d32; "
                                   "font-weight: bold; ")
                  : QStringLiteral("QLabel { background: #f4f1ea; color: #5a5040; border: 1px solid #c9c0ac; "))
            + QStringLiteral("border-radius: 4px; padding: 3px; %1 }").arg(size));
    }
    // Keys that were pressed but have no cap are listed by name and meaning, so a remote that
    // sends something unexpected still shows what it sent.
    QStringList others;
    for (int key : check_->keysPressed()) {
        if (!caps_.contains(key))
            others << QStringLiteral("%1（%2）").arg(PresenterKeyName(key), PresenterKeyMeaning(key));
    }
    other_->setText(others.isEmpty() ? QString() : QStringLiteral("其他键：") + others.join(QStringLiteral("、")));
    other_->setAccessibleName(other_->text());
    other_->setVisible(!others.isEmpty());
}

// The event is accepted and not passed to the base class. Otherwise it would travel on to the
// window's keyPressEvent, which would note the same press a second time and let Enter reach the
// dialog's default button. Tab does not get here while it can move the focus, since QWidget
// handles it earlier.
void PresenterKeyBox::keyPressEvent(QKeyEvent* event)
{
    check_->NoteKey(event->key());
    event->accept();
}

void PresenterKeyBox::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    Show();
}

void PresenterKeyBox::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    Show();
}

// The labels inside ignore mouse presses, so a click on a cap arrives here as well and gives the
// box the keyboard.
void PresenterKeyBox::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QFrame::mousePressEvent(event);
}

// ---- the window -------------------------------------------------------------

PreShowWindow::PreShowWindow(QWidget* parent, PreShowCheck* check)
    : QDialog(parent), check_(check ? check : new PreShowCheck({}, this))
{
    // A check that was passed in becomes the window's child and is deleted with it, so the caller
    // must not delete it afterwards or use it once the window is gone.
    if (check)
        check->setParent(this);
    setObjectName(QStringLiteral("开场检查"));
    setWindowTitle(QStringLiteral("开场检查"));
    // The parent's screen decides the scale, so the dialog matches the window it opens over; with
    // no screen at all the factor stays 1.0.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    factor_ = screen ? DesignStage::FactorFor(QSizeF(screen->availableGeometry().size())) : 1.0;
    const auto px = [this](int design) { return std::max(design, int(design * factor_)); };
    setFont(UiFont(px(13)));

    auto* column = new QVBoxLayout(this);
    column->setSpacing(px(6));
    auto* intro = PlainLabel(this, QStringLiteral("标签_开场检查说明"));
    intro->setText(QStringLiteral("开场之前逐项看一遍：每一项都是“✓ 已就绪”，就可以开场了。"));
    intro->setAccessibleName(intro->text());
    intro->setWordWrap(true);
    column->addWidget(intro);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(px(10));
    grid->setVerticalSpacing(px(8));
    grid->setColumnStretch(2, 1);
    int row = 0;
    // One grid row per item: name, state, text, buttons. The keys item takes a second row for its
    // box, which is why row is counted apart from the items: Keys sits in row 2, its box in row 3,
    // and CheckIn in row 4.
    for (PreShowItem item : kItems) {
        QLabel* name = PlainLabel(this, ControlName(item, "名称"));
        name->setText(PreShowItemName(item));
        name->setAccessibleName(name->text());
        name->setFont(UiFont(px(14), QFont::Bold));
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QLabel* state = PlainLabel(this, ControlName(item, "状态"));
        state->setFont(UiFont(px(14), QFont::Bold));
        state->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QLabel* text = PlainLabel(this, ControlName(item, "说明"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setMinimumWidth(px(380));
        // The enum value is the index, so it must stay between 0 and 6; std::array does not check
        // it here.
        states_[size_t(item)] = state;
        texts_[size_t(item)] = text;
        grid->addWidget(name, row, 0);
        grid->addWidget(state, row, 1);
        grid->addWidget(text, row, 2);
        auto* actions = new QHBoxLayout;
        actions->setSpacing(px(6));
        if (item == PreShowItem::Screen) {
            // Just the layout is kept; ShowScreens puts the buttons in, as they depend on the
            // screens connected.
            screenButtons_ = actions;
        } else if (item == PreShowItem::Sound) {
            QPushButton* play = Button(this, QStringLiteral("试放揭晓声音"), "按钮_试放声音");
            heard_ = Button(this, QStringLiteral("听到了"), "按钮_听到了");
            actions->addWidget(play);
            actions->addWidget(heard_);
            connect(play, &QPushButton::clicked, check_, &PreShowCheck::PlayTestSound);
            connect(heard_, &QPushButton::clicked, check_, &PreShowCheck::ConfirmSoundHeard);
        }
        actions->addStretch(1);
        grid->addLayout(actions, row, 3, Qt::AlignTop);
        ++row;
        if (item == PreShowItem::Keys) {
            keyBox_ = new PresenterKeyBox(check_, factor_, this);
            grid->addWidget(keyBox_, row, 2, 1, 2);
            ++row;
        }
    }
    column->addLayout(grid);
    column->addSpacing(px(8));

    auto* bottom = new QHBoxLayout;
    summary_ = PlainLabel(this, QStringLiteral("标签_开场检查_小结"));
    summary_->setFont(UiFont(px(14), QFont::Bold));
    bottom->addWidget(summary_, 1);
    QPushButton* again = Button(this, QStringLiteral("重新检查"), "按钮_重新检查");
    QPushButton* close = Button(this, QStringLiteral("关闭"), "按钮_关闭");
    bottom->addWidget(again);
    bottom->addWidget(close);
    column->addLayout(bottom);
    connect(again, &QPushButton::clicked, check_, &PreShowCheck::Refresh);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // Connected after the widgets exist, as the slots write to them. Lines the check settled
    // before this point sent no signal here, hence the loop that shows each item once.
    connect(check_, &PreShowCheck::lineChanged, this, &PreShowWindow::ShowLine);
    connect(&CurrentScreens(), &ScreenList::Added, this, &PreShowWindow::ShowScreens);
    connect(&CurrentScreens(), &ScreenList::Removed, this, &PreShowWindow::ShowScreens);
    for (PreShowItem item : kItems)
        ShowLine(item);
    ShowScreens();
    // The key box starts with the keyboard, so the remote can be tried without a click first.
    keyBox_->setFocus(Qt::OtherFocusReason);
    setMinimumWidth(px(900));
    // The height is taken after the lines are filled, because the hint depends on their text.
    resize(px(960), sizeHint().height());
}

QLabel* PreShowWindow::stateLabel(PreShowItem item) const
{
    return states_[size_t(item)];
}

QLabel* PreShowWindow::textLabel(PreShowItem item) const
{
    return texts_[size_t(item)];
}

void PreShowWindow::ShowLine(PreShowItem item)
{
    const PreShowLine& line = check_->line(item);
    QLabel* state = states_[size_t(item)];
    state->setText(line.StateText());
    state->setAccessibleName(PreShowItemName(item) + QLatin1Char(' ') + line.StateText());
    state->setStyleSheet(line.done ? QStringLiteral("color: #1b7a2a;") : QStringLiteral("color: #c0392b;"));
    QLabel* text = texts_[size_t(item)];
    // A finished line shows its fact alone; an open one adds what to do below it after an arrow.
    text->setText(line.done ? line.fact : line.fact + QStringLiteral("\n→ ") + line.todo);
    text->setAccessibleName(text->text());
    // "听到了" can be pressed once the check says the test sound was played, so nobody confirms a
    // sound that was not tried.
    if (item == PreShowItem::Sound && heard_)
        heard_->setEnabled(check_->soundPlayed());
    if (item == PreShowItem::Screen)
        ShowScreens();
    ShowSummary();
}

void PreShowWindow::ShowScreens()
{
    if (!screenButtons_)
        return;
    // The buttons are rebuilt when the list of screens differs from the one they were made for.
    // ShowLine calls this on each change of the screen line, and a rebuild every time would take
    // the focus from a button in use.
    const QList<QScreen*> screens = CurrentScreens().Screens();
    if (shownScreens_ == screens && screenButtons_->count() > 0)
        return;
    shownScreens_ = screens;
    // (A button may be the one whose click brought us here.)
    while (QLayoutItem* old = screenButtons_->takeAt(0)) {
        // deleteLater leaves the old button alive until the event loop runs again. Until then it
        // is hidden, and it loses its object name so that a search by name finds its successor
        // instead.
        if (QWidget* button = old->widget()) {
            button->hide();
            button->setObjectName(QString());
            button->deleteLater();
        }
        // takeAt hands over the layout item, which must be deleted here; that does not delete the
        // widget it held. The stretch is an item without a widget.
        delete old;
    }
    for (QScreen* projector : check_->Projectors()) {
        const QString caption = ScreenCaption(screens, projector);
        QPushButton* button = Button(this, QStringLiteral("放映到") + caption, "按钮_放映到");
        screenButtons_->addWidget(button);
        // The QPointer turns null if the screen is unplugged before the click. The test matters
        // because a null passed to ChooseStageScreen is the choice of the laptop's own screen, as
        // in the button below.
        connect(button, &QPushButton::clicked, this, [this, projector = QPointer<QScreen>(projector)] {
            if (!projector)
                return;
            if (const WriteResult saved = check_->ChooseStageScreen(projector); !saved)
                TellWriteFailed(ProgramSettingsPath(), saved.reason);
        });
    }
    QPushButton* laptop = Button(this, QStringLiteral("只用本机屏幕"), "按钮_只用本机屏幕");
    screenButtons_->addWidget(laptop);
    connect(laptop, &QPushButton::clicked, this, [this] {
        if (const WriteResult saved = check_->ChooseStageScreen(nullptr); !saved)
            TellWriteFailed(ProgramSettingsPath(), saved.reason);
    });
    // The loop above took the former stretch out with the buttons, so a new one has to close the
    // row.
    screenButtons_->addStretch(1);
}

void PreShowWindow::ShowSummary()
{
    // The summary label is made after the rows, so a call before that has nothing to write to.
    if (!summary_)
        return;
    const int done = check_->doneCount();
    // With 7 items and 5 done the text says 5 ready and 7 - 5 = 2 to go.
    summary_->setText(done == kPreShowItemCount
                          ? QStringLiteral("✓ 全部 %1 项已就绪，可以开场。").arg(kPreShowItemCount)
                          : QStringLiteral("%1 项中已就绪 %2 项，还有 %3 项待处理。")
                                .arg(kPreShowItemCount)
                                .arg(done)
                                .arg(kPreShowItemCount - done));
    summary_->setAccessibleName(summary_->text());
}

// Presses made in the key box do not come this way, since the box accepts them; the two handlers
// together note a press once.
void PreShowWindow::keyPressEvent(QKeyEvent* event)
{
    // A key no control took (the focus on a button): the remote's keys count
    // wherever they are pressed in the window. The remote's slideshow key
    // sends Escape, which closes nothing here.
    check_->NoteKey(event->key());
    // QDialog answers Escape by rejecting the dialog, so the event must stop here, after the key
    // was noted.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PreShowWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (screen()) {
        // The constructor scaled by the parent's screen, so the size is fitted again to the screen
        // the window really opens on: 960 by 800 on an area of 1280 by 720 asks for 960 by 720.
        const QRect area = screen()->availableGeometry();
        resize(std::min(width(), area.width()), std::min(height(), area.height()));
    }
}

} // namespace xl
