#pragma once
// Test doubles for the platform services and a fixture that gives each test
// its own program folder and desktop, with every dialog answered by script.
#include "data/program_state.h"
#include "data/stop_outcome.h"
#include "runtime/services.h"

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QThread>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace xl::testing {

struct ShownMessage {
    QString text; // decoded from GBK, "\r\n" kept
    int buttons = 0; // 0 or 1 as ShowMessage takes them; -1 for a question of its own buttons
    QString title;
    QStringList choices; // the buttons of such a question, in order
};

class FakeMessages final : public MessageBoxes {
public:
    int Show(const Text& text, int buttons, const Text& title) override;
    int Ask(const Text& text, const TextList& buttons, int escape, const Text& title) override;
    QList<ShownMessage> shown;
    QList<int> answers; // answers in order (a button's index); 0 (OK, the first button) when exhausted
    std::function<void()> onShow; // runs before the answer is returned
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

class FakeFileDialogs final : public FileDialogs {
public:
    QString OpenFile(const QString& title, const QString& filter) override;
    QString SaveFile(const QString& title, const QString& suggested, const QString& filter) override;
    QStringList answers; // paths in order, for open and save alike; "" (cancel) when exhausted
    QStringList filters; // filters asked with
    QStringList suggestions; // paths suggested by save dialogs
};

class FakeSound final : public SoundOutput {
public:
    void PlayWave(const QString& path) override;
    void PlayMp3(int count, const QString& path, int volume) override;
    void StopSound() override;
    void SetMusicFailed(MusicFailed told) override { refuse = std::move(told); }
    // "wave:<file name>", "mp3:<count>:<file name>" ("…@<volume>" below
    // full volume), "stop".
    QStringList events;
    // What the players would call on a file they cannot play.
    MusicFailed refuse;
};

// Players that take `delayMs` for every call, as a sound device that is slow
// to open or to drain does; they note each call and the thread it ran on.
class SlowSound final : public SoundOutput {
public:
    explicit SlowSound(int delayMs) : delayMs_(delayMs) {}
    void PlayWave(const QString& path) override;
    void PlayMp3(int count, const QString& path, int volume) override;
    void StopSound() override;
    // As FakeSound's; safe to read from any thread.
    QStringList events() const;
    bool ranOnlyOn(const QThread* thread) const;

private:
    void Note(const QString& event);
    int delayMs_;
    mutable QMutex mutex_;
    QStringList events_;
    QList<const QThread*> threads_;
};

class FakeClock final : public Clock {
public:
    QDateTime Now() override { return now; }
    std::uint32_t UptimeMs() override { return uptime; }
    QDateTime now = QDateTime(QDate(2013, 3, 24), QTime(9, 5, 7));
    std::uint32_t uptime = 123456;
};

class FakeShell final : public Shell {
public:
    void Open(const QString& target) override { opened.append(target); }
    QStringList opened;
};

class FakeDesktop final : public Desktop {
public:
    QString DesktopFolder() override { return folder; }
    int ScreenWidth() override { return screenWidth; }
    QString folder;
    int screenWidth = 1366;
};

// A fresh program folder (RunDirectory) with the data folders, a desktop
// folder, fake services installed and the program state reset. One per test.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    QString runDir() const { return run_.path(); }
    QString desktopDir() const { return desktop_.path(); }
    // Writes a GBK file under the program folder; `utf8Relative` uses "/" or "\".
    void writeRunFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readRunFile(const QString& relative) const;
    QByteArray readDesktopFile(const QString& name) const;
    QStringList desktopFiles() const;
    // True when the desktop holds no results, only the draw record that
    // files the openings not saved as discarded.
    bool onlyDiscardedOnDesktop() const;
    // A folder path that can never be created or written, not even by root
    // (it lies under a regular file).
    QString unwritableFolder() const;

    // The program-wide state the test hands to the pages, windows and draws.
    ProgramState state;
    FakeMessages messages;
    FakeFileDialogs fileDialogs;
    FakeSound sound;
    FakeClock clock;
    FakeShell shell;
    FakeDesktop desktop;

private:
    QTemporaryDir run_;
    QTemporaryDir desktop_;
    std::unique_ptr<ScopedServices> scope_;
};

// Makes every write of this process beyond `bytes` per file fail with "file
// too large", as a full disk would, for the life of the object (POSIX; a
// no-op elsewhere, where `active()` is false).
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(qint64 bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
    bool active() const { return active_; }

private:
    bool active_ = false;
    qint64 savedCurrent_ = 0;
    qint64 savedMaximum_ = 0;
};

// Keeps a file open the way Excel keeps a workbook it shows: others may read
// it but neither write, replace nor delete it, for the life of the object or
// until release(). Windows only (POSIX has no such locks): elsewhere
// `active()` is false.
class ScopedFileHold {
public:
    explicit ScopedFileHold(const QString& path);
    ~ScopedFileHold();
    ScopedFileHold(const ScopedFileHold&) = delete;
    ScopedFileHold& operator=(const ScopedFileHold&) = delete;
    bool active() const { return handle_ != nullptr; }
    void release();

private:
    void* handle_ = nullptr;
};

// The control of that objectName (UTF-8) under `parent`; stops the test run
// when there is none.
template <typename W>
W* FindControl(QObject& parent, const char* name)
{
    W* w = parent.findChild<W*>(QString::fromUtf8(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Data rows "screen" (QSize) of the screens the draw windows are checked
// at: 1366x768, 1920x1080 and 3840x2160.
void AddScreenRows();

// GBK bytes of a UTF-8 literal (shorthand for tests).
QByteArray gbk(const char* utf8);

// Result lines as one grid stop of 2013-03-24 09:05:07 (its workbook row
// names the lines, trimmed, as the prize), for saves that care about lines.
QList<StopOutcome> LinesStop(const QByteArray& lines);

} // namespace xl::testing
