#include "app/startup.h"

#include "journal/draw_record.h"

#include "app/main_window.h"
#include "data/data_folder.h"
#include "data/paths.h"
#include "data/program_state.h"
#include "journal/journal.h"
#include "pictures/builtin.h"
#include "records/draw_kinds.h"
#include "kit/control_look.h"
#include "kit/fonts.h"
#include "kit/save_dialogs.h"
#include "lists/checkin_window.h"
#include "lists/generators.h"
#include "phones/phone_service.h"
#include "roster/earlier_winners.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "runtime/working_set.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace xl {

namespace {

// Start-up timing runs of the benchmark and the installed-package check:
// quit as soon as the window shows, printing when it showed and the peak
// memory so far. Problems with the data folder go to standard error only.
constexpr const char* kQuitAfterShowEnv = "XINGLAN_QUIT_AFTER_SHOW";
// The benchmark's baselines: a bare window of the same size instead of the
// program; with the value "text", one that draws a line of Chinese text in
// the program's face.
constexpr const char* kBareWindowEnv = "XINGLAN_BARE_WINDOW";

class TextWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(UiFont(28, QFont::Bold));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("星澜转盘抽奖软件"));
    }
};

void ReportShownAndQuit()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("shown %lld %ld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                PeakMemoryKb());
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

// Runs `work` once `window` has painted for the first time, so that the user
// sees the window before it is done. A window that is never painted (started
// hidden or minimised on some desktops) runs it after a while all the same.
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(QWidget& window, std::function<void()> work) : QObject(&window), work_(std::move(work))
    {
        window.installEventFilter(this);
        QTimer::singleShot(kLongestWaitMs, this, &AfterFirstPaint::Run);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Queued: it runs once this paint is on the screen.
        if (event->type() == QEvent::Paint && watched == parent())
            QTimer::singleShot(0, this, &AfterFirstPaint::Run);
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int kLongestWaitMs = 2000;

    void Run()
    {
        if (!work_)
            return;
        parent()->removeEventFilter(this);
        const std::function<void()> work = std::move(work_);
        work_ = nullptr;
        deleteLater();
        work();
    }

    std::function<void()> work_;
};

void CentreOnPrimaryScreen(QWidget& window)
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
    }
}

} // namespace

// The translations come from Qt's folder, or from "translations" beside the
// program in a portable copy.
void InstallQtTranslations(QApplication& app)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const QString& folder : folders) {
        auto* translator = new QTranslator(&app);
        if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
        delete translator;
    }
}

namespace {

// The questions about results left behind, as message boxes.
class StartupRecoveryDialogs final : public RecoveryDialogs {
public:
    bool AskToSave(const Text& question) override { return ShowMessage(question, 1, G("温馨提示：")) == 0; }
    bool ConfirmDiscard() override { return ShowMessage(G("确定放弃这些中奖记录吗？"), 1, G("温馨提示：")) == 0; }
    void TellKept() override
    {
        ShowMessage(G("中奖记录未能保存，已保留，下次启动程序时会再次提示。"), 0, G("温馨提示："));
    }
    SaveDialogs& saving() override { return saving_; }

private:
    MessageSaveDialogs saving_;
};

} // namespace

void RecoverInterruptedDrawsAsking(const JournalLinesReader& readLines)
{
    StartupRecoveryDialogs dialogs;
    RecoverInterruptedDraws(dialogs, readLines);
}

void InstallReports()
{
    SetTooLargeReport([](const QString& path, qint64 size) {
        ShowMessage(G("文件太大，无法读取：\r\n") + ToGbk(QDir::toNativeSeparators(path)) + G("\r\n大小 ")
                        + IntegerToText(size / (1024 * 1024)) + G(" MB，超过了 ")
                        + IntegerToText(kMaxReadableFileBytes / (1024 * 1024)) + G(" MB 的上限。"),
                    0, G("错误："));
    });
}

int RecoverInterruptedRecordsTelling()
{
    return RecoverInterruptedRecords([](const QString& path, const QString& reason) { TellWriteFailed(path, reason); });
}

void TellDataFolderProblems(const QStringList& problems)
{
    if (problems.isEmpty())
        return;
    const QString text = problems.join(QStringLiteral("\r\n\r\n"))
        + QStringLiteral("\r\n\r\n程序仍可使用，但名单、设置和抽奖结果可能无法读取或保存。");
    ShowMessage(ToGbk(text), 0, G("错误："));
}

int RunProgram(QApplication& app)
{
    const bool quitAfterShow = qEnvironmentVariableIsSet(kQuitAfterShowEnv);
    if (qEnvironmentVariableIsSet(kBareWindowEnv)) {
        const bool withText = qEnvironmentVariable(kBareWindowEnv) == QLatin1String("text");
        std::unique_ptr<QWidget> bare = withText ? std::make_unique<TextWindow>() : std::make_unique<QWidget>();
        bare->resize(734, 495);
        bare->show();
        new AfterFirstPaint(*bare, &ReportShownAndQuit);
        return app.exec();
    }

    InstallReports();
    // The region code table is built in; if it cannot be expanded the ID
    // number generator would have nothing to draw from: refuse to run.
    QString reason;
    if (!LoadRegionCodes(&reason)) {
        ShowMessage(ToGbk(QStringLiteral("程序内置的地区代码数据无法读取，程序不能启动。\r\n") + reason), 0,
                    G("星澜转盘抽奖软件"));
        return 2;
    }
    // The data folder: a new user data folder gets the starter data; whatever
    // is wrong with it is told now, naming the folder.
    const QStringList dataProblems = PrepareRunDirectory(CurrentRunDirectoryChoice());
    for (const QString& problem : dataProblems)
        std::fprintf(stderr, "xinglan-draw: %s\n",
                     qPrintable(QString(problem).replace(QStringLiteral("\r\n"), QStringLiteral(" "))));
    if (!quitAfterShow)
        TellDataFolderProblems(dataProblems);

    // The desktop entry (the window icon follows once the window shows).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.xinglan.Draw"));

    InstallQtTranslations(app);

    // The skin kit: the program's font and the control look for every window.
    QApplication::setFont(UiFont(12));
    ControlLook::Enable();

    // The one program-wide state, handed down to the pages, windows and draws.
    ProgramState state;
    MainWindow window(state);
    CentreOnPrimaryScreen(window);
    window.show();

    // Once the window shows: the window icon of every window (a large
    // picture to decode), and results left behind by an interrupted draw.
    new AfterFirstPaint(window, [quitAfterShow] {
        // A timing run ends here: nothing is recovered, and no question is
        // answered by the program's quitting.
        if (quitAfterShow) {
            ReportShownAndQuit();
            return;
        }
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(BuiltinImage("app_icon.png"))));
        RecoverInterruptedDrawsAsking(StopsFromResultLines);
        RecoverInterruptedRecordsTelling();
        // Check-in from phones, when the organiser left it on; "我中奖了吗？"
        // answered from the event's results of the name draw.
        PhoneCheckIn::Current().SetWinCheck(PrizesWonInEvent);
        ResumePhoneCheckIn();
    });
    return app.exec();
}

} // namespace xl
