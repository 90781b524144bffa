/*
 * Builds the grid's settings page at fixed positions and writes what is entered there to the grid
 * configuration and the grid prize list file. The size has to be stored before custom prizes are
 * set, because SetPrizes takes the number of prizes from the stored configuration. With the random
 * choice, SetPrizes hands over to UpdatePrizeList, which fills the same file from picture names.
 * Widgets hold QString while the files and messages take GBK Text, so BoxText and SetBoxText
 * convert between them. Every write is checked, and a failed one is reported with its path instead
 * of the success message.
 */
#include "grid/grid_settings_page.h"

#include "data/paths.h"
#include "data/program_state.h"
#include "grid/grid_config.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "data/picture_listing.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace xl {

namespace {

// The most prizes a custom setting may ask for: what the grid window can show.
constexpr qint64 kMostGridPrizes = 50;

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(x, y, w, h);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    // The object name doubles as the accessible name, since an edit box has no caption of its own.
    edit->setAccessibleName(QString::fromUtf8(name));
    edit->setGeometry(x, y, w, h);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(x, y, w, h);
    return button;
}

Text BoxText(const QLineEdit* box)
{
    return ToGbk(box->text());
}

// The multi-line box keeps "\n" line ends; the program's texts use "\r\n".
Text BoxText(const QPlainTextEdit* box)
{
    return ToGbk(box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

void SetBoxText(QPlainTextEdit* box, const Text& text)
{
    // Reverses the line end change made by BoxText, so a list put into the box and read again
    // keeps its "\r\n" ends.
    box->setPlainText(FromGbk(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

} // namespace

// Children of the group box are placed relative to it, the others relative to the page. The boxes
// and labels used later are kept in members; Qt's parent ownership deletes all the widgets with
// the page.
GridSettingsPage::GridSettingsPage(ProgramState& state, QWidget* parent) : QWidget(parent), state_(state)
{
    auto* group = new QGroupBox(QStringLiteral("行列奖项个数设置"), this);
    group->setObjectName(QStringLiteral("分组框3"));
    group->setGeometry(8, 31, 296, 85);
    MakeLabel(group, "透明标签9", "横排：", 9, 19, 32, 32);
    acrossBox_ = MakeEdit(group, "编辑框_宫格行", 41, 23, 48, 24);
    MakeLabel(group, "透明标签18", "行", 95, 28, 24, 16);
    MakeLabel(group, "透明标签10", "竖排：", 135, 19, 32, 32);
    downBox_ = MakeEdit(group, "编辑框_宫格列", 167, 23, 48, 24);
    MakeLabel(group, "透明标签19", "列", 222, 27, 24, 16);
    auto* sizeButton = MakeButton(group, "按钮_宫格行列设置", "确  定", 208, 52, 77, 27);
    auto* note =
        MakeLabel(group, "透明标签20", "注：行列设置个数太多会超出屏幕，那么请重新再设就可以了！", 8, 53, 184, 40);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = note->font();
    small.setPixelSize(11);
    note->setFont(small);
    note->setStyleSheet(QStringLiteral("color: #7a5a00;"));

    MakeLabel(this, "透明标签23", "更换底图：", 312, 39, 62, 25);
    backgroundBox_ = MakeEdit(this, "编辑框1", 382, 40, 288, 24);
    auto* backgroundButton = MakeButton(this, "按钮_宫格底图", "底图", 677, 35, 40, 32);
    // `通用对话框1` has no form of its own: the open-file dialog is a runtime service.
    updateButton_ = MakeButton(this, "按钮_宫格抽更新奖品名单1", "更新奖品名单", 382, 72, 88, 45);
    // Stays blank until SetGridSize has stored a size.
    countLabel_ = MakeLabel(this, "透明标签_总奖个数", "", 495, 79, 104, 40);
    countLabel_->setWordWrap(true);
    countLabel_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    MakeLabel(this, "透明标签24", "奖项设置：现在的奖品如下，请删增你所需要的奖品【o_o】", 9, 121, 711, 24);

    prizeBox_ = new QPlainTextEdit(QStringLiteral("等离子电视，谢谢参与，Iphone 5"), this);
    prizeBox_->setObjectName(QStringLiteral("编辑框_宫格奖品"));
    prizeBox_->setAccessibleName(QStringLiteral("编辑框_宫格奖品"));
    prizeBox_->setGeometry(5, 148, 600, 152);

    randomChoice_ = new QRadioButton(QStringLiteral("随机奖品"), this);
    randomChoice_->setObjectName(QStringLiteral("单选框_随机"));
    randomChoice_->setGeometry(629, 156, 72, 16);
    // Random is the starting choice, so "设置奖品" lists the pictures until the user picks the custom
    // button. Both radio buttons share this parent, which makes Qt keep them mutually exclusive.
    randomChoice_->setChecked(true);
    customChoice_ = new QRadioButton(QStringLiteral("自定义奖品"), this);
    customChoice_->setObjectName(QStringLiteral("单选框_自定义"));
    customChoice_->setGeometry(629, 180, 80, 16);
    auto* setButton = MakeButton(this, "按钮_宫格设置奖品", "设置奖品", 621, 204, 96, 96);

    connect(sizeButton, &QPushButton::clicked, this, &GridSettingsPage::SetGridSize);
    connect(setButton, &QPushButton::clicked, this, &GridSettingsPage::SetPrizes);
    connect(updateButton_, &QPushButton::clicked, this, &GridSettingsPage::UpdatePrizeList);
    connect(backgroundButton, &QPushButton::clicked, this, &GridSettingsPage::ChooseBackground);
}

void GridSettingsPage::AppendGridPrizes()
{
    if (state_.prizeList.size() < 2)
        return;
    Text text;
    // Prizes A and B are shown as "A,B,", in the comma form that SetPrizes also splits on.
    for (const Text& prize : state_.gridPrizeList)
        text += prize + ",";
    SetBoxText(prizeBox_, text);
}

void GridSettingsPage::FillPrizeBox(bool gridPageShown)
{
    // Clearing comes first because AppendGridPrizes may return without touching the box, which
    // would leave the earlier text on show.
    prizeBox_->clear();
    if (gridPageShown)
        AppendGridPrizes();
}

void GridSettingsPage::SetGridSize()
{
    const Text across = BoxText(acrossBox_);
    const Text down = BoxText(downBox_);
    const double r = TextToNumber(across);
    const double c = TextToNumber(down);
    // Both counts must be above zero before anything is written; the small bound stands in for a
    // comparison of doubles with zero.
    if (r > 0.0000001 && c > 0.0000001) {
        const WriteResult written = WriteGridSize(across, down);
        if (!written) {
            TellWriteFailed(GridConfigPath(), written.reason);
            return;
        }
        // The ring needs twice the sum of both counts: 5 across and 4 down give (5 + 4) * 2 = 18
        // prizes. SetPrizes uses the same formula, so the two must change together.
        const Text label = G("共：") + NumberToText((r + c) * 2) + G(" 个奖项！");
        countLabel_->setText(FromGbk(label));
        ShowMessage(G("已生成！\r\n") + label, 0, G("恭喜你！"));
        return;
    }
    if (across.isEmpty())
        ShowMessage(G("请输入行数"));
    else if (down.isEmpty())
        ShowMessage(G("请输入列数"));
}

void GridSettingsPage::SetPrizes()
{
    if (randomChoice_->isChecked()) {
        UpdatePrizeList();
        return;
    }
    // Takes the stored size, not the boxes above, so counts typed but not confirmed with "确  定"
    // have no effect here.
    const GridConfig config = ReadGridConfig();
    // Widening the first count makes the sum and the doubling run in 64 bits, so large stored
    // counts cannot overflow int before the limit is tested.
    const qint64 n = (qint64(config.across) + config.down) * 2;
    Text text = BoxText(prizeBox_);
    if (text.isEmpty())
        return;
    if (n > kMostGridPrizes) {
        ShowMessage(G("当前行列设置共需 ") + IntegerToText(n) + G(" 个奖项，宫格最多只能放 ")
                    + IntegerToText(kMostGridPrizes) + G(" 个。\r\n请先在上方减少横排或竖排的个数并点击「确  定」。"));
        return;
    }
    // A name never spans lines: a line end separates like a comma, so the
    // list as shown after an earlier setting (one prize a line) reads back as
    // the same prizes.
    text.replace(",\r\n", ",").replace("\r\n", ",").replace('\r', ',').replace('\n', ',');
    // Only commas separate by now: "A,\r\nB\r\nC" has become "A,B,C", three items. Working on GBK
    // bytes is sound here because neither a comma nor a line end byte can be the second byte of a
    // GBK character.
    const TextList items = SplitText(text, ",");
    const Text count = IntegerToText(n);
    if (items.size() > n) {
        ShowMessage(G("设置奖品过多！！，请设置 ") + count + G(" 个奖项"));
        prizeBox_->setFocus();
        return;
    }
    Text list;
    if (items.size() < n) {
        // The last argument asks for a choice; any answer but 0 returns to the box with the list
        // file unchanged.
        if (ShowMessage(G("设置奖品过少！！，请设置 ") + count + G(" 个奖项\r\n如果省略，将用[谢谢参与]替代！"), 1)
            != 0) {
            prizeBox_->setFocus();
            return;
        }
        // Fills the list up to n and also replaces empty names: with n = 4, "A,,C" becomes A,
        // 谢谢参与, C, 谢谢参与.
        for (qint64 i = 0; i < n; ++i)
            list += (i < items.size() && !items[i].isEmpty() ? items[i] : G("谢谢参与")) + "\r\n";
    } else {
        for (const Text& item : items)
            list += item + "\r\n";
    }
    // Shows the list one prize a line, including the filled-in names, before the file is written.
    SetBoxText(prizeBox_, list);
    const QString listFile = RunPathU8(datafile::kGridPrizeList);
    if (const WriteResult written = WriteFileText(listFile, list); !written) {
        TellWriteFailed(listFile, written.reason);
        return;
    }
    // Emitted only after a successful write, since the receiver reloads its lists from the file.
    emit prizeListsChanged();
    ShowMessage(G("设置成功！快去你的幸运之旅吧！"));
}

void GridSettingsPage::UpdatePrizeList()
{
    // The listing keeps the window responsive: a second click meanwhile is
    // ignored instead of starting a listing inside this one.
    if (listing_)
        return;
    // The flag and the disabled button span just the listing, and both must be restored after it,
    // or later updates would be ignored.
    listing_ = true;
    updateButton_->setEnabled(false);
    const Text listing = PictureNameListing(RunPathU8(datafile::kGridPrizeFolder), "*.jpg");
    updateButton_->setEnabled(true);
    listing_ = false;
    const QString listFile = RunPathU8(datafile::kGridPrizeList);
    if (const WriteResult written = WriteFileText(listFile, listing))
        ShowMessage(G("更新奖品成功！"));
    else
        TellWriteFailed(listFile, written.reason);
    prizeBox_->clear();
    AppendGridPrizes();
}

void GridSettingsPage::ChooseBackground()
{
    // An empty path means that nothing was chosen, and the stored background stays as it is.
    const QString chosen = OpenFileDialog(QStringLiteral("选择宫格抽奖的底图"), QStringLiteral("JPG图 (*.jpg *.jpeg)"));
    if (chosen.isEmpty())
        return;
    // Separators are converted before the GBK round trip, so the comparison, the box and the
    // stored setting all use the same spelling.
    const QString path = QDir::toNativeSeparators(chosen);
    const Text stored = ToGbk(path);
    if (FromGbk(stored) != path) {
        // The settings file is GBK: a path it cannot spell would be lost.
        ShowMessage(G("这张图片的路径里有无法保存的字符：\r\n") + stored
                    + G("\r\n请把图片放到名称只含中文、英文或数字的文件夹里，再重新选择。"));
        return;
    }
    backgroundBox_->setText(path);
    if (const WriteResult written = WriteGridBackground(stored); !written) {
        TellWriteFailed(GridConfigPath(), written.reason);
        return;
    }
    ShowMessage(G("更改底图成功！"));
    // Schedules a repaint of the top-level window that holds this page.
    if (QWidget* top = window())
        top->update();
}

} // namespace xl
