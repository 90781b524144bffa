#include "grid/grid_stage.h"

#include "pictures/builtin.h"
#include "kit/fonts.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace xl {

namespace {

// A frame at `pixels` device pixels a side, from the large source when the
// screen needs more than the named picture's pixels.
QPixmap FramePicture(const char* builtin, int pixels)
{
    const double pixelScale = double(pixels) / GridDraw::kFrameSize;
    return QPixmap::fromImage(ScaledPixels(BuiltinImageFor(builtin, pixelScale), QSize(pixels, pixels)));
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

int FrameIndex(GridFrame frame)
{
    return frame == GridFrame::Yellow ? 0 : frame == GridFrame::Passed ? 1 : 2;
}

} // namespace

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
    for (int i = 0; i < 3; ++i) {
        frames_[i] = FramePicture(names[i], pixels(GridDraw::kFrameSize));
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

} // namespace xl
