#include "wheel/wheel_draw_window.h"

#include "data/winners.h"
#include "journal/journal.h"
#include "journal/results_save.h"
#include "journal/record_kinds.h"
#include "kit/commitment_label.h"
#include "kit/builtin.h"
#include "kit/design_stage.h"
#include "kit/fonts.h"
#include "kit/png_control.h"
#include "kit/presenter_keys.h"
#include "kit/winner_card.h"
#include "runtime/gbk.h"
#include "runtime/platform.h"
#include "runtime/timetext.h"
#include "wheel/wheel_timers.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadialGradient>
#include <QScreen>
#include <QToolButton>

namespace xl {

namespace {

constexpr int kWheelTop = 63;
constexpr int kWheelRightMargin = 40;

// Pointer pictures in the form the screen draws without converting, from
// the large sources when the screen shows more than one pixel per design pixel.
const QImage& ReadyPicture(const char* name, double pixelScale)
{
    static QHash<QString, QImage> ready;
    const bool large = pixelScale > 1.0 + 1e-6;
    const QString key = QString::fromUtf8(name) + (large ? QStringLiteral("@large") : QString());
    auto it = ready.find(key);
    if (it == ready.end()) {
        const QImage& decoded = BuiltinImageFor(name, pixelScale);
        QImage converted = decoded.isNull() ? QImage() : decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        converted.setDevicePixelRatio(decoded.devicePixelRatio());
        it = ready.insert(key, converted);
    }
    return *it;
}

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
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

QPixmap Backdrop(QSize logical, double devicePixelRatio, double pixelScale)
{
    // Made at the screen's resolution.
    const QSize size = (QSizeF(logical) * devicePixelRatio).toSize();
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    const QImage& picture = BuiltinImageFor("wheel_background.jpg", pixelScale);
    if (!picture.isNull()) {
        // Covers the window keeping the picture's proportions; the ingots
        // and peonies along its bottom edge stay in view.
        const QImage scaled = ScaledPixels(picture, size, Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QPoint((size.width() - scaled.width()) / 2, size.height() - scaled.height()), scaled);
    } else {
        QRadialGradient glow(QPointF(size.width() * 0.6, size.height() * 0.35), size.width() * 0.8);
        glow.setColorAt(0, QColor(226, 38, 28));
        glow.setColorAt(1, QColor(140, 8, 8));
        painter.fillRect(pixmap.rect(), glow);
    }
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace

// ---- side menu --------------------------------------------------------------

SideMenu::SideMenu(const QImage& side, QWidget* parent) : QMenu(parent), side_(side)
{
    setStyleSheet(QStringLiteral("QMenu { background: #fff8e7; border: 1px solid #b8860b; padding: 3px 3px 3px %1px; }"
                                 "QMenu::item { color: #8b0000; padding: 6px 28px 6px 14px; }"
                                 "QMenu::item:selected { background: #d81e06; color: #ffe08a; }")
                      .arg(kStripWidth + 1));
    setFont(UiFont(15));
}

void SideMenu::paintEvent(QPaintEvent* event)
{
    QMenu::paintEvent(event);
    QPainter painter(this);
    const QRect strip(1, 1, kStripWidth, height() - 2);
    if (!side_.isNull()) {
        // The strip's picture stands on the menu's bottom edge.
        const QImage picture = side_.height() > strip.height()
            ? side_.copy(0, side_.height() - strip.height(), side_.width(), strip.height())
            : side_;
        painter.fillRect(strip, QColor(side_.pixel(0, 0)));
        painter.drawImage(QPoint(strip.left(), strip.bottom() + 1 - picture.height()), picture);
    } else {
        QLinearGradient fill(strip.topLeft(), strip.bottomLeft());
        fill.setColorAt(0, QColor(226, 38, 28));
        fill.setColorAt(1, QColor(150, 10, 10));
        painter.fillRect(strip, fill);
    }
}

// ---- canvas -----------------------------------------------------------------

WheelCanvasBox::WheelCanvasBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("画板2"));
    setAccessibleName(QStringLiteral("画板2"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WheelCanvasBox::Show(const QImage& picture)
{
    picture_ = picture;
    pixmap_ = QPixmap();
    update();
}

void WheelCanvasBox::paintEvent(QPaintEvent* event)
{
    // Only the round plate shows: the square's corners would stand out
    // against the backdrop around the wheel. The picture fills the box,
    // which the window scales with everything else.
    QPainter painter(this);
    const double dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (pixmap_.isNull() || pixmap_.size() != pixels) {
        // Made once per picture and size, the corners already cut away: a
        // round clip at every paint would cost more than the paint itself on
        // a big screen. The canvas turns under the wheel face every 20 ms of
        // a wind-up: scaled fast, not smooth.
        QImage plate(pixels, QImage::Format_ARGB32_Premultiplied);
        plate.fill(Qt::transparent);
        if (!picture_.isNull()) {
            QPainter cut(&plate);
            cut.setRenderHint(QPainter::Antialiasing);
            QPainterPath round;
            round.addEllipse(QRectF(QPointF(0, 0), QSizeF(pixels)));
            cut.setClipPath(round);
            cut.drawImage(0, 0, ScaledPixels(picture_, pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
        pixmap_ = QPixmap::fromImage(plate);
        pixmap_.setDevicePixelRatio(dpr);
    }
    DrawExposed(painter, QPoint(0, 0), pixmap_, event->rect());
}

// ---- window -----------------------------------------------------------------

WheelDrawWindow::WheelDrawWindow(ProgramState& state, QWidget* owner) : QDialog(owner), state_(state)
{
    setObjectName(QStringLiteral("WheelDrawWindow"));
    setWindowTitle(QStringLiteral("转盘抽奖"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setGeometry(50, 50, 1133, 679);
    setFocusPolicy(Qt::StrongFocus);

    journal_ = std::make_unique<ResultsJournal>(DrawKind::Wheel);
    timers_ = new WheelTimers(this);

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
    stage_.Place(label_, QRect(24, 344, 456, 152));
    stage_.SetFont(label_, UiFont(19));
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText); // prize names are never markup
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setAttribute(Qt::WA_TranslucentBackground);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette white = label_->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    label_->setPalette(white);

    card_ = new WinnerCard(this);
    menu_ = new SideMenu(BuiltinImage("menu_side.bmp"), this);
    menu_->setObjectName(QStringLiteral("转盘抽奖菜单"));
    card_->AddMenuEntry(menu_);
    QAction* quit = menu_->addAction(QStringLiteral("退出"));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    faceControl_ = new PngControl(this);
    pointerControl_ = new PngControl(this);
    prizeControl_ = new PngControl(this);
    bannerControl_ = new PngControl(this);

    // The creation steps: the canvas's right edge 40 pixels from the client
    // area's, the wheel box over it.
    PlaceWheel();
    faceControl_->Attach(face_);
    faceControl_->SetImage(BuiltinImage("wheel_face.png"));
    faceControl_->SetBackType(1);
    pointerControl_->Attach(pointer_);
    prizeControl_->Attach(prize_);
    bannerControl_->Attach(banner_);
    ShowScaledPictures();

    // Seeds the generator, resets level and busy flag, arms the opening
    // announcement and the trim timer, shows the upright pointer.
    draw_ = std::make_unique<WheelDraw>(state_, this);
    draw_->SetJournal(journal_.get());
    // Every spin draws from its own key of the record's chain, and every
    // announcement goes into the record.
    record_ = std::make_unique<DrawRecord>(DrawKind::Wheel);
    journal_->SetRecord(record_.get());
    WarnIfClockBehind();
    RecordWheelLists(*record_);
    draw_->SetRandom(&record_->random());
    auto* code = new CommitmentLabel(record_->shortCommitment(), this);
    record_->onCommitmentRenewed = [code](const QString& shown) { code->SetCommitment(shown); };
    timers_->Bind(draw_.get());
    label_->setText(FromGbk(WheelDraw::IdleAnnouncement()));
    CanvasChanged();

    connect(startButton_, &QToolButton::clicked, this, [this] { draw_->StartSpin(); });
    connect(spin, &QPushButton::clicked, this, [this] { draw_->StartCanvasSpin(); });
    connect(spinStop, &QPushButton::clicked, this, [this] { draw_->StopCanvasSpin(); });
    connect(stop, &QPushButton::clicked, this, [this] { draw_->StopSpin(); });
}

WheelDrawWindow::~WheelDrawWindow()
{
    timers_->StopAll();
    timers_->Bind(nullptr);
}

void WheelDrawWindow::ShowFilling()
{
    FillScreen(this);
    FitToWindow();
}

void WheelDrawWindow::PlaceWheel()
{
    const QRect canvas = stage_.Design(canvas_);
    const int left = stage_.designWidth() - canvas.width() - kWheelRightMargin;
    stage_.Move(canvas_, QPoint(left, canvas.y()));
    stage_.Move(face_, QPoint(left, stage_.Design(face_).y()));
}

void WheelDrawWindow::ShowScaledPictures()
{
    const double factor = stage_.factor();
    for (PngControl* control : {faceControl_, pointerControl_, prizeControl_, bannerControl_})
        control->SetScale(factor);
    bannerControl_->SetImage(BuiltinImageFor("wheel_banner.bmp", stage_.pixelScale()));
    // The pointer turns through nine pictures during a spin: each is made
    // for this scale now, not in the middle of the first lap.
    for (int level = 1; level <= 8; ++level)
        pointerControl_->PrepareNatural(ReadyPicture(PointerPictureName(level), stage_.pixelScale()));
    pointerControl_->PrepareNatural(ReadyPicture(kStartPointerPicture, stage_.pixelScale()));
    if (!shownPointer_.isEmpty())
        pointerControl_->SetImage(ReadyPicture(shownPointer_.constData(), stage_.pixelScale()));
    if (idleShown_)
        prizeControl_->SetImage(ReadyPicture("idle.png", stage_.pixelScale()));
}

void WheelDrawWindow::FitToWindow()
{
    const bool rescaled = stage_.Fit();
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        PlaceWheel();
    if (rescaled)
        ShowScaledPictures();
}

// ---- view -------------------------------------------------------------------

void WheelDrawWindow::ShowPointer(const char* pictureName)
{
    shownPointer_ = pictureName;
    pointerControl_->SetImage(ReadyPicture(pictureName, stage_.pixelScale()));
}

void WheelDrawWindow::ShowPrizePicture(const Bytes& bytes)
{
    idleShown_ = false;
    prizeControl_->SetImage(bytes);
    prizeControl_->SetBackType(1);
}

void WheelDrawWindow::ShowIdlePicture()
{
    // The signboard is taller than the box: shown whole, scaled to fit.
    idleShown_ = true;
    prizeControl_->SetImage(ReadyPicture("idle.png", stage_.pixelScale()));
    prizeControl_->SetBackType(2);
}

void WheelDrawWindow::ClearPrizePicture()
{
    idleShown_ = false;
    prizeControl_->SetImage(QByteArray());
}

void WheelDrawWindow::SetAnnouncement(const Text& text)
{
    QString shown = FromGbk(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    label_->setText(shown);
}

void WheelDrawWindow::AppendResultLine(const Text& line)
{
    QString shown = FromGbk(line);
    shown.remove(QLatin1Char('\r'));
    log_->moveCursor(QTextCursor::End);
    log_->insertPlainText(shown);
    log_->ensureCursorVisible();
}

void WheelDrawWindow::ShowWinnerCard(int level, const Text& prize)
{
    if (!card_->isOn())
        return;
    card_->ShowWinners(QStringLiteral("恭喜中奖！"), {FromGbk(LevelCharacter(level)) + QStringLiteral("等奖")},
                       QStringLiteral("奖品为：") + FromGbk(prize));
}

bool WheelDrawWindow::HandleStageKey(QKeyEvent* event)
{
    const StageKey key = ClassifyStageKey(event);
    if (HandleSwitchKey(event, key, this, card_))
        return true;
    if (card_->isVisible()) {
        // The card stays until the next key: that key only clears it.
        if (!event->isAutoRepeat())
            card_->Dismiss();
        return true;
    }
    if (key == StageKey::Main) {
        if (!event->isAutoRepeat())
            draw_->HandleKey(13);
        return true;
    }
    return key == StageKey::Back;
}

void WheelDrawWindow::SetStartButtonEnabled(bool enabled)
{
    startButton_->setEnabled(enabled);
}

void WheelDrawWindow::CanvasChanged()
{
    canvas_->Show(draw_->canvas().ToImage());
}

void WheelDrawWindow::TimerChanged(WheelTimer timer, int periodMs)
{
    timers_->Set(timer, periodMs);
}

void WheelDrawWindow::Stopped(int level, const Text& prize)
{
    record_->AddStop(WheelStopJson(level, prize));
    ShowWinnerCard(level, prize);
}

void WheelDrawWindow::SpinAbandoned()
{
    record_->AddStop(WheelAbandonedStopJson());
}

// ---- events -----------------------------------------------------------------

void WheelDrawWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (background_.deviceIndependentSize().toSize() != size() || background_.devicePixelRatio() != devicePixelRatioF())
        background_ = Backdrop(size(), devicePixelRatioF(), stage_.pixelScale());
    DrawExposed(painter, QPoint(0, 0), background_, event->rect());
}

void WheelDrawWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FitToWindow();
}

bool WheelDrawWindow::HandleKey(QKeyEvent* event)
{
    if (HandleStageKey(event))
        return true;
    int code = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: code = 13; break;
    case Qt::Key_Space: code = 32; break;
    default: return false;
    }
    if (!event->isAutoRepeat())
        draw_->HandleKey(code);
    return true;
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

void WheelDrawWindow::reject()
{
    close();
}

void WheelDrawWindow::closeEvent(QCloseEvent* event)
{
    if (!RunClosingSteps()) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::done(QDialog::Accepted);
}

bool WheelDrawWindow::RunClosingSteps()
{
    if (closed_)
        return true;
    closed_ = true;
    // The spin ends with the window: no tick may change the results while
    // the question is open.
    timers_->StopAll();
    timers_->Bind(nullptr);
    const Text fileName = WinnersFileName(DrawKind::Wheel);
    const SaveOutcome outcome = SaveDrawResults(draw_->resultLog(), fileName, journal_.get(), record_.get());
    if (outcome == SaveOutcome::Failed) {
        // Nothing could be saved: the window stays open with its results and
        // the journal stays, so the results are offered again at the next start.
        closed_ = false;
        timers_->Bind(draw_.get());
        draw_->AbandonSpin();
        return false;
    }
    journal_->Finish();
    record_->Finish();
    return true;
}

} // namespace xl
