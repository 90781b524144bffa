#include "platform/platform_services.h"

#include "platform/system_sound.h"
#include "runtime/gbk.h"
#include "runtime/platform_system.h"
#include "runtime/sound_thread.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace xl {

namespace {

QString DisplayText(const Text& text)
{
    QString s = FromGbk(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

// A message over a draw window on a big screen grows with the window's
// stage (the window's "designFactor"), so it reads as well from the room as
// the draw itself; elsewhere it keeps the program's face.
void ScaleLikeTheStage(QMessageBox& box)
{
    const QWidget* over = QApplication::activeWindow();
    const double factor = over ? over->property(kDesignFactorProperty).toDouble() : 0.0;
    if (factor <= 1.0)
        return;
    const QFontInfo face(box.font());
    const int px = qRound(face.pixelSize() * factor);
    // The program's style sheet styles the buttons, so their size goes there too.
    box.setStyleSheet(QStringLiteral("QLabel, QPushButton { font-size: %1px; }"
                                     " QPushButton { padding: %2px %3px; min-width: %4px; }")
                          .arg(px)
                          .arg(qRound(2 * factor))
                          .arg(qRound(8 * factor))
                          .arg(qRound(60 * factor)));
    const int icon = qRound(box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box) * factor);
    const QPixmap plain = box.style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, &box).pixmap(icon, icon);
    box.setIconPixmap(plain.scaled(icon, icon, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The box wraps its text at a width meant for the program's face: the
    // wider face gets as much more room.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        QFont font = label->font();
        font.setPixelSize(px);
        const QFontMetrics metrics(font);
        int longest = 0;
        for (const QString& line : box.text().split(QLatin1Char('\n')))
            longest = std::max(longest, metrics.horizontalAdvance(line));
        label->setMinimumWidth(std::min(longest + 2, qRound(500 * factor)));
    }
}

class RealMessageBoxes final : public MessageBoxes {
public:
    int Show(const Text& text, int buttons, const Text& title) override
    {
        QMessageBox box;
        box.setWindowTitle(DisplayText(title));
        // Messages quote list entries and prize names: shown as plain
        // characters, never as markup that could load a file.
        box.setTextFormat(Qt::PlainText);
        box.setText(DisplayText(text));
        box.setIcon(QMessageBox::Information);
        box.setWindowModality(Qt::ApplicationModal);
        QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        if (buttons == 1) {
            QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
        }
        box.setDefaultButton(ok);
        ScaleLikeTheStage(box);
        box.exec();
        return box.clickedButton() == ok ? 0 : 1;
    }
};

class RealFileDialogs final : public FileDialogs {
public:
    QString OpenFile(const QString& title, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(nullptr, title, QString(), filter);
    }
    QString SaveFile(const QString& title, const QString& suggested, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(nullptr, title, suggested, filter);
    }
};

// The system's players (system_sound.h) on a thread of their own, made on
// first use, so a program that never plays needs no back-end, and ended
// before the application is.
class RealSound final : public SoundOutput {
public:
    void PlayWave(const QString& path) override { Players().PlayWave(path); }
    void PlayMp3(int count, const QString& path) override { Players().PlayMp3(count, path); }
    void StopSound() override
    {
        if (players_)
            players_->StopSound();
    }

private:
    SoundOutput& Players()
    {
        if (!players_) {
            players_ = std::make_unique<SoundThread>(&MakeSystemSound);
            if (QCoreApplication::instance())
                QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                                 [this] { players_.reset(); });
        }
        return *players_;
    }
    std::unique_ptr<SoundThread> players_;
};

class RealClock final : public Clock {
public:
    QDateTime Now() override { return QDateTime::currentDateTime(); }
    std::uint32_t UptimeMs() override
    {
        QElapsedTimer timer;
        timer.start();
        return static_cast<std::uint32_t>(timer.msecsSinceReference());
    }
};

class RealHttp final : public HttpClient {
public:
    HttpResult Get(const QString& url, int timeoutMs, qint64 maxBytes) override
    {
        HttpResult result;
        const QUrl address(url);
        if (url.trimmed().isEmpty() || !address.isValid()
            || (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https"))) {
            result.error = QStringLiteral("更新地址无效。");
            return result;
        }
        QNetworkAccessManager manager;
        QNetworkRequest request(address);
        request.setRawHeader("Accept", "*/*");
        request.setRawHeader("Cache-Control", "no-cache");
        request.setRawHeader("Pragma", "no-cache");
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setTransferTimeout(timeoutMs);
        QNetworkReply* reply = manager.get(request);
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        bool timedOut = false;
        bool tooLarge = false;
        QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
            result.body += reply->readAll();
            if (result.body.size() > maxBytes) {
                tooLarge = true;
                reply->abort();
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        deadline.start(timeoutMs);
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!tooLarge && reply->isOpen())
            result.body += reply->readAll();
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (timedOut || reply->error() == QNetworkReply::OperationCanceledError
            || reply->error() == QNetworkReply::TimeoutError) {
            result.error =
                tooLarge ? QStringLiteral("更新页面过大，已停止读取。") : QStringLiteral("连接更新服务器超时。");
        } else if (tooLarge) {
            result.error = QStringLiteral("更新页面过大，已停止读取。");
        } else if (result.status >= 400) {
            result.error = QStringLiteral("更新服务器返回错误（HTTP %1）。").arg(result.status);
        } else if (reply->error() != QNetworkReply::NoError) {
            result.error = QStringLiteral("无法连接更新服务器。");
        } else {
            result.ok = true;
        }
        if (!result.ok)
            result.body.clear();
        reply->deleteLater();
        return result;
    }
};

class RealShell final : public Shell {
public:
    void Open(const QString& target) override
    {
        const QUrl url = QUrl::fromUserInput(target);
        if (url.isValid())
            QDesktopServices::openUrl(url);
    }
};

class RealDesktop final : public Desktop {
public:
    QString DesktopFolder() override
    {
        const QString over = qEnvironmentVariable(kDesktopDirEnv);
        if (!over.isEmpty())
            return QDir::cleanPath(over);
        const QString configured = SystemDesktopFolder();
        if (!configured.isEmpty())
            return configured;
        // No desktop configured: the home folder's Desktop (created on save).
        return QDir::home().filePath(QStringLiteral("Desktop"));
    }
    int ScreenWidth() override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().width() : 0;
    }
};

} // namespace

Services PlatformServices()
{
    static RealMessageBoxes messages;
    static RealFileDialogs dialogs;
    static RealSound sound;
    static RealClock clock;
    static RealHttp http;
    static RealShell shell;
    static RealDesktop desktop;
    return Services{&messages, &dialogs, &sound, &clock, &http, &shell, &desktop};
}

namespace {

// The real services are in force from the start of every program: this
// library is linked whole (app/CMakeLists.txt), so this runs before main.
const bool installed = [] {
    CurrentServices() = PlatformServices();
    return true;
}();

} // namespace

} // namespace xl
