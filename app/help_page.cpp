/*
 * Shows the help text, a decorative panel and the data folder, placed by hand from rectangles in
 * design units instead of by a layout. The constructor makes the controls and then calls Place,
 * which turns those rectangles into page coordinates at the window's scale. Place runs again at
 * each resize and show, because the tab control above the page and the window's scale may not be
 * settled when the page is built. The panel's markup is rebuilt when the scale changes, while the
 * folder caption is shortened anew each time.
 */
#include "app/help_page.h"

#include "data/paths.h"
#include "kit/fonts.h"
#include "runtime/platform_system.h"
#include "runtime/services.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace xl {

QString HelpPage::HelpText()
{
    // Paths inside the data folder (named under the help box) are written
    // the way this system writes them.
    const auto path = [](const char* relative) { return QDir::toNativeSeparators(QString::fromUtf8(relative)); };
    // The two paths fill %1 and %2 in a single arg call, so a percent sign within one path is not
    // taken for the other's place. Further text must not bring in another percent sign followed by
    // a digit without a matching argument. Each "\n" starts a text block, which the constructor
    // then centres.
    return QStringLiteral(
               "【举办一场年会抽奖】\n"
               "\n"
               "① 导入名单：在“号码奖设置”页点“导入名单…”，选人事导出的 Excel 或 CSV 表格。"
               "有工号或部门列时导入为人员名单（姓名、工号、部门），表格上方的标题行会被跳过，"
               "预览中标出哪一行是列标题。表格中可加一列“权重”（0 到 1000000 的整数，空着算 1），"
               "抽奖时勾选“按权重抽取”，每人中奖的机会与权重成正比，权重 0 不会中奖，大屏上显示“本轮按权重抽取”。\n"
               "② 排好计划：在“抽奖计划”页逐行填写奖项、奖品、数量、每次抽取和是否排除已中奖，"
               "抽奖时勾选“按计划抽奖”，一轮一轮抽（有人员名单时从人员名单抽）。\n"
               "③ 签到：在“抽奖计划”页点“签到…”，扫码枪扫工号或输入姓名、工号（不分大小写，也可只输数字部分）；"
               "抽奖时勾选“只抽已签到”，只有已签到的人能中奖。\n"
               "④ 排练：在主窗口点“彩排”，再打开“姓+号抽奖”试抽几次，确认名单、奖品和大屏显示（大屏上标着“彩排”）；"
               "彩排的结果另存在彩排文件夹，不计入中奖名单、计划进度和“排除已中奖”。点“结束彩排”全部丢弃。\n"
               "⑤ 抽奖：按空格键或翻页笔开始、停止；未到场的中奖者点“弃奖重抽”。"
               "计划进度和“排除已中奖”按本次活动计算，过了午夜、重新打开程序都接着算。\n"
               "⑥ 保存：关闭抽奖窗口时选“保存”，中奖名单（.txt 和 .xlsx）与抽奖记录（.record.json）保存在桌面上，"
               "文件名以日期开头。\n"
               "⑦ 核对：任何人都可以用“xinglan-draw --verify 文件名.record.json --lists 名单文件夹”核对每一次抽奖（见第 13 条）。\n"
               "下一场活动前，在主窗口点“新的活动”：之前的文件都留在原处，签到记录另存一份，重新签到。\n"
               "\n"
               "【使用说明】\n"
               "\n"
               "1. 奖品图片：转盘抽奖与号码抽奖的奖品图片为 PNG 文件，以奖品名称命名，放在数据文件夹的“奖品”文件夹中；"
               "宫格抽奖的奖品图片为 JPG 文件，放在“%1”文件夹中。\n"
               "\n"
               "2. 转盘抽奖窗口打开后，按空格键或回车键开始转动，指针停下的格子即为中奖等级。\n"
               "\n"
               "3. 转盘各等级的奖品在“转盘奖设置”页选择后点“自定义生成”；也可直接编辑“%2”："
               "100 为一等奖，200 为二等奖，依此类推，只改动“=”后面的部分。\n"
               "\n"
               "4. 姓名名单与号码名单分别是“奖品名单”文件夹中的“姓名抽奖名单.txt”和“号码抽奖名单.txt”，每行一个。\n"
               "\n"
               "5. 在“奖品”文件夹中增删图片后，点“刷新奖品名单”即可更新奖品列表。\n"
               "\n"
               "6. “号码奖设置”页可随机生成中文姓名和身份证号码，便于演示和试抽。\n"
               "\n"
               "7. 号码与姓名抽奖窗口中有一个复选框，勾选后不再显示奖品图片。\n"
               "\n"
               "8. 号码与姓名抽奖可以一次抽出多名中奖者。\n"
               "\n"
               "9. 号码与姓名抽奖在所有人或所有奖品抽完之前不会重复中奖，重新打开抽奖窗口后重新计算"
               "（勾选“排除已中奖”或按计划抽奖时，本次活动已中奖的人不再参加）；转盘抽奖可能重复抽中同一等级。\n"
               "\n"
               "10. 抽奖号码可在“号码奖设置”页按起止号码自动编号生成。\n"
               "\n"
               "11. 宫格奖品在“宫格奖设置”页设置，各奖品之间用“,”分隔，留空的格子为“谢谢参与”。\n"
               "\n"
               "12. 更换宫格抽奖的背景后，如奖品图片显示不正常，请重新启动程序。\n"
               "\n"
               "13. 抽奖窗口右下角的“本轮校验码”在第一次抽奖之前就已显示，请记下或拍照。"
               "每一次抽奖都用自己的密钥，抽完并记下之后才公开这把密钥；它与前一把密钥、直到校验码环环相扣，"
               "事先谁也无法从电脑上的文件推算出下一次的结果。校验码同时锁定了所用名单、奖品和抽奖设置，"
               "显示之后再改名单的内容或次序都会被查出。"
               "保存中奖名单时，桌面上同名的 .record.json 文件记录了所用名单的校验值、每一次抽奖和它的密钥。"
               "任何人都可以用“xinglan-draw --verify 文件名.record.json --lists 名单文件夹”核对："
               "程序先列出由记录算出的校验码（须与当时屏幕上的相同），"
               "再逐次显示“一致”及中奖者和奖品，或“不一致”及原因；同名的中奖名单 .txt 在旁边时还逐条对照。"
               "全部一致时程序以 0 退出。\n"
               "\n"
               "【大屏与翻页笔】\n"
               "\n"
               "三个抽奖窗口都随屏幕放大，投影仪、液晶屏和 4K 大屏都能铺满。\n"
               "F11：全屏或退出全屏；Esc 也退出全屏。\n"
               "PageDown 或 →（翻页笔的“下一页”）：转盘开始转动；宫格先开始、再停止；"
               "姓名号码抽奖先开始、再停止。PageUp 或 ← 不做任何操作。\n"
               "姓名号码抽奖中，空格键和回车键同样开始和停止，按上次用的方式抽（先是姓名抽奖）。\n"
               "按住不放的键只算一次。\n"
               "F9 或右键菜单“大屏显示中奖者”：停下后用大字卡片显示中奖者和奖品，再按一次键、按 Esc 或点一下鼠标关闭卡片。\n"
               "姓名号码抽奖中，中奖者未到场时点“弃奖重抽”或按 Delete 键：确认后记下未到场，奖品放回奖品名单重新抽取。"
               "只有部分人未到场时，先在中奖栏中点选他们（或按数字键 1–9 选第几位），只重抽选中的人，其余人保留奖品。\n"
               "勾选“排除已中奖”后，本次活动已中奖的人（已保存的中奖名单和未保存的记录）不再参加抽取；程序会记住这个选择。\n"
               "关闭抽奖窗口时可选“保存”“不保存”或“返回”；选“不保存”还会再问一次，以免误删中奖信息。\n"
               "\n"
               "2026年12月16日")
        .arg(path("宫格抽/奖品"), path("奖品/jiangpi.ini"));
}

namespace {

// The panel's art, its faces `factor` times their design size.
QString ArtPanelHtml(double factor)
{
    // Sizes are rounded and kept at 1 or more, since a face of 0 px is not valid: 15 at a factor
    // of 1.5 is 22.5 and becomes 23.
    const auto px = [factor](int design) { return QString::number(std::max(1, int(std::lround(design * factor)))); };
    return QStringLiteral("<div align='center' style='line-height:108%;'>"
                          "<span style='color:#d9a21b; font-size:%1px;'>✦ ━━━━ ✧ ━━━━ ✦</span><br>"
                          "<span style='color:#c8102e; font-size:%2px; font-weight:bold;'>星澜</span><br>"
                          "<span style='color:#c8102e; font-size:%3px; font-weight:bold;'>转盘抽奖软件</span><br>"
                          "<span style='color:#d9a21b; font-size:%1px;'>━━━━━ ❀ ━━━━━</span><br>"
                          "<span style='color:#8a1a0c; font-size:%1px;'>转盘 · 号码 · 姓名 · 宫格</span><br>"
                          "<span style='color:#8a1a0c; font-size:%1px;'>一键开抽　公平随机</span><br>"
                          "<span style='color:#b5121b; font-size:%4px; font-weight:bold;'>好运连连　奖品多多</span><br>"
                          "<span style='color:#d9a21b; font-size:%1px;'>✦ ━━━━ ✧ ━━━━ ✦</span>"
                          "</div>")
        .arg(px(15), px(44), px(20), px(17));
}

// Scales the edges instead of the width and height, so rectangles that touch in the design still
// touch after rounding. QRect::right() is one less than left plus width, hence the + 1 before
// scaling and the - 1 after. The folder label spans 6 to 242; at 1.25 that becomes 8 to 303, a
// width of 295.
QRect Scaled(const QRect& design, double factor)
{
    const auto at = [factor](int v) { return int(std::lround(v * factor)); };
    return QRect(QPoint(at(design.left()), at(design.top())),
                 QPoint(at(design.right() + 1) - 1, at(design.bottom() + 1) - 1));
}

} // namespace

HelpPage::HelpPage(QWidget* parent) : QWidget(parent)
{
    // The panel first, so the help box lies above where the two overlap.
    artPanel_ = new QLabel(this);
    artPanel_->setObjectName(QStringLiteral("透明标签21"));
    artPanel_->setAccessibleName(QStringLiteral("透明标签21"));
    artPanel_->setAttribute(Qt::WA_TranslucentBackground, true);
    artPanel_->setAutoFillBackground(false);
    artPanel_->setTextFormat(Qt::RichText);
    artPanel_->setFont(UiFont(15));
    // Centres the art within the contents margins that Place sets, not within the whole label,
    // part of which lies under the help box.
    artPanel_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    helpBox_ = new QTextEdit(this);
    helpBox_->setObjectName(QStringLiteral("编辑框3"));
    helpBox_->setAccessibleName(QStringLiteral("编辑框3"));
    helpBox_->setReadOnly(true);
    helpBox_->setAcceptRichText(false);
    helpBox_->setLineWrapMode(QTextEdit::WidgetWidth);
    // With the bar always present, the width at which the text wraps does not depend on how long
    // the text is.
    helpBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    helpBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    helpBox_->setFont(UiFont(13));
    helpBox_->setStyleSheet(QStringLiteral("QTextEdit { color: rgb(128,128,255); background: #ffffff; }"));
    // The text must go in before the block format below: setPlainText replaces the document's
    // contents, and formatting merged earlier would be lost.
    helpBox_->setPlainText(HelpText());
    // This cursor is separate from the one the widget shows, so selecting the whole document
    // leaves no visible selection. Merging changes just the alignment and the line height of the
    // blocks.
    QTextCursor cursor(helpBox_->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(centred);
    helpBox_->moveCursor(QTextCursor::Start);

    // Place uses the folder label and its button without a null check, so they must be made first.
    AddDataFolderBlock();
    Place();
}

// The data folder in use (RunDirectory), shown as the system's custom is, and a button that opens it in the file manager.
void HelpPage::AddDataFolderBlock()
{
    // This copy serves the tool tips and the click handler for the life of the page. The label
    // gets no text here, because Place has to know its width first.
    const QString folder = RunDirectory();

    dataFolderLabel_ = new QLabel(this);
    dataFolderLabel_->setObjectName(QStringLiteral("标签_数据文件夹"));
    dataFolderLabel_->setFont(UiFont(11));
    dataFolderLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    dataFolderLabel_->setStyleSheet(QStringLiteral("QLabel { color: #8a1a0c; background: transparent; }"));
    // The tool tip holds the full path, as the label may show it shortened in the middle.
    dataFolderLabel_->setToolTip(QDir::toNativeSeparators(folder));

    openDataFolderButton_ = new QPushButton(QStringLiteral("打开数据文件夹"), this);
    openDataFolderButton_->setObjectName(QStringLiteral("按钮_打开数据文件夹"));
    openDataFolderButton_->setAccessibleName(openDataFolderButton_->text());
    openDataFolderButton_->setFont(UiFont(12));
    openDataFolderButton_->setCursor(Qt::PointingHandCursor);
    openDataFolderButton_->setToolTip(QDir::toNativeSeparators(folder));
    // `folder` is captured by value because the local is gone by the time the button is clicked.
    connect(openDataFolderButton_, &QPushButton::clicked, this, [folder] { ShellOpen(folder); });
}

// Sets every control's geometry for the present size, scale and parent. It can be called
// repeatedly and expects all four controls to exist.
void HelpPage::Place()
{
    // The positions are those of the tab control; the page starts below its tab strip.
    QPoint offset;
    // A tab widget keeps its pages inside an inner stack, so it is not the page's direct parent
    // and has to be searched for upwards. Without one, offset stays (0, 0).
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QTabWidget*>(w)) {
            offset = mapTo(w, QPoint(0, 0));
            break;
        }
    }
    // The window's scale: the rects are design units, the faces were
    // scaled with the window.
    const double factor = std::max(1.0, window()->property(kDesignFactorProperty).toDouble());
    // Subtracting the offset turns tab control coordinates into page coordinates: were the page to
    // start at (2, 28), the help box at (245, 28) would go to (243, 0) at scale 1. A window
    // without the factor property yields 0, which the lower bound of 1.0 above turns into the
    // design size; the controls are never made smaller than that.
    artPanel_->setGeometry(Scaled(kArtPanelRect, factor).translated(-offset));
    helpBox_->setGeometry(Scaled(kHelpBoxRect, factor).translated(-offset));
    dataFolderLabel_->setGeometry(Scaled(kDataFolderLabelRect, factor).translated(-offset));
    openDataFolderButton_->setGeometry(Scaled(kOpenDataFolderRect, factor).translated(-offset));
    // factor_ starts at 0 and factor is at least 1, so the first call always fills the panel.
    // Later calls at the same scale skip it, as the margins and markup depend on nothing else.
    if (factor != factor_) {
        factor_ = factor;
        // Only the part left of the help box is seen, above the data folder
        // block: the art keeps there.
        const int right = int(std::lround((kArtPanelRect.right() - kHelpBoxRect.left() + 8) * factor));
        // At scale 1 the right margin is 284 - 245 + 8 = 47 and the bottom one 275 - 256 = 19. The
        // art so ends a few pixels left of the help box and above the folder label.
        const int bottom = int(std::lround((kArtPanelRect.bottom() - kArtBottom) * factor));
        artPanel_->setContentsMargins(0, 0, right, bottom);
        artPanel_->setText(ArtPanelHtml(factor));
    }
    // The folder as its face and width allow (both grow with the window).
    const QString caption = QStringLiteral("数据文件夹：");
    // The measuring must use the label's own font and come after setGeometry, since the room for
    // the path is taken from the label's new width.
    const QFontMetrics metrics(dataFolderLabel_->font());
    // The path gets the label's width less 4 pixels and the caption: at scale 1, 232 pixels minus
    // the caption's width. Eliding in the middle keeps both the start of the path and its last
    // folder in sight where they fit.
    const QString text = caption
        + metrics.elidedText(ShownFolder(RunDirectory()), Qt::ElideMiddle,
                             dataFolderLabel_->width() - 4 - metrics.horizontalAdvance(caption));
    dataFolderLabel_->setText(text);
    dataFolderLabel_->setAccessibleName(text);
}

void HelpPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Place();
}

// Being shown need not come with a resize, so the position is worked out here too. By now the page
// sits in its tab control, which the call in the constructor may not have found.
void HelpPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Place();
}

} // namespace xl
