/*
 * Puts a panel over a stage window, takes digits typed into its field and offers them to the
 * owner's callback. Enter and the button both end in Take, which either writes the reason for a
 * refusal under the field and hands the cursor back, or locks the box and turns its title into the
 * line of accepted digits. Place recomputes fonts, size and position from the window's height, so
 * it follows each change of text or of window size. The last accepted digits outlive the box, for
 * comparison with the next one.
 */
#include "kit/hall_numbers_box.h"

#include "kit/fonts.h"
#include "runtime/key_chain.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace xl {

namespace {

// The digits the last opening of this run took, to tell a repeat.
QByteArray& LastDigits()
{
    // A function-local static: it is shared by the boxes of this process and gone when the program
    // ends.
    static QByteArray digits;
    return digits;
}

void Name(QWidget* w, const char* name)
{
    w->setObjectName(QString::fromUtf8(name));
}

} // namespace

HallNumbersBox::HallNumbersBox(QWidget* window, std::function<bool(const QByteArray&)> take)
    : QFrame(window), take_(std::move(take))
{
    // The style sheet below selects the frame by this object name, so the two must change
    // together.
    Name(this, "面板_现场随机数");
    setStyleSheet(QStringLiteral("#面板_现场随机数 { background: rgba(60, 0, 0, 170); border: 2px solid #ffd27a;"
                                 " border-radius: 8px; } QLabel { color: #fff4d6; }"));
    title_ = new QLabel(QStringLiteral("现场随机数：请来宾报出 6 位数字（或掷骰子）"), this);
    Name(title_, "标签_现场随机数");
    title_->setAccessibleName(title_->text());
    field_ = new QLineEdit(this);
    Name(field_, "编辑框_现场随机数");
    field_->setAccessibleName(QStringLiteral("现场随机数"));
    // The field cuts longer input without a word; the limit that earns a message is checked in
    // Take.
    field_->setMaxLength(1000);
    field_->setPlaceholderText(QStringLiteral("例如 385912"));
    button_ = new QPushButton(QStringLiteral("确定"), this);
    Name(button_, "按钮_现场随机数");
    button_->setAccessibleName(button_->text());
    note_ = new QLabel(this);
    Name(note_, "标签_现场随机数说明");
    auto* row = new QHBoxLayout;
    row->addWidget(field_, 1);
    row->addWidget(button_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(title_);
    column->addLayout(row);
    column->addWidget(note_);
    note_->hide();
    // Enter takes the digits and goes no further: a line box leaves Enter to
    // its window, whose draw key it would be.
    field_->installEventFilter(this);
    connect(button_, &QPushButton::clicked, this, &HallNumbersBox::Take);
    window->installEventFilter(this);
    Place();
    show();
}

void HallNumbersBox::Ask()
{
    field_->setFocus();
    field_->selectAll();
}

QString HallNumbersBox::note() const
{
    return note_->text();
}

QString HallNumbersBox::shownLine() const
{
    return taken_ ? QStringLiteral("现场随机数：") + QString::fromLatin1(digits_) : QString();
}

void HallNumbersBox::Take()
{
    // Once digits are accepted, a further call must not reach take_ again or replace them.
    if (taken_)
        return;
    // Spaces around the digits are forgiven; a space between them stays in and goes to the check.
    const QString typed = field_->text().trimmed();
    const QByteArray digits = typed.toLatin1();
    QString refused;
    switch (CheckHallDigits(typed.size() == digits.size() ? digits : QByteArray("x"))) {
    case HallDigitsCheck::Empty: refused = QStringLiteral("请先输入来宾报出的数字。"); break;
    case HallDigitsCheck::TooLong:
        refused = QStringLiteral("数字太长：最多 %1 位（现在是 %2 个字符）。").arg(kMaxHallDigits).arg(typed.size());
        break;
    case HallDigitsCheck::NotDigits: refused = QStringLiteral("只能输入数字 0-9，不能有字母、空格或其他符号。"); break;
    case HallDigitsCheck::Fine: break;
    }
    // The callback is asked only after the check has passed, and its false counts as a refusal
    // like the others: the box stays open.
    if (refused.isEmpty() && !take_(digits))
        refused = QStringLiteral("本轮已经开始抽取，不能再输入现场随机数。");
    if (!refused.isEmpty()) {
        note_->setText(refused);
        note_->setAccessibleName(refused);
        note_->show();
        Ask();
        Place();
        return;
    }
    taken_ = true;
    digits_ = digits;
    // Compare before storing, or each entry would match itself. After 385912, a second 385912
    // gives true and 385913 gives false.
    const bool repeat = digits == LastDigits();
    LastDigits() = digits;
    title_->setText(shownLine());
    title_->setAccessibleName(title_->text());
    field_->hide();
    button_->hide();
    // An empty text also clears the reason left by an earlier refusal.
    note_->setText(repeat ? QStringLiteral("与上一轮的现场随机数相同") : QString());
    note_->setAccessibleName(note_->text());
    note_->setVisible(repeat);
    Place();
}

void HallNumbersBox::Place()
{
    QWidget* window = parentWidget();
    if (!window)
        return;
    // A window 1080 high gives 27 pixels, the note 20 and the margin 13; one 480 high would give
    // 12 and is raised to 14.
    const int px = qMax(14, window->height() / 40);
    if (title_->font().pixelSize() != px) {
        title_->setFont(UiFont(px, QFont::Bold));
        field_->setFont(UiFont(px));
        button_->setFont(UiFont(px));
        note_->setFont(UiFont(qMax(12, px * 3 / 4)));
    }
    // The size hint depends on the fonts and on which children are hidden, so this comes after
    // both have changed.
    adjustSize();
    const int margin = qMax(6, px / 2);
    // On the left, under where a rehearsal's mark stands; the top right
    // corner holds the event's logo.
    move(margin, window->height() / 6);
    raise();
}

bool HallNumbersBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Take();
            return true;
        }
    }
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Place();
    return QFrame::eventFilter(watched, event);
}

} // namespace xl
