/*
 * Tells the user whether a web page announces a newer version of the program. RunUpdateCheck
 * drives it: it settles the address, fetches the page while a BusyIndicator is alive, hands the
 * result to EvaluateUpdatePage and shows the verdict. The page travels from UTF-8 bytes to GBK
 * text, from there to the version between two markers, and last to a numeric comparison. Timeout
 * and running flag are plain globals without a lock, so the functions belong on one thread.
 */
#include "update/update_check.h"

#include "data/program_settings.h"
#include "runtime/gbk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace xl {

namespace {

// Stays positive as long as the default is, because SetUpdateTimeoutMs replaces 0 and negative
// values.
int g_timeoutMs = kUpdateTimeoutMs;
bool g_running = false;

bool IsWebAddress(const QString& address)
{
    const QUrl url(address);
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

Text Failure(const Text& reason)
{
    return G("检查更新失败：") + reason;
}

// Shows the busy state on the button and the cursor for the life of the object.
class BusyIndicator {
public:
    explicit BusyIndicator(QWidget* widget) : widget_(widget)
    {
        if (widget_) {
            // Saved before disabling, so a widget that was already disabled stays so afterwards.
            wasEnabled_ = widget_->isEnabled();
            widget_->setEnabled(false);
            if (auto* button = qobject_cast<QAbstractButton*>(widget_.data())) {
                savedText_ = button->text();
                button->setText(QStringLiteral("正在检查…"));
            }
            // Paints at once, because the fetch follows directly and the new text might otherwise
            // appear late.
            widget_->repaint();
        }
        if (qApp)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyIndicator()
    {
        if (qApp)
            QApplication::restoreOverrideCursor();
        // The widget may be destroyed during the fetch; the QPointer is then null and there is
        // nothing to restore.
        if (widget_) {
            if (auto* button = qobject_cast<QAbstractButton*>(widget_.data()))
                button->setText(savedText_);
            widget_->setEnabled(wasEnabled_);
        }
    }
    // A copy would restore the cursor and the button a second time.
    BusyIndicator(const BusyIndicator&) = delete;
    BusyIndicator& operator=(const BusyIndicator&) = delete;

private:
    QPointer<QWidget> widget_;
    QString savedText_;
    bool wasEnabled_ = true;
};

} // namespace

// The first source that is not blank wins; a value of nothing but spaces counts as unset.
QString UpdatePageAddress()
{
    const QString fromEnv = qEnvironmentVariable(kUpdateUrlEnv).trimmed();
    if (!fromEnv.isEmpty())
        return fromEnv;
    const Text fromFile = ProgramSettings::Current().TextOf(Setting::UpdatePage).trimmed();
    if (!fromFile.isEmpty())
        return FromGbk(fromFile);
    return QString::fromLatin1(kDefaultUpdatePage);
}

void SetUpdateTimeoutMs(int ms)
{
    g_timeoutMs = ms > 0 ? ms : kUpdateTimeoutMs;
}
int UpdateTimeoutMs()
{
    return g_timeoutMs;
}

Text PageToText(const QByteArray& bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return Utf8ToGbk(zero < 0 ? bytes : bytes.left(zero));
}

Text TextBetween(const Text& text, const Text& start, const Text& end)
{
    // Positions count from 1, and a value below 1 means not found. With "ab[1.4]c", "[" and "]", p
    // is 3, rest is "1.4]c", q is 4, and the first 3 characters give "1.4".
    const int p = FindText(text, start);
    if (p < 1)
        return {};
    const Text rest = MidText(text, p + TextLength(start), TextLength(text));
    const int q = FindText(rest, end);
    if (q < 1)
        return {};
    return MidText(rest, 1, q - 1);
}

int CompareVersions(const Text& a, const Text& b, bool* valid)
{
    auto parse = [](const Text& version, QList<qint64>* parts) {
        const Text trimmed = version.trimmed();
        if (trimmed.isEmpty())
            return false;
        for (const Text& part : trimmed.split('.')) {
            // An empty part comes from a leading, trailing or double dot. Nine digits at most keep
            // each number well inside qint64.
            if (part.isEmpty() || part.size() > 9)
                return false;
            for (char c : part)
                if (c < '0' || c > '9')
                    return false;
            parts->append(part.toLongLong());
        }
        return true;
    };
    QList<qint64> left, right;
    const bool ok = parse(a, &left) && parse(b, &right);
    if (valid)
        *valid = ok;
    // 0 also stands for equal versions, so callers must look at *valid first.
    if (!ok)
        return 0;
    // The shorter version is filled up with zeros: 1.3 against 1.3.1 compares 1, 3, 0 with 1, 3, 1
    // and gives -1.
    const qsizetype n = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 x = i < left.size() ? left[i] : 0;
        const qint64 y = i < right.size() ? right[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

UpdateVerdict EvaluateUpdatePage(const HttpResult& fetched)
{
    // The kind starts as Failed, so the early returns below only need to set a message.
    UpdateVerdict verdict;
    if (!fetched.ok) {
        verdict.message = Failure(fetched.error.isEmpty() ? G("无法连接更新服务器。") : ToGbk(fetched.error));
        return verdict;
    }
    const Text page = PageToText(fetched.body);
    if (page.trimmed().isEmpty()) {
        verdict.message = Failure(G("更新页面是空的。"));
        return verdict;
    }
    const Text marker = G("版本号：【V");
    const Text closing = G("】");
    // TextBetween returns the same empty text for a missing marker and a missing end. Both are
    // looked up here first so that each gets its own message.
    const int p = FindText(page, marker);
    if (p < 1) {
        verdict.message = Failure(G("更新页面上没有找到版本号。"));
        return verdict;
    }
    const Text rest = MidText(page, p + TextLength(marker), TextLength(page));
    if (FindText(rest, closing) < 1) {
        verdict.message = Failure(G("更新页面上的版本号不完整。"));
        return verdict;
    }
    verdict.version = TextBetween(page, marker, closing);
    bool valid = false;
    // The program's version comes first, so a negative order means that the page announces a newer
    // one.
    const int order = CompareVersions(kProgramVersion, verdict.version, &valid);
    if (!valid) {
        verdict.message = Failure(G("更新页面上的版本号无法识别。"));
        return verdict;
    }
    if (order < 0) {
        verdict.kind = UpdateVerdict::Newer;
        verdict.message = G("有更新啦！！！");
    } else {
        verdict.kind = UpdateVerdict::Latest;
        verdict.message = G("目前为最新版本！");
    }
    return verdict;
}

void RunUpdateCheck(QWidget* busyWidget)
{
    if (g_running) // a second click while the first check still waits
        return;
    g_running = true;
    // Read once, so the page opened later is the one that was fetched.
    const QString address = UpdatePageAddress();
    HttpResult fetched;
    {
        // The block ends the busy state before any message appears, so button and cursor are back
        // to normal while the user reads it.
        BusyIndicator busy(busyWidget);
        if (IsWebAddress(address)) {
            fetched = HttpGet(address, g_timeoutMs, kUpdatePageLimit);
        } else {
            // fetched.ok stays false, so this text reaches the user through the same path as a
            // network error.
            fetched.error = QStringLiteral("更新地址无效（只支持 http 或 https 网址）。");
        }
    }
    g_running = false;
    const UpdateVerdict verdict = EvaluateUpdatePage(fetched);
    switch (verdict.kind) {
    case UpdateVerdict::Newer:
        ShowMessage(verdict.message, 1);
        ShellOpen(address); // whatever the answer
        break;
    case UpdateVerdict::Latest: ShowMessage(verdict.message, 0); break;
    case UpdateVerdict::Failed: ShowMessage(verdict.message, 0, G("错误：")); break;
    }
}

} // namespace xl
