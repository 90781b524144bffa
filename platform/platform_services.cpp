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
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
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

// The box is sized for the screen it shows on, as the draw windows are: its
// text, buttons and icon grow with min(width / 1366, height / 768) of that
// screen (never below 1), so a question over a draw on a projector reads as
// well from the room as the draw itself. A draw window records its own
// scale (its "designFactor"), which then holds.
double ScaleFor(const QWidget* over)
{
    const double stage = over ? over->property(kDesignFactorProperty).toDouble() : 0.0;
    if (stage > 0.0)
        return std::max(1.0, stage);
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    const QSize size = screen->geometry().size();
    return std::max(1.0, std::min(size.width() / 1366.0, size.height() / 768.0));
}

// The box's icon, drawn at the size and pixel density it shows at, so it
// stays sharp on any screen: a blue disc with a white "i" or "?".
QPixmap DrawnIcon(int size, qreal dpr, QChar glyph)
{
    QPixmap pixmap(QSize(size, size) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(size * 0.04, size * 0.04, size * 0.92, size * 0.92);
    QLinearGradient fill(disc.topLeft(), disc.bottomLeft());
    fill.setColorAt(0, QColor(0x4f, 0x9a, 0xe8));
    fill.setColorAt(1, QColor(0x1c, 0x5c, 0xb0));
    p.setPen(QPen(QColor(0x15, 0x48, 0x8a), size * 0.04));
    p.setBrush(fill);
    p.drawEllipse(disc);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(std::max(1, qRound(size * 0.62)));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(disc, Qt::AlignCenter, QString(glyph));
    return pixmap;
}

// QMessageBox keeps itself within 1000 pixels of width whatever the screen:
// this one takes the width its scaled text asks for, centred on its screen.
class WideMessageBox final : public QMessageBox {
public:
    explicit WideMessageBox(QWidget* parent) : QMessageBox(parent) {}
    // Opens beside `anchor` (above it, or below when there is no room)
    // instead of in the middle of the screen.
    void SetAnchor(QWidget* anchor) { anchor_ = anchor; }

protected:
    bool event(QEvent* event) override
    {
        const bool done = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest)
            Widen();
        return done;
    }
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        Widen();
        PlaceByAnchor();
    }

private:
    void Widen()
    {
        QLayout* grid = layout();
        if (!grid || widening_)
            return;
        const int width = grid->totalMinimumSize().width();
        if (width <= this->width())
            return;
        widening_ = true;
        const int height =
            grid->hasHeightForWidth() ? std::max(grid->totalHeightForWidth(width), this->height()) : this->height();
        setFixedSize(width, height);
        if (const QScreen* shown = screen())
            move(shown->availableGeometry().center() - QPoint(width / 2, height / 2));
        PlaceByAnchor();
        widening_ = false;
    }
    void PlaceByAnchor()
    {
        if (!anchor_ || !anchor_->isVisible())
            return;
        const QRect at(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
        const QScreen* shown = anchor_->screen();
        const QRect room = shown ? shown->availableGeometry() : QRect(at.center(), QSize());
        const int gap = std::max(6, anchor_->height() / 4);
        const QSize box = frameGeometry().size();
        int y = at.top() - gap - box.height();
        if (y < room.top())
            y = at.bottom() + gap;
        const int x = std::clamp(at.center().x() - box.width() / 2, room.left(),
                                 std::max(room.left(), room.right() - box.width()));
        move(x, std::clamp(y, room.top(), std::max(room.top(), room.bottom() - box.height())));
    }
    bool widening_ = false;
    QPointer<QWidget> anchor_;
};

// Shows `text` with `buttons` (in this order, the first the default);
// returns the index of the button chosen, `escape` for Escape or the close
// box (which close it only when `escape` names a button).
int RunBox(const Text& text, const Text& title, const QStringList& buttons, int escape, QChar glyph)
{
    // Over the dialog owner when one is set (a draw's console), on its screen.
    QWidget* owner = qobject_cast<QWidget*>(DialogOwner());
    WideMessageBox box(owner);
    // Without a console, a question about a control opens beside it.
    if (!owner)
        box.SetAnchor(qobject_cast<QWidget*>(DialogAnchor()));
    box.setWindowTitle(DisplayText(title));
    // Messages quote list entries and prize names: shown as plain
    // characters, never as markup that could load a file.
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayText(text));
    box.setWindowModality(Qt::ApplicationModal);
    QList<QPushButton*> pushed;
    for (const QString& label : buttons) {
        QPushButton* b = box.addButton(label, QMessageBox::ActionRole);
        b->setAccessibleName(label);
        pushed << b;
    }
    if (!pushed.isEmpty())
        box.setDefaultButton(pushed.first());
    box.setEscapeButton(escape >= 0 && escape < pushed.size() ? pushed[escape] : nullptr);

    const QWidget* over = owner ? owner : QApplication::activeWindow();
    const double factor = ScaleFor(over);
    const auto px = [factor](double design) { return std::max(1, qRound(design * factor)); };
    // The program's style sheet styles the buttons, so their size goes there too.
    box.setStyleSheet(QStringLiteral("QLabel, QPushButton { font-size: %1px; }"
                                     " QPushButton { padding: %2px %3px; min-width: %4px; }")
                          .arg(px(17))
                          .arg(px(5))
                          .arg(px(12))
                          .arg(px(72)));
    const qreal dpr = over ? over->devicePixelRatioF() : qApp->devicePixelRatio();
    box.setIconPixmap(DrawnIcon(px(40), dpr, glyph));
    // The box wraps its text at a width meant for a small face: the larger
    // face gets as much more room, up to most of the screen.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        QFont font = label->font();
        font.setPixelSize(px(17));
        const QFontMetrics metrics(font);
        int longest = 0;
        for (const QString& line : box.text().split(QLatin1Char('\n')))
            longest = std::max(longest, metrics.horizontalAdvance(line));
        label->setMinimumWidth(std::min(longest + px(8), px(760)));
    }
    // Room around the text and between the buttons grows with the rest.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->setContentsMargins(px(16), px(14), px(16), px(12));
        grid->setHorizontalSpacing(px(14));
        grid->setVerticalSpacing(px(14));
    }
    if (auto* row = box.findChild<QDialogButtonBox*>(); row && row->layout())
        row->layout()->setSpacing(px(10));
    box.exec();
    const int chosen = int(pushed.indexOf(static_cast<QPushButton*>(box.clickedButton())));
    return chosen >= 0 ? chosen : escape;
}

class RealMessageBoxes final : public MessageBoxes {
public:
    int Show(const Text& text, int buttons, const Text& title) override
    {
        QStringList labels{QStringLiteral("确定")};
        if (buttons == 1)
            labels << QStringLiteral("取消");
        // Anything but OK counts as Cancel.
        return RunBox(text, title, labels, buttons == 1 ? 1 : 0, QLatin1Char('i')) == 0 ? 0 : 1;
    }
    int Ask(const Text& text, const TextList& buttons, int escape, const Text& title) override
    {
        QStringList labels;
        for (const Text& b : buttons)
            labels << FromGbk(b);
        return RunBox(text, title, labels, escape, QLatin1Char('?'));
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
    void PlayMp3(int count, const QString& path, int volume) override { Players().PlayMp3(count, path, volume); }
    void SetMusicFailed(MusicFailed told) override { Players().SetMusicFailed(std::move(told)); }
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
