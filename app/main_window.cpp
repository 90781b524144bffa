#include "app/main_window.h"

#include "data/program_state.h"
#include "app/draw_windows.h"
#include "app/event_import_dialog.h"
#include "app/help_page.h"
#include "app/look_page.h"
#include "app/record_check_window.h"
#include "app/seal_window.h"
#include "app/standby_window.h"
#include "app/toolbar.h"
#include "data/list_file.h"
#include "data/paths.h"
#include "data/prize_plan.h"
#include "data/rehearsal.h"
#include "data/winners.h"
#include "grid/grid_settings_page.h"
#include "kit/control_look.h"
#include "kit/design_stage.h"
#include "kit/fonts.h"
#include "kit/page_fit.h"
#include "kit/smart_skin.h"
#include "lists/list_tools_page.h"
#include "lists/plan_page.h"
#include "roster/earlier_winners.h"
#include "runtime/services.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "wheel/wheel_settings_page.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>

namespace xl {

namespace {

constexpr int kLevelCount = 8;

// A list file's entries, the user told of lines left out.
TextList LoadAndTell(const QString& path)
{
    ListFileRead read = LoadListFile(path);
    if (const Text told = RefusedEntriesMessage(path, read); !told.isEmpty())
        ShowMessage(told, 0, G(kRefusedEntriesTitle));
    return std::move(read.entries);
}
// The pages of the tab control, in order.
constexpr int kWheelPage = 0;
constexpr int kRosterPage = 1;
constexpr int kGridPage = 2;
constexpr int kAboutPage = 3;
constexpr int kPlanPage = 4;
constexpr int kLookPage = 5;

// The main window's own rules, added to the application style sheet (one
// sheet is far cheaper than sheets on widgets with many controls inside).
const char* const kMainWindowSheet = R"(/* xl-main-window */
xl--MainToolbar { background: transparent; border: none; spacing: 2px; padding: 0px; }
xl--MainToolbar::separator { background: #e9c48a; width: 1px; margin: 8px 5px; }
xl--MainToolbar QToolButton {
    color: #9a140a;
    background: transparent;
    border: 1px solid transparent;
    border-radius: 5px;
    padding: 1px 6px 0px 6px;
}
xl--MainToolbar QToolButton:hover { background: #fff0c8; border-color: #e7b35a; }
xl--MainToolbar QToolButton:pressed { background: #f9d98a; border-color: #d9962c; }
xl--MainToolbar QToolButton[popupMode="1"] { padding-right: %1px; }
xl--MainToolbar QToolButton::menu-button {
    border: none;
    border-left: 1px solid transparent;
    border-top-right-radius: 5px;
    border-bottom-right-radius: 5px;
    width: %2px;
}
xl--MainToolbar QToolButton::menu-button:hover { border-left: 1px solid #e7b35a; background: #fbe2a6; }
xl--MainToolbar QToolButton::menu-arrow { width: %3px; height: %3px; }
xl--MainWindow QTabWidget::pane { border: 1px solid #e2b26a; background: #fffdf8; top: -1px; }
xl--MainWindow QTabBar::tab {

    color: #8a1a0c;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff7e6, stop:1 #fbe6c0);
    border: 1px solid #e2b26a;
    border-bottom: none;
    border-top-left-radius: 5px;
    border-top-right-radius: 5px;
    padding: 0.23em 1.23em;
    margin-right: 2px;
}
xl--MainWindow QTabBar::tab:hover { background: #fff1cf; }
xl--MainWindow QTabBar::tab:selected {
    color: #fff4d6;
    font-weight: bold;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e8252a, stop:1 #b80d12);
    border-color: #b80d12;
}
)";

// The pages are made inside the tab control's page stack: moving a page made
// elsewhere into it would style every control on it a second time.
QWidget* PageHolder(QTabWidget* tabs)
{
    return tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// The rules for a window scaled by `factor`: the toolbar's drop-down
// arrows grow with it. They end the application sheet, or replace the rules
// of an earlier scale.
void InstallMainWindowLook(double factor = 1.0)
{
    const auto px = [factor](int design) { return std::max(design, int(std::lround(design * factor))); };
    const QString rules = QString::fromUtf8(kMainWindowSheet).arg(px(16)).arg(px(15)).arg(px(9))
        + QStringLiteral("/* xl-main-window-end */");
    const QString sheet = qApp->styleSheet();
    const qsizetype begin = sheet.indexOf(QLatin1String("/* xl-main-window */"));
    const qsizetype end = sheet.indexOf(QLatin1String("/* xl-main-window-end */"));
    if (begin < 0 || end < begin)
        qApp->setStyleSheet(sheet + rules);
    else if (sheet.mid(begin, end - begin) + QStringLiteral("/* xl-main-window-end */") != rules)
        qApp->setStyleSheet(sheet.left(begin) + rules
                            + sheet.mid(end + qsizetype(qstrlen("/* xl-main-window-end */"))));
}

// Puts the items in the box, keeping the text it showed (typed or chosen).
void RefillLevelBox(QComboBox* box, const TextList& names)
{
    const QString shown = box->currentText();
    QStringList items;
    items.reserve(names.size());
    for (const Text& name : names)
        items.append(FromGbk(name));
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(items);
    const int index = shown.isEmpty() ? -1 : box->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(index);
    if (box->isEditable() && index < 0)
        box->setEditText(shown);
}

} // namespace

// The status line of the main window.
static Text WelcomeText()
{
    return G(" o︻$▅▆▇◤   【星澜抽奖·年会助手】  欢迎使用！");
}

struct MainWindow::Impl {
    explicit Impl(ProgramState& programState) : state(programState) {}
    ProgramState& state;
    SmartSkin frameSkin; // skins the window and sets the theme colour
    SmartSkin statusSkin; // sets the status text only
    MainToolbar* toolbar = nullptr;
    QTabWidget* tabs = nullptr;
    WheelSettingsPage* wheelPage = nullptr;
    ListToolsPage* listToolsPage = nullptr;
    GridSettingsPage* gridPage = nullptr;
    HelpPage* helpPage = nullptr;
    PlanPage* planPage = nullptr;
    LookPage* lookPage = nullptr;
    QPushButton* newEventButton = nullptr; // "新的活动"
    QPushButton* rehearsalButton = nullptr; // "彩排" / "结束彩排"
    QLabel* eventLabel = nullptr; // when the event in force began
    StandbyWindow* standby = nullptr; // "备用电脑", kept for the run
    QLabel* standbyLabel = nullptr; // its line
    double factor = 1.0; // the window's scale for its screen
};

MainWindow::MainWindow(ProgramState& state, QWidget* parent) : QWidget(parent), impl_(new Impl(state))
{
    setObjectName(QStringLiteral("MainWindow"));
    // The skin replaces the system frame; saying so before the controls exist
    // spares re-creating the native window with all of them in it.
    setWindowFlag(Qt::FramelessWindowHint, true);
    // The same for the control look: on before the controls are made, it
    // styles each once instead of restyling the whole window afterwards.
    ControlLook::Enable();
    InstallMainWindowLook();
    setWindowTitle(QStringLiteral("星澜转盘抽奖软件"));
    setFixedSize(734, 495);
    setFont(UiFont(12));

    impl_->toolbar = new MainToolbar(this);
    impl_->toolbar->setGeometry(0, 32, 700, std::min(impl_->toolbar->sizeHint().height(), 156 - 82));

    impl_->tabs = new QTabWidget(this);
    impl_->tabs->setObjectName(QStringLiteral("高级选择夹1"));
    impl_->tabs->setAccessibleName(QStringLiteral("高级选择夹1"));
    impl_->tabs->setGeometry(2, 156, 730, 311);
    impl_->tabs->tabBar()->setFont(UiFont(13));
    impl_->tabs->tabBar()->setCursor(Qt::PointingHandCursor);
    impl_->wheelPage = new WheelSettingsPage(PageHolder(impl_->tabs));
    FitPageToTab(impl_->wheelPage);
    impl_->tabs->addTab(impl_->wheelPage, QStringLiteral("转盘奖设置"));
    // The other pages are made when their tab is first chosen (or a page is
    // asked for): until then their tab holds an empty stand-in, which is
    // never painted, as it is swapped for the page before the tab shows.
    for (const char* title : {"号码奖设置", "宫格奖设置", "关于", "抽奖计划", "活动外观"})
        impl_->tabs->addTab(new QWidget, QString::fromUtf8(title));
    impl_->tabs->setCurrentIndex(kWheelPage);

    // Emitted only when the selected page really changes.
    connect(impl_->tabs, &QTabWidget::currentChanged, this, [this](int index) {
        EnsurePage(index);
        if (impl_->gridPage)
            impl_->gridPage->FillPrizeBox(index == kGridPage);
    });
    connect(impl_->toolbar, &MainToolbar::commandClicked, this, [this](ToolbarCommand command) {
        switch (command) {
        case ToolbarCommand::WheelDraw: OpenDrawWindow(DrawKind::Wheel, impl_->state, this); break;
        case ToolbarCommand::RosterDraw: OpenDrawWindow(DrawKind::Roster, impl_->state, this); break;
        case ToolbarCommand::GridDraw: OpenDrawWindow(DrawKind::Grid, impl_->state, this); break;
        case ToolbarCommand::About: impl_->tabs->setCurrentIndex(kAboutPage); break;
        }
    });
    // A draw's arrow shows that draw's settings page.
    connect(impl_->toolbar, &MainToolbar::arrowClicked, this, [this](ToolbarCommand command) {
        switch (command) {
        case ToolbarCommand::WheelDraw: impl_->tabs->setCurrentIndex(kWheelPage); break;
        case ToolbarCommand::RosterDraw: impl_->tabs->setCurrentIndex(kRosterPage); break;
        case ToolbarCommand::GridDraw: impl_->tabs->setCurrentIndex(kGridPage); break;
        case ToolbarCommand::About: break;
        }
    });

    // "新的活动": the plan's progress and "排除已中奖" follow the event, not
    // the calendar day; the organiser starts the next one here.
    impl_->newEventButton = new QPushButton(QStringLiteral("新的活动"), this);
    impl_->newEventButton->setObjectName(QStringLiteral("按钮_新的活动"));
    impl_->newEventButton->setAccessibleName(impl_->newEventButton->text());
    impl_->newEventButton->setToolTip(
        QStringLiteral("开始新的一场活动：抽奖计划从第一轮开始，“排除已中奖”只算新活动的中奖者。"
                       "之前的中奖名单和记录都留在原处，签到记录另存一份，新活动重新签到；抽奖计划和各名单不变。"));
    impl_->newEventButton->setCursor(Qt::PointingHandCursor);
    impl_->newEventButton->setFont(UiFont(13, QFont::Bold));
    impl_->newEventButton->setGeometry(636, 90, 86, 34);
    impl_->eventLabel = new QLabel(this);
    impl_->eventLabel->setObjectName(QStringLiteral("标签_当前活动"));
    impl_->eventLabel->setAlignment(Qt::AlignCenter);
    impl_->eventLabel->setFont(UiFont(11));
    impl_->eventLabel->setGeometry(560, 126, 170, 22);
    connect(impl_->newEventButton, &QPushButton::clicked, this, &MainWindow::StartNewEvent);
    // "彩排": the draws opened from here on write to a folder of their own,
    // which "结束彩排" throws away.
    impl_->rehearsalButton = new QPushButton(this);
    impl_->rehearsalButton->setObjectName(QStringLiteral("按钮_彩排"));
    impl_->rehearsalButton->setCheckable(true);
    impl_->rehearsalButton->setCursor(Qt::PointingHandCursor);
    impl_->rehearsalButton->setFont(UiFont(13, QFont::Bold));
    impl_->rehearsalButton->setGeometry(552, 90, 80, 34);
    connect(impl_->rehearsalButton, &QPushButton::clicked, this, [this](bool on) { SetRehearsal(on); });
    // "核对抽奖记录…": the check of --verify in a window.
    auto* checkButton = new QPushButton(QStringLiteral("核对抽奖记录…"), this);
    checkButton->setObjectName(QStringLiteral("按钮_核对抽奖记录"));
    checkButton->setAccessibleName(checkButton->text());
    checkButton->setCursor(Qt::PointingHandCursor);
    checkButton->setFont(UiFont(12));
    checkButton->setGeometry(400, 126, 104, 24);
    // "导出活动…" / "导入活动…": the whole event in one file, for a spare laptop.
    auto* exportButton = new QPushButton(QStringLiteral("导出活动…"), this);
    exportButton->setObjectName(QStringLiteral("按钮_导出活动"));
    exportButton->setToolTip(QStringLiteral("把整个活动（名单、人员、计划、签到、图片、声音、设置、外观，"
                                            "以及本次活动的中奖名单和记录）存成一个文件，拿到备用电脑上导入。"));
    exportButton->setGeometry(380, 90, 82, 34);
    connect(exportButton, &QPushButton::clicked, this, &MainWindow::ExportEventFile);
    auto* importButton = new QPushButton(QStringLiteral("导入活动…"), this);
    importButton->setObjectName(QStringLiteral("按钮_导入活动"));
    importButton->setToolTip(QStringLiteral("打开导出的活动文件：先列出其中的文件和会替换的文件，确认后才导入；"
                                            "被替换的文件放进数据文件夹的“导入前备份”文件夹。"));
    importButton->setGeometry(466, 90, 82, 34);
    connect(importButton, &QPushButton::clicked, this, &MainWindow::ImportEventFile);
    for (QPushButton* button : {exportButton, importButton}) {
        button->setAccessibleName(button->text());
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(UiFont(12));
    }
    connect(checkButton, &QPushButton::clicked, this, [this] {
        RecordCheckWindow window(this);
        if (window.ChooseRecord()) {
            window.Check();
            window.exec();
        }
    });
    // "封存…": the evening fixed before the party, its code to post.
    auto* sealButton = new QPushButton(QStringLiteral("封存…"), this);
    sealButton->setObjectName(QStringLiteral("按钮_封存"));
    sealButton->setAccessibleName(sealButton->text());
    sealButton->setToolTip(QStringLiteral("活动之前封存名单、计划、奖品和抽奖规则，把封存码发到公司群里；"
                                          "之后的每一次抽奖都只用封存的数据。"));
    sealButton->setCursor(Qt::PointingHandCursor);
    sealButton->setFont(UiFont(12));
    sealButton->setGeometry(506, 126, 52, 24);
    connect(sealButton, &QPushButton::clicked, this, [this] {
        // The prize lists in memory are the files' as sealed.
        ReloadMainLists();
        SealWindow window(this);
        window.exec();
    });
    // "备用电脑…": a second laptop that follows this one and can take over,
    // or this laptop as that second one.
    auto* standbyButton = new QPushButton(QStringLiteral("备用电脑…"), this);
    standbyButton->setObjectName(QStringLiteral("按钮_备用电脑"));
    standbyButton->setAccessibleName(standbyButton->text());
    standbyButton->setCursor(Qt::PointingHandCursor);
    standbyButton->setFont(UiFont(12));
    standbyButton->setGeometry(286, 126, 110, 24);
    impl_->standbyLabel = new QLabel(this);
    impl_->standbyLabel->setObjectName(QStringLiteral("标签_备用电脑"));
    // In the status strip, right of its welcome.
    impl_->standbyLabel->setFont(UiFont(12, QFont::Bold));
    impl_->standbyLabel->setStyleSheet(QStringLiteral("color: #fff6c8; background: transparent;"));
    impl_->standbyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    impl_->standbyLabel->setGeometry(300, 470, 426, 22);
    impl_->standby = new StandbyWindow([this] { OpenDrawWindow(DrawKind::Roster, impl_->state, this); }, this);
    connect(impl_->standby, &StandbyWindow::statusChanged, this, [this] {
        const QString line = impl_->standby->StatusLine();
        impl_->standbyLabel->setToolTip(line);
        impl_->standbyLabel->setAccessibleName(line);
        impl_->standbyLabel->setText(
            impl_->standbyLabel->fontMetrics().elidedText(line, Qt::ElideRight, impl_->standbyLabel->width()));
    });
    connect(standbyButton, &QPushButton::clicked, this, [this] {
        impl_->standby->show();
        impl_->standby->raise();
    });
    impl_->standby->ResumeKept();
    ShowRehearsal();
    ShowEvent();

    RunCreationSteps();

    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        FitToScreen(screen->availableGeometry().size());
}

void MainWindow::FitToScreen(QSize screenArea)
{
    // Once, from the design size: the same scale as a draw window filling
    // that screen.
    if (impl_->factor != 1.0)
        return;
    impl_->factor = DesignStage::FactorFor(QSizeF(screenArea));
    // The drop-down arrows of the toolbar, combo and spin boxes as large as
    // the rest on a large screen.
    InstallMainWindowLook(impl_->factor);
    ControlLook::SetArrowScale(impl_->factor);
    // The controls take the new rules now, so that scaling their faces
    // comes after (a later polish would set the faces of the rules again).
    for (QWidget* control : findChildren<QWidget*>())
        control->ensurePolished();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::StyleChange);
    DesignStage::ScaleWindow(this, impl_->factor);
    update();
}

double MainWindow::designFactor() const
{
    return impl_->factor;
}

MainWindow::~MainWindow()
{
    delete impl_;
}

void MainWindow::RunCreationSteps()
{
    impl_->frameSkin.SetThemeColour(255);
    impl_->frameSkin.SkinWindow(this);
    impl_->frameSkin.RefreshAll();
    impl_->statusSkin.SetStatusText(this, WelcomeText());
    ControlLook::Enable();

    ProgramState& state = impl_->state;
    TextList prizes = LoadAndTell(RunPathU8(datafile::kPrizeList));
    if (!prizes.isEmpty()) {
        state.prizeList = std::move(prizes);
        // Each box lists every prize once, in file order (a reload refills them).
        for (int level = 1; level <= kLevelCount; ++level) {
            if (QComboBox* box = impl_->wheelPage->levelBox(level))
                RefillLevelBox(box, state.prizeList);
        }
    }
    TextList gridPrizes = LoadAndTell(RunPathU8(datafile::kGridPrizeList));
    if (!gridPrizes.isEmpty())
        state.gridPrizeList = std::move(gridPrizes);
}

bool MainWindow::ExportEventFile()
{
    if (InRehearsal()) {
        ShowMessage(G("彩排中不能导出活动：请先点【结束彩排】。"), 0, G("导出活动"));
        return false;
    }
    const QDateTime now = CurrentServices().clock->Now();
    const EventPlaces places = CurrentEventPlaces();
    const QString folder = places.desktopFolder.isEmpty() ? places.dataFolder : places.desktopFolder;
    QString path = SaveFileDialog(QStringLiteral("导出活动"), folder + QLatin1Char('/') + SuggestedBundleName(now),
                                  QStringLiteral("星澜活动文件 (*%1)").arg(QLatin1String(kBundleSuffix)));
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QLatin1String(kBundleSuffix), Qt::CaseInsensitive))
        path += QLatin1String(kBundleSuffix);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const ExportResult exported = ExportEvent(places, path, now);
    QGuiApplication::restoreOverrideCursor();
    if (!exported.ok) {
        ShowMessage(G("活动没有导出：") + ToGbk(exported.problem), 0, G("导出活动"));
        return false;
    }
    QString told = QStringLiteral("活动已导出到：\r\n%1\r\n共 %2 个文件。在备用电脑上点【导入活动…】打开它。")
                       .arg(QDir::toNativeSeparators(path))
                       .arg(exported.files);
    for (const QString& notice : exported.notices)
        told += QStringLiteral("\r\n\r\n") + notice;
    ShowMessage(ToGbk(told), 0, G("导出活动"));
    return true;
}

bool MainWindow::ImportEventFile()
{
    if (InRehearsal()) {
        ShowMessage(G("彩排中不能导入活动：请先点【结束彩排】。"), 0, G("导入活动"));
        return false;
    }
    const QString path =
        OpenFileDialog(QStringLiteral("导入活动"),
                       QStringLiteral("星澜活动文件 (*%1);;所有文件 (*)").arg(QLatin1String(kBundleSuffix)));
    if (path.isEmpty())
        return false;
    const EventPlaces places = CurrentEventPlaces();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    StagedBundle staged = StageBundle(path, places);
    QGuiApplication::restoreOverrideCursor();
    if (!staged.ok) {
        ShowMessage(G("没有导入：") + ToGbk(staged.problem), 0, G("导入活动"));
        return false;
    }
    ImportPreviewModel preview(staged.info, ImportChanges(staged, places));
    if (!CurrentImportConfirmation().Confirm(preview, this, impl_->factor)) {
        DiscardStaged(staged);
        return false;
    }
    const ApplyResult applied = ApplyStaged(staged, places, CurrentServices().clock->Now());
    if (!applied.ok) {
        ShowMessage(G("没有导入：") + ToGbk(applied.problem), 0, G("导入活动"));
        return false;
    }
    // The saves of this run went to files that are now in the backup.
    ForgetSavedResults();
    ReloadMainLists();
    if (impl_->planPage)
        impl_->planPage->ShowRounds(ReadPlanFile(RunPathU8(datafile::kPrizePlan)).rounds);
    ShowEvent();
    const int total = int(staged.info.files.size());
    QString told = QStringLiteral("活动已导入：活动文件的 %1 个文件都已就位（%2 个是新增或替换的）。"
                                  "抽奖计划、“排除已中奖”和中奖名单都接着导出时的进度。")
                       .arg(total)
                       .arg(applied.placed);
    if (!applied.backupFolder.isEmpty())
        told += QStringLiteral("\r\n这台电脑上原来的 %1 个文件放在：\r\n%2")
                    .arg(applied.keptAside)
                    .arg(QDir::toNativeSeparators(applied.backupFolder));
    told += QStringLiteral("\r\n\r\n请关闭并重新打开程序，让每一页都显示导入的设置。");
    ShowMessage(ToGbk(told), 0, G("导入活动"));
    return true;
}

void MainWindow::ShowRehearsal()
{
    const bool on = InRehearsal();
    QPushButton* button = impl_->rehearsalButton;
    button->setChecked(on);
    button->setText(on ? QStringLiteral("结束彩排") : QStringLiteral("彩排"));
    button->setAccessibleName(button->text());
    button->setToolTip(on ? QStringLiteral("结束彩排：彩排的中奖名单和记录全部删除，晚会的文件和计划进度原样不动。")
                          : QStringLiteral("彩排：抽奖窗口标出“彩排”，中奖名单和记录另存在彩排文件夹，"
                                           "不计入当天的中奖名单、抽奖计划和“排除已中奖”；点“结束彩排”全部丢弃。"));
    // Yellow while on, as the mark on the stage; the face keeps its size.
    const int px = button->font().pixelSize() > 0 ? button->font().pixelSize() : 13;
    button->setStyleSheet(
        on ? QStringLiteral("QPushButton { background: #ffd600; color: #1a1a1a; font: bold %1px; }").arg(px)
           : QString());
    // A new event would move the evening's check-in aside: not in a rehearsal.
    impl_->newEventButton->setEnabled(!on);
}

bool MainWindow::SetRehearsal(bool on)
{
    QString problem;
    const bool done = on ? StartRehearsal(&problem) : EndRehearsal(&problem);
    ShowRehearsal();
    ShowEvent();
    if (!done)
        ShowMessage((on ? G("无法开始彩排：") : G("彩排已结束，但")) + ToGbk(problem), 0, G("彩排"));
    return done && InRehearsal() == on;
}

void MainWindow::ShowEvent()
{
    const QDateTime start = CurrentEvent().start;
    // An event begun days ago goes on until "新的活动": the line says how long
    // ago, so that the next party is not counted into the last one unseen.
    const qint64 days = start.date().daysTo(CurrentServices().clock->Now().date());
    const QString text = days >= 2
        ? QStringLiteral("本次活动：%1月%2日起（%3 天前）").arg(start.date().month()).arg(start.date().day()).arg(days)
        : QStringLiteral("本次活动：%1月%2日 %3 起")
              .arg(start.date().month())
              .arg(start.date().day())
              .arg(start.time().toString(QStringLiteral("HH:mm")));
    QPalette palette = impl_->eventLabel->palette();
    palette.setColor(QPalette::WindowText, days >= 2 ? QColor(0xc8, 0x10, 0x2e) : QColor(0x8a, 0x1a, 0x0c));
    impl_->eventLabel->setPalette(palette);
    QFont font = impl_->eventLabel->font();
    font.setBold(days >= 2);
    impl_->eventLabel->setFont(font);
    const QString shown = InRehearsal() ? QStringLiteral("彩排中：结果不计入本次活动") : text;
    impl_->eventLabel->setText(shown);
    impl_->eventLabel->setAccessibleName(shown);
}

bool MainWindow::StartNewEvent()
{
    if (ShowMessage(
            G("开始新的活动？\r\n\r\n从现在起，抽奖计划从第一轮开始，“排除已中奖”只算新活动的中奖者。\r\n")
                + G("之前的中奖名单和抽奖记录都留在原处；签到记录另存一份（文件名带日期），新活动重新签到。\r\n")
                + G("抽奖计划、人员名单和各抽奖名单不变。\r\n\r\n")
                + G("排练之后、正式抽奖之前，也请点一次【新的活动】。"),
            1, G("新的活动"))
        != 0)
        return false;
    const NewEvent done = xl::StartNewEvent();
    if (!done.ok) {
        ShowMessage(G("没有开始新的活动：无法写入 ") + ToGbk(QDir::toNativeSeparators(EventMarkPath()))
                        + G("\r\n原因：") + ToGbk(done.problem),
                    0, G("新的活动"));
        return false;
    }
    ShowEvent();
    Text told = G("已开始新的活动。抽奖计划从第一轮开始，之前的中奖者不再排除。");
    if (!done.keptCheckIns.isEmpty())
        told += G("\r\n之前的签到记录已另存为：") + ToGbk(QDir::toNativeSeparators(done.keptCheckIns));
    else if (!done.checkInProblem.isEmpty())
        told += G("\r\n签到记录没能另存（") + ToGbk(done.checkInProblem) + G("），仍是之前的签到。");
    ShowMessage(told, 0, G("新的活动"));
    return true;
}

void MainWindow::ReloadMainLists()
{
    RunCreationSteps();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Just below the banner of the skin.
    if (impl_ && impl_->toolbar)
        impl_->toolbar->move(qRound(3 * impl_->factor), qRound(82 * impl_->factor));
}

QWidget* MainWindow::EnsurePage(int index) const
{
    QWidget* page = nullptr;
    switch (index) {
    case kWheelPage: return impl_->wheelPage;
    case kRosterPage:
        if (impl_->listToolsPage)
            return impl_->listToolsPage;
        page = impl_->listToolsPage = new ListToolsPage(PageHolder(impl_->tabs));
        connect(impl_->listToolsPage, &ListToolsPage::prizeListsChanged, this, &MainWindow::ReloadMainLists);
        break;
    case kGridPage:
        if (impl_->gridPage)
            return impl_->gridPage;
        page = impl_->gridPage = new GridSettingsPage(impl_->state, PageHolder(impl_->tabs));
        connect(impl_->gridPage, &GridSettingsPage::prizeListsChanged, this, &MainWindow::ReloadMainLists);
        break;
    case kAboutPage:
        if (impl_->helpPage)
            return impl_->helpPage;
        page = impl_->helpPage = new HelpPage(PageHolder(impl_->tabs));
        break;
    case kPlanPage:
        if (impl_->planPage)
            return impl_->planPage;
        page = impl_->planPage = new PlanPage(PageHolder(impl_->tabs));
        break;
    case kLookPage:
        if (impl_->lookPage)
            return impl_->lookPage;
        page = impl_->lookPage = new LookPage(PageHolder(impl_->tabs));
        break;
    default: return nullptr;
    }
    // The designed texts and boxes made to fit the page as it is shown.
    DesignStage::ScaleControls(page, impl_->factor);
    if (index != kAboutPage)
        FitPageToTab(page);
    // The page takes the stand-in's place; the chosen tab stays chosen and
    // the swap itself is no change of page.
    QTabWidget* tabs = impl_->tabs;
    const QSignalBlocker quiet(tabs);
    const int current = tabs->currentIndex();
    const QString title = tabs->tabText(index);
    QWidget* standIn = tabs->widget(index);
    tabs->removeTab(index);
    delete standIn;
    tabs->insertTab(index, page, title);
    tabs->setCurrentIndex(current);
    return page;
}

QTabWidget* MainWindow::tabs() const
{
    return impl_->tabs;
}
WheelSettingsPage* MainWindow::wheelPage() const
{
    return impl_->wheelPage;
}
ListToolsPage* MainWindow::listToolsPage() const
{
    return static_cast<ListToolsPage*>(EnsurePage(kRosterPage));
}
GridSettingsPage* MainWindow::gridPage() const
{
    return static_cast<GridSettingsPage*>(EnsurePage(kGridPage));
}
MainToolbar* MainWindow::toolbar() const
{
    return impl_->toolbar;
}
LookPage* MainWindow::lookPage() const
{
    return static_cast<LookPage*>(EnsurePage(kLookPage));
}

PlanPage* MainWindow::planPage() const
{
    return static_cast<PlanPage*>(EnsurePage(kPlanPage));
}

HelpPage* MainWindow::helpPage() const
{
    return static_cast<HelpPage*>(EnsurePage(kAboutPage));
}

} // namespace xl
