#pragma once
// The program's contact points with the outside world: message boxes, the
// open-file dialog, sound, the clock, HTTP, the shell and the desktop. Each is
// a small interface with a real implementation in the platform layer
// (platform/platform_services.cpp) and a test double (tests/support/fakes.h).
// The free functions below are what the rest of the program calls.
#include "runtime/text.h"

#include <QDateTime>
#include <QString>

#include <functional>

#include <cstdint>
#include <memory>

class QObject;
class QWidget;

namespace xl {

// Points the desktop folder elsewhere (tests, portable use).
inline constexpr const char* kDesktopDirEnv = "XINGLAN_DESKTOP_DIR";

// The window property in which a draw window keeps the scale of its stage
// (1 at the design size, more on big screens); messages shown over the
// window grow by it.
inline constexpr const char* kDesignFactorProperty = "designFactor";

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // buttons 0: OK; 1: OK and Cancel. Returns 0 for OK, 1 for Cancel,
    // Escape or the close box.
    virtual int Show(const Text& text, int buttons, const Text& title) = 0;
    // A question with buttons of its own, in this order (GBK texts; the
    // first is the default): the index of the button chosen, or `escape`
    // for Escape or the close box.
    virtual int Ask(const Text& text, const TextList& buttons, int escape, const Text& title) = 0;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Open-file dialog; returns the chosen file's path or an empty string.
    virtual QString OpenFile(const QString& title, const QString& filter) = 0;
    // Save-file dialog starting at `suggested`; the chosen path or "".
    virtual QString SaveFile(const QString& title, const QString& suggested, const QString& filter) = 0;
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void PlayWave(const QString& path) = 0;
    // count > 0 plays that often, 0 only stops the current MP3, < 0 repeats
    // without end; at `volume` per cent of full (the built-in sounds: 100).
    // The organiser's music (MP3, WAV or OGG) plays here too.
    virtual void PlayMp3(int count, const QString& path, int volume) = 0;
    virtual void StopSound() = 0;
    // Told, on the thread that set it, when a file given to PlayMp3 could
    // not be opened or decoded by the system's players (a format they lack,
    // a damaged file): the caller may play something else in its place.
    using MusicFailed = std::function<void(const QString& path)>;
    virtual void SetMusicFailed(MusicFailed told) { (void)told; }
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() = 0;
    virtual std::uint32_t UptimeMs() = 0;
};

struct HttpResult {
    bool ok = false; // a complete 2xx answer arrived
    int status = 0; // HTTP status, 0 when none arrived
    QByteArray body;
    QString error; // one plain sentence when !ok
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // One GET past every cache. Waits in a local event loop (the windows stay
    // painted) for at most timeoutMs and reads at most maxBytes of body.
    virtual HttpResult Get(const QString& url, int timeoutMs, qint64 maxBytes) = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    virtual void Open(const QString& target) = 0;
};

class Desktop {
public:
    virtual ~Desktop() = default;
    // The user's desktop folder (no trailing separator); empty when unknown.
    virtual QString DesktopFolder() = 0;
    virtual int ScreenWidth() = 0;
};

struct Services {
    MessageBoxes* messages = nullptr;
    FileDialogs* fileDialogs = nullptr;
    SoundOutput* sound = nullptr;
    Clock* clock = nullptr;
    HttpClient* http = nullptr;
    Shell* shell = nullptr;
    Desktop* desktop = nullptr;
};

// The services in force: the real implementations, which the platform layer
// puts in place before main, or the ones a test put in their place.
Services& CurrentServices();
// Replaces the services for the life of the object (tests), restoring the
// earlier ones afterwards. Null members keep the current service.
class ScopedServices {
public:
    explicit ScopedServices(const Services& replacement);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services saved_;
};

// The window message boxes are shown over (and take their scale from), while
// one is set: a draw's console while its stage is on a projector, so that no
// question ever shows to the hall. None: the active window. The owner is
// forgotten when it is destroyed.
void SetDialogOwner(QObject* owner);
QObject* DialogOwner();

// While one is set and no owner is: the control a question is about (a
// widget), so that its message box opens as a small box beside it rather
// than in the middle of the stage. Forgotten when it is destroyed.
void SetDialogAnchor(QObject* anchor);
QObject* DialogAnchor();
// Sets the anchor for the life of the object, restoring the earlier one.
class ScopedDialogAnchor {
public:
    explicit ScopedDialogAnchor(QObject* anchor);
    ~ScopedDialogAnchor();
    ScopedDialogAnchor(const ScopedDialogAnchor&) = delete;
    ScopedDialogAnchor& operator=(const ScopedDialogAnchor&) = delete;

private:
    QObject* saved_;
};

// The runtime operations, as the rest of the program calls them.
int ShowMessage(const Text& text, int buttons = 0, const Text& title = {});
int AskMessage(const Text& text, const TextList& buttons, int escape, const Text& title = {});
QString OpenFileDialog(const QString& title, const QString& filter);
QString SaveFileDialog(const QString& title, const QString& suggested, const QString& filter);
void PlayWave(const QString& path);
void PlayMp3(int count, const QString& path, int volume = 100);
void StopSound();
void SetMusicFailed(SoundOutput::MusicFailed told);
void ShellOpen(const QString& target);
// Desktop folder followed by a separator; empty when it cannot be determined.
// During a rehearsal ("彩排") it is the rehearsal's own desktop (below).
QString GetDesktopDirectory();

// A rehearsal writes nothing where the evening's files are: while a rehearsal
// folder is set, the desktop the draws save their results and records to (and
// read earlier results back from) is its "桌面" subfolder, and the draws'
// journals and the event mark lie in the folder itself (data/paths.h,
// WorkFolder). Empty: no rehearsal. Set by data/rehearsal.h only.
void SetRehearsalFolder(const QString& folder);
QString RehearsalFolder();
int GetScreenWidth();
HttpResult HttpGet(const QString& url, int timeoutMs = 10000, qint64 maxBytes = 4 * 1024 * 1024);

// Tells the user that a file could not be written, naming it. Used in place
// of a success message when a write fails.
// `reason` says why, in one plain sentence, when it is known.
void TellWriteFailed(const QString& path, const QString& reason = {});

} // namespace xl
