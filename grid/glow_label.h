#pragma once
#include <QHash>
#include <QLabel>
#include <QPixmap>

namespace xl {

// A transparent label whose text is drawn gold with a dark outline and shadow,
// readable on any backdrop.
class GlowLabel : public QLabel {
    Q_OBJECT
public:
    explicit GlowLabel(QWidget* parent = nullptr);
    // Draws its texts again in the event's look shown now.
    void Relook();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap Render(const QString& content) const;
    QHash<QString, QPixmap> cache_;
    QSize cachedFor_;
};

} // namespace xl
