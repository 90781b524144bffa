/*
 * Edits the event's look and its music, saves each change at once and paints two small previews of
 * the look. A look handler copies look_, changes the copy and passes it to Apply, which saves it
 * and then sets the controls and previews from look_. Looks saved elsewhere come in through a
 * signal, which the page ignores while its own Apply runs. Music takes a separate path: a row's
 * handler saves through SaveChoice, for the round picked in the box, and ShowMusic reads the rows
 * back. Chosen logo and background pictures first pass through TakeAside, which waits for them
 * without stopping the program's other painting.
 */
#include "app/look_page.h"

#include "data/paths.h"
#include "data/prize_plan.h"
#include "data/program_settings.h"
#include "kit/fonts.h"
#include "pictures/builtin.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QThread>
#include <QEventLoop>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <cmath>

namespace xl {

namespace {

// The colours offered beside the theme's own.
struct NamedColour {
    const char* name;
    QColor colour;
};
// Item 0 of each colour box is the theme's default, so entry i here is item i + 1 there: 白色 is
// item 1 and 翠绿 item 8.
const NamedColour kColours[] = {
    {"白色", QColor(0xFF, 0xFF, 0xFF)}, {"金色", QColor(0xFF, 0xD6, 0x5A)}, {"亮黄", QColor(0xFF, 0xF1, 0x3C)},
    {"天蓝", QColor(0x8C, 0xF0, 0xFF)}, {"大红", QColor(0xD6, 0x1C, 0x12)}, {"深蓝", QColor(0x0B, 0x2E, 0x6E)},
    {"墨黑", QColor(0x24, 0x1A, 0x10)}, {"翠绿", QColor(0x1E, 0x8A, 0x4C)},
};
// The index is the `which` of ColourOf and of colours_: 0 rolling, 1 result, 2 card. Both arrays
// here and ColourOf must keep the same order.
const char* const kColourCaptions[3] = {"滚动颜色", "结果颜色", "卡片颜色"};
const char* const kColourNames[3] = {"组合框_滚动颜色", "组合框_结果颜色", "组合框_卡片颜色"};

QLabel* Caption(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setAccessibleName(label->text());
    return label;
}

QPushButton* Button(const char* name, const char* text, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setAccessibleName(button->text());
    return button;
}

// Returns a reference, so callers can assign through it as well as read. An empty value means the
// theme's own colour; a `which` other than 0 or 1 gives the card's.
std::optional<QColor>& ColourOf(EventLook& look, int which)
{
    return which == 0 ? look.rolling : which == 1 ? look.result : look.card;
}

} // namespace

// ---- preview ----------------------------------------------------------------

LookPreview::LookPreview(QSize aspect, QWidget* parent) : QWidget(parent), aspect_(aspect)
{
    // Compares the ratios by cross-multiplying, without fractions: for 4:3 both sides are 12,
    // while 16:9 gives 48 and 36 and so takes the other name.
    setObjectName(aspect.width() * 3 == aspect.height() * 4 ? QStringLiteral("预览_4比3")
                                                            : QStringLiteral("预览_16比9"));
    setAccessibleName(objectName());
    // sizeHint reads aspect_, which the initialiser list has already set. With the size fixed, the
    // layout cannot stretch the preview out of its ratio.
    setFixedSize(sizeHint());
}

QSize LookPreview::sizeHint() const
{
    const int height = 117; // whole pixels at 16:9 and 4:3
    // Multiplying before dividing keeps the result exact: 117 * 16 / 9 is 208 and 117 * 4 / 3 is
    // 156.
    return QSize(height * aspect_.width() / aspect_.height(), height);
}

void LookPreview::Show(const EventLook& look)
{
    // Keeps its own copy, so the caller's look may change or go away before the paint. update()
    // merely asks for a repaint, and several calls in a row can end in one.
    look_ = look;
    update();
}

// Positions and sizes are fractions of the widget, the vertical ones and the faces of its height,
// so both previews show the same proportions at their different widths.
void LookPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all = rect();
    const double h = all.height();
    // The backdrop as the stage covers it.
    QImage backdrop = LookBackdrop(look_, DrawKind::Roster, size());
    if (backdrop.isNull())
        backdrop = ScaledPixels(BuiltinImage("roster_background.jpg"), size(), Qt::KeepAspectRatioByExpanding);
    // A backdrop that covers the widget can be larger than it, so it is centred and the overhang
    // is clipped. A picture 208 wide in the 156 wide preview starts at x = -26.
    painter.drawImage(QPointF((width() - backdrop.width()) / 2.0, (height() - backdrop.height()) / 2.0), backdrop);
    const ThemeColours colours = look_.colours();
    // The title where the banner stands, or the banner's words.
    const QRectF titleRoom(all.width() * 0.15, h * 0.03, all.width() * 0.7, h * 0.2);
    if (!look_.title.isEmpty()) {
        PaintLookTitle(painter, titleRoom, look_);
    } else {
        const QImage banner = BuiltinImage("roster_banner.png");
        // The banner keeps its proportions within the title's room, centred across the widget and
        // set against the room's top edge.
        const QSizeF size = QSizeF(banner.size()).scaled(titleRoom.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF(all.center().x() - size.width() / 2, titleRoom.top()), size), banner);
    }
    // The logo in the corner, 7 % of the height.
    const QImage logo = LookLogo(look_, int(h * 0.07 * 4));
    // A null image leaves the corner empty. The logo is asked for at int(117 * 0.07 * 4) = 32,
    // then drawn at most 8.19 high and 32.76 wide with its proportions kept, so a wide logo is
    // bounded by its width.
    if (!logo.isNull()) {
        const QSizeF size = QSizeF(logo.size()).scaled(QSizeF(h * 0.28, h * 0.07), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF(all.width() - size.width() - h * 0.012, h * 0.012), size), logo);
    }
    // The rolling name at 8 % and a result at 4 % of the height, as on the stage.
    QFont name = UiFont(std::max(6, int(std::lround(h * 0.09))), QFont::Bold);
    painter.setFont(name);
    painter.setPen(colours.rolling);
    painter.drawText(QRectF(0, h * 0.36, all.width(), h * 0.14), Qt::AlignCenter, QStringLiteral("张伟"));
    // A winner card below, in the card's colours.
    const QRectF card(all.width() * 0.3, h * 0.56, all.width() * 0.4, h * 0.34);
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, colours.card.lighter(120));
    fill.setColorAt(1, colours.card.darker(150));
    painter.setPen(QPen(colours.accent, 1.2));
    painter.setBrush(fill);
    painter.drawRoundedRect(card, h * 0.03, h * 0.03);
    // At a height of 117 this comes to 7; the lower bound of 6 would matter only for a smaller
    // preview.
    painter.setFont(UiFont(std::max(6, int(std::lround(h * 0.06))), QFont::Bold));
    painter.setPen(colours.cardText);
    painter.drawText(card.adjusted(0, 0, 0, -card.height() * 0.5), Qt::AlignCenter, QStringLiteral("恭喜中奖！"));
    painter.setPen(colours.result);
    // The greeting is centred in the upper half of the card and the name in its lower 55 %, so the
    // two lines stand one above the other.
    painter.drawText(card.adjusted(0, card.height() * 0.45, 0, 0), Qt::AlignCenter, QStringLiteral("李晓梅"));
}

// ---- page -------------------------------------------------------------------

LookPage::LookPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("活动外观"));
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("编辑框_活动标题"));
    title_->setAccessibleName(QStringLiteral("活动标题"));
    title_->setPlaceholderText(QStringLiteral("例如：星澜科技 2027 年会"));
    title_->setMaxLength(30);
    subtitle_ = new QLineEdit(this);
    subtitle_->setObjectName(QStringLiteral("编辑框_副标题"));
    subtitle_->setAccessibleName(QStringLiteral("副标题"));
    subtitle_->setMaxLength(40);
    theme_ = new QComboBox(this);
    theme_->setObjectName(QStringLiteral("组合框_主题"));
    theme_->setAccessibleName(QStringLiteral("主题"));
    // Items are added in the order of LookTheme, because ShowControls uses the theme's number
    // directly as the item index.
    for (int i = 0; i < kLookThemeCount; ++i)
        theme_->addItem(ThemeName(LookTheme(i)));

    auto* form = new QGridLayout;
    form->setVerticalSpacing(3);
    form->addWidget(Caption("活动标题", this), 0, 0);
    form->addWidget(title_, 0, 1, 1, 3);
    form->addWidget(Caption("副标题", this), 1, 0);
    form->addWidget(subtitle_, 1, 1, 1, 3);
    form->addWidget(Caption("背景主题", this), 2, 0);
    form->addWidget(theme_, 2, 1);
    auto* logo = Button("按钮_选择标志", "标志…", this);
    auto* noLogo = Button("按钮_去掉标志", "去掉", this);
    logoName_ = new QLabel(this);
    logoName_->setObjectName(QStringLiteral("标签_标志"));
    form->addWidget(logo, 3, 0);
    form->addWidget(logoName_, 3, 1, 1, 2);
    form->addWidget(noLogo, 3, 3);
    auto* background = Button("按钮_选择背景", "背景图片…", this);
    auto* noBackground = Button("按钮_去掉背景", "去掉", this);
    backgroundName_ = new QLabel(this);
    backgroundName_->setObjectName(QStringLiteral("标签_背景"));
    form->addWidget(background, 4, 0);
    form->addWidget(backgroundName_, 4, 1, 1, 2);
    form->addWidget(noBackground, 4, 3);
    auto* colourRow = new QHBoxLayout;
    for (int which = 0; which < 3; ++which) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromUtf8(kColourNames[which]));
        box->setAccessibleName(QString::fromUtf8(kColourCaptions[which]));
        box->addItem(QStringLiteral("主题默认"));
        for (const NamedColour& c : kColours) {
            QPixmap swatch(12, 12);
            swatch.fill(c.colour);
            // The colour travels as the item's data: the handler below reads it from there, and
            // ShowControls compares against it to find the item.
            box->addItem(QIcon(swatch), QString::fromUtf8(c.name), c.colour);
        }
        colours_[which] = box;
        colourRow->addWidget(Caption(kColourCaptions[which], this));
        colourRow->addWidget(box);
        // `activated` comes from the user's choice and not from setCurrentIndex, so ShowControls
        // can set the box without saving again. Item 0 clears the colour, which hands it back to
        // the theme.
        connect(box, &QComboBox::activated, this, [this, which, box](int index) {
            EventLook look = look_;
            ColourOf(look, which) =
                index <= 0 ? std::nullopt : std::optional<QColor>(box->itemData(index).value<QColor>());
            Apply(look);
        });
    }
    form->addLayout(colourRow, 5, 0, 1, 4);
    // Never chosen, it follows the look: on in the event's looks, off in "经典".
    celebrate_ = new QCheckBox(QStringLiteral("庆祝效果（停止时减速揭晓，彩纸飘落）"), this);
    celebrate_->setObjectName(QStringLiteral("复选框_庆祝效果"));
    celebrate_->setAccessibleName(celebrate_->text());
    form->addWidget(celebrate_, 6, 0, 1, 4);
    // `clicked` is not raised by setChecked, so neither ShowControls nor the last line here sets
    // off another save. Reading the state back after the attempt makes the box show what is in
    // force, also when saving failed.
    connect(celebrate_, &QCheckBox::clicked, this, [this](bool on) {
        QString error;
        if (!SaveCelebration(on, &error))
            Tell(error);
        celebrate_->setChecked(CelebrationOn());
    });
    // The organiser's choice, kept at once; the classic look has no sphere.
    sphere_ = new QCheckBox(QStringLiteral("名字球：姓名抽奖时，所有可中奖的姓名在转动的球上滚动"), this);
    sphere_->setObjectName(QStringLiteral("选择框_名字球"));
    sphere_->setAccessibleName(sphere_->text());
    sphere_->setToolTip(QStringLiteral("只用于“新春红”“科技蓝”“典雅金”等活动外观，经典外观不显示。"
                                       "人数很多时改为一面转动的名字墙。停止时中奖者的名字飞到中奖卡片上。"));
    // Set before the connection below, so showing the stored state does not count as a change and
    // write it again.
    sphere_->setChecked(SwitchOn(ProgramSwitch::LookNameSphere));
    connect(sphere_, &QCheckBox::toggled, this, [this](bool on) {
        if (const WriteResult saved = SaveSwitch(ProgramSwitch::LookNameSphere, on); !saved) {
            TellWriteFailed(ProgramSettingsPath(), saved.reason);
            // `toggled` is raised by setChecked too. Without the blocker, putting the box back
            // after a failed save would run this handler again and try another save.
            const QSignalBlocker still(sphere_);
            sphere_->setChecked(SwitchOn(ProgramSwitch::LookNameSphere));
        }
    });
    form->addWidget(sphere_, 7, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    auto* exportButton = Button("按钮_导出外观", "导出…", this);
    auto* importButton = Button("按钮_导入外观", "导入…", this);
    auto* classic = Button("按钮_经典外观", "恢复经典", this);
    for (QPushButton* b : {exportButton, importButton, classic})
        buttons->addWidget(b);
    buttons->addStretch(1);
    form->addLayout(buttons, 8, 0, 1, 4);
    // Creates musicRound_ and the rows of music_, which ShowMusic needs at the end of this
    // constructor.
    form->addWidget(MakeMusicSection(), 9, 0, 1, 4);
    form->setRowStretch(10, 1);

    // Both previews must exist before the first ShowControls, which passes the look on to them.
    wide_ = new LookPreview(QSize(16, 9), this);
    square_ = new LookPreview(QSize(4, 3), this);
    auto* previews = new QVBoxLayout;
    previews->addWidget(Caption("预览（16:9）", this));
    previews->addWidget(wide_);
    previews->addWidget(Caption("预览（4:3）", this));
    previews->addWidget(square_);
    previews->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(previews);

    // `textEdited` is raised by typing but not by setText, so ShowControls may write to the box.
    // Each keystroke saves the look, with spaces at both ends removed.
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& text) {
        EventLook look = look_;
        look.title = text.trimmed();
        Apply(look);
    });
    connect(subtitle_, &QLineEdit::textEdited, this, [this](const QString& text) {
        EventLook look = look_;
        look.subtitle = text.trimmed();
        Apply(look);
    });
    // LookChosen counts the classic look as 0 and the themes from 1, so the first item of the box
    // is choice 1. The clamp keeps the index among the themes.
    connect(theme_, &QComboBox::activated, this,
            [this](int index) { Apply(LookChosen(look_, 1 + std::clamp(index, 0, kLookThemeCount - 1))); });
    connect(logo, &QPushButton::clicked, this, &LookPage::ChooseLogo);
    connect(background, &QPushButton::clicked, this, &LookPage::ChooseBackground);
    // Just the name in the look is emptied; this handler deletes no picture file.
    connect(noLogo, &QPushButton::clicked, this, [this] {
        EventLook look = look_;
        look.logo.clear();
        Apply(look);
    });
    connect(noBackground, &QPushButton::clicked, this, [this] {
        EventLook look = look_;
        look.background.clear();
        Apply(look);
    });
    connect(exportButton, &QPushButton::clicked, this, &LookPage::Export);
    connect(importButton, &QPushButton::clicked, this, &LookPage::Import);
    connect(classic, &QPushButton::clicked, this, &LookPage::Classic);

    look_ = SavedLook();
    // A look chosen in a draw window's menu.
    connect(&LookChanges::Current(), &LookChanges::saved, this, [this] {
        // Apply sets look_ and refreshes the controls itself, so a signal raised during its save
        // needs no second reading.
        if (applying_)
            return;
        look_ = SavedLook();
        ShowControls();
    });
    ShowControls();
    ShowMusic();
}

// ---- music ------------------------------------------------------------------

namespace {
// Indexed by the number of the MusicPhase. These words go into object names and the volume box's
// accessible name; the visible captions come from MusicPhaseName.
const char* const kPhaseKeys[kMusicPhaseCount] = {"等待", "滚动", "揭晓"};
} // namespace

QWidget* LookPage::MakeMusicSection()
{
    auto* box = new QGroupBox(QStringLiteral("音乐"), this);
    box->setObjectName(QStringLiteral("分组_音乐"));
    box->setAccessibleName(box->title());
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(2);
    musicRound_ = new QComboBox(box);
    musicRound_->setObjectName(QStringLiteral("组合框_音乐轮次"));
    musicRound_->setAccessibleName(QStringLiteral("适用于"));
    musicRound_->addItem(QStringLiteral("所有抽奖"));
    QStringList levels;
    // The plan is read when the section is built, so levels added to it later are not in this box.
    // Blank levels are left out and repeated ones listed once, in the order they first appear:
    // 一等奖, 二等奖, 一等奖 gives two items.
    for (const PlanRound& round : ReadPlanFile(RunPathU8(datafile::kPrizePlan)).rounds) {
        const QString level = FromGbk(round.level).trimmed();
        if (!level.isEmpty() && !levels.contains(level))
            levels << level;
    }
    for (const QString& level : levels)
        musicRound_->addItem(QStringLiteral("本轮：") + level, level);
    grid->addWidget(Caption("适用于", box), 0, 0);
    grid->addWidget(musicRound_, 0, 1, 1, 2);
    auto* stop = Button("按钮_停止试听", "停止试听", box);
    grid->addWidget(stop, 0, 5);
    connect(stop, &QPushButton::clicked, this, [] { StopSound(); });
    // Connected after the box is filled: adding the first item already changes the current index,
    // and ShowMusic would then use row widgets that have not been made yet.
    connect(musicRound_, &QComboBox::currentIndexChanged, this, [this] { ShowMusic(); });
    for (int i = 0; i < kMusicPhaseCount; ++i) {
        const auto phase = MusicPhase(i);
        const QString key = QString::fromUtf8(kPhaseKeys[i]);
        MusicRow& row = music_[i];
        auto* caption = new QLabel(MusicPhaseName(phase), box);
        caption->setAccessibleName(caption->text());
        row.name = new QLabel(box);
        row.name->setObjectName(QStringLiteral("标签_%1音乐").arg(key));
        row.name->setMinimumWidth(160);
        row.choose = new QPushButton(QStringLiteral("选择…"), box);
        row.choose->setObjectName(QStringLiteral("按钮_选择%1音乐").arg(key));
        row.choose->setAccessibleName(row.choose->text());
        row.remove = new QPushButton(QStringLiteral("去掉"), box);
        row.remove->setObjectName(QStringLiteral("按钮_去掉%1音乐").arg(key));
        row.remove->setAccessibleName(row.remove->text());
        row.volume = new QSpinBox(box);
        row.volume->setObjectName(QStringLiteral("数值框_%1音量").arg(key));
        row.volume->setAccessibleName(QStringLiteral("%1音量").arg(key));
        row.volume->setRange(0, 100);
        row.volume->setSuffix(QStringLiteral(" %"));
        row.volume->setPrefix(QStringLiteral("音量 "));
        row.preview = new QPushButton(QStringLiteral("试听"), box);
        row.preview->setObjectName(QStringLiteral("按钮_试听%1音乐").arg(key));
        row.preview->setAccessibleName(row.preview->text());
        grid->addWidget(caption, i + 1, 0);
        grid->addWidget(row.name, i + 1, 1);
        grid->addWidget(row.choose, i + 1, 2);
        grid->addWidget(row.remove, i + 1, 3);
        grid->addWidget(row.volume, i + 1, 4);
        grid->addWidget(row.preview, i + 1, 5);
        connect(row.choose, &QPushButton::clicked, this, [this, phase] { ChooseMusic(phase); });
        connect(row.remove, &QPushButton::clicked, this, [this, phase] { RemoveMusic(phase); });
        connect(row.preview, &QPushButton::clicked, this, [this, phase] { PreviewMusic(phase); });
        // `editingFinished` comes on Enter or when the box loses focus, so stepping through values
        // does not save at each step. It also comes when nothing was changed; the test below then
        // returns without writing, as it does for a row with no chosen file.
        connect(row.volume, &QSpinBox::editingFinished, this, [this, phase] {
            MusicChoice choice = ShownChoice(phase);
            if (!choice.chosen() || choice.volume == music_[int(phase)].volume->value())
                return;
            choice.volume = music_[int(phase)].volume->value();
            SaveChoice(phase, choice);
        });
    }
    box->setToolTip(
        QStringLiteral("MP3、WAV 或 OGG，最大 %1 MB。不选就放程序自带的声音。").arg(kMaxMusicBytes / (1024 * 1024)));
    return box;
}

QString LookPage::musicRound() const
{
    // The item for all draws carries no data, so this returns an empty string for it. Other items
    // carry the bare level without the "本轮：" shown before it.
    return musicRound_->currentData().toString();
}

// Gives what is stored for exactly the scope in the box. A round without music of its own comes
// back as not chosen; the general music is not put in its place here.
MusicChoice LookPage::ShownChoice(MusicPhase phase) const
{
    const QString round = musicRound();
    return round.isEmpty() ? SavedMusic(phase) : SavedRoundMusic(round, phase);
}

// Refills the rows from the stored settings for the scope in the box. It overwrites what the
// controls show, so a volume has to be saved before this runs or it is lost.
void LookPage::ShowMusic()
{
    const bool forRound = !musicRound().isEmpty();
    for (int i = 0; i < kMusicPhaseCount; ++i) {
        const auto phase = MusicPhase(i);
        MusicRow& row = music_[i];
        // A round has its own rolling and reveal music; waiting is every draw's.
        const bool offered = !forRound || phase != MusicPhase::Waiting;
        // With a round selected, the waiting row shows the general music but cannot be changed,
        // while an unset rolling or reveal row reads "（同所有抽奖）".
        const MusicChoice choice = offered ? ShownChoice(phase) : SavedMusic(phase);
        QString name = choice.file;
        if (!choice.chosen())
            name = forRound && offered ? QStringLiteral("（同所有抽奖）") : QStringLiteral("（程序自带的声音）");
        row.name->setText(name);
        row.name->setAccessibleName(name);
        row.volume->setValue(choice.volume);
        row.volume->setEnabled(offered && choice.chosen());
        row.choose->setEnabled(offered);
        row.remove->setEnabled(offered && choice.chosen());
        // Depends on the file alone and not on `offered`, so the general waiting music can still
        // be heard while a round is selected.
        row.preview->setEnabled(choice.chosen());
    }
}

// Writes to the general or the round's setting according to the box. The rows are read back after
// a failure too, so they return to what is stored instead of keeping a choice that was not saved.
void LookPage::SaveChoice(MusicPhase phase, const MusicChoice& choice)
{
    const QString round = musicRound();
    const WriteResult saved = round.isEmpty() ? SaveMusic(phase, choice) : SaveRoundMusic(round, phase, choice);
    if (!saved)
        TellWriteFailed(ProgramSettingsPath(), saved.reason);
    ShowMusic();
}

void LookPage::ChooseMusic(MusicPhase phase)
{
    const QString path =
        OpenFileDialog(QStringLiteral("选择%1").arg(MusicPhaseName(phase)), QStringLiteral("音乐 (*.mp3 *.wav *.ogg)"));
    if (path.isEmpty())
        return;
    QString error;
    // The result is a file name without its folder, which PreviewMusic joins to MusicFolder(). An
    // empty name means failure with the reason in `error`; nothing has been saved by then.
    const QString name = TakeMusicFile(path, &error);
    if (name.isEmpty())
        return Tell(error + QStringLiteral("\r\n音乐没有改变。"));
    MusicChoice choice = ShownChoice(phase);
    choice.file = name;
    // Takes the volume now in the box, so replacing the file keeps the level already set for the
    // row.
    choice.volume = music_[int(phase)].volume->value();
    SaveChoice(phase, choice);
}

void LookPage::RemoveMusic(MusicPhase phase)
{
    // Stores a default-made choice over the old one for the selected scope; the music file itself
    // is not touched here.
    SaveChoice(phase, {});
}

void LookPage::PreviewMusic(MusicPhase phase)
{
    // Chooses the source as ShowMusic does: waiting music comes from the general setting even when
    // a round is selected, so the sound heard matches the name shown.
    const MusicChoice choice =
        musicRound().isEmpty() || phase == MusicPhase::Waiting ? SavedMusic(phase) : ShownChoice(phase);
    if (!choice.chosen())
        return;
    const QString path = MusicFolder() + QLatin1Char('/') + choice.file;
    // The file is checked again at each preview, as it may have been changed or removed since it
    // was chosen. A problem is told and nothing is played.
    const MusicCheck check = CheckMusicFile(path);
    if (!check.ok)
        return Tell(check.problem);
    PlayMp3(1, path, choice.volume);
}

void LookPage::Tell(const QString& sentence)
{
    ShowMessage(ToGbk(sentence), 0, G("活动外观"));
}

void LookPage::Apply(const EventLook& look)
{
    QString error;
    // Set before SaveLook, so a saved signal raised inside it is ignored, and put back on leaving
    // the function whichever way the save went.
    const QScopedValueRollback applying(applying_, true);
    if (!SaveLook(look, &error)) {
        Tell(error);
        // After a failed save the stored look is read again, so the ShowControls below takes the
        // rejected change back out of the controls and previews.
        look_ = SavedLook();
    } else {
        look_ = look;
    }
    ShowControls();
}

void LookPage::ShowControls()
{
    // Compares without the outer spaces, so a space typed at the end survives. Typing "星澜 " stores
    // "星澜"; the two match, and setText, which would remove the space and move the cursor, is not
    // called.
    if (title_->text().trimmed() != look_.title)
        title_->setText(look_.title);
    if (subtitle_->text().trimmed() != look_.subtitle)
        subtitle_->setText(look_.subtitle);
    theme_->setCurrentIndex(int(look_.theme));
    celebrate_->setChecked(CelebrationOn());
    for (int which = 0; which < 3; ++which) {
        const std::optional<QColor>& colour = ColourOf(look_, which);
        // Stays 0, the theme's default, when no colour is set. A colour that matches none of the
        // items shows as the default too, while look_ keeps it.
        int index = 0;
        for (int i = 1; colour && i < colours_[which]->count(); ++i) {
            if (colours_[which]->itemData(i).value<QColor>() == *colour)
                index = i;
        }
        colours_[which]->setCurrentIndex(index);
    }
    logoName_->setText(look_.logo.isEmpty() ? QStringLiteral("（没有标志）") : look_.logo);
    backgroundName_->setText(look_.background.isEmpty() ? QStringLiteral("（用主题的背景）") : look_.background);
    wide_->Show(look_);
    square_->Show(look_);
}

// Takes in the picture and returns its stored name, or an empty string with the reason in `error`.
// It returns after the work is done, so callers can use it like a plain call although events are
// handled meanwhile.
QString LookPage::TakeAside(const QString& path, LookPictureRole role, QString* error)
{
    // A large picture takes a while to check and decode: on a thread of its
    // own, so that a stage open on the projector goes on moving meanwhile.
    // The page waits, and takes no other click until it is done.
    QString name;
    QString why;
    // An SVG is small and checked by its text, here: its patterns are not
    // run on a passing thread (under Wine, a program that checked an SVG
    // on one did not end).
    if (LookPictureIsSvg(path))
        return TakeLookPicture(path, role, error);
    // The lambda holds references to locals of this function, so the function must not return
    // before the thread has ended. `name` and `why` are written by the worker and read here after
    // wait(), which keeps the two threads from using them at once.
    QThread* worker = QThread::create([&] {
        name = TakeLookPicture(path, role, &why);
        if (!name.isEmpty()) {
            // Decoded now for the stages and the previews, not at their next paint.
            EventLook taken;
            (role == LookPictureRole::Logo ? taken.logo : taken.background) = name;
            (void)(role == LookPictureRole::Logo ? LookLogo(taken, 16) : LookBackground(taken));
        }
    });
    // Connected before the start, so a worker that finishes quickly cannot be missed. The signal
    // crosses threads and is therefore queued to this one, where the loop handles it once it runs;
    // otherwise exec might never return.
    QEventLoop waiting;
    connect(worker, &QThread::finished, &waiting, &QEventLoop::quit);
    setEnabled(false);
    worker->start();
    // Timers and paints go on, while mouse and key events are held back for the program's other
    // windows too. They are kept, not dropped, and arrive after this loop.
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    // `finished` is sent shortly before the thread has really stopped. Deleting a QThread that
    // still runs ends the program, so the wait must come before the delete.
    worker->wait();
    delete worker;
    setEnabled(true);
    *error = why;
    return name;
}

void LookPage::ChooseLogo()
{
    const QString path =
        OpenFileDialog(QStringLiteral("选择公司标志"), QStringLiteral("标志图片 (*.png *.jpg *.jpeg *.svg)"));
    if (path.isEmpty())
        return;
    QString error;
    const QString name = TakeAside(path, LookPictureRole::Logo, &error);
    // The look is changed only after the picture has been taken in, so a failure leaves look_ and
    // the stored look as they were. ChooseBackground follows the same order.
    if (name.isEmpty())
        return Tell(error + QStringLiteral("\r\n外观没有改变。"));
    EventLook look = look_;
    look.logo = name;
    Apply(look);
}

void LookPage::ChooseBackground()
{
    // Unlike the logo's dialog, this filter does not offer SVG.
    const QString path =
        OpenFileDialog(QStringLiteral("选择背景图片"), QStringLiteral("背景图片 (*.png *.jpg *.jpeg)"));
    if (path.isEmpty())
        return;
    QString error;
    const QString name = TakeAside(path, LookPictureRole::Background, &error);
    if (name.isEmpty())
        return Tell(error + QStringLiteral("\r\n外观没有改变。"));
    EventLook look = look_;
    look.background = name;
    Apply(look);
}

void LookPage::Export()
{
    const QString path = SaveFileDialog(QStringLiteral("导出活动外观"), QStringLiteral("活动外观.xllook"),
                                        QStringLiteral("活动外观 (*.xllook)"));
    if (path.isEmpty())
        return;
    QString error;
    // Writes look_, which Apply keeps equal to the last look saved or read back, so a change that
    // failed to save is not exported.
    if (!ExportLook(look_, path, &error))
        return Tell(error);
    Tell(QStringLiteral("活动外观已导出到 %1").arg(path));
}

void LookPage::Import()
{
    const QString path = OpenFileDialog(QStringLiteral("导入活动外观"), QStringLiteral("活动外观 (*.xllook)"));
    if (path.isEmpty())
        return;
    QString error;
    const std::optional<EventLook> look = ImportLook(path, &error);
    // An empty result means the file could not be used; nothing is applied in part. A look that
    // was read goes through Apply, so it is saved and shown like one edited by hand.
    if (!look)
        return Tell(error + QStringLiteral("\r\n外观没有改变。"));
    Apply(*look);
}

void LookPage::Classic()
{
    // Choice 0 is the classic look; the theme box adds 1 to its index and so can never reach it.
    Apply(LookChosen(look_, 0));
}

} // namespace xl
