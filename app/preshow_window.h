#pragma once
// "开场检查…": the checklist before the show (app/preshow_check.h), one line
// per item with its state in words, what stands and what to do, and the
// controls that do it: the stage's screen chosen, the test sound played and
// confirmed, the presenter remote's keys pressed in a box that lights each.
// Opened from the main window, and by itself when a rehearsal starts.
#include <QDialog>
#include <QFrame>
#include <QMap>

#include <array>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScreen;

namespace xl {

class PreShowCheck;
enum class PreShowItem;

// The keys of a presenter remote, each lit (and marked "✓ 已按") once
// pressed while the box has the keyboard; the box takes every key but Tab,
// so that none of them works the window's buttons meanwhile.
class PresenterKeyBox : public QFrame {
    Q_OBJECT
public:
    PresenterKeyBox(PreShowCheck* check, double factor, QWidget* parent = nullptr);
    // The cap of a key, when the box shows one.
    QLabel* cap(int key) const { return caps_.value(key); }
    QLabel* otherKeys() const { return other_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Show();

    PreShowCheck* check_;
    int fontPx_ = 13;
    QLabel* hint_ = nullptr;
    QLabel* other_ = nullptr;
    QMap<int, QLabel*> caps_;
};

class PreShowWindow : public QDialog {
    Q_OBJECT
public:
    // Free space is asked through `check`'s query; null: a check of its own.
    explicit PreShowWindow(QWidget* parent = nullptr, PreShowCheck* check = nullptr);

    PreShowCheck* check() const { return check_; }
    PresenterKeyBox* keyBox() const { return keyBox_; }
    // The state ("✓ 已就绪" / "! 待处理") and the text of a line.
    QLabel* stateLabel(PreShowItem item) const;
    QLabel* textLabel(PreShowItem item) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowLine(PreShowItem item);
    void ShowScreens();
    void ShowSummary();

    PreShowCheck* check_;
    double factor_ = 1.0;
    std::array<QLabel*, 7> states_{};
    std::array<QLabel*, 7> texts_{};
    QBoxLayout* screenButtons_ = nullptr;
    QList<QScreen*> shownScreens_; // the screens the buttons were made for
    QPushButton* heard_ = nullptr;
    PresenterKeyBox* keyBox_ = nullptr;
    QLabel* summary_ = nullptr;
};

} // namespace xl
