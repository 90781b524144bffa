#pragma once
// "本轮校验码：" and the first 16 hex digits of the opening's commitment,
// small and legible in the bottom-right corner of a draw window, where it
// covers nothing of the draw; under it, once a stop has one, the last stop's
// code ("第 3 次校验码：…"). It follows the window's size by itself.
#include <QLabel>

namespace xl {

class CommitmentLabel : public QLabel {
    Q_OBJECT
public:
    CommitmentLabel(const QString& shortCommitment, QWidget* window);
    static QString Caption(const QString& shortCommitment);
    // A new commitment (the draw's key chain was spent and renewed).
    void SetCommitment(const QString& shortCommitment);
    // The stop code of the opening's stop `stop` (from 1), shown with its result.
    void SetStopCode(qsizetype stop, const QString& shortCode);
    static QString StopCaption(qsizetype stop, const QString& shortCode);
    // `cover` (the winner card over the window) never hides the codes.
    void StayAbove(QWidget* cover);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    void Show();

    QString commitment_;
    QString stopCode_;
};

} // namespace xl
