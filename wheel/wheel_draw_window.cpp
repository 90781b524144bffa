#include "wheel/wheel_draw_window.h"

#include "data/winners.h"
#include "journal/journal.h"
#include "wheel/wheel_record.h"
#include "kit/commitment_label.h"
#include "pictures/builtin.h"
#include "kit/design_stage.h"
#include "kit/fonts.h"
#include "kit/png_control.h"
#include "kit/presenter_keys.h"
#include "kit/stage_command.h"
#include "kit/event_look.h"
#include "kit/stage_projection.h"
#include "kit/winner_card.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "runtime/timetext.h"
#include "wheel/wheel_stage.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace xl {

namespace {

constexpr int kWheelTop = 63;
constexpr int kWheelRightMargin = 40;
// The announcement: under the prize picture, as wide as the room left of the
// wheel. A result is set at least 8 % of the stage's height (62 of 768
// design pixels), like the winner card, and smaller only when a long prize
// name would not fit otherwise; the idle hint is set smaller.
constexpr int kLabelLeft = 24;
constexpr int kLabelTop = 335;
constexpr int kLabelHeight = 330;
constexpr int kLabelGap = 16;
constexpr int kResultPixels = 62;
constexpr int kHintPixels = 24;
// A result never shrinks below 4 % of the stage's height.
constexpr int kSmallestResultPixels = 31;

// Shown code never reveals these buttons, yet their clicked signal can still be raised by code.
// Without focus they cannot take the draw keys from the window.
QPushButton* HiddenButton(QWidget* parent, DesignStage& stage, const char* name, const char* text, QRect geometry)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromUtf8(name));
    stage.Place(button, geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}

QWidget* PictureBox(QWidget* parent, DesignStage& stage, const char* name, QRect geometry)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setAccessibleName(QString::fromUtf8(name));
    stage.Place(box, geometry);
    // Mouse presses pass through to the window, so a right click on a picture still opens the
    // menu.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

} // namespace

// ---- window -----------------------------------------------------------------

WheelDrawWindow::WheelDrawWindow(ProgramState& state, QWidget* owner) : QDialog(owner), state_(state)
{
    setObjectName(QStringLiteral("WheelDrawWindow"));
    setWindowTitle(QStringLiteral("转盘抽奖"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setGeometry(50, 50, 1133, 679);
    setFocusPolicy(Qt::StrongFocus);

    // Created bottom first: later widgets lie above earlier ones.
    canvas_ = new WheelCanvasBox(this);
    stage_.Place(canvas_, QRect(624, kWheelTop, 500, 500));

    face_ = PictureBox(this, stage_, "图片框1", QRect(624, kWheelTop, 500, 500));
    pointer_ = PictureBox(face_, stage_, "图片框指针", QRect(124, 127, 252, 252));

    auto* stop = HiddenButton(this, stage_, "按钮停止", "停止", QRect(182, 17, 56, 40));
    auto* spin = HiddenButton(this, stage_, "按钮大转", "大转", QRect(40, 64, 32, 24));
    auto* spinStop = HiddenButton(this, stage_, "按钮大转停止", "大转停", QRect(80, 64, 32, 24));

    banner_ = PictureBox(this, stage_, "图片框3", QRect(26, 9, 450, 80));
    prize_ = PictureBox(this, stage_, "图片框转盘奖品", QRect(151, 125, 200, 200));

    startButton_ = new QToolButton(this);
    startButton_->setObjectName(QStringLiteral("图形按钮抽奖"));
    startButton_->setAccessibleName(QStringLiteral("图形按钮抽奖"));
    stage_.Place(startButton_, QRect(491, 9, 80, 80));
    startButton_->setIcon(QIcon(QPixmap::fromImage(BuiltinImage("start_button_1.bmp"))));
    startButton_->setIconSize(QSize(80, 80));
    startButton_->setFocusPolicy(Qt::NoFocus);
    startButton_->hide();

    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QStringLiteral("编辑框_转盘奖项"));
    log_->setAccessibleName(QStringLiteral("编辑框_转盘奖项"));
    stage_.Place(log_, QRect(23, 345, 456, 192));
    stage_.SetFont(log_, UiFont(19));
    log_->setStyleSheet(QStringLiteral("QPlainTextEdit { color: white; background: rgb(239,29,15); }"));
    log_->installEventFilter(this);
    log_->hide();

    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("透明标签_奖品显示"));
    stage_.Place(label_, QRect(kLabelLeft, kLabelTop, 456, kLabelHeight));
    stage_.SetFont(label_, UiFont(kHintPixels));
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText); // prize names are never markup
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setAttribute(Qt::WA_TranslucentBackground);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);

    menu_ = new SideMenu(BuiltinImage("menu_side.bmp"), this);
    menu_->setObjectName(QStringLiteral("转盘抽奖菜单"));
    session_.card()->AddMenuEntry(menu_);
    QAction* quit = menu_->addAction(QStringLiteral("退出"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    session_.projection()->KeepMenuEntries(menu_, quit);

    // The creation steps: the canvas's right edge 40 pixels from the client
    // area's, the wheel box over it.
    PlaceWheel();
    pictures_ = std::make_unique<WheelPictures>(this, stage_, face_, pointer_, prize_, banner_);
    ShowScaledPictures();
    TakeLook();
    session_.SetRelook([this] { TakeLook(); });

    // Seeds the generator, resets level and busy flag, arms the opening
    // announcement and the trim timer, shows the upright pointer.
    draw_ = std::make_unique<WheelDraw>(state_, this);
    // Every spin draws from its own key of the record's chain, and every
    // announcement goes into the record; the session runs the engine's timers.
    session_.Attach(*draw_);
    // The card shows the prize's picture as the stage shows it.
    session_.SetCardFacts(
        {.prizePicture = [this](const StopOutcome&) { return pictures_->prize().image(); }, .masked = {}});
    draw_->Open();
    RecordWheelLists(session_.record(), draw_->levelPrizes());
    session_.ShowCommitment();
    label_->setText(FromGbk(WheelDraw::IdleAnnouncement()));
    FitAnnouncement();
    CanvasChanged();

    connect(CommandOf(startButton_), &QAction::triggered, this, [this] { draw_->StartSpin(); });
    connect(CommandOf(spin), &QAction::triggered, this, [this] { draw_->StartCanvasSpin(); });
    connect(CommandOf(spinStop), &QAction::triggered, this, [this] { draw_->StopCanvasSpin(); });
    connect(CommandOf(stop), &QAction::triggered, this, [this] { draw_->StopSpin(); });
}

WheelDrawWindow::~WheelDrawWindow() = default;

void WheelDrawWindow::ShowFilling()
{
    FillScreen(this);
    FitToWindow();
    session_.OpenOnScreens({.rolling = {}, .details = {}, .menu = [this](QPoint at) { menu_->popup(at); }, .key = {}});
}

// Works from the right edge in design units: a design 1366 wide puts the wheel at 1366 - 500 - 40
// = 826 and gives the label 826 - 16 - 24 = 786. Repeated calls give the same result, and the
// label's font is fitted again because its width may have changed.
void WheelDrawWindow::PlaceWheel()
{
    const QRect canvas = stage_.Design(canvas_);
    const int left = stage_.designWidth() - canvas.width() - kWheelRightMargin;
    stage_.Move(canvas_, QPoint(left, canvas.y()));
    stage_.Move(face_, QPoint(left, stage_.Design(face_).y()));
    stage_.Place(label_, QRect(kLabelLeft, kLabelTop, left - kLabelGap - kLabelLeft, kLabelHeight));
    FitAnnouncement();
}

void WheelDrawWindow::FitAnnouncement()
{
    const QString text = label_->text();
    const bool result = !text.isEmpty() && text != FromGbk(WheelDraw::IdleAnnouncement());
    int pixels = result ? kResultPixels : kHintPixels;
    if (result) {
        // In design units, where the stage's factor is 1.
        const QRect room(QPoint(0, 0), stage_.Design(label_).size());
        auto fits = [&](int px) {
            const QRect needed = QFontMetrics(UiFont(px)).boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, text);
            return needed.width() <= room.width() && needed.height() <= room.height();
        };
        while (pixels > kSmallestResultPixels && !fits(pixels))
            pixels -= 2;
    }
    // A result keeps 4 % of the height also where the width sets the scale.
    stage_.SetLegibleFont(label_, UiFont(pixels), result ? 0.04 : 0.0);
}

void WheelDrawWindow::ShowScaledPictures()
{
    pictures_->Rescale();
    menu_->SetScale(stage_.factor());
}

void WheelDrawWindow::TakeLook()
{
    QPalette coloured = label_->palette();
    coloured.setColor(QPalette::WindowText, ShownLook().colours().result);
    label_->setPalette(coloured);
    pictures_->TakeLook();
    background_ = QPixmap(); // made again at the next paint
    update();
}

void WheelDrawWindow::FitToWindow()
{
    // Placing the wheel does not depend on a change of scale, but remaking the pictures does, so
    // that work is skipped when the factor stays the same.
    const bool rescaled = stage_.Fit();
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        PlaceWheel();
    if (rescaled)
        ShowScaledPictures();
}

// ---- view -------------------------------------------------------------------

void WheelDrawWindow::ShowPointer(const char* pictureName)
{
    pictures_->ShowPointer(pictureName);
}

void WheelDrawWindow::ShowPrizePicture(const Bytes& bytes)
{
    pictures_->ShowPrize(bytes);
}

void WheelDrawWindow::ShowIdlePicture()
{
    pictures_->ShowIdle();
}

void WheelDrawWindow::ClearPrizePicture()
{
    pictures_->ClearPrize();
}

void WheelDrawWindow::SetAnnouncement(const Text& text)
{
    QString shown = FromGbk(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    label_->setText(shown);
    FitAnnouncement();
}

void WheelDrawWindow::AppendResultLine(const Text& line)
{
    QString shown = FromGbk(line);
    shown.remove(QLatin1Char('\r'));
    // Moving to the end first keeps the log in order wherever the cursor was left. The line brings
    // its own line feed, so it is inserted rather than appended as a new paragraph.
    log_->moveCursor(QTextCursor::End);
    log_->insertPlainText(shown);
    log_->ensureCursorVisible();
}

void WheelDrawWindow::SetStartButtonEnabled(bool enabled)
{
    CommandOf(startButton_)->setEnabled(enabled);
}

// A change reported while the canvas period is still positive is dropped once a picture is
// present. The final position therefore needs a call made after the period has gone to 0.
void WheelDrawWindow::CanvasChanged()
{
    // The canvas turns under the wheel face, which covers it whole: its
    // quarter turns are not painted (at 4K each would repaint the whole
    // wheel every 20 ms). What it stops on is.
    if (draw_->period(WheelTimer::Canvas) > 0 && canvas_->hasPicture())
        return;
    canvas_->Show(draw_->canvas().ToImage());
}

// ---- events -----------------------------------------------------------------

void WheelDrawWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The backdrop is cached and remade when the window's size or the screen's pixel ratio
    // changes. Sizes are compared in logical pixels: at ratio 1.5, a 2880 by 1620 pixmap matches a
    // 1920 by 1080 window. The initial null pixmap has size 0 and so is always replaced.
    if (background_.deviceIndependentSize().toSize() != size() || background_.devicePixelRatio() != devicePixelRatioF())
        background_ = WheelBackdrop(size(), devicePixelRatioF(), stage_.pixelScale());
    DrawExposed(painter, QPoint(0, 0), background_, event->rect());
}

void WheelDrawWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FitToWindow();
    pictures_->MakePointerUnderlay(devicePixelRatioF());
}

bool WheelDrawWindow::HandleKey(QKeyEvent* event)
{
    // A winner card on show takes any key: that key only clears it.
    return session_.HandleKey(event, true);
}

void WheelDrawWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape does not end the draw; only "退出" and the close box do.
    if (HandleKey(event) || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool WheelDrawWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps a draw key from the text box; other keys go on to it as usual.
    if (watched == log_ && event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void WheelDrawWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        menu_->popup(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void WheelDrawWindow::done(int result)
{
    if (session_.Close())
        QDialog::done(result);
}

} // namespace xl
