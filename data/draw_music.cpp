/*
 * Decides what sounds at each moment of a draw: the organiser's chosen piece if its bytes pass a
 * check, otherwise the built-in sound. A cue is looked up in a fixed table, its phase and round
 * lead to a saved choice, and the checked file goes to the player; a refusal reported later comes
 * back and leads to the same fallback. Choices live in the program settings as GBK text and are
 * converted on each read and write. Files enter the music folder through the same check, under
 * names the settings format can hold. Check results are shared by the whole process, while what is
 * playing, told or refused belongs to one DrawMusic.
 */
#include "data/draw_music.h"

#include "data/paths.h"
#include "data/program_settings.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <array>

namespace xl {

namespace {

// Indexed by the numeric value of MusicPhase, as are the volumes below, so both lists must keep
// the enum's order.
constexpr std::array<Setting, kMusicPhaseCount> kFileSettings{Setting::MusicWaiting, Setting::MusicRolling,
                                                              Setting::MusicReveal};
constexpr std::array<Setting, kMusicPhaseCount> kVolumeSettings{
    Setting::MusicWaitingVolume, Setting::MusicRollingVolume, Setting::MusicRevealVolume};

QString SettingText(Setting which)
{
    return FromGbk(ProgramSettings::Current().TextOf(which)).trimmed();
}

// Text that is not a whole number, empty text included, gives full volume; numbers are brought
// into range, so "150" reads as 100 and "-5" as 0.
int VolumeFrom(const QString& text)
{
    bool ok = false;
    const int volume = text.toInt(&ok);
    return ok ? std::clamp(volume, 0, 100) : 100;
}

// Tests the GBK form, which is the form the settings store. Names read back and names about to be
// created pass the same test.
bool PlainName(const QString& name)
{
    return !name.isEmpty() && IsSafeFileName(ToGbk(name));
}

// The percent sign has to go first, or the "%" of a fresh "%2F" would be escaped again. "A/B%"
// becomes "A%2FB%25".
QString Escaped(QString round)
{
    return round.replace(QLatin1Char('%'), QStringLiteral("%25"))
        .replace(QLatin1Char('/'), QStringLiteral("%2F"))
        .replace(QLatin1Char('|'), QStringLiteral("%7C"));
}

// Undoes Escaped in reverse: "%25" comes last, so a stored "%252F" returns as the literal text
// "%2F" and not as a slash.
QString Unescaped(QString round)
{
    return round.replace(QStringLiteral("%2F"), QStringLiteral("/"), Qt::CaseInsensitive)
        .replace(QStringLiteral("%7C"), QStringLiteral("|"), Qt::CaseInsensitive)
        .replace(QStringLiteral("%25"), QStringLiteral("%"));
}

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString MusicPhaseName(MusicPhase phase)
{
    switch (phase) {
    case MusicPhase::Waiting: return QStringLiteral("等待音乐");
    case MusicPhase::Rolling: return QStringLiteral("滚动音乐");
    case MusicPhase::Reveal: break;
    }
    return QStringLiteral("揭晓音乐");
}

QString MusicFolder()
{
    return RunPathU8("\\音乐");
}

// Splits first and unescapes afterwards, so a "/" or "|" belonging to a round's name is never
// taken for a separator. A bad entry is dropped alone and the others still count.
// "A%2FB/2/x.mp3/80" gives round "A/B" the reveal piece x.mp3 at volume 80.
QList<RoundMusic> RoundMusicFrom(const QString& text)
{
    QList<RoundMusic> rounds;
    for (const QString& entry : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList fields = entry.split(QLatin1Char('/'));
        if (fields.size() != 4)
            continue;
        RoundMusic music;
        music.round = Unescaped(fields[0]).trimmed();
        const QString phase = fields[1].trimmed();
        if (phase != QLatin1String("1") && phase != QLatin1String("2"))
            continue;
        music.phase = phase == QLatin1String("1") ? MusicPhase::Rolling : MusicPhase::Reveal;
        music.choice.file = fields[2].trimmed();
        music.choice.volume = VolumeFrom(fields[3].trimmed());
        if (music.round.isEmpty() || !PlainName(music.choice.file))
            continue;
        rounds.append(music);
    }
    return rounds;
}

// Leaves out what the format cannot express or RoundMusicFrom would drop: no round, no file, or
// the waiting phase, which has no number. The file name is written unescaped, so it must not
// contain a separator.
QString RoundMusicText(const QList<RoundMusic>& rounds)
{
    QStringList entries;
    for (const RoundMusic& m : rounds) {
        if (m.round.isEmpty() || !m.choice.chosen() || m.phase == MusicPhase::Waiting)
            continue;
        // In one pass: the escapes of the round must not be read as places.
        entries << QStringLiteral("%1/%2/%3/%4")
                       .arg(Escaped(m.round), QString::number(m.phase == MusicPhase::Rolling ? 1 : 2), m.choice.file,
                            QString::number(m.choice.volume));
    }
    return entries.join(QLatin1Char('|'));
}

// A stored name that fails PlainName leaves the choice empty, which callers take as the built-in
// sound.
MusicChoice SavedMusic(MusicPhase phase)
{
    MusicChoice choice;
    const QString file = SettingText(kFileSettings[size_t(phase)]);
    if (PlainName(file))
        choice.file = file;
    choice.volume = VolumeFrom(SettingText(kVolumeSettings[size_t(phase)]));
    return choice;
}

MusicChoice SavedRoundMusic(const QString& round, MusicPhase phase)
{
    for (const RoundMusic& m : RoundMusicFrom(SettingText(Setting::MusicRounds))) {
        // Stored rounds were trimmed when read, so the argument is trimmed too. If a round and
        // phase appear twice, the first entry wins.
        if (m.round == round.trimmed() && m.phase == phase)
            return m.choice;
    }
    return {};
}

// File and volume are separate settings written in turn; when the file cannot be saved, the volume
// is left alone. Taking a choice back also empties the volume, which later reads as 100.
WriteResult SaveMusic(MusicPhase phase, const MusicChoice& choice)
{
    ProgramSettings& settings = ProgramSettings::Current();
    const WriteResult file = settings.SaveText(kFileSettings[size_t(phase)], ToGbk(choice.file));
    if (!file)
        return file;
    return settings.SaveText(kVolumeSettings[size_t(phase)],
                             ToGbk(choice.chosen() ? QString::number(std::clamp(choice.volume, 0, 100)) : QString()));
}

WriteResult SaveRoundMusic(const QString& round, MusicPhase phase, const MusicChoice& choice)
{
    QList<RoundMusic> rounds = RoundMusicFrom(SettingText(Setting::MusicRounds));
    // Removing all matches before appending leaves at most one entry per round and phase. With
    // nothing chosen, the removal alone takes the choice back.
    rounds.removeIf([&](const RoundMusic& m) { return m.round == round.trimmed() && m.phase == phase; });
    if (choice.chosen())
        rounds.append({round.trimmed(), phase, choice});
    return ProgramSettings::Current().SaveText(Setting::MusicRounds, ToGbk(RoundMusicText(rounds)));
}

// Waiting music goes straight to the phase's choice, because rounds store only rolling and reveal
// pieces.
MusicChoice MusicFor(MusicPhase phase, const QString& round)
{
    if (!round.trimmed().isEmpty() && phase != MusicPhase::Waiting) {
        const MusicChoice own = SavedRoundMusic(round, phase);
        if (own.chosen())
            return own;
    }
    return SavedMusic(phase);
}

// ---- the file check -------------------------------------------------------

namespace {

// Each byte passes through quint8 because a signed char of 0x80 or more would spread its sign into
// the higher bits. Callers must have checked that the bytes exist.
quint32 Le32(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
        | quint32(quint8(b[at + 3])) << 24;
}

quint16 Le16(const QByteArray& b, qsizetype at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

// Near the end of the file fewer bytes than asked come back, and none after a failed seek, so
// callers go by the size of the result.
QByteArray ReadAt(QFile& file, qint64 at, qint64 length)
{
    if (at < 0 || !file.seek(at))
        return {};
    return file.read(length);
}

// The length of the MPEG audio frame whose header starts at `at`, 0 when
// no frame header is there.
int Mp3FrameLength(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    const quint8 b0 = quint8(b[at]), b1 = quint8(b[at + 1]), b2 = quint8(b[at + 2]);
    // A frame opens with eleven set bits: the whole first byte and the top three bits of the
    // second.
    if (b0 != 0xFF || (b1 & 0xE0) != 0xE0)
        return 0;
    const int version = (b1 >> 3) & 3; // 0: 2.5, 2: 2, 3: 1
    const int layer = (b1 >> 1) & 3; // 1: III, 2: II, 3: I
    const int rateIndex = b2 >> 4;
    const int sampleIndex = (b2 >> 2) & 3;
    // Reserved values and bit rates that give no computable length are refused here, which also
    // keeps the table indexes below within bounds.
    if (version == 1 || layer == 0 || rateIndex == 0 || rateIndex == 15 || sampleIndex == 3)
        return 0;
    static const int kV1[3][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384}, // II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}, // III
    };
    static const int kV2[2][15] = {
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256}, // I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}, // II, III
    };
    static const int kRates[3] = {44100, 48000, 32000};
    const bool v1 = version == 3;
    const int layerIndex = 3 - layer; // 0: I, 1: II, 2: III
    const int kbps = v1 ? kV1[layerIndex][rateIndex] : kV2[layerIndex == 0 ? 0 : 1][rateIndex];
    // The listed rates are those of MPEG 1; version 2 halves them and 2.5 quarters them, so 44100
    // becomes 22050 or 11025.
    const int rate = kRates[sampleIndex] / (v1 ? 1 : version == 2 ? 2 : 4);
    const int padding = (b2 >> 1) & 1;
    if (layerIndex == 0)
        return (12 * kbps * 1000 / rate + padding) * 4;
    // MPEG 1 layer III at 128 kbps and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418
    // with padding. Layer III of the lower versions holds half the samples per frame, hence 72.
    const int factor = layerIndex == 2 && !v1 ? 72 : 144;
    return factor * kbps * 1000 / rate + padding;
}

// The end of a run of at least `needed` frames that starts at `at`, or -1.
// The run is followed as far as the bytes go; its last frame may end
// beyond them.
qsizetype Mp3RunEnd(const QByteArray& b, qsizetype at, int needed)
{
    int frames = 0;
    qsizetype pos = at;
    while (pos + 4 <= b.size()) {
        const int length = Mp3FrameLength(b, pos);
        // Covers the 0 that means no header, so each turn that goes on moves the position forward.
        if (length < 21)
            break;
        ++frames;
        pos += length;
    }
    // The position may lie past the end of the bytes, and CheckMp3 relies on that to notice a last
    // frame that was cut off.
    return frames >= needed ? pos : -1;
}

QString CheckMp3(QFile& file, qint64 size, const QString& shown)
{
    QByteArray head = ReadAt(file, 0, kMusicProbeBytes);
    qint64 audio = 0;
    if (head.startsWith("ID3") && head.size() >= 10) {
        // The tag's size bytes carry seven bits each: 0, 0, 2, 1 means 2 * 128 + 1 = 257, so the
        // sound starts at 10 + 257 = 267. A flagged footer adds ten more.
        const qint64 tag = (qint64(quint8(head[6]) & 0x7F) << 21) | (qint64(quint8(head[7]) & 0x7F) << 14)
            | (qint64(quint8(head[8]) & 0x7F) << 7) | qint64(quint8(head[9]) & 0x7F);
        audio = 10 + tag + ((quint8(head[5]) & 0x10) ? 10 : 0);
        if (audio >= size)
            return QStringLiteral("这个 MP3 文件不完整（只有标签，没有声音）：%1").arg(shown);
        // The probe is read again from behind the tag, since a large tag, such as one with a
        // picture, could fill the first one entirely.
        head = ReadAt(file, audio, kMusicProbeBytes);
    }
    // The first frames lie at the start of the sound, maybe after some padding.
    const qsizetype search = std::min<qsizetype>(head.size(), 4096);
    bool found = false;
    // Three frames in a row are asked for because bytes that look like a single header can turn up
    // by chance in other data.
    for (qsizetype at = 0; at < search && !found; ++at)
        found = Mp3RunEnd(head, at, 3) >= 0;
    if (!found)
        return QStringLiteral("这个文件不是能播放的 MP3 音乐：%1").arg(shown);
    // The end: the last frames must be whole.
    const qint64 tailStart = std::max(audio, size - kMusicProbeBytes);
    // The tail starts no earlier than the sound, so bytes of the opening tag are not searched for
    // frames.
    const QByteArray tail = ReadAt(file, tailStart, kMusicProbeBytes);
    for (qsizetype at = 0; at + 4 <= tail.size(); ++at) {
        const qsizetype end = Mp3RunEnd(tail, at, 3);
        if (end < 0)
            continue;
        // With 100000 bytes the tail starts at 34464; a last frame that begins at 99800 and needs
        // 417 bytes would end at 100217, so the file was cut. A run that stops earlier, as before
        // a closing tag, passes.
        if (tailStart + end > size)
            return QStringLiteral("这个 MP3 文件不完整（文件被截断了）：%1").arg(shown);
        return {};
    }
    // Too short for three frames at its end: the frames found at the start
    // are all there is.
    return {};
}

QString CheckWav(QFile& file, qint64 size, const QString& shown)
{
    const QByteArray head = ReadAt(file, 0, kMusicProbeBytes);
    bool format = false;
    // The first chunk follows the twelve bytes of "RIFF", size and "WAVE" that CheckMusicFile has
    // already matched.
    qsizetype at = 12;
    while (at + 8 <= head.size()) {
        const QByteArray id = head.mid(at, 4);
        const quint32 length = Le32(head, at + 4);
        if (id == "fmt ") {
            // The sixteen basic bytes of the format must be declared and must lie inside the
            // probe, or the reads below would run past it.
            if (length < 16 || at + 8 + 16 > head.size())
                break;
            const int channels = Le16(head, at + 10);
            const quint32 rate = Le32(head, at + 12);
            const int bits = Le16(head, at + 22);
            format =
                Le16(head, at + 8) != 0 && channels >= 1 && channels <= 8 && rate >= 1000 && rate <= 384000 && bits > 0;
            if (!format)
                return QStringLiteral("这个 WAV 文件的格式读不出来：%1").arg(shown);
        } else if (id == "data") {
            // Sound data counts only after a readable format chunk; the other order is reported as
            // unreadable.
            if (!format)
                break;
            // Measured against the file's real size, not the probe: a data chunk at 36 in a file
            // of 1044 bytes has 1044 - 44 = 1000 bytes, so a declared 2000 means a cut file.
            const qint64 present = size - (at + 8);
            if (present <= 0)
                return QStringLiteral("这个 WAV 文件没有声音：%1").arg(shown);
            // A stream's writer may leave the length open.
            if (length != 0xFFFFFFFFu && length != 0 && qint64(length) > present)
                return QStringLiteral("这个 WAV 文件不完整（文件被截断了）：%1").arg(shown);
            return {};
        }
        at += 8 + length + (length & 1);
    }
    // No sound data was reached. If the next chunk header would lie past the end of the file, the
    // file is called cut short, otherwise unreadable.
    if (at + 8 > size)
        return QStringLiteral("这个 WAV 文件不完整（文件被截断了）：%1").arg(shown);
    return QStringLiteral("这个 WAV 文件的格式读不出来：%1").arg(shown);
}

QString CheckOgg(QFile& file, qint64 size, const QString& shown)
{
    const QByteArray head = ReadAt(file, 0, 512);
    // The first page opens the stream and carries the codec's header.
    if (head.size() < 28 + 8 || quint8(head[4]) != 0 || !(quint8(head[5]) & 0x02))
        return QStringLiteral("这个 OGG 文件读不出来：%1").arg(shown);
    // The page header is 27 bytes plus a segment table whose length is in byte 26; with one
    // segment the codec's packet starts at 28.
    const qsizetype packet = 27 + quint8(head[26]);
    const QByteArray codec = head.mid(packet, 8);
    if (!codec.startsWith("\x01vorbis") && !codec.startsWith("OpusHead"))
        return QStringLiteral("这个 OGG 文件不是 Vorbis 或 Opus 音乐：%1").arg(shown);
    // The last page must be whole and end the stream.
    const qint64 tailStart = std::max<qint64>(0, size - kMusicProbeBytes);
    // A page is at most 27 + 255 + 255 * 255 = 65307 bytes, so a last page that ends the file fits
    // whole into the 65536 bytes read.
    const QByteArray tail = ReadAt(file, tailStart, kMusicProbeBytes);
    const qsizetype last = tail.lastIndexOf("OggS");
    if (last >= 0 && last + 27 <= tail.size()) {
        const int segments = quint8(tail[last + 26]);
        if (last + 27 + segments <= tail.size()) {
            // The page's full length is its header, its table and the sum of the table's entries:
            // segments of 255, 255 and 40 give 27 + 3 + 550 = 580.
            qint64 length = 27 + segments;
            for (int i = 0; i < segments; ++i)
                length += quint8(tail[last + 27 + i]);
            // The page must both fit in the file and carry the end-of-stream flag; failing either
            // falls through to the message for a cut file.
            if (tailStart + last + length <= size && (quint8(tail[last + 5]) & 0x04))
                return {};
        }
    }
    return QStringLiteral("这个 OGG 文件不完整（文件被截断了）：%1").arg(shown);
}

} // namespace

MusicCheck CheckMusicFile(const QString& path)
{
    MusicCheck check;
    const QString shown = Shown(path);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        check.problem = QStringLiteral("找不到音乐文件：%1").arg(shown);
        return check;
    }
    if (!info.isFile()) {
        check.problem = QStringLiteral("这是一个文件夹，不是音乐文件：%1").arg(shown);
        return check;
    }
    const qint64 size = info.size();
    if (size == 0) {
        check.problem = QStringLiteral("音乐文件是空的：%1").arg(shown);
        return check;
    }
    if (size > kMaxMusicBytes) {
        check.problem = QStringLiteral("音乐文件太大（%1 MB，最多 %2 MB）：%3")
                            .arg(size / (1024 * 1024))
                            .arg(kMaxMusicBytes / (1024 * 1024))
                            .arg(shown);
        return check;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        check.problem = QStringLiteral("音乐文件打不开：%1").arg(shown);
        return check;
    }
    // The checkers seek for themselves, so the position this read leaves behind does not matter to
    // them.
    const QByteArray magic = file.read(12);
    if (magic.startsWith("RIFF") && magic.mid(8, 4) == "WAVE") {
        check.format = MusicFormat::Wav;
        check.problem = CheckWav(file, size, shown);
    } else if (magic.startsWith("OggS")) {
        check.format = MusicFormat::Ogg;
        check.problem = CheckOgg(file, size, shown);
    } else if (magic.startsWith("ID3") || Mp3FrameLength(magic, 0) > 0) {
        // MP3 has no single signature: either an ID3 tag or a valid frame header at the very first
        // byte leads here.
        check.format = MusicFormat::Mp3;
        check.problem = CheckMp3(file, size, shown);
    } else {
        check.problem = QStringLiteral("这个文件不是 MP3、WAV 或 OGG 音乐：%1").arg(shown);
    }
    // The checkers return only a sentence, and an empty one means the file passed.
    check.ok = check.problem.isEmpty();
    return check;
}

// `error` must point to a string; it is written only on failure. The check runs before the whole
// file is read, so the size limit is applied first.
QString TakeMusicFile(const QString& path, QString* error)
{
    const MusicCheck check = CheckMusicFile(path);
    if (!check.ok) {
        *error = check.problem;
        return {};
    }
    const QByteArray bytes = ReadFileBytes(path);
    if (bytes.isEmpty()) {
        *error = QStringLiteral("音乐文件读不出来：%1").arg(Shown(path));
        return {};
    }
    const QString folder = MusicFolder();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("没能建立文件夹：%1").arg(Shown(folder));
        return {};
    }
    // The organiser's own name, made plain, with the extension of its content.
    const QString extension = check.format == MusicFormat::Wav ? QStringLiteral("wav")
        : check.format == MusicFormat::Ogg                     ? QStringLiteral("ogg")
                                                               : QStringLiteral("mp3");
    QString base = QFileInfo(path).completeBaseName();
    for (QChar& c : base) {
        // "|" and "/" separate entries and fields in the rounds setting, where file names stand
        // unescaped, so they must not survive in a name.
        if (c == QLatin1Char('|') || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    // A name left blank or still refused by PlainName is replaced by a fixed one; the numbering
    // below keeps several such files apart.
    if (base.trimmed().isEmpty() || !PlainName(base + QLatin1Char('.') + extension))
        base = QStringLiteral("音乐");
    QString name = base + QLatin1Char('.') + extension;
    for (int n = 2;; ++n) {
        const QString there = folder + QLatin1Char('/') + name;
        // A file with the same bytes is reused, so taking one piece twice makes no second copy. If
        // "a.mp3" holds something else, "a (2).mp3" is tried, then "a (3).mp3".
        if (!QFileInfo::exists(there) || ReadFileBytes(there) == bytes)
            break;
        name = QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(extension);
    }
    const QString target = folder + QLatin1Char('/') + name;
    const WriteResult written = WriteFileBytes(target, bytes);
    if (!written) {
        *error = QStringLiteral("音乐没能保存到 %1：%2").arg(Shown(target), written.reason);
        return {};
    }
    return name;
}

// ---- the cues -------------------------------------------------------------

const CueSound& CueSoundOf(DrawCue cue)
{
    using P = MusicPhase;
    // Indexed by DrawCue, so the rows must stay in the enum's order. The count matters only for
    // rows that are not wave files.
    static const CueSound kCues[] = {
        {P::Waiting, "dong.wav", true, 1, false, false}, // WheelOpening
        {P::Rolling, "音效3.mp3", false, 2, false, false}, // WheelWindUp
        {P::Rolling, "音效13.mp3", false, 2, true, true}, // WheelRun
        {P::Reveal, "dong.wav", true, 1, false, false}, // WheelAnnounce
        {P::Waiting, nullptr, false, 0, false, false}, // GridOpening
        {P::Rolling, "音效9.mp3", false, 1000, false, false}, // GridRun
        {P::Reveal, "哦呵.mp3", false, 1, false, false}, // GridStop
        {P::Waiting, nullptr, false, 0, false, false}, // RosterOpening
        {P::Rolling, "音效10.mp3", false, 10, false, false}, // RosterRoll
        {P::Reveal, "dong.wav", true, 1, false, false}, // RosterStop
    };
    return kCues[size_t(cue)];
}

namespace {

// A file's check, again only when the file changed.
MusicCheck CachedCheck(const QString& path)
{
    struct Seen {
        qint64 size;
        QDateTime modified;
        MusicCheck check;
    };
    // Lives as long as the process, so later draw windows profit from earlier checks.
    static QHash<QString, Seen> seen;
    const QFileInfo info(path);
    // A missing file is remembered as -1, which differs from an empty one, so a file that appears
    // later is checked afresh.
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.lastModified();
    const auto it = seen.constFind(path);
    if (it != seen.constEnd() && it->size == size && it->modified == modified)
        return it->check;
    const MusicCheck check = CheckMusicFile(path);
    seen.insert(path, {size, modified, check});
    return check;
}

} // namespace

// Holds for one reveal only, as Play clears the value when it uses it; negative times count as 0.
void DrawMusic::HoldReveal(int ms)
{
    revealHoldMs_ = std::max(0, ms);
}

void DrawMusic::Play(DrawCue cue, const Text& round)
{
    const CueSound& sound = CueSoundOf(cue);
    if (heldReveal_)
        heldReveal_->stop(); // a later cue takes the held one's place
    if (sound.phase == MusicPhase::Reveal && revealHoldMs_ > 0) {
        const int ms = revealHoldMs_;
        // Cleared before the timer starts, so that the Play call made when it fires goes straight
        // through and is not held again.
        revealHoldMs_ = 0;
        if (sound.stopsFirst)
            StopSound();
        if (!heldReveal_) {
            heldReveal_ = new QTimer(this);
            heldReveal_->setSingleShot(true);
        }
        // The timer is reused, so the earlier cue's connection must go, or one timeout would play
        // both cues.
        heldReveal_->disconnect();
        // Cue and round are captured by value because the caller's round may be gone when the
        // timer fires.
        connect(heldReveal_, &QTimer::timeout, this, [this, cue, round] { Play(cue, round); });
        heldReveal_->start(ms);
        return;
    }
    const MusicChoice choice = MusicFor(sound.phase, FromGbk(round));
    if (choice.chosen()) {
        const QString path = MusicFolder() + QLatin1Char('/') + choice.file;
        MusicCheck check = CachedCheck(path);
        // The bytes looked right but the player refused this file earlier in this opening, so it
        // is treated like a failed check.
        if (check.ok && unplayable_.contains(path))
            check = {false, check.format, Unplayable(path)};
        if (check.ok) {
            // Both path and phase must match: the piece begun at the wind-up runs on into the
            // wheel's run without restarting, while another piece goes through the stop below.
            if (sound.carriesOn && playing_ == path && playingPhase_ == sound.phase)
                return;
            if (sound.stopsFirst)
                StopSound();
            // The system's players may still refuse it (a format this system
            // has no decoder for): they tell, and the built-in sound plays.
            SetMusicFailed([self = QPointer<DrawMusic>(this)](const QString& failed) {
                // The handler does not keep this object alive; after its window has gone, a late
                // report does nothing.
                if (self)
                    self->Failed(failed);
            });
            PlayMp3(sound.phase == MusicPhase::Reveal ? 1 : -1, path, choice.volume);
            playing_ = path;
            playingPhase_ = sound.phase;
            playingCue_ = cue;
            return;
        }
        Tell(path, sound.phase, check.problem);
    }
    PlayBuiltIn(sound);
}

// Paths are compared in cleaned form, so "a//b" and "a/b" count as the same file.
void DrawMusic::Failed(const QString& path)
{
    // Only the piece still meant to play: a later cue has moved on.
    if (playing_.isEmpty() || QDir::cleanPath(path) != QDir::cleanPath(playing_))
        return;
    // Marking and telling come before PlayBuiltIn, which empties playing_; a repeated report of
    // the same failure then stops at the test above.
    unplayable_.insert(playing_);
    const CueSound& sound = CueSoundOf(playingCue_);
    Tell(playing_, sound.phase, Unplayable(playing_));
    PlayBuiltIn(sound);
}

QString DrawMusic::Unplayable(const QString& path)
{
    return QStringLiteral("这台电脑的播放器放不了这个文件（格式不受支持或文件已损坏）：%1").arg(Shown(path));
}

// Both a failed check and a player's refusal come through here, so one file is told once even if
// both happen to it.
void DrawMusic::Tell(const QString& path, MusicPhase phase, const QString& problem)
{
    if (told_.contains(path))
        return;
    told_.insert(path);
    emit fellBack(QStringLiteral("%1放不了，改放程序自带的声音。%2").arg(MusicPhaseName(phase), problem));
}

void DrawMusic::PlayBuiltIn(const CueSound& sound)
{
    // Forgetting the chosen piece first keeps a later carrying-on cue from taking it as still
    // playing, and makes a late failure report harmless.
    playing_.clear();
    if (sound.stopsFirst)
        StopSound();
    // A cue without a built-in file adds no sound, but the stop it asks for has already been done.
    if (!sound.file)
        return;
    if (sound.wave)
        PlayWave(SoundPath(sound.file));
    else
        PlayMp3(sound.count, SoundPath(sound.file));
}

} // namespace xl
