#include "roster/roster_controls.h"

#include "kit/fonts.h"
#include "kit/named_control.h"
#include "kit/stage_command.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyleOptionButton>
#include <QPainter>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace xl {

namespace {

QLabel* MakeLabel(QWidget* parent, DesignStage& stage, const char* name, int x, int y, int w, int h,
                  const QString& text, int px)
{
    QLabel* label = MakeNamed<QLabel>(parent, name, x, y, w, h);
    stage.Place(label, QRect(x, y, w, h));
    // Entries and prizes are shown as the characters they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    stage.SetFont(label, UiFont(px));
    label->setAttribute(Qt::WA_TranslucentBackground, true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

// The designed buttons are 40 px wide: their four-character texts go on two
// lines instead of being cut.
class WrapButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const ButtonText fitted = FitButtonText(option.text, font(), size());
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.setPen(isEnabled() ? QColor(122, 26, 0) : QColor(160, 128, 96));
        painter.setFont(fitted.font);
        painter.drawText(fitted.inner, Qt::AlignCenter, fitted.text);
    }
};

// The rolling label: its text on one line, centred, as large as its font
// allows and as its width takes.
class RollLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(FitLineFont(text(), font(), width()));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

QPushButton* MakeButton(QWidget* parent, DesignStage& stage, const char* name, int x, int y, int w, int h,
                        const char* text)
{
    QPushButton* button = MakeNamed<WrapButton>(parent, name, x, y, w, h);
    stage.Place(button, QRect(x, y, w, h));
    button->setText(QString::fromUtf8(text));
    button->setAutoDefault(false); // Enter must not press a draw button by accident
    button->setFocusPolicy(Qt::TabFocus);
    stage.SetFont(button, UiFont(13, QFont::Bold));
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: #7a1a00;"
        " background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #fff3b0, stop:1 #ffc531);"
        " border: 1px solid #b8860b; border-radius: 5px; padding: 0px; }"
        "QPushButton:hover { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #fffbe0, stop:1 #ffd65a); }"
        "QPushButton:pressed { background: #e8a800; }"
        "QPushButton:disabled { color: #a08060; background: #d9c7a0; border-color: #b0a080; }"));
    return button;
}

} // namespace

ButtonText FitButtonText(const QString& text, const QFont& font, QSize button)
{
    ButtonText fitted{text, font, QRect(QPoint(0, 0), button)};
    const int margin = std::max(2, int(button.height() * 0.1));
    fitted.inner = fitted.inner.adjusted(margin, margin, -margin, -margin);
    auto fits = [&fitted](const QFont& f) {
        const QRect needed = QFontMetrics(f).boundingRect(fitted.inner, Qt::AlignCenter, fitted.text);
        return needed.width() <= fitted.inner.width() && needed.height() <= fitted.inner.height();
    };
    if (!fits(font) && text.size() > 1 && !text.contains(QLatin1Char('\n'))) {
        const int half = int(text.size() + 1) / 2;
        fitted.text = text.left(half) + QLatin1Char('\n') + text.mid(half);
    }
    // Smaller only when even two lines do not fit.
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    while (!fits(fitted.font) && pixels > 6) {
        --pixels;
        fitted.font.setPixelSize(pixels);
    }
    return fitted;
}

QFont FitLineFont(const QString& text, const QFont& font, int width)
{
    QFont fitted = font;
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    while (pixels > 6 && QFontMetrics(fitted).horizontalAdvance(text) > width) {
        // Straight to about the size that fits, then step by step.
        const int advance = QFontMetrics(fitted).horizontalAdvance(text);
        pixels = std::max(6, std::min(pixels - 1, int(pixels * double(width) / advance)));
        fitted.setPixelSize(pixels);
    }
    return fitted;
}

RosterControls MakeRosterControls(QWidget* window, DesignStage& stage)
{
    RosterControls c;
    c.banner = MakeNamed<QLabel>(window, "图片框3", 363, 8, 450, 80, true);
    stage.Place(c.banner, QRect(363, 8, 450, 80));
    c.banner->setAttribute(Qt::WA_TranslucentBackground, true);

    c.pictureBox = MakeNamed<QWidget>(window, "图片框奖品姓号", 488, 92, 200, 200, true);
    stage.Place(c.pictureBox, QRect(488, 92, 200, 200));

    // The rolling entry is read from the back of the hall: 62 of the 768
    // design pixels, as large as the winner card's names.
    c.caption = MakeLabel(window, stage, "透明标签2", 364, 292, 80, 84, QString(), 19);
    c.rollLabel = new RollLabel(window);
    c.rollLabel->setObjectName(QStringLiteral("透明标签1"));
    stage.Place(c.rollLabel, QRect(445, 292, 346, 84));
    c.rollLabel->setTextFormat(Qt::PlainText);
    c.rollLabel->setAttribute(Qt::WA_TranslucentBackground, true);
    c.rollLabel->setAlignment(Qt::AlignCenter);
    stage.SetLegibleFont(c.rollLabel, UiFont(62, QFont::Bold), kRollingShare);

    c.column = MakeNamed<QPlainTextEdit>(window, "编辑框_号码姓名抽奖品栏", 360, 378, 456, 158, true);
    stage.Place(c.column, QRect(360, 378, 456, 158));
    c.column->setReadOnly(true);
    c.column->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    stage.SetFont(c.column, UiFont(19));
    c.column->setStyleSheet(
        QStringLiteral("QPlainTextEdit { color: white; background: rgb(239,29,15);"
                       " border: 2px solid #ffd65a; border-radius: 4px; selection-background-color: #b8860b; }"));
    c.column->setFocusPolicy(Qt::ClickFocus);

    c.noPictureLabel = MakeLabel(window, stage, "透明标签4", 373, 542, 80, 32, QStringLiteral("取消图片抽"), 13);
    c.noPictureBox = MakeNamed<QCheckBox>(window, "选择框1", 461, 553, 13, 13, true);
    stage.Place(c.noPictureBox, QRect(461, 553, 13, 13));
    c.fixedLabel = MakeLabel(window, stage, "透明标签5", 374, 565, 80, 32, QStringLiteral("固定奖品抽"), 13);
    c.fixedBox = MakeNamed<QCheckBox>(window, "选择框2", 462, 576, 13, 13, true);
    stage.Place(c.fixedBox, QRect(462, 576, 13, 13));
    c.countLabel = MakeLabel(window, stage, "透明标签3", 488, 554, 80, 32, QStringLiteral("抽取人次："), 13);
    c.combo = MakeNamed<QComboBox>(window, "组合框1", 482, 556, 102, 27, true);
    stage.Place(c.combo, QRect(482, 556, 102, 27));
    stage.SetFont(c.combo, c.combo->font());
    c.combo->hide();
    c.countBox = MakeNamed<QLineEdit>(window, "编辑框抽奖次数", 592, 557, 40, 25, true);
    stage.Place(c.countBox, QRect(592, 557, 40, 25));
    c.countBox->setText(QStringLiteral("1"));
    c.countBox->setAlignment(Qt::AlignCenter);
    stage.SetFont(c.countBox, UiFont(16));
    c.countBox->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), c.countBox));
    c.numberButton = MakeButton(window, stage, "按钮号码抽奖", 641, 554, 40, 32, "号码抽奖");
    c.nameButton = MakeButton(window, stage, "按钮姓名抽奖", 698, 554, 40, 32, "姓名抽奖");
    c.stopButton = MakeButton(window, stage, "按钮姓名抽停止", 754, 554, 40, 32, "停止");
    c.stopButton->setEnabled(false);
    // "弃奖重抽" follows "停止" in the row, enabled after a stop with winners.
    c.redrawButton = MakeButton(window, stage, "按钮弃奖重抽", 812, 554, 40, 32, "弃奖重抽");
    c.redrawButton->setEnabled(false);
    // The labels name the boxes beside them (also where the boxes have a twin).
    c.noPictureLabel->setBuddy(c.noPictureBox);
    c.fixedLabel->setBuddy(c.fixedBox);
    c.countLabel->setBuddy(c.countBox);
    c.redrawButton->setToolTip(QStringLiteral(
        "中奖者未到场时重新抽取：先在中奖栏中点选未到场的人（或按数字键 1–9 选第几位），再点此按钮（或按 Delete），"
        "只重抽选中的人，其余中奖者保留奖品；不选则全部重抽，奖品退回奖品名单。"));
    const QString fixedTip = QStringLiteral(
        "勾选后，在右边的下拉框中选定一个奖品（来自固定抽奖名单），这次抽出的每个人都得这个奖品，奖品不再滚动。");
    c.fixedLabel->setToolTip(fixedTip);
    c.fixedBox->setToolTip(fixedTip);
    return c;
}

QCheckBox* MakeExcludeBox(QWidget* window, DesignStage& stage)
{
    // A third row under the two designed check boxes; the window sets it
    // as the organiser left it.
    auto* box = new QCheckBox(QStringLiteral("排除已中奖"), window);
    box->setObjectName(QStringLiteral("选择框_排除已中奖"));
    box->setAccessibleName(box->text());
    // Wide enough for the caption with its count ("（已排除 1000000 人）").
    stage.Place(box, QRect(373, 598, 320, 18));
    stage.SetFont(box, UiFont(13));
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    box->setPalette(palette);
    box->setFocusPolicy(Qt::NoFocus);
    // Its square on the right of its caption, as the two boxes above it.
    box->setLayoutDirection(Qt::RightToLeft);
    box->setToolTip(QStringLiteral("勾选后，今天已中奖的人（桌面上今天的中奖名单和还没保存的记录中的）不再参加抽取；"
                                   "勾选即显示排除的人数。程序会记住这个选择。"));
    return box;
}

void PlaceRosterControls(const RosterControls& c, DesignStage& stage)
{
    // In design units: the window's width, and every control's design place.
    const int width = stage.designWidth();
    auto at = [&stage](QWidget* w) { return stage.Design(w); };
    auto move = [&stage](QWidget* w, int x, int y) { stage.Move(w, QPoint(x, y)); };
    for (QWidget* w : {static_cast<QWidget*>(c.banner), c.pictureBox, static_cast<QWidget*>(c.column)})
        move(w, (width - at(w).width()) / 2, at(w).y());
    const QRect column = at(c.column);
    move(c.caption, column.x() + 6, at(c.caption).y());
    move(c.rollLabel, at(c.caption).x() + at(c.caption).width(), at(c.rollLabel).y());
    move(c.noPictureLabel, column.x() + 8, at(c.noPictureLabel).y());
    move(c.noPictureBox, at(c.noPictureLabel).x() + at(c.noPictureLabel).width() + 8, at(c.noPictureBox).y());
    move(c.fixedLabel, at(c.noPictureLabel).x(), at(c.noPictureLabel).y() + 20);
    move(c.fixedBox, at(c.noPictureBox).x(), at(c.noPictureBox).y() + 20);
    move(c.combo, at(c.noPictureBox).x() + at(c.noPictureBox).width() + 15, at(c.combo).y());
    move(c.countLabel, at(c.noPictureBox).x() + at(c.noPictureBox).width() + 25, at(c.countLabel).y());
    move(c.countBox, at(c.countLabel).x() + at(c.countLabel).width() + 25, at(c.countBox).y());
    QWidget* before = c.countBox;
    for (QWidget* w : {c.numberButton, c.nameButton, c.stopButton, c.redrawButton}) {
        move(w, at(before).x() + at(before).width() + 18, at(w).y());
        before = w;
    }
    if (c.excludeBox)
        move(c.excludeBox, at(c.noPictureLabel).x(), at(c.excludeBox).y());
}

void ShowExcludeCount(QCheckBox* box, DesignStage& stage, qsizetype excluded)
{
    const QString text =
        excluded >= 0 ? QStringLiteral("排除已中奖（已排除 %1 人）").arg(excluded) : QStringLiteral("排除已中奖");
    // The command's text: the box and its twin on the console show it.
    CommandOf(box)->setText(text);
    // As wide as its caption and square, so the square follows the caption
    // as it does in the rows above.
    const QRect at = stage.Design(box);
    const int width = int(std::ceil(box->sizeHint().width() / stage.factor())) + 2;
    stage.Place(box, QRect(at.x(), at.y(), width, at.height()));
}

void ScaleCheckBoxes(const RosterControls& c, const DesignStage& stage)
{
    const double factor = stage.factor();
    // The check boxes' squares grow with their boxes.
    const int side = stage.ToWindow(13);
    for (QCheckBox* box : {c.noPictureBox, c.fixedBox})
        box->setStyleSheet(factor == 1.0
                               ? QString()
                               : QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(side));
    // A style sheet of its own would give the captioned box the program's
    // 12-pixel face again: its caption keeps the scaled size in the sheet.
    c.excludeBox->setStyleSheet(factor == 1.0 ? QString()
                                              : QStringLiteral("QCheckBox { font-size: %1px; }"
                                                               " QCheckBox::indicator { width: %2px; height: %2px; }")
                                                    .arg(stage.ToWindow(13))
                                                    .arg(side));
}

} // namespace xl
