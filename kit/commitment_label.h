#pragma once
// "本轮校验码：" and the first 16 hex digits of the opening's commitment,
// small and legible in the bottom-right corner of a draw window, where it
// covers nothing of the draw. It follows the window's size by itself.
#include <QLabel>

namespace xl {

class CommitmentLabel : public QLabel {
    Q_OBJECT
public:
    CommitmentLabel(const QString& shortCommitment, QWidget* window);
    static QString Caption(const QString& shortCommitment);
    // A new commitment (the draw's key chain was spent and renewed).
    void SetCommitment(const QString& shortCommitment);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
};

} // namespace xl
