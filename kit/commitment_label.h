#pragma once
// "本轮校验码：" and the first 16 hex digits of the opening's commitment,
// small and legible in the bottom-right corner of a draw window, where it
// covers nothing of the draw; under it, once a stop has one, the last stop's
// code ("第 3 次校验码：…"), or of a forfeit made since ("第 3 次弃奖校验码：…").
// It follows the window's size by itself.
#include <QLabel>

namespace xl {

class CommitmentLabel : public QLabel {
    Q_OBJECT
public:
    CommitmentLabel(const QString& shortCommitment, QWidget* window);
    static QString Caption(const QString& shortCommitment);
    // A new commitment (the draw's key chain was spent and renewed).
    void SetCommitment(const QString& shortCommitment);
    // The caption of the stop code of the opening's stop `stop` (from 1),
    // shown with its result.
    static QString StopCaption(qsizetype stop, const QString& shortCode);
    // The caption of the code of a "弃奖重抽" of the winners of stop `stop`,
    // shown once it is made.
    static QString ForfeitCaption(qsizetype stop, const QString& shortCode);
    // The latest code under the opening's ("第 3 次校验码：…"), as captioned.
    void SetLatestCode(const QString& caption);
    // What the label shows: the code on screen and, under it, the latest
    // code (none when empty). The console shows the same.
    static QString Shown(const QString& shortCommitment, const QString& latestCaption);
    // "已封存：3F2A-9C01-7B4E-D5E2": while a seal (封存) is in force, the
    // seal's code stands above the opening's.
    static QString SealCaption(const QString& sealCode);
    void SetSealCode(const QString& sealCode);
    // `cover` (the winner card over the window) never hides the codes.
    void StayAbove(QWidget* cover);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    void Show();

    QString commitment_; // the code on screen, in hex
    QString latest_;
    QString seal_;
};

} // namespace xl
