/*
 * Runs the operator's window beside a draw stage: a live miniature, status lines pulled from the
 * callbacks in Facts, and twins of the stage's own controls. The console keeps no draw state of
 * its own; Refresh asks the callbacks again on a timer while the window is shown, and at once
 * after a key, the main button, the menu or the hall digits may have changed something. StageTwins
 * copies the controls once at construction and keeps copy and original in step through signals and
 * an event filter. Keys pressed in the console are sent on to the stage except those GoesToStage
 * holds back.
 */
#include "kit/stage_console.h"

#include "kit/design_stage.h"
#include "kit/hall_show.h"
#include "kit/stage_command.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace xl {

namespace {

// Base text height in pixels at factor 1; FitToScreen multiplies it by the screen's factor, and by
// a further 1.6 for the state line.
constexpr int kFontPixels = 15;

// A label whose accessible name follows its text.
void SetShownText(QLabel* label, const QString& text)
{
    // Refresh calls this on each timer tick, so unchanged text returns early and causes no
    // relayout or accessibility update.
    if (label->text() == text)
        return;
    label->setText(text);
    label->setAccessibleName(text);
}

// The caller owns the result through `parent`. The accessible name stays unset here; it comes with
// the first non-empty text given to SetShownText.
QLabel* NewLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText); // prize names and names are never markup
    label->setWordWrap(true);
    return label;
}

// How the organiser knows a control of the stage: its text, else the text of
// the label that names it, else its name.
QString CaptionOf(const QWidget* source, const QWidget* stage)
{
    QString caption;
    if (const auto* button = qobject_cast<const QAbstractButton*>(source))
        caption = button->text();
    // Each fallback runs only while the caption is still empty, so a button's own text wins over a
    // buddy label, and the object name is the last resort.
    if (caption.isEmpty()) {
        for (const QLabel* label : stage->findChildren<QLabel*>()) {
            if (label->buddy() == source)
                caption = label->text();
        }
    }
    if (caption.isEmpty())
        caption = source->accessibleName();
    if (caption.isEmpty())
        caption = source->objectName();
    // Mnemonic marks and line breaks go, so a two-line button on the stage gives a caption of one
    // line on its twin.
    caption.remove(QLatin1Char('&'));
    caption.remove(QLatin1Char('\n'));
    return caption;
}

// One stop as a line of the winners box. A forfeit at 14:03:05 of winners A and B for prize P
// gives "14:03:05  弃奖：A、B — P"; without winners the dash is dropped and the prize follows the time
// directly.
QString StopLine(const StopOutcome& stop)
{
    QStringList winners;
    for (const Text& winner : stop.winners)
        winners << FromGbk(winner);
    QString line = stop.when.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ");
    if (stop.forfeit)
        line += QStringLiteral("弃奖：");
    line += winners.join(QStringLiteral("、"));
    if (!stop.prize.isEmpty())
        line += (winners.isEmpty() ? QString() : QStringLiteral(" — ")) + FromGbk(stop.prize);
    return line;
}

} // namespace

// Decides which stage widgets get a twin. MakeTwin relies on this: it handles just the three
// control types let through here and needs a result from one of them.
bool StageTwins::Offered(const QWidget* widget, const QWidget* stage)
{
    // The stage's own controls, not those of a window over it (the console)
    // nor of the hall bar.
    if (widget->window() != stage || InHallBar(widget))
        return false;
    // Twins are looked up by object name, so a nameless control could not be found again; the
    // "qt_" prefix marks children that Qt creates inside its own widgets.
    if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
        return false;
    if (!qobject_cast<const QAbstractButton*>(widget) && !qobject_cast<const QComboBox*>(widget)
        && !qobject_cast<const QLineEdit*>(widget))
        return false;
    // An editable combo box holds a line edit of its own. The walk up to the window finds the box
    // above it and leaves the edit out, since the box is twinned as a whole.
    for (const QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up))
            return false;
    }
    return true;
}

// Takes the stage's controls as they are now; a control created later gets no twin. Push buttons
// go to the `buttons` row, while check boxes, lists and text boxes go to `options`.
StageTwins::StageTwins(QWidget* stage, QWidget* parent, QHBoxLayout* buttons, QHBoxLayout* options)
    : QObject(parent), stage_(stage)
{
    for (QWidget* source : stage_->findChildren<QWidget*>()) {
        if (!Offered(source, stage_))
            continue;
        QWidget* twin = MakeTwin(source);
        twin->setParent(parent);
        const bool isOption = qobject_cast<QCheckBox*>(twin) || !qobject_cast<QAbstractButton*>(twin);
        if (auto* edit = qobject_cast<QLineEdit*>(twin)) {
            // A text box keeps the name of its label before it.
            auto* caption = NewLabel(parent, "");
            caption->setWordWrap(false);
            SetShownText(caption, twin->accessibleName());
            options->addWidget(caption);
            // Room for about seven digits, measured in the font the box has at this moment.
            edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
        }
        (isOption ? options : buttons)->addWidget(twin);
        twins_.append(Twin{source, twin});
        // From here on the filter reports changes of the source; Place below sets the state the
        // twin starts with, which no event would announce.
        source->installEventFilter(this);
        Place(twins_.last());
    }
}

// The ToParent events concern the control's own visibility, so showing or hiding the whole stage
// does not arrive here as a change of each control. The event is only observed, and the stage's
// control still handles it.
bool StageTwins::eventFilter(QObject* watched, QEvent* event)
{
    // A control of the stage enabled, disabled, shown or hidden.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ShowToParent
        || event->type() == QEvent::HideToParent) {
        for (const Twin& t : std::as_const(twins_)) {
            if (t.source == watched)
                Place(t);
        }
    }
    return QObject::eventFilter(watched, event);
}

// The console is a child of the stage but has the Window flag, so it is a separate top-level
// window that is destroyed with the stage.
StageConsole::StageConsole(QWidget* stage, Facts facts)
    : QWidget(stage, Qt::Window), stage_(stage), facts_(std::move(facts))
{
    setObjectName(QStringLiteral("放映操作台"));
    setWindowTitle(stage->windowTitle() + QStringLiteral(" - 操作台"));
    setFocusPolicy(Qt::StrongFocus);

    miniature_ = NewLabel(this, "放映缩略图");
    miniature_->setAccessibleName(miniature_->objectName());
    miniature_->setAlignment(Qt::AlignCenter);
    miniature_->setMinimumSize(160, 90);
    // With an ignored size hint the picture adapts to the label. Otherwise each new pixmap would
    // feed back into the layout and keep the window from shrinking.
    miniature_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    state_ = NewLabel(this, "状态标签");
    details_ = NewLabel(this, "轮次标签");
    code_ = NewLabel(this, "校验码标签");
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notes_ = NewLabel(this, "标签_提示");
    notes_->setWordWrap(true);
    notes_->setStyleSheet(QStringLiteral("QLabel { color: #8a4b00; }"));
    notes_->hide();
    // The hall's digits, typed on the laptop while the hall sees the stage.
    hallRow_ = new QWidget(this);
    hallRow_->setObjectName(QStringLiteral("操作台现场随机数"));
    auto* hallLayout = new QHBoxLayout(hallRow_);
    hallLayout->setContentsMargins(0, 0, 0, 0);
    auto* hallCaption = NewLabel(hallRow_, "标签_操作台现场随机数");
    SetShownText(hallCaption, QStringLiteral("现场随机数："));
    hallField_ = new QLineEdit(hallRow_);
    hallField_->setObjectName(QStringLiteral("编辑框_操作台现场随机数"));
    hallField_->setAccessibleName(QStringLiteral("现场随机数"));
    hallField_->setMaxLength(1000);
    hallField_->setPlaceholderText(QStringLiteral("来宾报出的数字，例如 385912"));
    auto* hallButton = new QPushButton(QStringLiteral("确定"), hallRow_);
    hallButton->setObjectName(QStringLiteral("按钮_操作台现场随机数"));
    hallButton->setAccessibleName(hallButton->text());
    hallLayout->addWidget(hallCaption);
    hallLayout->addWidget(hallField_, 1);
    hallLayout->addWidget(hallButton);
    hallNote_ = NewLabel(this, "标签_操作台现场随机数说明");
    hallNote_->setWordWrap(true);
    hallNote_->hide();
    connect(hallButton, &QPushButton::clicked, this, &StageConsole::TakeHall);
    auto* winnersCaption = NewLabel(this, "最近中奖标签");
    SetShownText(winnersCaption, QStringLiteral("最近中奖："));
    winners_ = new QPlainTextEdit(this);
    winners_->setObjectName(QStringLiteral("最近中奖框"));
    winners_->setAccessibleName(winners_->objectName());
    winners_->setReadOnly(true);
    winners_->setFocusPolicy(Qt::NoFocus);

    auto* column = new QVBoxLayout;
    for (QLabel* label : {state_, details_, code_, notes_})
        column->addWidget(label);
    column->addWidget(hallRow_);
    column->addWidget(hallNote_);
    column->addWidget(winnersCaption);
    column->addWidget(winners_, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(miniature_, 3);
    top->addLayout(column, 2);
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("操作栏"));
    // Must come before the loop below that installs the key filter, because that loop reaches only
    // children that already exist.
    MakeTwins(row);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(row);

    // Every key pressed anywhere in the console reaches the stage's keys.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // Only configured here; showEvent starts it and hideEvent stops it, so a hidden console does
    // not render the stage.
    timer_ = new QTimer(this);
    timer_->setInterval(kRefreshMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        Refresh();
        RefreshMiniature();
    });
    FitToScreen();
    Refresh();
}

void StageConsole::MakeTwins(QWidget* row)
{
    auto* rows = new QVBoxLayout(row);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    auto* options = new QHBoxLayout;
    rows->addLayout(buttons);
    rows->addLayout(options);

    // The clicker's one key as a button: the same rule as Space on the stage.
    mainKey_ = new QAction(QStringLiteral("开始 / 停止（空格）"), this);
    mainKey_->setObjectName(QStringLiteral("按钮开始停止"));
    // The handler below calls facts_.mainKey without a check; this keeps the button disabled when
    // there is no such callback.
    mainKey_->setEnabled(bool(facts_.mainKey));
    connect(mainKey_, &QAction::triggered, this, [this] {
        facts_.mainKey();
        Refresh();
    });
    auto* key = new QPushButton(row);
    key->setObjectName(mainKey_->objectName());
    // Without focus, a click on the button leaves the keyboard where it was, for example in a text
    // box.
    key->setFocusPolicy(Qt::NoFocus);
    ShowCommand(key, mainKey_);
    buttons->addWidget(key);

    twins_ = new StageTwins(stage_, row, buttons, options);
    // The stretch comes after the twins and before the menu button, which pushes the menu to the
    // right end of the row.
    buttons->addStretch(1);
    options->addStretch(1);

    auto* menu = new QPushButton(QStringLiteral("菜单…"), row);
    menu->setObjectName(QStringLiteral("按钮菜单"));
    menu->setAccessibleName(menu->text());
    menu->setFocusPolicy(Qt::NoFocus);
    connect(menu, &QPushButton::clicked, this,
            [this, menu] { ShowMenuAt(menu->mapToGlobal(QPoint(0, menu->height()))); });
    buttons->addWidget(menu);
}

// Builds the twin without a parent; the constructor adopts it right after. Buttons share a QAction
// with their source, while lists and text boxes are tied by signals in both directions.
QWidget* StageTwins::MakeTwin(QWidget* source)
{
    const QString caption = CaptionOf(source, stage_);
    QWidget* twin = nullptr;
    if (auto* button = qobject_cast<QAbstractButton*>(source)) {
        // A view of the control's command: a click on it is a click on the
        // control, and whatever the window sets on the command shows on both.
        QAbstractButton* copy = nullptr;
        if (qobject_cast<QCheckBox*>(source))
            copy = new QCheckBox(caption);
        else
            copy = new QPushButton(caption);
        copy->setFocusPolicy(Qt::NoFocus);
        ShowCommand(copy, CommandOf(button));
        twin = copy;
    } else if (auto* combo = qobject_cast<QComboBox*>(source)) {
        // The same list of items; a choice on the twin is the organiser's
        // choice on the box.
        auto* copy = new QComboBox;
        // Both boxes read one model, so items added or removed on the stage appear here too and an
        // index means the same row in both.
        copy->setModel(combo->model());
        copy->setCurrentIndex(combo->currentIndex());
        // Setting an index that is already current emits nothing, so the two directions cannot
        // chase each other.
        connect(combo, &QComboBox::currentIndexChanged, copy, &QComboBox::setCurrentIndex);
        connect(copy, &QComboBox::activated, this, [combo](int index) {
            if (index < 0 || index >= combo->count())
                return;
            combo->setCurrentIndex(index);
            // setCurrentIndex does not emit `activated`, so the choice has to be triggered by hand
            // for the stage to treat it as made by the organiser.
            ChoiceOf(combo)->trigger();
        });
        twin = copy;
    } else if (auto* edit = qobject_cast<QLineEdit*>(source)) {
        auto* copy = new QLineEdit;
        copy->setValidator(edit->validator());
        copy->setAlignment(edit->alignment());
        copy->setText(edit->text());
        // textEdited fires for typing but not for setText, so text arriving from the stage is not
        // sent back.
        connect(copy, &QLineEdit::textEdited, edit, &QLineEdit::setText);
        connect(edit, &QLineEdit::textChanged, copy, [copy](const QString& text) {
            // Typing "12" here sets the stage's box, whose textChanged returns "12" at once.
            // Setting it again would throw the cursor to the end in the middle of an edit, so only
            // a differing text is taken over.
            if (copy->text() != text)
                copy->setText(text);
        });
        twin = copy;
    }
    twin->setObjectName(source->objectName());
    // ShowCommand sets an accessible name only when it changes the button's text. If the caption
    // already matched, the name is still empty and is filled in here; lists and text boxes always
    // take the caption.
    if (twin->accessibleName().isEmpty() || !qobject_cast<QAbstractButton*>(twin))
        twin->setAccessibleName(caption);
    twin->setToolTip(source->toolTip());
    return twin;
}

void StageTwins::Place(const Twin& t)
{
    if (!t.source)
        return;
    // Where the control shows is the stage's layout; a list box or text box
    // is enabled with its control (a command's views follow the command).
    t.twin->setVisible(ShownOnStage(t.source));
    if (!qobject_cast<QAbstractButton*>(t.twin))
        t.twin->setEnabled(t.source->isEnabled());
}

QWidget* StageConsole::twinOf(const QString& stageControlName) const
{
    return twins_->twinOf(stageControlName);
}

// Returns the first twin of that name, or null if there is none. The main key and menu buttons are
// not twins and are not found here.
QWidget* StageTwins::twinOf(const QString& stageControlName) const
{
    for (const Twin& t : twins_) {
        if (t.twin->objectName() == stageControlName)
            return t.twin;
    }
    return nullptr;
}

// Pulls the whole display from the callbacks. Each one may be unset, which counts as false or
// empty; without a `code` callback the code label is left as it is.
void StageConsole::Refresh()
{
    const bool rolling = facts_.rolling && facts_.rolling();
    SetShownText(state_, rolling ? QStringLiteral("状态：正在抽奖") : QStringLiteral("状态：已停止"));
    const QStringList details = facts_.details ? facts_.details() : QStringList();
    SetShownText(details_, details.join(QLatin1Char('\n')));
    details_->setVisible(!details.isEmpty());
    if (facts_.code)
        SetShownText(code_, facts_.code());
    const QStringList notes = facts_.notes ? facts_.notes() : QStringList();
    SetShownText(notes_, notes.join(QLatin1Char('\n')));
    notes_->setVisible(!notes.isEmpty());
    const bool hallWanted = facts_.hallWanted && facts_.hallWanted();
    hallRow_->setVisible(hallWanted);
    const QString hallNote = facts_.hallNote ? facts_.hallNote() : QString();
    SetShownText(hallNote_, hallNote);
    hallNote_->setVisible(!hallNote.isEmpty());
    const QList<StopOutcome> stops = facts_.stops ? facts_.stops() : QList<StopOutcome>();
    // The box is rewritten only when the number of stops changed, so the periodic refresh does not
    // reset the operator's scroll position.
    if (stops.size() != shownStops_) {
        shownStops_ = stops.size();
        QStringList lines;
        // Walks from the latest stop backwards, so the newest is on top and the oldest drop out
        // once kShownStops lines are reached.
        for (qsizetype i = stops.size() - 1; i >= 0 && lines.size() < kShownStops; --i)
            lines << StopLine(stops.at(i));
        winners_->setPlainText(lines.isEmpty() ? QStringLiteral("（还没有）") : lines.join(QLatin1Char('\n')));
    }
}

void StageConsole::TakeHall()
{
    if (facts_.takeHall)
        facts_.takeHall(hallField_->text());
    // Shows the callback's answer, such as a new note or the row no longer being wanted, without
    // waiting for the next tick.
    Refresh();
}

void StageConsole::RefreshMiniature()
{
    const QSize room = miniature_->contentsRect().size();
    const QSize stage = stage_->size();
    if (room.isEmpty() || stage.isEmpty())
        return;
    // The smaller ratio keeps the proportions. A 1600x900 stage in a 400x300 label gives 0.25 and
    // 0.33, so 0.25 is used and the picture is 400x225; at a pixel ratio of 2 the image holds
    // 800x450 pixels.
    const double scale = std::min(room.width() / double(stage.width()), room.height() / double(stage.height()));
    const qreal dpr = miniature_->devicePixelRatioF();
    QImage image((QSizeF(stage) * scale * dpr).toSize(), QImage::Format_RGB32);
    // A very narrow label can round one side to zero, which gives a null image that cannot be
    // painted on.
    if (image.isNull())
        return;
    // Set before the painter is created, so the painter works in logical units and needs only
    // `scale` to map stage coordinates.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.scale(scale, scale);
    stage_->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    miniature_->setPixmap(QPixmap::fromImage(std::move(image)));
}

// Runs again at each show, because the window may by then be on a different screen. With no screen
// the factor is 1.
void StageConsole::FitToScreen()
{
    const QScreen* shown = screen();
    const double factor = shown ? DesignStage::FactorFor(QSizeF(shown->availableGeometry().size())) : 1.0;
    // Message boxes over the console take its scale.
    setProperty(kDesignFactorProperty, factor);
    QFont base = font();
    // Qt needs a pixel size above zero, hence the lower bound. At factor 1.5 the base is 22.5,
    // rounded to 23, and the state line below gets 36.
    base.setPixelSize(std::max(1, int(std::lround(kFontPixels * factor))));
    setFont(base);
    QFont large = base;
    large.setPixelSize(std::max(1, int(std::lround(kFontPixels * 1.6 * factor))));
    large.setBold(true);
    // The state label's own font takes precedence over the one inherited from the console, so it
    // must be set anew whenever the factor changes.
    state_->setFont(large);
}

// Decides whether a key pressed at `watched` belongs to the stage. Tab and Backtab stay here so
// that focus can still move between the console's fields.
bool StageConsole::GoesToStage(const QObject* watched, const QKeyEvent* key) const
{
    const int k = key->key();
    if (k == Qt::Key_Tab || k == Qt::Key_Backtab)
        return false;
    // The hall's digits take Enter; nothing else of their box reaches the stage.
    if (watched == hallField_)
        return k == Qt::Key_Escape || k == Qt::Key_F9 || k == Qt::Key_F11;
    // A text box keeps its typing and cursor keys; the draw keys pass on.
    if (qobject_cast<const QLineEdit*>(watched)) {
        switch (k) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Escape:
        case Qt::Key_F9:
        case Qt::Key_F11: return true;
        default: return false;
        }
    }
    return true;
}

bool StageConsole::eventFilter(QObject* watched, QEvent* event)
{
    // The window test leaves out widgets in separate windows, such as an open drop-down list,
    // which keep their own keys.
    if (event->type() == QEvent::KeyPress && watched != stage_ && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the hall's digits takes them, and goes no further: a line
        // box leaves Enter to its parent, which would pass it to the stage.
        if (watched == hallField_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            TakeHall();
            return true;
        }
        if (GoesToStage(watched, key)) {
            QCoreApplication::sendEvent(stage_, key);
            Refresh();
            // Ends the key here. Passed on, it could travel up from the child to keyPressEvent and
            // reach the stage a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Serves keys while the console itself has the focus; the filter is installed on its children and
// does not see those.
void StageConsole::keyPressEvent(QKeyEvent* event)
{
    if (GoesToStage(this, event)) {
        QCoreApplication::sendEvent(stage_, event);
        Refresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StageConsole::contextMenuEvent(QContextMenuEvent* event)
{
    ShowMenuAt(event->globalPos());
}

void StageConsole::ShowMenuAt(QPoint globalPos)
{
    if (facts_.menu) {
        facts_.menu(globalPos);
    } else {
        // Without a menu callback the stage gets a context menu request as if made on itself, so
        // the position is also given in its own coordinates.
        QContextMenuEvent request(QContextMenuEvent::Mouse, stage_->mapFromGlobal(globalPos), globalPos);
        QCoreApplication::sendEvent(stage_, &request);
    }
    Refresh();
}

void StageConsole::closeEvent(QCloseEvent* event)
{
    // The stage stays where it is unless the draw closes (after the save
    // question); then the console goes with it.
    event->ignore();
    // The stage's close handling runs inside this call. If it refuses, both windows stay open,
    // since the console's own close was already ignored.
    stage_->close();
}

void StageConsole::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Scale first, then content, then the miniature, so the window appears filled in rather than
    // staying stale until the first tick.
    FitToScreen();
    Refresh();
    RefreshMiniature();
    timer_->start();
}

void StageConsole::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timer_->stop();
}

} // namespace xl
