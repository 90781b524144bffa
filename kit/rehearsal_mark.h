#pragma once
// "彩排" in large letters in the top-left corner of a draw window opened
// during a rehearsal, above everything on the stage (the winner card too), so
// that nobody in the hall takes a rehearsal's winner for one of the evening.
#include <QLabel>

namespace xl {

class RehearsalMark : public QLabel {
    Q_OBJECT
public:
    static QString Caption() { return QStringLiteral("彩排"); }
    // `cover`: the winner card, which never hides the mark.
    RehearsalMark(QWidget* window, QWidget* cover);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
};

} // namespace xl
