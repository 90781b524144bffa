#pragma once
// A transparent image box: attached to any widget, it paints a picture over
// whatever lies behind that widget (the parent's background shows through
// the picture's transparent parts).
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

    QWidget* box() const { return box_; }
    const QImage& image() const { return image_; }
    int backType() const { return backType_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paint();
    QPointer<QWidget> box_;
    QImage image_;
    QPixmap scaled_;     // the picture as last drawn, reused while the box keeps its size
    QSize scaledFor_;
    int backType_ = 0;
};

} // namespace xl
