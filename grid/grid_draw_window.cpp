#include "grid/grid_draw_window.h"

#include "data/paths.h"
#include "data/winners.h"
#include "grid/glow_label.h"
#include "grid/grid_record.h"
#include "pictures/builtin.h"
#include "kit/event_look.h"
#include "kit/fonts.h"
#include "kit/presenter_keys.h"
#include "kit/stage_command.h"
#include "kit/stage_look.h"
#include "kit/winner_card.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "runtime/timetext.h"

#include <QAction>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace xl {

namespace {

// The headline and the prize: 34 of the 768 design pixels.
constexpr int kResultPixels = 34;
// And never below 4 % of its height (on 4:3 the width sets the scale).
constexpr double kResultShare = 0.04;

constexpr int kLabelWidth = 448;
constexpr int kLabelHeight = 48;
constexpr int kPrizeLabelTop = 280;

// The look of the two buttons, its sizes scaled with the window.
QString ButtonLook(double factor)
{
    // The floor of 1 keeps borders and text from vanishing in a tiny window: at factor 0.2 the
    // 2-pixel border would round to 0.
    auto px = [factor](double design) { return std::max(1, int(std::lround(design * factor))); };
    return QStringLiteral(
               "QPushButton { color: #fff6d0; font-weight: bold; font-size: %1px; border: %2px solid #ffd24a;"
               " border-radius: %3px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f04a2a, stop:1 #a80d0d); }"
               "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ff6a3a, stop:1 #c21515); }"
               "QPushButton:pressed { background: #8a0808; }"
               "QPushButton:focus { border-color: #ffffff; }"
               "QPushButton:disabled { color: #c8a0a0; border-color: #a07060; background: #703030; }")
        .arg(px(15))
        .arg(px(2))
        .arg(px(6));
}

} // namespace

GridDrawWindow::GridDrawWindow(ProgramState& state, QWidget* parent)
    : QDialog(parent), draw_(state, this, DesignScreenWidth())
{
    setObjectName(QStringLiteral("GridDrawWindow"));
    setWindowTitle(QStringLiteral("  宫格抽  - 【星澜 · 欢乐抽奖】"));
    setGeometry(50, 50, 900, 628);

    session_.Attach(draw_);
    // In the event's looks the highlight slows down onto the drawn cell.
    draw_.SetSlowDown(CelebrationOn());
    draw_.Open();
    RecordGridLists(session_.record(), draw_);

    stage_ = new GridStage(draw_, design_, this);
    stage_->setObjectName(QStringLiteral("动画框1"));
    stage_->setAccessibleName(QStringLiteral("动画框1"));
    stage_->setGeometry(0, 0, 900, 600);
    stage_->setFocusPolicy(Qt::StrongFocus);
    stage_->installEventFilter(this);

    auto* templateBox = new QLabel(stage_);
    templateBox->setObjectName(QStringLiteral("图片框1"));
    templateBox->setAccessibleName(QStringLiteral("图片框1"));
    design_.Place(templateBox, QRect(34, 130, 84, 84));
    templateBox->hide();

    headline_ = new GlowLabel(stage_);
    headline_->setObjectName(QStringLiteral("透明标签1"));
    design_.Place(headline_, QRect(226, 216, kLabelWidth, kLabelHeight));
    prizeLabel_ = new GlowLabel(stage_);
    prizeLabel_->setObjectName(QStringLiteral("透明标签2"));
    design_.Place(prizeLabel_, QRect(226, kPrizeLabelTop, kLabelWidth, kLabelHeight));
    // Read from the back of the hall: 4.4 % of the stage's height.
    design_.SetLegibleFont(headline_, UiFont(kResultPixels), kResultShare);
    design_.SetLegibleFont(prizeLabel_, UiFont(kResultPixels), kResultShare);

    startButton_ = new QPushButton(QStringLiteral("开始"), stage_);
    startButton_->setObjectName(QStringLiteral("按钮开始"));
    design_.Place(startButton_, QRect(484, 563, 57, 34));
    stopButton_ = new QPushButton(QStringLiteral("停止"), stage_);
    stopButton_->setObjectName(QStringLiteral("按钮停止"));
    design_.Place(stopButton_, QRect(332, 563, 57, 34));
    for (QPushButton* b : {startButton_, stopButton_}) {
        b->setStyleSheet(ButtonLook(1.0));
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    CommandOf(startButton_)->setEnabled(draw_.ringBuilt());
    CommandOf(stopButton_)->setEnabled(draw_.ringBuilt());

    logBox_ = new QPlainTextEdit(this);
    logBox_->setObjectName(QStringLiteral("编辑框_宫格抽奖品名单"));
    logBox_->setAccessibleName(QStringLiteral("编辑框_宫格抽奖品名单"));
    logBox_->setGeometry(312, 120, 40, 104);
    logBox_->hide();

    connect(CommandOf(startButton_), &QAction::triggered, this, &GridDrawWindow::Start);
    connect(CommandOf(stopButton_), &QAction::triggered, this, &GridDrawWindow::Stop);
    // The card shows the cell's picture.
    session_.SetCardFacts(
        {.prizePicture = [this](const StopOutcome& stop) { return stage_->cellPicture(stop.cell); }, .masked = {}});

    LoadPictures();
    TakeLook();
    session_.SetRelook([this] { TakeLook(); });
    ShowLabels();
    Layout();
    session_.ShowCommitment();
    stopButton_->setFocus();
}

void GridDrawWindow::TakeLook()
{
    LoadBackdrop();
    if (EventTitle::Wanted()) {
        if (!title_)
            title_ = new EventTitle(stage_);
        title_->Relook();
        title_->show();
        PlaceTitle();
    } else if (title_) {
        title_->hide();
    }
    headline_->Relook();
    prizeLabel_->Relook();
    stage_->update();
}

void GridDrawWindow::LoadBackdrop()
{
    // The event's own picture, else the one chosen for the grid, else the
    // event's theme, else the built-in backdrop.
    QImage background = LookBackground(ShownLook());
    const Text path = draw_.backgroundPath();
    if (background.isNull() && !path.isEmpty())
        background = QImage::fromData(ReadFileBytes(FromGbk(path)));
    if (background.isNull())
        background = StageBackdrop(DrawKind::Grid, QSize(1920, 1080));
    if (background.isNull())
        background = BuiltinImage("grid_background.jpg");
    stage_->SetBackground(background);
}

void GridDrawWindow::LoadPictures()
{
    std::vector<GridStage::CellSource> pictures;
    for (int cell = 1; draw_.ringBuilt() && cell <= draw_.cellCount(); ++cell) {
        const Text& prize = draw_.prizeOf(cell);
        const QImage picture = QImage::fromData(ReadFileBytes(PicturePath("\\宫格抽\\奖品\\", prize, ".jpg")));
        pictures.push_back({picture, FromGbk(prize)});
    }
    stage_->SetCellPictures(std::move(pictures));
}

void GridDrawWindow::FrameChanged(int cell)
{
    // Only the cell's frame is repainted, widened by a pixel because scaling can round its edges
    // outwards.
    stage_->update(design_.ToWindow(draw_.frameRect(cell)).adjusted(-1, -1, 1, 1));
}

void GridDrawWindow::LabelsChanged()
{
    ShowLabels();
}

void GridDrawWindow::ResultLogged()
{
    logBox_->setPlainText(FromGbk(draw_.resultLog()));
}

void GridDrawWindow::ShowLabels()
{
    const QString headline = FromGbk(draw_.headline());
    const QString prize = FromGbk(draw_.prizeLine());
    // This runs on every tick, so an unchanged text is not set again.
    if (headline_->text() != headline)
        headline_->setText(headline);
    if (prizeLabel_->text() != prize)
        prizeLabel_->setText(prize);
}

void GridDrawWindow::Layout()
{
    // The stage fills the window; the rest is placed in design units on the
    // window's area in design units.
    stage_->setGeometry(0, 0, width(), height());
    if (design_.Fit()) {
        for (QPushButton* b : {startButton_, stopButton_})
            b->setStyleSheet(ButtonLook(design_.factor()));
    }
    const int cw = design_.designWidth();
    const int ch = design_.designHeight();
    const QRect start = design_.Design(startButton_);
    const int bw = start.width();
    const int bh = start.height();
    design_.Move(startButton_, QPoint(int(std::trunc(cw / 2.0 - bw - 20)), ch - bh - 8));
    design_.Move(stopButton_, QPoint(int(std::trunc(cw / 2.0 - bw + 60)), ch - bh - 8));
    const int shift = KeepRingOffTheValance(cw, ch, design_.Design(startButton_).y());
    const QRect prize = design_.Design(prizeLabel_);
    design_.Move(prizeLabel_, QPoint(int(std::trunc((cw - prize.width()) / 2.0)), kPrizeLabelTop + shift));
    design_.Move(headline_, QPoint(design_.Design(prizeLabel_).x(), kPrizeLabelTop + shift - prize.height() - 5));
    KeepLabelsOffTheRing();
    PlaceTitle();
    stage_->update();
}

void GridDrawWindow::PlaceTitle()
{
    if (!title_)
        return;
    // Beside the ring where there is room on its left, else above the
    // labels inside it.
    QRect ring;
    for (int cell = 1; draw_.ringBuilt() && cell <= draw_.cellCount(); ++cell)
        ring |= draw_.frameRect(cell);
    const QRect headline = design_.Design(headline_);
    if (ring.isValid() && ring.left() >= 300)
        design_.Place(title_, QRect(16, ring.center().y() - 80, ring.left() - 32, 160));
    else
        design_.Place(title_, QRect(headline.x(), std::max(0, headline.y() - 96), headline.width(), 90));
}

int GridDrawWindow::KeepRingOffTheValance(int designWidth, int designHeight, int buttonsTop)
{
    // The backdrop's valance, fringe included, hangs down to 118 of its 930
    // lines, stretched to the window: a ring at its designed top touches
    // it. With room below, the ring (and the labels inside it, or below it
    // when they would cover its cells) moves down to the middle of the stage
    // between the valance and the buttons.
    draw_.SetRingShift(0);
    if (!draw_.ringBuilt())
        return 0;
    QRect ring;
    for (int cell = 1; cell <= draw_.cellCount(); ++cell)
        ring |= draw_.frameRect(cell);
    // The labels as Layout centres them.
    const QRect headline(int(std::trunc((designWidth - kLabelWidth) / 2.0)), kPrizeLabelTop - kLabelHeight - 5,
                         kLabelWidth, kLabelHeight);
    const QRect prize(headline.x(), kPrizeLabelTop, kLabelWidth, kLabelHeight);
    bool covers = false;
    for (int cell = 1; cell <= draw_.cellCount() && !covers; ++cell)
        covers = draw_.frameRect(cell).intersects(headline) || draw_.frameRect(cell).intersects(prize);
    const int below = covers ? 8 + kLabelHeight + 5 + kLabelHeight : 0;
    const int freeTop = int(std::ceil(designHeight * 118.0 / 930.0)) + 6;
    const int freeBottom = buttonsTop - 10;
    const int room = freeBottom - freeTop - ring.height() - below;
    if (ring.top() >= freeTop || room < 0)
        return 0;
    const int shift = freeTop + room / 2 - ring.top();
    draw_.SetRingShift(shift);
    return shift;
}

void GridDrawWindow::KeepLabelsOffTheRing()
{
    // A small ring (the starter 3 x 2) has no room inside for the labels at
    // their designed height: they would cover its side cells. Then the two
    // labels stand below the ring, where they cover nothing.
    if (!draw_.ringBuilt())
        return;
    QRect ring;
    for (int cell = 1; cell <= draw_.cellCount(); ++cell)
        ring |= draw_.frameRect(cell);
    const QRect headline = design_.Design(headline_);
    const QRect prize = design_.Design(prizeLabel_);
    bool covers = false;
    for (int cell = 1; cell <= draw_.cellCount() && !covers; ++cell)
        covers = draw_.frameRect(cell).intersects(headline) || draw_.frameRect(cell).intersects(prize);
    // QRect's bottom() is the last row inside, hence the + 1 before the gap of 8. A ring of 3 by 2
    // has its bottom at 464, so the labels start at 473.
    const int top = ring.bottom() + 1 + 8;
    const int buttonsTop = design_.Design(startButton_).y();
    // The labels stay put when they touch no frame, or when there is no room below. In the 3 by 2
    // case they end at 473 + 48 + 5 + 48 = 574; with a design height of 628 the buttons start at
    // 586, so they fit.
    if (!covers || top + headline.height() + 5 + prize.height() > buttonsTop - 4)
        return;
    design_.Move(headline_, QPoint(headline.x(), top));
    design_.Move(prizeLabel_, QPoint(prize.x(), top + headline.height() + 5));
}

void GridDrawWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Layout();
}

int GridDrawWindow::DesignScreenWidth()
{
    // The ring is centred on the screen's width in design units: a maximised
    // window spans the screen.
    const int width = GetScreenWidth();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen to ask, the plain width is used unscaled.
    return screen ? DesignStage::DesignWidthOfScreen(QSize(width, screen->geometry().height())) : width;
}

void GridDrawWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; the flag keeps the message to the first time.
    if (!problemTold_ && !draw_.ringBuilt()) {
        problemTold_ = true;
        // Told once the window stands, so the organiser sees where it applies.
        QTimer::singleShot(0, this, [this] { ShowMessage(draw_.problem(), 0, G("温馨提示：")); });
    }
}

void GridDrawWindow::Start()
{
    // A run started with a button takes the card away (a key only closes it).
    session_.card()->Dismiss();
    draw_.Start();
    if (draw_.running())
        stopButton_->setFocus();
}

void GridDrawWindow::Stop()
{
    draw_.Stop();
}

void GridDrawWindow::ShowFilling()
{
    FillScreen(this);
    session_.OpenOnScreens({});
}

void GridDrawWindow::contextMenuEvent(QContextMenuEvent* event)
{
    session_.ShowMenu(event->globalPos());
}

bool GridDrawWindow::HandleStageKey(QKeyEvent* event)
{
    // Start, then Stop, with any of the draw keys, as in the other windows:
    // the clicker's one key runs the whole draw.
    if (!session_.HandleKey(event))
        return false;
    if (draw_.running())
        stopButton_->setFocus();
    return true;
}

bool GridDrawWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The key is the whole action: the focused button is not clicked as well.
    if (event->type() == QEvent::KeyPress && HandleStageKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        // The release is swallowed along with its press; a focused button would otherwise see half
        // a key stroke, and Qt buttons click on the release of Space.
        if (ClassifyStageKey(key) != StageKey::None || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void GridDrawWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape is a draw key too: the draw closes only through the save question.
    if (!HandleStageKey(event))
        QDialog::keyPressEvent(event);
}

void GridDrawWindow::done(int result)
{
    // Every way of closing (close box, the program's close) passes here.
    if (session_.Close())
        QDialog::done(result);
}

} // namespace xl
