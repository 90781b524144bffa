#pragma once
// "开场检查": what the organiser makes sure of before the show, one line
// each: the stage's screen, a test sound heard, the presenter remote's keys,
// the check-ins, the disks' free space, the look and music, the seal. The
// facts are read from the data folder and the system, never written (only
// the organiser's own choice of the stage's screen is saved, through the
// setting the draws read); the window that shows them is a thin view.
#include "runtime/files.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <functional>

class QScreen;

namespace xl {

class DrawMusic;

enum class PreShowItem { Screen, Sound, Keys, CheckIn, Disk, LookAndMusic, Seal };
inline constexpr int kPreShowItemCount = 7;
// "放映屏幕", "测试声音", "翻页笔", "签到", "磁盘空间", "外观和音乐", "封存".
QString PreShowItemName(PreShowItem item);

struct PreShowLine {
    bool done = false;
    QString fact; // what stands now, e.g. "放映到 屏幕 2（1920×1080）"
    QString todo; // what the organiser does about it; empty when done
    // "✓ 已就绪" or "! 待处理": the state in words, not in colour alone.
    QString StateText() const;
    bool operator==(const PreShowLine&) const = default;
};

// Below this much free space a folder the draws write to is a line to do.
inline constexpr qint64 kLowDiskBytes = 500LL * 1024 * 1024;
// "320 MB", "12.3 GB" (binary units, the point whatever the locale).
QString DiskSizeText(qint64 bytes);

// A key of a presenter remote as the key box shows it, and what a draw
// window does with it.
struct PresenterKeyCap {
    int key; // Qt::Key
    QString caption; // "PageDown", "B", "."
    QString meaning; // "开始 / 停止", "抽奖窗口不用"
};
// The keys remotes send: "next" and "back" (PageDown/PageUp, or the arrows),
// the slideshow key (F5, then Esc) and the blank-screen key (B or ".").
const QList<PresenterKeyCap>& PresenterKeyCaps();
// What a draw window does with a key, by the draws' own rule (kit/presenter_keys.h).
QString PresenterKeyMeaning(int key);
// A key's name as the organiser reads it ("PageDown", "空格").
QString PresenterKeyName(int key);
// Whether the draws start and stop with the key (the remote's "next").
bool StartsAndStops(int key);

class PreShowCheck : public QObject {
    Q_OBJECT
public:
    // Free bytes on the disk of a folder, -1 when unknown (tests answer for
    // a full disk).
    using FreeSpace = std::function<qint64(const QString& folder)>;
    explicit PreShowCheck(FreeSpace freeSpace = {}, QObject* parent = nullptr);
    ~PreShowCheck() override;

    const PreShowLine& line(PreShowItem item) const { return lines_[size_t(item)]; }
    bool allDone() const;
    int doneCount() const;

    // Reads every fact of the data folder and the system again; the test
    // sound heard and the keys pressed are kept.
    void Refresh();

    // The screens a stage can be put on (the laptop's own is not one).
    QList<QScreen*> Projectors() const;
    // The organiser's choice: a projector by its screen, or null for the
    // laptop's own screen alone ("只用本机屏幕"). Saved where the draws read it.
    WriteResult ChooseStageScreen(QScreen* projector);

    // Plays the reveal sound as a draw plays it (the organiser's reveal
    // music, or the built-in sound).
    void PlayTestSound();
    // "听到了": after the sound was played.
    void ConfirmSoundHeard();
    bool soundPlayed() const { return played_; }

    // A key pressed in the key box.
    void NoteKey(int key);
    bool KeySeen(int key) const { return keys_.contains(key); }
    // The keys pressed, in the order first pressed.
    const QList<int>& keysPressed() const { return keyOrder_; }

signals:
    // A line now reads otherwise.
    void lineChanged(xl::PreShowItem item);
    void keyNoted(int key);

private:
    void Set(PreShowItem item, PreShowLine line);
    void ReadScreen();
    void ReadCheckIn();
    void ReadDisk();
    void ReadLookAndMusic();
    void ReadSeal();
    void ShowSound();
    void ShowKeys();

    FreeSpace freeSpace_;
    std::array<PreShowLine, kPreShowItemCount> lines_;
    DrawMusic* music_ = nullptr;
    bool played_ = false;
    bool heard_ = false;
    QString playedWhat_;
    QString fellBack_;
    QSet<int> keys_;
    QList<int> keyOrder_;
};

} // namespace xl
