#pragma once
// The winner card: after every stop that won something, the stop's 奖项,
// prize (name and picture) and winners (name, department and photo) in a
// large card over the whole draw window, readable from the back of a hall,
// until the next key or click. Many winners are set in balanced rows, read
// left to right in the order they were drawn, as large as the card allows.
// The switch "大屏显示中奖者" (F9 and a checkable menu entry) turns the card
// on and off; it is on unless the organiser turned it off, and the choice is
// kept in the program's settings.
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAction;
class QMenu;

namespace xl {

class WinnerPhotos;

// One winner as the card names them.
struct CardWinner {
    QString name; // as the hall may see it (masked when personal details are hidden)
    QString group; // 部门; empty when unknown
    QString photo; // the photo's file in WinnerPhotos; empty: none
    bool portrait = false; // a person: shown with the photo, or its placeholder
    bool absent = false; // marked absent for "弃奖重抽"
    bool operator==(const CardWinner&) const = default;
};

struct CardContent {
    QString headline; // "恭喜中奖！"
    QString level; // the 奖项 ("三等奖", the plan's round or the wheel's level); empty without
    QString prize; // the prize's name; empty without
    QImage prizePicture; // the picture the draw shows for the prize; null without
    QList<CardWinner> winners; // none for a draw that wins only a prize
};

class WinnerCard : public QWidget {
    Q_OBJECT
public:
    // Covers `window` and follows its size; hidden until Show.
    explicit WinnerCard(QWidget* window);
    ~WinnerCard() override;

    void Show(CardContent content);
    void Dismiss();
    // Marks winners absent (by their place in the stop), on show or not.
    void SetAbsent(const QList<bool>& absent);
    // Where photos come from (kept by the session; may be null).
    void SetPhotos(WinnerPhotos* photos);

    const CardContent& content() const { return content_; }
    // The winners' names, in the order drawn.
    QStringList winners() const;
    // The pixel size of the winners' names and the number of columns, as
    // laid out for the present size.
    int winnerPixels() const { return layout_.pixels; }
    int groupPixels() const { return layout_.groupPixels; }
    int columns() const { return layout_.columns; }
    bool showsPortraits() const { return layout_.portraits; }
    // How many names each row holds, top to bottom.
    const QList<int>& rowCounts() const { return layout_.rowCounts; }
    // Where winner `index` is drawn, in the card's coordinates: the whole
    // cell, and within it the photo and the lines of text.
    QRectF nameCell(int index) const;
    QRectF photoRect(int index) const;
    QRectF nameRect(int index) const;
    QRectF groupRect(int index) const;
    // The plate winner `index` stands on: the cell less its margin (with
    // several winners the card draws it; a lone winner's is the room its
    // photo and lines take). Where a winner's card arriving from the
    // rolling names lands.
    QRectF plateRect(int index) const;
    // While the winners' cards are still on their way to their plates, the
    // card shows everything but the winners.
    void SetWinnersHidden(bool hidden);
    bool winnersHidden() const { return winnersHidden_; }
    // The card, the headline and the prize's band with its picture.
    QRect cardRect() const { return layout_.card; }
    QRect prizeBand() const { return layout_.band; }
    QRect prizePictureRect() const { return layout_.picture; }
    int prizePixels() const { return layout_.prizePixels; }
    int levelPixels() const { return layout_.levelPixels; }

    // The organiser's choice "大屏显示中奖者", on unless saved off.
    static bool Enabled();
    // Saves the choice; false (and the organiser told) when it could not be saved.
    static bool SetEnabled(bool on);

    // The switch of the window the card covers: as saved when the card is
    // made. Turning it saves the choice and, when off, dismisses the card.
    // Every draw window turns it the same ways: with F9 (HandleSwitchKey) and
    // with its menu entry, the switch's one checkable action, which every
    // menu of the window shows.
    bool isOn() const { return on_; }
    void SetOn(bool on);
    // Adds the switch's action to `menu` and returns it.
    QAction* AddMenuEntry(QMenu* menu);
    QAction* switchAction() const { return switch_; }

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
        QRect band; // the prize: its picture and the lines of 奖项 and prize
        QRect picture;
        QRect levelLine;
        QRect prizeLine;
        QRect names;
        int headlinePixels = 0;
        int levelPixels = 0;
        int prizePixels = 0;
        int pixels = 0;
        int groupPixels = 0;
        int columns = 1;
        int rows = 1;
        bool portraits = false;
        bool groups = false;
        int textWidth = -1; // the widest name or department; -1 while laying out
        QList<int> rowCounts;
    };
    void Arrange();
    void Turned(bool on);
    QString ShownName(int index) const;
    // The card's text in one line, as a screen reader says it.
    QString ShownText() const;
    QPixmap PortraitOf(int index, int side);

    CardContent content_;
    Layout layout_;
    bool on_ = true;
    QAction* switch_ = nullptr;
    QPointer<WinnerPhotos> photos_;
    // The photos and the prize picture at their size on the card, scaled
    // once per layout.
    QHash<QString, QPixmap> scaledPhotos_;
    int scaledSide_ = 0;
    QPixmap scaledPrize_;
    bool winnersHidden_ = false;
};

} // namespace xl
