/*
 * Builds the page where lists are typed, numbered, generated or imported, and saves them as GBK
 * text with CRLF line ends. Numbering and GenerateList each empty the box, check the count, make
 * the text, show it through FillEditor and then write the list file; ListEntry goes the other way
 * and saves what EditorText returns. partial_ and fullText_ tell whether the box shows a whole
 * list or only its start, so code that fills or empties the editor should go through FillEditor
 * and ClearEditor, which keep them in step.
 */
#include "lists/list_tools_page.h"

#include "data/paths.h"
#include "lists/generators.h"
#include "lists/roster_import.h"
#include "kit/named_control.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <cmath>

namespace xl {

namespace {


QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, int w, int h, const char* text)
{
    QLabel* label = MakeNamed<QLabel>(parent, name, x, y, w, h);
    label->setText(QString::fromUtf8(text));
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground, true);
    return label;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, int x, int y, int w, int h, const char* title)
{
    QGroupBox* box = MakeNamed<QGroupBox>(parent, name, x, y, w, h);
    box->setTitle(QString::fromUtf8(title));
    return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int x, int y, int w, int h, const char* text)
{
    QPushButton* button = MakeNamed<QPushButton>(parent, name, x, y, w, h);
    button->setText(QString::fromUtf8(text));
    return button;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    return MakeNamed<QLineEdit>(parent, name, x, y, w, h, true);
}

// The common message of a count outside 1..kMaxCount.
Text CountRangeMessage()
{
    return G("数量应为 1 到 ") + IntegerToText(ListToolsPage::kMaxCount) + G(" 之间的整数，请重新输入！");
}

// The count of a generator box: the integer part of its number, or -1 when
// the number lies outside 1..kMaxCount (infinities and NaN included).
qint64 GeneratorCount(const Text& text)
{
    const double number = TextToNumber(text);
    // Written as a negation because NaN fails the comparison and so ends up refused. The upper
    // bound is one above the limit since fractions are cut afterwards: 3.7 gives 3, 0.9 gives -1.
    // The check must precede the cast, which is undefined for values that do not fit.
    if (!(number >= 1.0) || number >= double(ListToolsPage::kMaxCount) + 1.0)
        return -1;
    return static_cast<qint64>(std::floor(number));
}

// Shows the wait cursor for as long as the object lives, so an early return restores it as well;
// Qt stacks override cursors, and each set needs its own restore.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

ListToolsPage::ListToolsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListToolsPage"));

    QGroupBox* entry = MakeGroup(this, "分组框5", 6, 28, 344, 279, "按下面内容生成");
    editor_ = MakeNamed<QPlainTextEdit>(entry, "编辑框编号", 6, 23, 266, 243, true);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    MakeLabel(entry, "标签2", 279, 27, 48, 72, "* 请在左边加入你现有的编号，或身份证号");
    nameRadio_ = MakeNamed<QRadioButton>(entry, "单选框_姓名", 276, 103, 56, 24);
    nameRadio_->setText(QStringLiteral("姓名"));
    // The three buttons exclude each other as children of the same group; the ticked one decides
    // the file in ListEntry and the suggested list in ImportList.
    nameRadio_->setChecked(true);
    numberRadio_ = MakeNamed<QRadioButton>(entry, "单选框_号码", 276, 128, 56, 24);
    numberRadio_->setText(QStringLiteral("号码"));
    fixedRadio_ = MakeNamed<QRadioButton>(entry, "单选框_固定奖", 276, 154, 58, 16);
    fixedRadio_->setText(QStringLiteral("固定奖"));
    QPushButton* entryButton = MakeButton(entry, "按钮_姓名号码生成", 284, 192, 43, 48, "生成");

    QGroupBox* numbering = MakeGroup(this, "分组框4", 355, 32, 365, 112, "自定义生成抽奖编号");
    MakeLabel(numbering, "透明标签6", 15, 23, 32, 32, "数量：");
    countBox_ = MakeEdit(numbering, "编辑框数量", 63, 27, 97, 24);
    // Lets only digits in, or nothing; the range is checked in Numbering. The other count boxes
    // get no validator here, so GeneratorCount has to cope with other text.
    countBox_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), countBox_));
    MakeLabel(numbering, "透明标签14", 163, 23, 60, 32, "编号前缀：");
    prefixBox_ = MakeEdit(numbering, "编辑框_前缀", 221, 27, 90, 24);
    MakeLabel(numbering, "透明标签13", 318, 27, 48, 24, "* 可空");
    MakeLabel(numbering, "透明标签12", 15, 58, 47, 32, "后缀：");
    suffixBox_ = MakeEdit(numbering, "编辑框_后缀", 62, 62, 97, 24);
    MakeLabel(numbering, "透明标签11", 165, 62, 48, 24, "* 可空");
    QPushButton* numberingButton = MakeButton(numbering, "按钮_编号生成", 230, 55, 106, 33, "自定义生成");
    MakeLabel(numbering, "透明标签5", 53, 90, 256, 16, "注：*号处为空时，将生成无前后缀，顺序的编号");

    QGroupBox* names = MakeGroup(this, "分组框1", 355, 148, 365, 80, "随机姓名生成");
    MakeLabel(names, "透明标签8", 15, 32, 40, 24, "数量：");
    nameCountBox_ = MakeEdit(names, "编辑框_姓名随机生成数量", 53, 33, 144, 24);
    QPushButton* namesButton = MakeButton(names, "按钮_生成随机姓名", 240, 24, 104, 40, "生成随机姓名");

    QGroupBox* ids = MakeGroup(this, "分组框2", 355, 235, 360, 72, "随机身份证号生成");
    MakeLabel(ids, "透明标签26", 14, 25, 40, 24, "数量：");
    idCountBox_ = MakeEdit(ids, "编辑框2", 53, 25, 141, 24);
    QPushButton* idsButton = MakeButton(ids, "按钮_生成随机身份证", 241, 19, 104, 40, "生成随机身份证");

    // Rosters people bring as Excel, CSV or text files: beside the list entry
    // box, under its "生成" button.
    QPushButton* importButton = MakeButton(entry, "按钮_导入名单", 273, 246, 66, 26, "导入名单…");
    importButton->setAccessibleName(importButton->text());
    connect(importButton, &QPushButton::clicked, this, &ListToolsPage::ImportList);

    connect(numberingButton, &QPushButton::clicked, this, &ListToolsPage::Numbering);
    connect(entryButton, &QPushButton::clicked, this, &ListToolsPage::ListEntry);
    connect(namesButton, &QPushButton::clicked, this, &ListToolsPage::GenerateNames);
    connect(idsButton, &QPushButton::clicked, this, &ListToolsPage::GenerateIdNumbers);
}

// Makes the lines prefix + number + suffix from 1 to count, without leading zeros: count 2 with
// "A" and "B" gives A1B and A2B. A count of 0 or less gives an empty text.
Text ListToolsPage::NumberingText(qint64 count, const Text& prefix, const Text& suffix)
{
    Text text;
    if (count <= 0)
        return text;
    // Every line is at most prefix + 20 digits + suffix + "\r\n".
    text.reserve(static_cast<qsizetype>(count) * (prefix.size() + suffix.size() + 9));
    char digits[24];
    for (qint64 i = 1; i <= count; ++i) {
        text.append(prefix);
        // The digits come out last first, so they are written backwards from the end of the
        // buffer: 120 stores 0, 2, 1 and leaves p at "120". A positive qint64 has at most 19
        // digits, so 24 bytes suffice.
        char* end = digits + sizeof digits;
        char* p = end;
        for (qint64 v = i; v > 0; v /= 10)
            *--p = static_cast<char>('0' + v % 10);
        text.append(p, end - p);
        text.append(suffix);
        text.append("\r\n", 2);
    }
    return text;
}

void ListToolsPage::ClearEditor()
{
    // Partial mode has to end here too: with partial_ still set, EditorText would go on returning
    // the stored text whatever is typed.
    partial_ = false;
    fullText_.clear();
    editor_->setReadOnly(false);
    editor_->clear();
}

void ListToolsPage::FillEditor(const Text& text)
{
    qsizetype cut = -1;
    int lines = 0;
    // Looks for the break that ends line kShownLines and stops there; the step of 2 skips the
    // break just found.
    for (qsizetype at = text.indexOf("\r\n"); at >= 0; at = text.indexOf("\r\n", at + 2)) {
        if (++lines == kShownLines) {
            cut = at + 2;
            break;
        }
    }
    // A list with exactly kShownLines lines has its cut at the very end, if at all, and is shown
    // whole without the notice.
    if (cut < 0 || cut >= text.size()) {
        ClearEditor();
        editor_->setPlainText(FromGbk(text));
        return;
    }
    // A long list: the box shows its start, read-only, and the whole list
    // stays here for the list entry tool to save.
    partial_ = true;
    fullText_ = text;
    // A last line without a break counts as well: "a\r\nb" has one break but two entries.
    const qsizetype total = text.count("\r\n") + (text.endsWith("\r\n") ? 0 : 1);
    editor_->setReadOnly(true);
    // The notice added below the shown lines exists only in the box; EditorText returns fullText_,
    // so it does not reach a file.
    editor_->setPlainText(FromGbk(text.left(cut) + G("…… 共 ") + IntegerToText(total) + G(" 条，这里只显示前 ")
                                  + IntegerToText(kShownLines) + G(" 条；名单完整，点【生成】可保存完整名单")));
}

Text ListToolsPage::EditorText() const
{
    if (partial_)
        return fullText_;
    // A whole list is read from the box, so hand edits count. Qt separates lines with a single
    // newline there, while the files use CRLF.
    QString text = editor_->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ToGbk(text);
}

void ListToolsPage::Numbering()
{
    // Runs ahead of the checks, so a refused count also leaves the box empty.
    ClearEditor();
    const Text countText = ToGbk(countBox_->text());
    if (countText.isEmpty()) {
        ShowMessage(G("请输入数量！"));
        return;
    }
    // A count that is not a whole number from 1 to the limit is refused and
    // writes nothing (an empty list would wipe the drawn numbers, a huge one
    // would exhaust memory).
    const CountParse count = ParseCount(countText);
    if (!count.valid || count.value < 1 || count.value > kMaxCount) {
        ShowMessage(CountRangeMessage());
        return;
    }
    WaitCursor wait;
    const Text text = NumberingText(count.value, ToGbk(prefixBox_->text()), ToGbk(suffixBox_->text()));
    // Shown before it is written: if the write fails, the box still holds the list and ListEntry
    // can save it.
    FillEditor(text);
    const QString path = RunPathU8(datafile::kNumberList);
    if (const WriteResult written = WriteFileText(path, text); !written) {
        TellWriteFailed(path, written.reason);
        return;
    }
    ShowMessage(G("自定义编号已生成！\r\n这将会在号码抽奖中显示！\r\n从下面编辑框再次【修改】，点【生成】即可"));
}

void ListToolsPage::ListEntry()
{
    // Keeps an empty box from overwriting a list file with nothing.
    if (editor_->document()->isEmpty())
        return;
    const char* file = nullptr;
    Text question;
    if (numberRadio_->isChecked()) {
        file = datafile::kNumberList;
        question = G("确认加入【号码名单】");
    } else if (nameRadio_->isChecked()) {
        file = datafile::kNameList;
        question = G("确认加入【姓名名单】");
    } else if (fixedRadio_->isChecked()) {
        file = datafile::kFixedPrizeList;
        question = G("确认加入【固定奖品名单】");
    } else {
        return;
    }
    if (ShowMessage(question, 1) != 0)
        return;
    const QString path = RunPathU8(file);
    if (const WriteResult written = WriteFileText(path, EditorText()); !written) {
        // The box keeps its text so nothing typed is lost.
        TellWriteFailed(path, written.reason);
        return;
    }
    ClearEditor();
}

bool ListToolsPage::ImportList()
{
    ImportTarget preferred = ImportTarget::Names;
    if (numberRadio_->isChecked())
        preferred = ImportTarget::Numbers;
    else if (fixedRadio_->isChecked())
        preferred = ImportTarget::FixedPrizes;
    // The user may pick another list in the dialog than the suggested one, so what follows goes by
    // written, not preferred.
    ImportTarget written = preferred;
    if (!ImportRoster(this, preferred, &written))
        return false;
    // The box beside the button shows a plain list as imported; the people
    // list is no list the box saves.
    if (written != ImportTarget::People)
        FillEditor(ReadFileBytes(RunPathU8(ImportTargetFile(written))));
    if (written == ImportTarget::Prizes)
        emit prizeListsChanged();
    return true;
}

void ListToolsPage::GenerateNames()
{
    GenerateList(nameCountBox_, &GenerateNamesText, datafile::kNameList);
}

// Goes to the same file as Numbering, so each of the two replaces the other's list.
void ListToolsPage::GenerateIdNumbers()
{
    GenerateList(idCountBox_, &GenerateIdNumbersText, datafile::kNumberList);
}

// The count typed in `countBox` entries from `generate`, shown and written
// to the list file; the box is emptied once the file holds them.
void ListToolsPage::GenerateList(QLineEdit* countBox, Text (*generate)(int), const char* listFile)
{
    ClearEditor();
    const qint64 count = GeneratorCount(ToGbk(countBox->text()));
    if (count < 1) {
        ShowMessage(CountRangeMessage());
        return;
    }
    WaitCursor wait;
    const Text text = generate(static_cast<int>(count));
    FillEditor(text);
    const QString path = RunPathU8(listFile);
    if (const WriteResult written = WriteFileText(path, text); !written) {
        TellWriteFailed(path, written.reason);
        return;
    }
    // Reached only after a successful write, so a failed one leaves the count in place for another
    // try.
    countBox->clear();
    ShowMessage(G("自定义生成成功！"));
}

} // namespace xl
