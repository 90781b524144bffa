#include "roster/absent_marks.h"

#include "kit/winner_card.h"
#include "runtime/gbk.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace xl {

void AbsentMarks::StopRecorded(const StopOutcome&)
{
    // The stop's lines join the column after this, at its end: the empty
    // line after the last line ended (an earlier count took them for
    // already there, and marked a winner of the stop before), whatever
    // order the column gives a stop's lines.
    const QTextDocument* document = ui_.column->document();
    const QTextBlock last = document->lastBlock();
    stopFirstBlock_ = last.text().isEmpty() ? last.blockNumber() : document->blockCount();
    Show();
}

bool AbsentMarks::Press(const QMouseEvent* mouse)
{
    const qsizetype index = mouse->button() == Qt::LeftButton
        ? WinnerAtBlock(ui_.column->cursorForPosition(mouse->position().toPoint()).blockNumber())
        : -1;
    if (index < 0)
        return false;
    Toggle(index);
    return true;
}

// Counts winner lines from the stop's first block on, so the count at the pressed line is its
// index in lastWinners(). With winner lines at blocks 14 and 16, block 16 gives 1, while the prize
// line at 15 gives -1.
qsizetype AbsentMarks::WinnerAtBlock(int block) const
{
    if (block < stopFirstBlock_)
        return -1;
    static const QString head = QStringLiteral("□  恭喜， ");
    qsizetype index = 0;
    for (QTextBlock b = ui_.column->document()->findBlockByNumber(stopFirstBlock_);
         b.isValid() && b.blockNumber() <= block; b = b.next()) {
        if (!b.text().startsWith(head))
            continue;
        if (b.blockNumber() == block)
            return index < amends_.lastWinners().size() ? index : -1;
        ++index;
    }
    return -1;
}

void AbsentMarks::Toggle(qsizetype index)
{
    if (amends_.ToggleAbsent(index))
        Show();
}

void AbsentMarks::Show()
{
    // The winners marked absent are struck through in the column and named
    // so on the card.
    QList<QTextEdit::ExtraSelection> marks;
    static const QString head = QStringLiteral("□  恭喜， ");
    qsizetype index = 0;
    for (QTextBlock b = ui_.column->document()->findBlockByNumber(stopFirstBlock_);
         b.isValid() && index < amends_.lastWinners().size(); b = b.next()) {
        if (!b.text().startsWith(head))
            continue;
        if (amends_.isAbsent(index)) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(b);
            mark.format.setProperty(QTextFormat::FullWidthSelection, true);
            mark.format.setFontStrikeOut(true);
            mark.format.setForeground(QColor(0xd8, 0xd8, 0xd8));
            mark.format.setBackground(QColor(0x7a, 0x10, 0x08));
            marks << mark;
        }
        ++index;
    }
    ui_.column->setExtraSelections(marks);
    QList<bool> absentOnCard;
    for (qsizetype i = 0; i < amends_.lastWinners().size(); ++i)
        absentOnCard << amends_.isAbsent(i);
    card_->SetAbsent(absentOnCard);
    QStringList absent;
    for (qsizetype i = 0; i < amends_.lastWinners().size(); ++i)
        if (amends_.isAbsent(i))
            absent << FromGbk(amends_.lastWinners()[i]);
    ui_.redrawButton->setAccessibleDescription(
        absent.isEmpty() ? QString() : QStringLiteral("未到场：") + absent.join(QStringLiteral("、")));
}

} // namespace xl
