/*
 * Stands in for the services the program talks to and gives each test temporary run and desktop
 * folders. The message and file dialog fakes note what they were asked and take their replies from
 * queues the test fills beforehand, while the sound fakes keep a log of events. TestEnvironment
 * installs the fakes for its lifetime and reads and writes files in its folders. Scoped helpers
 * make file writes fail on purpose, by a size limit on Unix and by an open handle on Windows.
 */
#include "support/fakes.h"

#include "data/paths.h"
#include "runtime/gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>
#include <QTest>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace xl::testing {

int FakeMessages::Show(const Text& text, int buttons, const Text& title)
{
    // The box is noted before onShow runs and the answer is taken after it, so the hook can look
    // at the box and still queue the reply to it. With no answer queued the reply is 0.
    shown.append({FromGbk(text), buttons, FromGbk(title)});
    if (onShow)
        onShow();
    return answers.isEmpty() ? 0 : answers.takeFirst();
}

int FakeMessages::Ask(const Text& text, const TextList& buttons, int, const Text& title)
{
    QStringList choices;
    for (const Text& b : buttons)
        choices << FromGbk(b);
    // The -1 marks a question that brings its own button texts, which Show's button code cannot
    // express.
    shown.append({FromGbk(text), -1, FromGbk(title), choices});
    if (onShow)
        onShow();
    return answers.isEmpty() ? 0 : answers.takeFirst();
}

QString FakeFileDialogs::OpenFile(const QString&, const QString& filter)
{
    filters.append(filter);
    // An empty path is also how Qt's file dialogs report a cancel, so an empty queue acts as a
    // user who cancels. OpenFile and SaveFile draw on the same queue, in the order they are
    // called.
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QString FakeFileDialogs::SaveFile(const QString&, const QString& suggested, const QString& filter)
{
    filters.append(filter);
    suggestions.append(suggested);
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

void FakeSound::PlayWave(const QString& path)
{
    events.append(QStringLiteral("wave:") + QFileInfo(path).fileName());
}

void FakeSound::PlayMp3(int count, const QString& path, int volume)
{
    // Only the file name is logged, as the run folder differs from test to test. The volume is
    // added when it is not 100: count 1, a.mp3 at 80 gives "mp3:1:a.mp3@80".
    QString event = QStringLiteral("mp3:%1:%2").arg(count).arg(QFileInfo(path).fileName());
    if (volume != 100)
        event += QStringLiteral("@%1").arg(volume);
    events.append(event);
}

void FakeSound::StopSound()
{
    events.append(QStringLiteral("stop"));
}

void SlowSound::Note(const QString& event)
{
    // The wait comes before the lock, so events() can be read from another thread during it, and
    // the event shows up after the delay. Event and thread are added under one lock, which keeps
    // the two lists in step.
    QThread::msleep(delayMs_);
    QMutexLocker lock(&mutex_);
    events_.append(event);
    threads_.append(QThread::currentThread());
}

void SlowSound::PlayWave(const QString& path)
{
    Note(QStringLiteral("wave:") + QFileInfo(path).fileName());
}

void SlowSound::PlayMp3(int count, const QString& path, int)
{
    Note(QStringLiteral("mp3:%1:%2").arg(count).arg(QFileInfo(path).fileName()));
}

void SlowSound::StopSound()
{
    Note(QStringLiteral("stop"));
}

QStringList SlowSound::events() const
{
    QMutexLocker lock(&mutex_);
    return events_;
}

bool SlowSound::ranOnlyOn(const QThread* thread) const
{
    QMutexLocker lock(&mutex_);
    // True as well when no sound has been noted yet, so a test should also check that events
    // arrived.
    return std::all_of(threads_.begin(), threads_.end(), [thread](const QThread* t) { return t == thread; });
}

TestEnvironment::TestEnvironment()
{
    desktop.folder = desktop_.path();
    // The run directory has to be set first, or the data folders would not be made in the
    // temporary one.
    SetRunDirectory(run_.path());
    EnsureDataFolders();
    scope_ =
        std::make_unique<ScopedServices>(Services{&messages, &fileDialogs, &sound, &clock, nullptr, &shell, &desktop});
}

TestEnvironment::~TestEnvironment()
{
    // The scope was given pointers to the fakes in this object, so it goes first, while they still
    // exist.
    scope_.reset();
    SetRunDirectory(QString());
}

void TestEnvironment::writeRunFile(const QString& relative, const QByteArray& bytes) const
{
    QString rel = relative;
    // Either slash may be used in the relative path: "a\b.txt" ends up as b.txt in folder a, which
    // is made if needed.
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = run_.path() + QLatin1Char('/') + rel;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray TestEnvironment::readRunFile(const QString& relative) const
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QFile file(run_.path() + QLatin1Char('/') + rel);
    // A missing file and an empty one both read as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray TestEnvironment::readDesktopFile(const QString& name) const
{
    QFile file(desktop_.path() + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList TestEnvironment::desktopFiles() const
{
    return QDir(desktop_.path()).entryList(QDir::Files, QDir::Name);
}

bool TestEnvironment::onlyDiscardedOnDesktop() const
{
    const QStringList files = desktopFiles();
    // The desktop must hold one file and that must be a record, so a results file or workbook
    // beside it gives false. An opening without the discarded field counts as kept.
    if (files.size() != 1 || !files[0].endsWith(QStringLiteral(".record.json")))
        return false;
    for (const QJsonValue& opening :
         QJsonDocument::fromJson(readDesktopFile(files[0])).object().value("openings").toArray())
        if (!opening.toObject().value("discarded").toBool())
            return false;
    return true;
}

QString TestEnvironment::unwritableFolder() const
{
    // A plain file takes the place of the parent folder, so no folder can be made below it. Unlike
    // permission bits, this also stops a privileged user.
    const QString blocker = run_.path() + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    return blocker + QStringLiteral("/desktop");
}

#ifdef Q_OS_UNIX
ScopedFileSizeLimit::ScopedFileSizeLimit(qint64 bytes)
{
    ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead of killing us
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    savedCurrent_ = static_cast<qint64>(limit.rlim_cur);
    savedMaximum_ = static_cast<qint64>(limit.rlim_max);
    // Just the soft limit is lowered. The hard limit stays, so the destructor may raise the soft
    // one again without privileges. The limit holds for the whole process, not for one file.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    // If the limit could not be read or set, there is nothing to put back.
    if (!active_)
        return;
    rlimit limit{};
    limit.rlim_cur = static_cast<rlim_t>(savedCurrent_);
    limit.rlim_max = static_cast<rlim_t>(savedMaximum_);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}
#else
// On other platforms no limit is set, so writes go through as usual.
ScopedFileSizeLimit::ScopedFileSizeLimit(qint64) {}
ScopedFileSizeLimit::~ScopedFileSizeLimit() {}
#endif

#ifdef Q_OS_WIN
ScopedFileHold::ScopedFileHold(const QString& path)
{
    // Sharing is for reading alone: while the handle is open, others can read the file but not
    // write, delete or rename it. The file must already exist.
    const HANDLE h = CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed open is stored as null, so release() has a single value to test for.
    handle_ = h == INVALID_HANDLE_VALUE ? nullptr : h;
}

void ScopedFileHold::release()
{
    if (handle_)
        CloseHandle(static_cast<HANDLE>(handle_));
    // Clearing the handle lets the destructor call release() again after a test has already done
    // so.
    handle_ = nullptr;
}
#else
ScopedFileHold::ScopedFileHold(const QString&) {}
void ScopedFileHold::release() {}
#endif

ScopedFileHold::~ScopedFileHold()
{
    release();
}

void AddScreenRows()
{
    // Meant to be called from a test's _data function; the test then fetches "screen" as a QSize.
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("3840x2160") << QSize(3840, 2160);
}

QByteArray gbk(const char* utf8)
{
    return G(utf8);
}

QList<StopOutcome> LinesStop(const QByteArray& lines)
{
    // Empty bytes give no stop at all. Otherwise the prize is the trimmed text while the lines
    // keep their line ends: "A\r\n" gives the prize "A" and the lines "A\r\n".
    if (lines.isEmpty())
        return {};
    StopOutcome stop;
    stop.kind = DrawKind::Grid;
    stop.when = QDateTime(QDate(2013, 3, 24), QTime(9, 5, 7));
    stop.prize = lines.trimmed();
    stop.lines = lines;
    return {stop};
}

} // namespace xl::testing
