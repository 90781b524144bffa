#include "roster/roster_draw_window.h"

#include "runtime/working_set.h"
#include "data/winners.h"
#include "journal/journal.h"
#include "journal/record_kinds.h"
#include "kit/commitment_label.h"
#include "kit/named_control.h"
#include "kit/builtin.h"
#include "kit/design_stage.h"
#include "kit/fonts.h"
#include "kit/png_control.h"
#include "kit/presenter_keys.h"
#include "kit/winner_card.h"
#include "roster/earlier_winners.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/platform.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadialGradient>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextCursor>
#include <QTimer>

namespace xl {

namespace {

constexpr int kDesignWidth = 954;
constexpr int kDesignHeight = 653;
const QColor kColumnRed(239, 29, 15);
const QColor kGold(255, 214, 90);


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

// The designed buttons are 40 px wide: their four-character texts wrap
// onto two lines instead of being cut.
class WrapButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString label = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.setPen(isEnabled() ? QColor(122, 26, 0) : QColor(160, 128, 96));
        painter.drawText(rect().adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWrapAnywhere, label);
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

// Stand-ins drawn by the program itself while the built-in pictures are missing.
QImage FallbackBackground()
{
    QImage image(1350, 955, QImage::Format_RGB32);
    QPainter p(&image);
    QRadialGradient glow(675, 300, 900);
    glow.setColorAt(0, QColor(214, 38, 30));
    glow.setColorAt(1, QColor(120, 8, 8));
    p.fillRect(image.rect(), glow);
    p.setPen(QPen(QColor(255, 200, 80, 60), 3));
    for (int i = 0; i < 12; ++i)
        p.drawEllipse(QPoint(675, 300), 120 + i * 70, 120 + i * 70);
    return image;
}

QImage FallbackBanner()
{
    QImage image(450, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient red(0, 0, 0, 80);
    red.setColorAt(0, QColor(230, 40, 30));
    red.setColorAt(1, QColor(160, 10, 10));
    p.setBrush(red);
    p.setPen(QPen(kGold, 3));
    p.drawRoundedRect(QRectF(2, 2, 446, 76), 14, 14);
    p.setPen(kGold);
    p.setFont(UiFont(46, QFont::Bold));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("获奖奖品"));
    return image;
}

const QImage& Picture(const char* name, QImage (*fallback)(), double pixelScale = 1.0)
{
    const QImage& builtin = BuiltinImageFor(name, pixelScale);
    if (!builtin.isNull())
        return builtin;
    static QHash<QByteArray, QImage> made;
    QImage& image = made[QByteArray(name)];
    if (image.isNull())
        image = fallback();
    return image;
}

} // namespace

RosterDrawWindow::RosterDrawWindow(ProgramState& state, QWidget* parent)
    : QDialog(parent), state_(state), draw_(state, this)
{
    setObjectName(QStringLiteral("RosterDrawWindow"));
    setWindowTitle(QStringLiteral("姓名号码抽奖"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setGeometry(50, 50, kDesignWidth, kDesignHeight);

    banner_ = MakeNamed<QLabel>(this, "图片框3", 363, 8, 450, 80, true);
    stage_.Place(banner_, QRect(363, 8, 450, 80));
    banner_->setAttribute(Qt::WA_TranslucentBackground, true);

    pictureBox_ = MakeNamed<QWidget>(this, "图片框奖品姓号", 488, 92, 200, 200, true);
    stage_.Place(pictureBox_, QRect(488, 92, 200, 200));
    png_ = new PngControl(this);

    caption_ = MakeLabel(this, stage_, "透明标签2", 364, 296, 80, 40, QString(), 19);
    rollLabel_ = MakeLabel(this, stage_, "透明标签1", 445, 296, 346, 40, QString(), 19);
    rollLabel_->setAlignment(Qt::AlignCenter);
    stage_.SetFont(rollLabel_, UiFont(19, QFont::Bold));

    column_ = MakeNamed<QPlainTextEdit>(this, "编辑框_号码姓名抽奖品栏", 360, 344, 456, 192, true);
    stage_.Place(column_, QRect(360, 344, 456, 192));
    column_->setReadOnly(true);
    column_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    stage_.SetFont(column_, UiFont(19));
    column_->setStyleSheet(
        QStringLiteral("QPlainTextEdit { color: white; background: rgb(239,29,15);"
                       " border: 2px solid #ffd65a; border-radius: 4px; selection-background-color: #b8860b; }"));
    column_->setFocusPolicy(Qt::ClickFocus);

    noPictureLabel_ = MakeLabel(this, stage_, "透明标签4", 373, 542, 80, 32, QStringLiteral("取消图片抽"), 13);
    noPictureBox_ = MakeNamed<QCheckBox>(this, "选择框1", 461, 553, 13, 13, true);
    stage_.Place(noPictureBox_, QRect(461, 553, 13, 13));
    fixedLabel_ = MakeLabel(this, stage_, "透明标签5", 374, 565, 80, 32, QStringLiteral("固定奖品抽"), 13);
    fixedBox_ = MakeNamed<QCheckBox>(this, "选择框2", 462, 576, 13, 13, true);
    stage_.Place(fixedBox_, QRect(462, 576, 13, 13));
    countLabel_ = MakeLabel(this, stage_, "透明标签3", 488, 554, 80, 32, QStringLiteral("抽取人次："), 13);
    combo_ = MakeNamed<QComboBox>(this, "组合框1", 482, 556, 102, 27, true);
    stage_.Place(combo_, QRect(482, 556, 102, 27));
    stage_.SetFont(combo_, combo_->font());
    combo_->hide();
    countBox_ = MakeNamed<QLineEdit>(this, "编辑框抽奖次数", 592, 557, 40, 25, true);
    stage_.Place(countBox_, QRect(592, 557, 40, 25));
    countBox_->setText(QStringLiteral("1"));
    countBox_->setAlignment(Qt::AlignCenter);
    stage_.SetFont(countBox_, UiFont(16));
    countBox_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), countBox_));
    numberButton_ = MakeButton(this, stage_, "按钮号码抽奖", 641, 554, 40, 32, "号码抽奖");
    nameButton_ = MakeButton(this, stage_, "按钮姓名抽奖", 698, 554, 40, 32, "姓名抽奖");
    stopButton_ = MakeButton(this, stage_, "按钮姓名抽停止", 754, 554, 40, 32, "停止");
    stopButton_->setEnabled(false);
    // "弃奖重抽" follows "停止" in the row, enabled after a stop with winners.
    redrawButton_ = MakeButton(this, stage_, "按钮弃奖重抽", 812, 554, 40, 32, "弃奖重抽");
    redrawButton_->setEnabled(false);
    connect(redrawButton_, &QPushButton::clicked, this, &RosterDrawWindow::RedrawForAbsentWinners);

    rollTimer_ = new QTimer(this);
    rollTimer_->setObjectName(QStringLiteral("时钟13"));
    rollTimer_->setInterval(5);
    rollTimer_->setTimerType(Qt::PreciseTimer);
    prizeTimer_ = new QTimer(this);
    prizeTimer_->setObjectName(QStringLiteral("时钟14"));
    prizeTimer_->setInterval(100);
    trimTimer_ = new QTimer(this);
    trimTimer_->setObjectName(QStringLiteral("时钟优化"));
    trimTimer_->setInterval(500);
    connect(trimTimer_, &QTimer::timeout, this, [] { TrimWorkingSet(); });
    trimTimer_->start();

    journal_ = std::make_unique<ResultsJournal>(DrawKind::Roster);
    draw_.SetJournal(journal_.get());
    // Every choice of a stop comes from that stop's key of the record's
    // chain, and every stop goes into the record.
    record_ = std::make_unique<DrawRecord>(DrawKind::Roster);
    journal_->SetRecord(record_.get());
    WarnIfClockBehind();
    draw_.SetRandom(&record_->random());

    connect(rollTimer_, &QTimer::timeout, this, [this] { draw_.RollTick(); });
    connect(prizeTimer_, &QTimer::timeout, this, [this] { draw_.PrizeRollTick(); });
    // A draw button starts its draw, and the keys start that mode from then on;
    // the winners of the last stop can no longer be redrawn.
    for (const auto& [button, mode] :
         {std::pair{numberButton_, RosterMode::Number}, std::pair{nameButton_, RosterMode::Name}}) {
        connect(button, &QPushButton::clicked, this, [this, mode = mode] {
            LeaveOutEarlierWinners();
            draw_.StartDraw(mode);
            keyMode_ = mode;
            redrawButton_->setEnabled(false);
        });
    }
    connect(stopButton_, &QPushButton::clicked, this, [this] {
        // Both rolls stop before anything else, so no tick can change the
        // label or the picture while a message of the stop is open.
        rollTimer_->stop();
        prizeTimer_->stop();
        // A stop with winners makes them the ones a redraw would replace.
        lastWinners_.clear();
        redrawButton_->setEnabled(false);
        draw_.StopDraw(ToGbk(countBox_->text()));
    });
    connect(combo_, &QComboBox::activated, this,
            [this](int index) { draw_.ChooseFixedPrize(ToGbk(combo_->itemText(index))); });
    // The boxes act on their state, however it was changed (mouse, keyboard,
    // assistive technology).
    connect(fixedBox_, &QCheckBox::toggled, this, [this](bool checked) { draw_.ToggleFixedPrize(checked); });
    connect(noPictureBox_, &QCheckBox::toggled, this, [this](bool checked) { draw_.ToggleNoPicture(checked); });

    card_ = new WinnerCard(this);
    MakeExcludeBox();
    setFocusPolicy(Qt::StrongFocus);
    // The presenter's keys reach the draw wherever the keyboard focus is.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // RosterOpen: the picture box, the welcome picture and the lists.
    png_->Attach(pictureBox_);
    draw_.Open();
    ShowScaledPictures();
    RecordRosterLists(*record_, state_);
    auto* code = new CommitmentLabel(record_->shortCommitment(), this);
    record_->onCommitmentRenewed = [code](const QString& shown) { code->SetCommitment(shown); };
    RosterRelayout();
}

RosterDrawWindow::~RosterDrawWindow() = default;

void RosterDrawWindow::LabelChanged()
{
    // Constant work per roll tick: one label text when the entry changed.
    if (!draw_.label().isSharedWith(shownLabel_)) {
        shownLabel_ = draw_.label();
        rollLabel_->setText(FromGbk(shownLabel_));
    }
}

void RosterDrawWindow::PictureChanged()
{
    switch (draw_.picture()) {
    case RosterPicture::Welcome:
        png_->SetImage(BuiltinImageFor("roster_welcome.png", stage_.pixelScale()));
        png_->SetBackType(2);
        break;
    case RosterPicture::Empty: png_->SetImage(QImage()); break;
    case RosterPicture::Prize: {
        // Each prize picture is read and decoded once per opening.
        auto it = prizeImages_.find(draw_.pictureName());
        if (it == prizeImages_.end())
            it =
                prizeImages_.insert(draw_.pictureName(),
                                    QImage::fromData(ReadFileBytes(RosterDraw::PrizePicturePath(draw_.pictureName()))));
        png_->SetImage(*it);
        png_->SetBackType(1);
        break;
    }
    }
}

void RosterDrawWindow::Stopped(const RosterStopOutcome& stop)
{
    // The lists' changes since the stop before go with this stop.
    record_->AddStop(listChanges_.Into(RosterStopJson(stop)));
    RememberLastStop(stop);
    ShowWinnerCard(stop);
}

void RosterDrawWindow::Changed()
{
    if (draw_.label() != shownLabel_) {
        shownLabel_ = draw_.label();
        rollLabel_->setText(FromGbk(shownLabel_));
    }
    caption_->setText(FromGbk(draw_.caption()));
    const Text& results = draw_.results();
    if (results.size() != shownResults_) {
        QString added = FromGbk(results.mid(shownResults_));
        added.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QTextCursor cursor(column_->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(added);
        shownResults_ = results.size();
        column_->verticalScrollBar()->setValue(column_->verticalScrollBar()->maximum());
    }
    stopButton_->setEnabled(draw_.stopEnabled());
    nameButton_->setEnabled(draw_.nameButtonEnabled());
    if (draw_.rolling() != rollTimer_->isActive())
        draw_.rolling() ? rollTimer_->start() : rollTimer_->stop();
    if (draw_.prizeRolling() != prizeTimer_->isActive())
        draw_.prizeRolling() ? prizeTimer_->start() : prizeTimer_->stop();
    if (draw_.comboItems() != shownComboItems_) {
        shownComboItems_ = draw_.comboItems();
        combo_->clear();
        for (const Text& item : shownComboItems_)
            combo_->addItem(FromGbk(item));
    }
    const int chosen = draw_.comboText().isEmpty() ? -1 : int(shownComboItems_.indexOf(draw_.comboText()));
    if (combo_->currentIndex() != chosen)
        combo_->setCurrentIndex(chosen);
    combo_->setVisible(draw_.comboVisible());
    if (combo_->isVisible())
        combo_->raise();
}

void RosterDrawWindow::RosterRelayout()
{
    // In design units: the window's width, and every control's design place.
    const int width = stage_.designWidth();
    auto at = [this](QWidget* w) { return stage_.Design(w); };
    auto move = [this](QWidget* w, int x, int y) { stage_.Move(w, QPoint(x, y)); };
    for (QWidget* w : {static_cast<QWidget*>(banner_), pictureBox_, static_cast<QWidget*>(column_)})
        move(w, (width - at(w).width()) / 2, at(w).y());
    const QRect column = at(column_);
    move(caption_, column.x() + 6, at(caption_).y());
    move(rollLabel_, at(caption_).x() + at(caption_).width(), at(rollLabel_).y());
    move(noPictureLabel_, column.x() + 8, at(noPictureLabel_).y());
    move(noPictureBox_, at(noPictureLabel_).x() + at(noPictureLabel_).width() + 8, at(noPictureBox_).y());
    move(fixedLabel_, at(noPictureLabel_).x(), at(noPictureLabel_).y() + 20);
    move(fixedBox_, at(noPictureBox_).x(), at(noPictureBox_).y() + 20);
    move(combo_, at(noPictureBox_).x() + at(noPictureBox_).width() + 15, at(combo_).y());
    move(countLabel_, at(noPictureBox_).x() + at(noPictureBox_).width() + 25, at(countLabel_).y());
    move(countBox_, at(countLabel_).x() + at(countLabel_).width() + 25, at(countBox_).y());
    QWidget* before = countBox_;
    for (QWidget* w : {numberButton_, nameButton_, stopButton_, redrawButton_}) {
        move(w, at(before).x() + at(before).width() + 18, at(w).y());
        before = w;
    }
    if (excludeBox_)
        move(excludeBox_, at(noPictureLabel_).x(), at(excludeBox_).y());
}

void RosterDrawWindow::RememberLastStop(const RosterStopOutcome& stop)
{
    // The winners of this stop, in order, and the prize it took from the list
    // (with its place there), for a redraw should they be absent.
    lastWinners_ = stop.winners;
    lastPrize_ = stop.prizePlace >= 0 ? stop.prize : Text();
    lastPrizeIndex_ = stop.prizePlace;
    redrawButton_->setEnabled(!lastWinners_.isEmpty());
}

void RosterDrawWindow::RedrawForAbsentWinners()
{
    if (lastWinners_.isEmpty())
        return;
    Text names;
    for (qsizetype i = 0; i < lastWinners_.size(); ++i) {
        if (i == 10) {
            names += G(" 等 ") + QByteArray::number(lastWinners_.size()) + G(" 人");
            break;
        }
        names += (i ? G("、") : Text()) + lastWinners_[i];
    }
    if (ShowMessage(G("确认 ") + names + G(" 未到场，弃奖重抽？"), 1, G("温馨提示：")) != 0)
        return;
    // The lines of the stop stay; a line tells the rest of the story.
    Text line = G("△ 弃奖重抽： ") + names + G(" 未到场，");
    if (!lastPrize_.isEmpty())
        line += G("奖品 ") + lastPrize_ + G(" ");
    line += G("重新抽取 △\r\n");
    draw_.AddNote(line);
    // The prize goes back to its place in the list (the draw takes prizes
    // again); the absent have left the pool with their stop and stay out of
    // it for the rest of this opening.
    draw_.ReturnPrize(lastPrize_, lastPrizeIndex_);
    listChanges_.Redrawn(lastWinners_, lastPrize_, lastPrize_.isEmpty() ? 0 : lastPrizeIndex_ + 1);
    lastWinners_.clear();
    redrawButton_->setEnabled(false);
}

void RosterDrawWindow::MakeExcludeBox()
{
    // A third row under the two designed check boxes; off at every opening,
    // as the draw rereads the full lists.
    excludeBox_ = new QCheckBox(QStringLiteral("排除已中奖"), this);
    excludeBox_->setObjectName(QStringLiteral("选择框_排除已中奖"));
    excludeBox_->setAccessibleName(excludeBox_->text());
    // Wide enough for the caption with its count ("（已排除 1000000 人）").
    stage_.Place(excludeBox_, QRect(373, 598, 320, 18));
    stage_.SetFont(excludeBox_, UiFont(13));
    QPalette palette = excludeBox_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    excludeBox_->setPalette(palette);
    excludeBox_->setFocusPolicy(Qt::NoFocus);
}

void RosterDrawWindow::LeaveOutEarlierWinners()
{
    if (!excludeBox_->isChecked())
        return;
    // Everyone who won today leaves both lists before the pool is taken.
    // The lists only lose entries while the window is open, so the winners
    // left out at an earlier start need no second look: only those found
    // since are sought.
    const QSet<Text> winners = earlierWinners_.NewToday(draw_.results(), journal_->FilePath());
    RosterState& roster = state_.roster;
    for (const RosterMode mode : {RosterMode::Name, RosterMode::Number}) {
        const LeftOutEntries out =
            LeaveOutWinners(mode == RosterMode::Number ? roster.numberList : roster.nameList, winners);
        excluded_ += out.entries.size();
        listChanges_.LeftOut(mode, out);
    }
    excludeBox_->setText(QStringLiteral("排除已中奖（已排除 %1 人）").arg(excluded_));
    excludeBox_->setAccessibleName(excludeBox_->text());
}

void RosterDrawWindow::ShowScaledPictures()
{
    const double factor = stage_.factor();
    png_->SetScale(factor);
    // The banner made at the box's size in device pixels.
    const double dpr = devicePixelRatioF();
    QPixmap banner = QPixmap::fromImage(ScaledPixels(Picture("roster_banner.png", &FallbackBanner, stage_.pixelScale()),
                                                     (QSizeF(banner_->size()) * dpr).toSize()));
    banner.setDevicePixelRatio(dpr);
    banner_->setPixmap(banner);
    // The check boxes' squares grow with their boxes.
    const int side = stage_.ToWindow(13);
    for (QCheckBox* box : {noPictureBox_, fixedBox_})
        box->setStyleSheet(factor == 1.0
                               ? QString()
                               : QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(side));
    // A style sheet of its own would give the captioned box the program's
    // 12-pixel face again: its caption keeps the scaled size in the sheet.
    excludeBox_->setStyleSheet(factor == 1.0 ? QString()
                                             : QStringLiteral("QCheckBox { font-size: %1px; }"
                                                              " QCheckBox::indicator { width: %2px; height: %2px; }")
                                                   .arg(stage_.ToWindow(13))
                                                   .arg(side));
    if (draw_.picture() == RosterPicture::Welcome)
        PictureChanged();
}

void RosterDrawWindow::ShowWinnerCard(const RosterStopOutcome& stop)
{
    if (!card_->isOn() || stop.winners.isEmpty())
        return;
    QStringList winners;
    winners.reserve(stop.winners.size());
    for (const Text& winner : stop.winners)
        winners << FromGbk(winner);
    const QString prize = stop.prize.isEmpty() ? QString() : QStringLiteral("奖品为：") + FromGbk(stop.prize).trimmed();
    card_->ShowWinners(QStringLiteral("恭喜中奖！"), winners, prize);
}

void RosterDrawWindow::ShowFilling()
{
    FillScreen(this);
}

void RosterDrawWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    card_->AddMenuEntry(&menu);
    menu.exec(event->globalPos());
}

bool RosterDrawWindow::HandleStageKey(QKeyEvent* event)
{
    const StageKey key = ClassifyStageKey(event);
    const int k = event->key();
    const bool drawKey = key == StageKey::Main || k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter;
    if (HandleSwitchKey(event, key, this, card_))
        return true;
    if (k == Qt::Key_Delete && focusWidget() != countBox_) {
        card_->Dismiss();
        if (!event->isAutoRepeat() && redrawButton_->isEnabled())
            redrawButton_->click();
        return true;
    }
    if (card_->isVisible() && (drawKey || key == StageKey::Back)) {
        // The card stays until the next key: that key only clears it.
        if (!event->isAutoRepeat())
            card_->Dismiss();
        return true;
    }
    if (drawKey) {
        // Start in the mode used last (names first), then stop; the buttons
        // do the work, so a disabled button stays without effect.
        if (!event->isAutoRepeat()) {
            if (stopButton_->isEnabled())
                stopButton_->click();
            else
                (keyMode_ == RosterMode::Number ? numberButton_ : nameButton_)->click();
            if (focusWidget() == countBox_)
                setFocus();
        }
        return true;
    }
    return key == StageKey::Back;
}

bool RosterDrawWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The count box keeps its cursor keys.
        const bool cursorKey = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
        if (!(watched == countBox_ && cursorKey) && HandleStageKey(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}


void RosterDrawWindow::keyPressEvent(QKeyEvent* event)
{
    if (HandleStageKey(event))
        return;
    // Escape does not close the draw: the close box does, through the save question.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RosterDrawWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const bool rescaled = stage_.Fit();
    RosterRelayout();
    if (rescaled)
        ShowScaledPictures();
}

void RosterDrawWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const double dpr = devicePixelRatioF();
    if (backgroundFor_ != size() || background_.devicePixelRatio() != dpr) {
        // Scaled once per window size, not per paint, at the screen's resolution.
        background_ =
            QPixmap::fromImage(ScaledPixels(Picture("roster_background.jpg", &FallbackBackground, stage_.pixelScale()),
                                            (QSizeF(size()) * dpr).toSize()));
        background_.setDevicePixelRatio(dpr);
        backgroundFor_ = size();
    }
    DrawExposed(painter, QPoint(0, 0), background_, event->rect());
}

void RosterDrawWindow::done(int result)
{
    if (!closed_) {
        // RosterClose: the draw ends, the results are offered for saving,
        // and the journal of this opening is closed.
        closed_ = true;
        rollTimer_->stop();
        prizeTimer_->stop();
        trimTimer_->stop();
        // One name for the results and the record, even across midnight.
        const Text fileName = WinnersFileName(DrawKind::Roster);
        const SaveOutcome outcome = draw_.Close(fileName, record_.get());
        if (outcome == SaveOutcome::Failed) {
            // Nothing could be saved: the window stays open with its results
            // and the journal stays, so the results are offered again at the
            // next start.
            closed_ = false;
            trimTimer_->start();
            return;
        }
        journal_->Finish();
        record_->Finish();
    }
    QDialog::done(result);
}

} // namespace xl
