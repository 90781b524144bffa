#pragma once
// The organiser's own music for the draws: one piece per phase (waiting,
// rolling, reveal) for every draw, and for a round of the prize plan (by its
// 奖项) its own rolling and reveal music. The files lie in the data folder's
// "音乐" folder, copied there through the one write path; their names and
// volumes are settings (section "音乐"). Nothing chosen: the draws play
// their built-in sounds, exactly as they always did.
//
// The draws say only which of their moments has come (a DrawCue); what
// plays then is decided here, once, for all three. A chosen file is checked
// before it reaches the player, by its size and by its first and last bytes
// only (never read whole at a cue): a file that is missing, a folder, too
// large, not MP3, WAV or OGG, or cut short is not played; the built-in sound
// plays in its place and the draw's music says so once (DrawMusic::fellBack).
#include "runtime/files.h"
#include "runtime/text.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class QTimer;

namespace xl {

enum class MusicPhase { Waiting, Rolling, Reveal };
inline constexpr int kMusicPhaseCount = 3;
// "等待音乐", "滚动音乐", "揭晓音乐".
QString MusicPhaseName(MusicPhase phase);

struct MusicChoice {
    QString file; // in the music folder; empty: the built-in sounds
    int volume = 100; // per cent
    bool chosen() const { return !file.isEmpty(); }
    bool operator==(const MusicChoice&) const = default;
};

// A round's own music for one phase (rolling or reveal).
struct RoundMusic {
    QString round; // the round's 奖项, e.g. 特等奖
    MusicPhase phase = MusicPhase::Rolling;
    MusicChoice choice;
    bool operator==(const RoundMusic&) const = default;
};

// RunDirectory + "\音乐".
QString MusicFolder();

// The setting "轮次": entries "<round>/<phase>/<file>/<volume>" joined by
// "|" (phase 1 rolling, 2 reveal; "%", "/" and "|" in a round's name as
// "%25", "%2F", "%7C"). Entries that do not read are left out.
QList<RoundMusic> RoundMusicFrom(const QString& text);
QString RoundMusicText(const QList<RoundMusic>& rounds);

// The choices as saved: every draw's for a phase, and a round's own (not
// chosen when the round has none).
MusicChoice SavedMusic(MusicPhase phase);
MusicChoice SavedRoundMusic(const QString& round, MusicPhase phase);
// An empty file takes the choice back.
WriteResult SaveMusic(MusicPhase phase, const MusicChoice& choice);
WriteResult SaveRoundMusic(const QString& round, MusicPhase phase, const MusicChoice& choice);
// What a cue of `phase` plays in `round` (empty: no round): the round's
// own, else the phase's (not chosen: the built-in sound).
MusicChoice MusicFor(MusicPhase phase, const QString& round);

// ---- the file check -------------------------------------------------------

enum class MusicFormat { Mp3, Wav, Ogg };
// The largest music file taken, and how much of its start and end is read
// to check it.
inline constexpr qint64 kMaxMusicBytes = 40LL * 1024 * 1024;
inline constexpr qint64 kMusicProbeBytes = 64 * 1024;

struct MusicCheck {
    bool ok = false;
    MusicFormat format = MusicFormat::Mp3;
    QString problem; // one sentence naming the file, when !ok
};
// By content, not by the name's extension.
MusicCheck CheckMusicFile(const QString& path);
// Checks the organiser's file and copies it into the music folder (under
// its own name, made plain; a different file of that name already there
// keeps its name and the new one gets " (2)" and so on). The name in the
// music folder, or empty with `error` set.
QString TakeMusicFile(const QString& path, QString* error);

// ---- the cues of the draws ------------------------------------------------

enum class DrawCue {
    WheelOpening, // the first announcement, 200 ms after the window opens
    WheelWindUp, // the wind-up of a spin
    WheelRun, // the pointer's run (the rolling music carries on into it)
    WheelAnnounce, // a spin's prize announced
    GridOpening,
    GridRun,
    GridStop,
    RosterOpening,
    RosterRoll,
    RosterStop,
};

// The built-in sound of a cue and the phase it belongs to.
struct CueSound {
    MusicPhase phase;
    const char* file; // in the Music folder; null: nothing built in
    bool wave; // PlayWave; else PlayMp3 `count` times
    int count;
    bool stopsFirst; // all sound is stopped before it
    bool carriesOn; // a chosen piece of its phase already playing goes on
};
const CueSound& CueSoundOf(DrawCue cue);

// The music of one draw window's opening.
class DrawMusic : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Plays what `cue` calls for in the round `round` (GBK 奖项; empty for
    // none): the organiser's music, looped while waiting or rolling and once
    // at a reveal, at its volume; else the built-in sound.
    void Play(DrawCue cue, const Text& round = {});
    // The next reveal cue plays `ms` from now instead of at once (the stage
    // slows down onto the result first); any other cue meanwhile takes its
    // place. 0: at once.
    void HoldReveal(int ms);

signals:
    // A chosen file could not be played and the built-in sound played
    // instead: said once per file and opening, for the organiser only.
    void fellBack(const QString& sentence);

private:
    // The players could not play `path`: told once, the built-in sound of
    // the cue that asked for it plays instead, and the file is not given to
    // them again in this opening.
    void Failed(const QString& path);
    static QString Unplayable(const QString& path);
    void Tell(const QString& path, MusicPhase phase, const QString& problem);
    void PlayBuiltIn(const CueSound& sound);

    QString playing_; // the chosen file a carrying-on cue lets play on
    MusicPhase playingPhase_ = MusicPhase::Waiting;
    DrawCue playingCue_ = DrawCue::RosterOpening;
    QSet<QString> told_;
    int revealHoldMs_ = 0;
    QTimer* heldReveal_ = nullptr; // a reveal held back, while it waits
    QSet<QString> unplayable_;
};

} // namespace xl
