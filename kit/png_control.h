#pragma once
// A transparent image box: attached to any widget, it paints a picture over
// whatever lies behind that widget (the parent's background shows through
// the picture's transparent parts).
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace xl {

class PngControl : public QObject {
    Q_OBJECT
public:
    explicit PngControl(QObject* parent = nullptr);
    // Binds to the box (replacing an earlier binding) and clears the picture.
    void Attach(QWidget* box);
    // PNG, JPEG, BMP or GIF bytes (first frame); empty or undecodable bytes
    // leave the box empty.
    void SetImage(const QByteArray& bytes);
    // An already decoded picture (for large built-in pictures decoded once).
    void SetImage(const QImage& image);
    // 0 natural size at the top-left, 1 stretched to the box, 2 scaled down to
    // fit keeping its aspect ratio (never enlarged), centred.
    void SetBackType(int type);
    // The box's window is scaled by this factor (its design units to pixels):
    // a picture's natural size is its size times the factor. A picture whose
    // device pixel ratio is above 1 (a large source for big screens) has the
    // natural size of its device-independent size.
    void SetScale(double factor);
    double scale() const { return scale_; }
    // What lies under the box, painted before the picture: with it the box
    // is opaque and the widgets beneath are not painted again when only the
    // picture changes (a pointer turning over a still wheel). Made at the
    // box's size and the screen's resolution; a null pixmap removes it.
    void SetUnderlay(const QPixmap& underlay);
    bool hasUnderlay() const { return !underlay_.isNull(); }
    // Makes a picture ready to be drawn at its natural size (for a picture
    // that will be set many times, such as a pointer that turns).
    void PrepareNatural(const QImage& image);

    QWidget* box() const { return box_; }
    const QImage& image() const { return image_; }
    int backType() const { return backType_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paint(const QRect& exposed);
    QPixmap Natural();
    QPixmap NaturalOf(const QImage& image);
    QPointer<QWidget> box_;
    QImage image_;
    QPixmap underlay_;
    QPixmap scaled_; // the picture as last drawn, reused while the box keeps its size
    QSize scaledFor_;
    double scaledDpr_ = 1.0;
    int backType_ = 0;
    double scale_ = 1.0;
    // Natural-size pictures made for the present scale, by picture: a pointer
    // that turns through eight pictures is scaled once per picture.
    QHash<qint64, QPixmap> natural_;
    QHash<qint64, QRect> inked_; // where each of them has ink, in the box
    double naturalFor_ = 0;
};

} // namespace xl
