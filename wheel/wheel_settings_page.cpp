#include "wheel/wheel_settings_page.h"

#include "data/paths.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "update/update_check.h"
#include "data/picture_listing.h"
#include "wheel/wheel_prizes.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace xl {

namespace {

QLabel* TransparentLabel(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(geometry);
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, QRect geometry)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(geometry);
    return button;
}

struct LevelRow {
    const char* labelName;
    const char* labelText;
    QRect label;
    QRect box;
};

const LevelRow kLevelRows[8] = {
    {"透明标签7", "一等奖：", {10, 83, 51, 24}, {57, 85, 120, 20}},
    {"透明标签1", "二等奖：", {192, 83, 51, 24}, {239, 85, 120, 20}},
    {"透明标签2", "三等奖：", {379, 83, 51, 24}, {421, 85, 120, 20}},
    {"透明标签4", "四等奖：", {558, 83, 51, 24}, {603, 85, 120, 20}},
    {"透明标签3", "五等奖：", {11, 117, 51, 24}, {58, 119, 120, 20}},
    {"透明标签15", "六等奖：", {193, 117, 51, 24}, {240, 119, 120, 20}},
    {"透明标签16", "七等奖：", {380, 117, 51, 24}, {422, 119, 120, 20}},
    {"透明标签17", "八等奖：", {559, 117, 51, 24}, {604, 119, 120, 20}},
};

// Gives an editable box the completer Qt would have made for it (inline,
// ignoring case, over the box's items) when the box is first used: focus,
// keys or typed input. Until then the box shares an idle stand-in, since a
// box whose line edit has a completer of its own makes none: eight
// completers cost as much as the rest of the page and are rarely used.
class CompleterOnFirstUse final : public QObject {
public:
    // Before `edit` becomes the box's line edit.
    CompleterOnFirstUse(QComboBox* box, QLineEdit* edit, QCompleter* standIn) : QObject(box), box_(box), edit_(edit)
    {
        edit->setCompleter(standIn);
        box->installEventFilter(this);
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::InputMethod: {
            box_->removeEventFilter(this);
            edit_->removeEventFilter(this);
            auto* completer = new QCompleter(box_->model(), box_->lineEdit());
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setCompletionMode(QCompleter::InlineCompletion);
            completer->setCompletionColumn(box_->modelColumn());
            box_->setCompleter(completer);
            deleteLater();
            break;
        }
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* box_;
    QLineEdit* edit_;
};

} // namespace

WheelSettingsPage::WheelSettingsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("转盘奖设置"));

    auto* title = TransparentLabel(this, "透明标签25", QStringLiteral("八格转盘奖品设置"), {253, 44, 192, 32});
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto* idleCompleter = new QCompleter(this);
    for (int k = 0; k < 8; ++k) {
        const LevelRow& row = kLevelRows[k];
        TransparentLabel(this, row.labelName, QString::fromUtf8(row.labelText), row.label)
            ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* box = new QComboBox(this);
        const QString name = QStringLiteral("组合框%1").arg(k + 1);
        box->setObjectName(name);
        box->setAccessibleName(name);
        box->setGeometry(row.box);
        // A prize may be chosen from the list or typed. The line edit is
        // given directly: setEditable() would also build the list's popup now,
        // for eight boxes at every start, though it is built when first opened.
        auto* edit = new QLineEdit(box);
        edit->setPalette(box->palette());
        new CompleterOnFirstUse(box, edit, idleCompleter);
        box->setLineEdit(edit);
        box->setInsertPolicy(QComboBox::NoInsert);
        levelBoxes_[k] = box;
    }
    // Each box shows the prize stored for its level, so that a save changes
    // only the levels the organiser changed.
    const TextList stored = ReadWheelPrizes();
    for (int k = 0; k < 8 && k < stored.size(); ++k)
        levelBoxes_[k]->setEditText(FromGbk(stored[k]));

    // The note holds two lines: it takes the room between the level boxes and
    // the save button, in a smaller type, so that neither line is cut off.
    QLabel* note = TransparentLabel(this, "透明标签22",
                                    QStringLiteral("注：1.如果奖项为空，软件将自动设为【谢谢参与】！\n"
                                                   "    2.如果奖品库没有图片，将会以无图显示。"),
                                    {54, 142, 544, 30});
    QFont noteFont = note->font();
    noteFont.setPixelSize(11);
    note->setFont(noteFont);

    saveButton_ = Button(this, "按钮2", "自定义生成", {281, 172, 106, 40});
    refreshButton_ = Button(this, "按钮_更新奖品名单", "刷新奖品名单", {242, 230, 86, 45});

    buffer_ = new QPlainTextEdit(this);
    buffer_->setObjectName(QStringLiteral("编辑框_奖品"));
    buffer_->setAccessibleName(QStringLiteral("编辑框_奖品"));
    buffer_->setGeometry(325, 188, 16, 24);
    buffer_->hide();

    updateButton_ = Button(this, "按钮_更新", "程序更新升级", {349, 230, 86, 45});

    connect(saveButton_, &QPushButton::clicked, this, &WheelSettingsPage::SaveCustomPrizes);
    connect(refreshButton_, &QPushButton::clicked, this, &WheelSettingsPage::RefreshPrizeList);
    connect(updateButton_, &QPushButton::clicked, this, [this] { RunUpdateCheck(updateButton_); });
}

QComboBox* WheelSettingsPage::levelBox(int level) const
{
    return level >= 1 && level <= 8 ? levelBoxes_[level - 1] : nullptr;
}

QPlainTextEdit* WheelSettingsPage::listingBuffer() const
{
    return buffer_;
}

void WheelSettingsPage::SaveCustomPrizes()
{
    TextList levels;
    for (int k = 1; k <= kWheelLevelCount; ++k) {
        const Text chosen = ToGbk(levelBox(k)->currentText());
        levels.append(chosen.isEmpty() ? G("谢谢参与") : chosen);
    }
    const WriteResult written = WriteWheelPrizes(levels);
    if (!written) {
        TellWriteFailed(WheelPrizesPath(), written.reason);
        return;
    }
    ShowMessage(G("转盘奖品自定义成功，愿君好运！"), 0);
}

void WheelSettingsPage::RefreshPrizeList()
{
    // The listing keeps the window responsive: a second click meanwhile waits
    // for this one instead of starting a listing inside it.
    if (listing_)
        return;
    listing_ = true;
    refreshButton_->setEnabled(false);
    buffer_->clear();
    const Text listing = PictureNameListing(RunPathU8(datafile::kWheelPrizeFolder), "*.png");
    buffer_->setPlainText(FromGbk(listing));
    const QString path = RunPathU8(datafile::kPrizeList);
    const WriteResult written = WriteFileText(path, listing);
    refreshButton_->setEnabled(true);
    listing_ = false;
    if (!written) {
        TellWriteFailed(path, written.reason);
        return;
    }
    ShowMessage(G("更新奖品成功！"), 0);
}

} // namespace xl
