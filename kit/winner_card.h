#pragma once
// The winner card: after a stop, the winners of that stop (and the prize)
// in a large card over the whole draw window, readable from the back of a
// hall, until the next key or click. Many winners are set in balanced rows,
// read left to right in the order they were drawn. A stop with several
// winners shows it unless the organiser turned it off; with the choice turned
// on, every stop does. The choice is remembered in the program's own
// settings file.
#include <QStringList>
#include <QWidget>

class QAction;
class QMenu;

namespace xl {

class WinnerCard : public QWidget {
    Q_OBJECT
public:
    // Covers `window` and follows its size; hidden until ShowWinners.
    explicit WinnerCard(QWidget* window);

    void ShowWinners(const QString& headline, const QStringList& winners, const QString& prize);
    void Dismiss();

    const QStringList& winners() const { return winners_; }
    // The pixel size of the winners' text and the number of columns, as laid
    // out for the present size.
    int winnerPixels() const { return layout_.pixels; }
    int columns() const { return layout_.columns; }
    // How many names each row holds, top to bottom.
    const QList<int>& rowCounts() const { return layout_.rowCounts; }
    // Where winner `index` is drawn, in the card's coordinates.
    QRectF nameCell(int index) const;

    // The organiser's choice "大屏显示中奖者", off unless saved on.
    static bool Enabled();
    // Whether the choice was saved off (not merely never turned on).
    static bool SavedOff();
    // Saves the choice; false (and the organiser told) when it could not be saved.
    static bool SetEnabled(bool on);

    // The switch "大屏显示中奖者" of the window the card covers: on as saved
    // when the card is made. Turning it saves the choice and, when off,
    // dismisses the card. Every draw window turns it the same ways: with F9
    // (HandleSwitchKey) and with its menu entry, the switch's one checkable
    // action, which every menu of the window shows.
    bool isOn() const { return on_; }
    void SetOn(bool on);
    // Whether a stop with this many winners shows the card: every stop when
    // the switch is on, a stop with several winners unless it was turned off.
    bool ShowsFor(int winnerCount) const { return on_ || (winnerCount > 1 && !off_); }
    // Adds the switch's action to `menu` and returns it.
    QAction* AddMenuEntry(QMenu* menu);

signals:
    void switched(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Layout {
        QRect card;
        QRect headline;
        QRect names;
        QRect prize;
        int headlinePixels = 0;
        int prizePixels = 0;
        int pixels = 0;
        int columns = 1;
        int rows = 1;
        QList<int> rowCounts;
    };
    void Arrange();
    // The switch turned (or set again to what it was).
    void Turned(bool on);

    QString headline_;
    QStringList winners_;
    QString prize_;
    Layout layout_;
    bool on_ = false;
    bool off_ = false; // turned off by the organiser, not merely never on
    QAction* switch_ = nullptr;
};

} // namespace xl
