#pragma once
#include "runtime/text.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace xl {

// The page "号码奖设置": numbering, list entry, random names and ID numbers.
// All four tools work through the one multi-line box `编辑框编号`.
class ListToolsPage : public QWidget {
    Q_OBJECT
public:
    explicit ListToolsPage(QWidget* parent = nullptr);

    // The largest count the numbering tool and the generators accept.
    static constexpr qint64 kMaxCount = 1000000;

    // The click handlers of the four buttons.
    void Numbering(); // "自定义生成"
    void ListEntry(); // "生成"
    void GenerateNames(); // "生成随机姓名"
    void GenerateIdNumbers(); // "生成随机身份证"
    // "导入名单…": a roster from an .xlsx, .csv or .txt file into a list;
    // true when a list was written.
    bool ImportList();

    // The numbered entries prefix + i + suffix + "\r\n" for i = 1..count.
    static Text NumberingText(qint64 count, const Text& prefix, const Text& suffix);

    QPlainTextEdit* listEditor() const { return editor_; }
    // Lists longer than this are kept whole in memory and shown only in part
    // (a text box holding a million lines takes many seconds to fill).
    static constexpr int kShownLines = 20000;
    // True while the box shows only the start of a longer list.
    bool showsPartOfList() const { return partial_; }

signals:
    // The prize list file was written: the program reads its lists again.
    void prizeListsChanged();

private:
    // Shows `text` (GBK, "\r\n" lines) in the list box in one step.
    void FillEditor(const Text& text);
    // Empties the box (and ends a partial view).
    void ClearEditor();
    // The box's text as GBK with "\r\n" line breaks.
    Text EditorText() const;
    // "生成随机姓名" and "生成随机身份证": the generator and its list file.
    void GenerateList(QLineEdit* countBox, Text (*generate)(int), const char* listFile);

    QPlainTextEdit* editor_ = nullptr;
    bool partial_ = false;
    Text fullText_; // the whole list while partial_
    QRadioButton* nameRadio_ = nullptr;
    QRadioButton* numberRadio_ = nullptr;
    QRadioButton* fixedRadio_ = nullptr;
    QLineEdit* countBox_ = nullptr;
    QLineEdit* prefixBox_ = nullptr;
    QLineEdit* suffixBox_ = nullptr;
    QLineEdit* nameCountBox_ = nullptr;
    QLineEdit* idCountBox_ = nullptr;
};

} // namespace xl
