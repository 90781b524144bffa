#include "grid/grid_draw_window.h"

#include "data/paths.h"
#include "data/winners.h"
#include "journal/record_kinds.h"
#include "journal/results_save.h"
#include "kit/builtin.h"
#include "kit/commitment_label.h"
#include "kit/design_stage.h"
#include "kit/fonts.h"
#include "kit/presenter_keys.h"
#include "kit/winner_card.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/platform.h"
#include "runtime/timetext.h"

#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadialGradient>
#include <QTimer>

#include <cmath>

namespace xl {

namespace {

constexpr int kLabelWidth = 448;
constexpr int kLabelHeight = 48;
constexpr int kPrizeLabelTop = 280;

// Drawn when the built-in backdrop is not available: a red stage with a
// golden glow, lanterns and sparkles.
QImage PaintedBackdrop()
{
    QImage image(1500, 930, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(750, 420, 900);
    glow.setColorAt(0, QColor(214, 36, 30));
    glow.setColorAt(0.55, QColor(150, 10, 16));
    glow.setColorAt(1, QColor(70, 0, 6));
    p.fillRect(image.rect(), glow);
    // Curtains at both sides.
    for (int side = 0; side < 2; ++side) {
        for (int fold = 0; fold < 6; ++fold) {
            const int x = side == 0 ? fold * 24 : 1500 - (fold + 1) * 24;
            QLinearGradient g(x, 0, x + 24, 0);
            g.setColorAt(0, QColor(110, 0, 10));
            g.setColorAt(0.5, QColor(190, 20, 30));
            g.setColorAt(1, QColor(110, 0, 10));
            p.fillRect(x, 0, 24, 930, g);
        }
    }
    QLinearGradient valance(0, 0, 0, 40);
    valance.setColorAt(0, QColor(255, 215, 90));
    valance.setColorAt(1, QColor(170, 110, 10));
    p.fillRect(0, 0, 1500, 10, valance);
    // Lanterns.
    const QPointF lanterns[] = {{230, 110}, {1270, 110}, {120, 300}, {1380, 300}};
    for (const QPointF& c : lanterns) {
        p.setPen(QPen(QColor(255, 210, 80), 3));
        p.drawLine(QPointF(c.x(), 0), QPointF(c.x(), c.y() - 48));
        QRadialGradient body(c, 60);
        body.setColorAt(0, QColor(255, 120, 60));
        body.setColorAt(1, QColor(200, 10, 10));
        p.setBrush(body);
        p.setPen(QPen(QColor(255, 200, 70), 2));
        p.drawEllipse(c, 58, 46);
        p.setBrush(QColor(255, 200, 70));
        p.drawRect(QRectF(c.x() - 20, c.y() - 52, 40, 8));
        p.drawRect(QRectF(c.x() - 20, c.y() + 44, 40, 8));
        p.setPen(QPen(QColor(255, 200, 70), 2));
        for (int t = -2; t <= 2; ++t)
            p.drawLine(QPointF(c.x() + t * 5, c.y() + 52), QPointF(c.x() + t * 5, c.y() + 90));
        QFont f = UiFont(40, QFont::Bold);
        p.setFont(f);
        p.setPen(QColor(255, 225, 110));
        p.drawText(QRectF(c.x() - 40, c.y() - 30, 80, 60), Qt::AlignCenter, QStringLiteral("福"));
    }
    // Sparkles.
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < 260; ++i) {
        const QPointF at(next() % 1500, next() % 930);
        const int alpha = 60 + next() % 150;
        const double r = 1 + (next() % 30) / 10.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 220, 120, alpha));
        p.drawEllipse(at, r, r);
    }
    // A golden stage floor.
    QLinearGradient floor(0, 820, 0, 930);
    floor.setColorAt(0, QColor(120, 20, 10, 0));
    floor.setColorAt(1, QColor(240, 170, 40, 150));
    p.fillRect(0, 820, 1500, 110, floor);
    return image;
}

// Drawn when a built-in frame is not available: a glowing square ring with
// an empty centre (the highlight with a red centre and white corner marks).
QPixmap PaintedFrame(GridFrame kind)
{
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = kind == GridFrame::Yellow ? QColor(255, 205, 40)
        : kind == GridFrame::Passed                 ? QColor(70, 220, 90)
                                                    : QColor(140, 255, 120);
    if (kind == GridFrame::Highlight)
        p.fillRect(QRect(18, 18, 84, 84), QColor(220, 20, 20));
    const int layers = kind == GridFrame::Highlight ? 9 : 7;
    for (int i = layers; i >= 0; --i) {
        QColor c = colour;
        c.setAlpha(i == 0 ? 255 : 150 / (i + 1));
        p.setPen(QPen(c, 2 + 2 * i));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(11, 11, 98, 98), 8, 8);
    }
    p.setPen(QPen(kind == GridFrame::Highlight ? QColor(255, 255, 255) : colour.lighter(140), 3));
    p.drawRoundedRect(QRectF(12, 12, 96, 96), 7, 7);
    if (kind == GridFrame::Highlight) {
        p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
        const int e = 4, l = 22, f = 116;
        p.drawPolyline(QPolygon({QPoint(e, e + l), QPoint(e, e), QPoint(e + l, e)}));
        p.drawPolyline(QPolygon({QPoint(f - l, e), QPoint(f, e), QPoint(f, e + l)}));
        p.drawPolyline(QPolygon({QPoint(f, f - l), QPoint(f, f), QPoint(f - l, f)}));
        p.drawPolyline(QPolygon({QPoint(e + l, f), QPoint(e, f), QPoint(e, f - l)}));
    }
    return QPixmap::fromImage(image);
}

// A frame at `pixels` device pixels a side, from the large source when the
// screen needs more than the named picture's pixels.
QPixmap FramePicture(const char* builtin, GridFrame kind, int pixels)
{
    const double pixelScale = double(pixels) / GridDraw::kFrameSize;
    QImage image = BuiltinImageFor(builtin, pixelScale);
    if (image.isNull())
        image = PaintedFrame(kind).toImage();
    return QPixmap::fromImage(ScaledPixels(image, QSize(pixels, pixels)));
}

// The prize picture fitted into its cell, `pixels` device pixels a side; a
// prize without a picture shows its name on a card.
QPixmap CellPicture(const QImage& picture, const QString& name, int pixels)
{
    const int s = GridDraw::kCellSize;
    QImage cell(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    QPainter p(&cell);
    p.scale(double(pixels) / s, double(pixels) / s);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient card(0, 0, 0, s);
    card.setColorAt(0, QColor(255, 250, 232));
    card.setColorAt(1, QColor(255, 226, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(card);
    p.drawRect(0, 0, s, s);
    if (!picture.isNull()) {
        const QSizeF fitted = QSizeF(picture.size()).scaled(QSizeF(s, s), Qt::KeepAspectRatio);
        p.drawImage(QRectF((s - fitted.width()) / 2, (s - fitted.height()) / 2, fitted.width(), fitted.height()),
                    picture);
    } else {
        QFont font = UiFont(name.size() > 6 ? 12 : 15, QFont::Bold);
        p.setFont(font);
        p.setPen(QColor(170, 20, 20));
        p.drawText(QRect(3, 3, s - 6, s - 6), Qt::AlignCenter | Qt::TextWordWrap, name);
    }
    return QPixmap::fromImage(cell);
}

// The look of the two buttons, its sizes scaled with the window.
QString ButtonLook(double factor)
{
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

int FrameIndex(GridFrame frame)
{
    return frame == GridFrame::Yellow ? 0 : frame == GridFrame::Passed ? 1 : 2;
}

} // namespace

// ---------------------------------------------------------------------------

GlowLabel::GlowLabel(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
}

QPixmap GlowLabel::Render(const QString& content) const
{
    const qreal dpr = devicePixelRatioF();
    QImage image((size() * dpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = font();
    // Long prize names shrink to fit rather than being cut off.
    const int natural = QFontMetrics(f).horizontalAdvance(content);
    if (natural > width() - 8 && f.pixelSize() > 0)
        f.setPixelSize(qMax(12, f.pixelSize() * (width() - 8) / natural));
    const QFontMetrics fm(f);
    const double x = (width() - fm.horizontalAdvance(content)) / 2.0;
    const double y = (height() + fm.ascent() - fm.descent()) / 2.0;
    QPainterPath path;
    path.addText(QPointF(x, y), f, content);
    // A dark ribbon behind the words keeps them readable over cells and backdrop.
    const QRectF ribbon = path.boundingRect().adjusted(-18, -6, 18, 6) & QRectF(rect()).adjusted(1, 1, -1, -1);
    QLinearGradient band(0, ribbon.top(), 0, ribbon.bottom());
    band.setColorAt(0, QColor(120, 0, 0, 190));
    band.setColorAt(1, QColor(70, 0, 0, 210));
    p.setPen(QPen(QColor(255, 205, 80, 220), 1.5));
    p.setBrush(band);
    p.drawRoundedRect(ribbon, ribbon.height() / 2, ribbon.height() / 2);
    p.translate(2, 3);
    p.fillPath(path, QColor(40, 0, 0, 150));
    p.translate(-2, -3);
    p.strokePath(path, QPen(QColor(110, 0, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient gold(0, y - fm.ascent(), 0, y);
    gold.setColorAt(0, QColor(255, 250, 200));
    gold.setColorAt(1, QColor(255, 200, 40));
    p.fillPath(path, gold);
    return QPixmap::fromImage(image);
}

void GlowLabel::paintEvent(QPaintEvent*)
{
    const QString content = text();
    if (content.isEmpty())
        return;
    // A run shows the same few prize names over and over: each is drawn once.
    if (cachedFor_ != size()) {
        cache_.clear();
        cachedFor_ = size();
    }
    auto it = cache_.find(content);
    if (it == cache_.end()) {
        if (cache_.size() >= 256)
            cache_.clear();
        it = cache_.insert(content, Render(content));
    }
    QPainter(this).drawPixmap(0, 0, *it);
}

// ---------------------------------------------------------------------------

GridStage::GridStage(const GridDraw& run, const DesignStage& design, QWidget* parent)
    : QWidget(parent), draw_(run), design_(design)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GridStage::SetBackground(const QImage& image)
{
    background_ = image;
    scaledFor_ = QSize();
    update();
}

void GridStage::SetCellPictures(std::vector<CellSource> pictures)
{
    sources_ = std::move(pictures);
    madeFor_ = 0;
    update();
}

void GridStage::MakePictures()
{
    // Frames and cell pictures at the screen's resolution, once per scale.
    const double dpr = devicePixelRatioF();
    const double pixelScale = design_.factor() * dpr;
    if (madeFor_ == pixelScale)
        return;
    madeFor_ = pixelScale;
    auto pixels = [pixelScale](int design) { return std::max(1, int(std::lround(design * pixelScale))); };
    const char* names[3] = {"frame_yellow.png", "frame_passed.png", "frame_highlight.png"};
    const GridFrame kinds[3] = {GridFrame::Yellow, GridFrame::Passed, GridFrame::Highlight};
    for (int i = 0; i < 3; ++i) {
        frames_[i] = FramePicture(names[i], kinds[i], pixels(GridDraw::kFrameSize));
        frames_[i].setDevicePixelRatio(dpr);
    }
    pictures_.clear();
    insetPictures_.clear();
    for (const CellSource& source : sources_) {
        QPixmap cell = CellPicture(source.picture, source.name, pixels(GridDraw::kCellSize));
        QPixmap inset = CellPicture(source.picture, source.name, pixels(GridDraw::kCellSize - 2 * kInset));
        cell.setDevicePixelRatio(dpr);
        inset.setDevicePixelRatio(dpr);
        pictures_.push_back(cell);
        insetPictures_.push_back(inset);
    }
}

void GridStage::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const double dpr = devicePixelRatioF();
    if (scaledFor_ != size() || scaledDpr_ != dpr) {
        // Fill the stage keeping the picture's proportions; the overflow is cut evenly.
        scaledFor_ = size();
        scaledDpr_ = dpr;
        ++scalings_;
        const QSize pixels = (QSizeF(size()) * dpr).toSize();
        if (background_.isNull() || width() <= 0 || height() <= 0) {
            scaled_ = QPixmap();
        } else {
            const QImage cover = ScaledPixels(background_, pixels, Qt::KeepAspectRatioByExpanding);
            scaled_ =
                QPixmap::fromImage(cover.copy((cover.width() - pixels.width()) / 2,
                                              (cover.height() - pixels.height()) / 2, pixels.width(), pixels.height()));
            scaled_.setDevicePixelRatio(dpr);
        }
    }
    MakePictures();
    // A tick's region is two frames and a label far apart: paint its parts only.
    for (const QRect& part : event->region()) {
        if (scaled_.isNull())
            p.fillRect(part, QColor(120, 0, 10));
        else
            p.drawPixmap(part, scaled_, QRectF(QPointF(part.topLeft()) * dpr, QSizeF(part.size()) * dpr));
    }
    const QRect area = event->rect();
    for (int cell = 1; cell <= draw_.cellCount() && draw_.ringBuilt(); ++cell) {
        const QRect frame = design_.ToWindow(draw_.frameRect(cell));
        if (!frame.intersects(area) || !event->region().intersects(frame))
            continue;
        p.drawPixmap(frame.topLeft(), frames_[FrameIndex(draw_.frame(cell))]);
        if (cell > int(pictures_.size()))
            continue;
        // The highlighted cell's picture steps back so the frame's red field
        // and white corner marks show around it.
        const QRect box = design_.ToWindow(draw_.cellRect(cell));
        if (draw_.frame(cell) == GridFrame::Highlight)
            p.drawPixmap(box.topLeft() + QPoint(design_.ToWindow(kInset), design_.ToWindow(kInset)),
                         insetPictures_[cell - 1]);
        else
            p.drawPixmap(box.topLeft(), pictures_[cell - 1]);
    }
}

// ---------------------------------------------------------------------------

GridDrawWindow::GridDrawWindow(ProgramState& state, QWidget* parent)
    : QDialog(parent), draw_(state.grid, state.gridPrizeList, this)
{
    setObjectName(QStringLiteral("GridDrawWindow"));
    setWindowTitle(QStringLiteral("  宫格抽  - 【星澜 · 欢乐抽奖】"));
    setGeometry(50, 50, 900, 628);

    journal_.SetRecord(&record_);
    WarnIfClockBehind();
    draw_.SetJournal(&journal_);
    draw_.SetRandom(&record_.random());
    draw_.Open(DesignScreenWidth());
    RecordGridLists(record_, draw_);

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
    design_.SetFont(headline_, UiFont(27));
    design_.SetFont(prizeLabel_, UiFont(27));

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
    startButton_->setEnabled(draw_.ringBuilt());
    stopButton_->setEnabled(draw_.ringBuilt());

    logBox_ = new QPlainTextEdit(this);
    logBox_->setObjectName(QStringLiteral("编辑框_宫格抽奖品名单"));
    logBox_->setAccessibleName(QStringLiteral("编辑框_宫格抽奖品名单"));
    logBox_->setGeometry(312, 120, 40, 104);
    logBox_->hide();

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("时钟单"));
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(GridDraw::kTickMs);

    connect(timer_, &QTimer::timeout, this, [this] { draw_.Tick(); });
    connect(startButton_, &QPushButton::clicked, this, &GridDrawWindow::Start);
    connect(stopButton_, &QPushButton::clicked, this, &GridDrawWindow::Stop);
    card_ = new WinnerCard(this);

    LoadPictures();
    ShowLabels();
    Layout();
    auto* code = new CommitmentLabel(record_.shortCommitment(), this);
    record_.onCommitmentRenewed = [code](const QString& shown) { code->SetCommitment(shown); };
    stopButton_->setFocus();
}

GridDrawWindow::~GridDrawWindow()
{
    Closing();
}

void GridDrawWindow::LoadPictures()
{
    QImage background;
    const Text path = draw_.backgroundPath();
    if (!path.isEmpty())
        background = QImage::fromData(ReadFileBytes(FromGbk(path)));
    if (background.isNull())
        background = BuiltinImage("grid_background.jpg");
    if (background.isNull())
        background = PaintedBackdrop();
    stage_->SetBackground(background);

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
    stage_->update(design_.ToWindow(draw_.frameRect(cell)).adjusted(-1, -1, 1, 1));
}

void GridDrawWindow::LabelsChanged()
{
    ShowLabels();
}

void GridDrawWindow::RunningChanged(bool running)
{
    if (running)
        timer_->start();
    else
        timer_->stop();
}

void GridDrawWindow::ResultLogged()
{
    logBox_->setPlainText(FromGbk(draw_.resultLog()));
}

void GridDrawWindow::Stopped(int cell, bool drawn)
{
    record_.AddStop(GridStopJson(draw_, cell, drawn));
    // " 再来一次!" names no cell and wins nothing: no card for it.
    if (cell > 0)
        ShowWinnerCard();
}

void GridDrawWindow::ShowLabels()
{
    const QString headline = FromGbk(draw_.headline());
    const QString prize = FromGbk(draw_.prizeLine());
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
    const QRect prize = design_.Design(prizeLabel_);
    design_.Move(prizeLabel_, QPoint(int(std::trunc((cw - prize.width()) / 2.0)), prize.y()));
    design_.Move(headline_, QPoint(design_.Design(prizeLabel_).x(), prize.y() - prize.height() - 5));
    KeepLabelsOffTheRing();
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
    const int top = ring.bottom() + 1 + 8;
    const int buttonsTop = design_.Design(startButton_).y();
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
    return screen ? DesignStage::DesignWidthOfScreen(QSize(width, screen->geometry().height())) : width;
}

void GridDrawWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!problemTold_ && !draw_.ringBuilt()) {
        problemTold_ = true;
        // Told once the window stands, so the organiser sees where it applies.
        QTimer::singleShot(0, this, [this] { ShowMessage(draw_.problem(), 0, G("温馨提示：")); });
    }
}

void GridDrawWindow::Start()
{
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
}

void GridDrawWindow::ShowWinnerCard()
{
    if (!card_->isOn())
        return;
    card_->ShowWinners(FromGbk(draw_.headline()), {FromGbk(draw_.prizeLine()).trimmed()}, QString());
}

void GridDrawWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    card_->AddMenuEntry(&menu);
    menu.exec(event->globalPos());
}

bool GridDrawWindow::HandleStageKey(QKeyEvent* event)
{
    const StageKey key = ClassifyStageKey(event);
    if (HandleSwitchKey(event, key, this, card_))
        return true;
    const int k = event->key();
    const bool drawKey = key != StageKey::None || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space;
    if (card_->isVisible() && drawKey) {
        // The card stays until the next key: that key only clears it.
        if (!event->isAutoRepeat())
            card_->Dismiss();
        return true;
    }
    if (key == StageKey::Main) {
        // Start, then Stop: the clicker's one key runs the whole draw.
        if (!event->isAutoRepeat())
            draw_.running() ? Stop() : Start();
        return true;
    }
    return key == StageKey::Back;
}

bool GridDrawWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && HandleStageKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::KeyRelease && ClassifyStageKey(static_cast<QKeyEvent*>(event)) != StageKey::None)
        return true;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
            // The key is the whole action: the focused button is not clicked as well,
            // and a key held down does not repeat it.
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
                draw_.HandleKey(k == Qt::Key_Space ? 32 : 13);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void GridDrawWindow::keyPressEvent(QKeyEvent* event)
{
    if (HandleStageKey(event))
        return;
    const int k = event->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
        if (!event->isAutoRepeat())
            draw_.HandleKey(k == Qt::Key_Space ? 32 : 13);
        return;
    }
    // Escape does not close the draw: the close box does, through the save question.
    if (k == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void GridDrawWindow::done(int result)
{
    // Every way of closing (close box, the program's close) passes here.
    if (!Closing())
        return;
    QDialog::done(result);
}

bool GridDrawWindow::Closing()
{
    if (closed_)
        return true;
    closed_ = true;
    timer_->stop();
    // A winner already drawn is announced and logged before the window goes.
    while (draw_.finishing())
        draw_.Tick();
    const Text fileName = WinnersFileName(DrawKind::Grid);
    const SaveOutcome outcome = SaveDrawResults(draw_.resultLog(), fileName, &journal_, &record_);
    if (outcome == SaveOutcome::Failed) {
        // Nothing could be saved: the window stays open with its results and
        // the journal stays, so the results are offered again at the next start.
        // A run under way goes on, so it can be stopped.
        closed_ = false;
        if (draw_.running())
            timer_->start();
        return false;
    }
    journal_.Finish();
    record_.Finish();
    return true;
}

} // namespace xl
