#pragma once
// The grid's stage (`动画框1`): the backdrop, the cell pictures and their
// frames; a tick repaints only the two cells whose frames changed.
#include "grid/grid_draw.h"
#include "kit/design_stage.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <vector>

namespace xl {

// The stage paints in window pixels what the run places in design units,
// scaled by the window's design stage.
class GridStage : public QWidget {
    Q_OBJECT
public:
    struct CellSource {
        QImage picture; // the prize picture; null when there is none
        QString name;
    };
    GridStage(const GridDraw& run, const DesignStage& design, QWidget* parent);
    void SetBackground(const QImage& image);
    // The cell pictures in cell order; fitted into the cells when painted.
    void SetCellPictures(std::vector<CellSource> pictures);
    // The picture of cell `cell` (from 1); null when it has none.
    QImage cellPicture(int cell) const
    {
        return cell >= 1 && cell <= int(sources_.size()) ? sources_[size_t(cell - 1)].picture : QImage();
    }
    int backgroundScalings() const { return scalings_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void MakePictures();
    const GridDraw& draw_;
    const DesignStage& design_;
    QImage background_;
    QPixmap scaled_; // the backdrop at the stage's size, made once per size
    QSize scaledFor_;
    double scaledDpr_ = 0;
    int scalings_ = 0;
    static constexpr int kInset = 11;
    std::vector<CellSource> sources_;
    double madeFor_ = 0; // the pixel scale the pictures below were made for
    std::vector<QPixmap> pictures_;
    std::vector<QPixmap> insetPictures_;
    QPixmap frames_[3];
};

} // namespace xl
