/*
 * Works out seven lines of readiness before a show, each holding a done flag, a fact and, while
 * open, something to do. The reading methods take their facts afresh from settings, data files,
 * disks and connected screens, while the sound and key lines are built from what was played,
 * confirmed and pressed in this object's lifetime. Both kinds end in Set, which evens out the
 * line, stores it and signals only a real difference. Screen changes and some setting changes
 * trigger their own reading; check-ins, disk space and the seal are read again only through
 * Refresh.
 */
#include "app/preshow_check.h"

#include "data/checkin.h"
#include "data/draw_music.h"
#include "data/evening_seal.h"
#include "data/paths.h"
#include "data/people.h"
#include "data/program_settings.h"
#include "kit/event_look.h"
#include "kit/presenter_keys.h"
#include "kit/screen_list.h"
#include "runtime/gbk.h"
#include "runtime/platform_system.h"
#include "runtime/services.h"

#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QScreen>

namespace xl {

namespace {

QString Folder(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString Joined(const QStringList& parts)
{
    return parts.join(QStringLiteral("；"));
}

} // namespace

// Seal leaves the switch by break and takes the final return, so every path returns a name.
QString PreShowItemName(PreShowItem item)
{
    switch (item) {
    case PreShowItem::Screen: return QStringLiteral("放映屏幕");
    case PreShowItem::Sound: return QStringLiteral("测试声音");
    case PreShowItem::Keys: return QStringLiteral("翻页笔");
    case PreShowItem::CheckIn: return QStringLiteral("签到");
    case PreShowItem::Disk: return QStringLiteral("磁盘空间");
    case PreShowItem::LookAndMusic: return QStringLiteral("外观和音乐");
    case PreShowItem::Seal: break;
    }
    return QStringLiteral("封存");
}

QString PreShowLine::StateText() const
{
    return done ? QStringLiteral("✓ 已就绪") : QStringLiteral("! 待处理");
}

// Megabytes are cut to a whole number, gigabytes rounded to one decimal: one byte under 1 GB reads
// "1023 MB", and one and a half GB reads "1.5 GB". Negative values are not handled here; ReadDisk
// sorts them out first.
QString DiskSizeText(qint64 bytes)
{
    constexpr double kMb = 1024.0 * 1024.0;
    if (bytes < 1024LL * 1024 * 1024)
        return QStringLiteral("%1 MB").arg(qint64(bytes / kMb));
    return QStringLiteral("%1 GB").arg(QString::number(bytes / (kMb * 1024.0), 'f', 1));
}

// ---- the presenter's keys ---------------------------------------------------

const QList<PresenterKeyCap>& PresenterKeyCaps()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<PresenterKeyCap> caps = [] {
        QList<PresenterKeyCap> list;
        for (int key : {int(Qt::Key_PageDown), int(Qt::Key_PageUp), int(Qt::Key_Right), int(Qt::Key_Left),
                        int(Qt::Key_F5), int(Qt::Key_Escape), int(Qt::Key_B), int(Qt::Key_Period)})
            list.append({key, PresenterKeyName(key), PresenterKeyMeaning(key)});
        return list;
    }();
    return caps;
}

QString PresenterKeyName(int key)
{
    switch (key) {
    case Qt::Key_PageDown: return QStringLiteral("PageDown");
    case Qt::Key_PageUp: return QStringLiteral("PageUp");
    case Qt::Key_Right: return QStringLiteral("→");
    case Qt::Key_Left: return QStringLiteral("←");
    case Qt::Key_Up: return QStringLiteral("↑");
    case Qt::Key_Down: return QStringLiteral("↓");
    case Qt::Key_Space: return QStringLiteral("空格");
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("回车");
    case Qt::Key_Escape: return QStringLiteral("Esc");
    case Qt::Key_Period: return QStringLiteral(".");
    default: break;
    }
    // PortableText keeps the name independent of the interface language; a key without a name is
    // shown by its number instead.
    const QString name = QKeySequence(key).toString(QKeySequence::PortableText);
    return name.isEmpty() ? QStringLiteral("键 %1").arg(key) : name;
}

// Feeds a made-up key press without modifiers to ClassifyStageKey, so the text follows the same
// rule as the draws instead of a second table that could drift from it.
QString PresenterKeyMeaning(int key)
{
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    switch (ClassifyStageKey(&event)) {
    case StageKey::Main: return QStringLiteral("开始 / 停止");
    case StageKey::Back: return QStringLiteral("不起作用，按错无妨");
    case StageKey::FullScreen: return QStringLiteral("全屏 / 退出全屏");
    case StageKey::WinnerCard: return QStringLiteral("中奖卡片 开 / 关");
    case StageKey::None: break;
    }
    // Only keys classified as None get here. StartsAndStops is therefore false for them, even for
    // those described as starting and stopping from the keyboard, and they do not complete the key
    // line.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: return QStringLiteral("键盘上的开始 / 停止");
    case Qt::Key_Escape: return QStringLiteral("关闭中奖卡片或退出全屏");
    default: return QStringLiteral("抽奖窗口不用");
    }
}

bool StartsAndStops(int key)
{
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    return ClassifyStageKey(&event) == StageKey::Main;
}

// ---- the check --------------------------------------------------------------

PreShowCheck::PreShowCheck(FreeSpace freeSpace, QObject* parent)
    : QObject(parent), freeSpace_(freeSpace ? std::move(freeSpace) : FreeSpace(FreeDiskBytes))
{
    music_ = new DrawMusic(this);
    // Only keeps the sentence; PlayTestSound and ShowSound read it when they build the sound line.
    connect(music_, &DrawMusic::fellBack, this, [this](const QString& sentence) { fellBack_ = sentence; });
    connect(&CurrentScreens(), &ScreenList::Added, this, &PreShowCheck::ReadScreen);
    connect(&CurrentScreens(), &ScreenList::Removed, this, &PreShowCheck::ReadScreen);
    // The look and music settings are recognised by their position in the Setting enum, from
    // LookTitle to MusicRounds. A new one declared outside that range would not refresh its line
    // here.
    connect(&ProgramSettings::Current(), &ProgramSettings::changed, this, [this](Setting which) {
        if (which == Setting::StageScreen)
            ReadScreen();
        else if (int(which) >= int(Setting::LookTitle) && int(which) <= int(Setting::MusicRounds))
            ReadLookAndMusic();
    });
    // Refresh leaves the sound and key lines alone, so they get their first text here. Nobody can
    // be connected to lineChanged during construction, so a view must read the starting lines
    // through line().
    ShowSound();
    ShowKeys();
    Refresh();
}

PreShowCheck::~PreShowCheck() = default;

bool PreShowCheck::allDone() const
{
    return doneCount() == kPreShowItemCount;
}

int PreShowCheck::doneCount() const
{
    int done = 0;
    for (const PreShowLine& line : lines_)
        done += line.done ? 1 : 0;
    return done;
}

void PreShowCheck::Set(PreShowItem item, PreShowLine line)
{
    if (!line.done && line.todo.isEmpty())
        line.todo = QStringLiteral("请处理上面的问题");
    if (line.done)
        line.todo.clear();
    if (lines_[size_t(item)] == line)
        return;
    lines_[size_t(item)] = std::move(line);
    emit lineChanged(item);
}

void PreShowCheck::Refresh()
{
    ReadScreen();
    ReadCheckIn();
    ReadDisk();
    ReadLookAndMusic();
    ReadSeal();
}

// ---- 放映屏幕 ----

QList<QScreen*> PreShowCheck::Projectors() const
{
    // The first screen in the list counts as the laptop's own; with one screen or none the result
    // is empty.
    return CurrentScreens().Screens().mid(1);
}

// Null stores the kStageOnLaptop marker, not an empty name, because ReadScreen takes empty to mean
// that nothing has been chosen yet.
WriteResult PreShowCheck::ChooseStageScreen(QScreen* projector)
{
    const WriteResult saved = SaveStageScreen(projector ? projector->name() : QString::fromUtf8(kStageOnLaptop));
    // Read again whether or not saving worked, so the line shows the setting as it stands and not
    // the wish; the caller learns of a failure from the result.
    ReadScreen();
    return saved;
}

// Done needs an explicit choice: the laptop alone, or a named screen that is connected now. A
// laptop with no second screen and no saved choice stays open.
void PreShowCheck::ReadScreen()
{
    const QList<QScreen*> screens = CurrentScreens().Screens();
    const QString saved = SavedStageScreen();
    PreShowLine line;
    if (saved == QString::fromUtf8(kStageOnLaptop)) {
        line.done = true;
        line.fact = QStringLiteral("只用本机屏幕");
        if (screens.size() > 1)
            line.fact += QStringLiteral("（接着的%1不放映）").arg(ScreenCaption(screens, screens.at(1)));
    } else if (!saved.isEmpty()) {
        QScreen* chosen = nullptr;
        // Matched by name on each reading, so unplugging the chosen screen reopens the line and
        // plugging it in again completes it. The first screen is skipped, so its name never counts
        // as a connected projector.
        for (QScreen* screen : screens.mid(1)) {
            if (screen->name() == saved)
                chosen = screen;
        }
        if (chosen) {
            line.done = true;
            line.fact = QStringLiteral("放映到%1，本机屏幕显示操作台").arg(ScreenCaption(screens, chosen));
        } else {
            line.fact = QStringLiteral("选定的放映屏幕“%1”没有接上").arg(saved);
            line.todo = screens.size() > 1 ? QStringLiteral("选下面接着的屏幕，或选“只用本机屏幕”")
                                           : QStringLiteral("接上投影仪，或选“只用本机屏幕”");
        }
    } else if (screens.size() > 1) {
        line.fact = QStringLiteral("接了%1，还没有选放映屏幕").arg(ScreenCaption(screens, screens.at(1)));
        line.todo = QStringLiteral("选放映到哪块屏幕，或选“只用本机屏幕”");
    } else {
        line.fact = QStringLiteral("只有本机屏幕，没有接第二块屏幕");
        line.todo = QStringLiteral("接上投影仪后选它放映，或选“只用本机屏幕”");
    }
    Set(PreShowItem::Screen, line);
}

// ---- 测试声音 ----

void PreShowCheck::PlayTestSound()
{
    const MusicChoice reveal = MusicFor(MusicPhase::Reveal, {});
    // Must come before Play: a fallback reported during Play is read straight after it, and a
    // sentence left from an earlier test would make chosen music pass for the built-in sound.
    fellBack_.clear();
    music_->Play(DrawCue::WheelAnnounce);
    playedWhat_ = reveal.chosen() && fellBack_.isEmpty() ? QStringLiteral("揭晓音乐“%1”").arg(reveal.file)
                                                         : QStringLiteral("程序自带的揭晓声音");
    played_ = true;
    // Each new playing needs its own confirmation, so a line already done opens again.
    heard_ = false;
    ShowSound();
}

// Ignored until something has been played, so the line cannot be completed unheard.
void PreShowCheck::ConfirmSoundHeard()
{
    if (!played_)
        return;
    heard_ = true;
    ShowSound();
}

void PreShowCheck::ShowSound()
{
    PreShowLine line;
    if (!played_) {
        line.fact = QStringLiteral("还没有试放");
        line.todo = QStringLiteral("点“试放揭晓声音”，在大厅里听到后点“听到了”");
    } else {
        line.done = heard_;
        line.fact = (heard_ ? QStringLiteral("听到了：") : QStringLiteral("已试放：")) + playedWhat_;
        if (!fellBack_.isEmpty())
            line.fact += QStringLiteral("（%1）").arg(fellBack_);
        line.todo = QStringLiteral("听到了请点“听到了”；没听到请检查音量、音箱和音频线");
    }
    Set(PreShowItem::Sound, line);
}

// ---- 翻页笔 ----

void PreShowCheck::NoteKey(int key)
{
    if (key == 0 || key == Qt::Key_unknown)
        return;
    // The set answers KeySeen, the list keeps the order of first presses; both change together, so
    // a repeated key appears once.
    if (!keys_.contains(key)) {
        keys_.insert(key);
        keyOrder_.append(key);
    }
    // Sent for repeated presses too, and before ShowKeys, so a receiver that reads the key line
    // here still gets the earlier one.
    emit keyNoted(key);
    ShowKeys();
}

void PreShowCheck::ShowKeys()
{
    PreShowLine line;
    QStringList pressed;
    for (int key : keyOrder_) {
        pressed << PresenterKeyName(key);
        // One start/stop key is enough, whatever else was pressed before or after it.
        line.done = line.done || StartsAndStops(key);
    }
    line.fact = pressed.isEmpty() ? QStringLiteral("还没有按过翻页笔的键")
                                  : QStringLiteral("按过：") + pressed.join(QStringLiteral(" · "));
    line.todo = QStringLiteral("在下面的方框里按翻页笔的每个键，至少按一次“下一页”（开始 / 停止）");
    Set(PreShowItem::Keys, line);
}

// ---- 签到 ----

void PreShowCheck::ReadCheckIn()
{
    PreShowLine line;
    const QString logPath = RunPathU8(datafile::kCheckInLog);
    // A missing log and an empty one both mean that check-in is not used, which counts as done
    // without reading the list of people.
    const Bytes bytes = QFileInfo::exists(logPath) ? ReadFileBytes(logPath) : Bytes();
    if (bytes.isEmpty()) {
        line.done = true;
        line.fact = QStringLiteral("未使用签到");
        Set(PreShowItem::CheckIn, line);
        return;
    }
    const PeopleRead people = ReadPeopleFile(RunPathU8(datafile::kPeopleList));
    if (!people.problem.isEmpty() || people.people.isEmpty()) {
        line.fact = people.problem.isEmpty() ? QStringLiteral("有签到记录，但没有人员名单")
                                             : QStringLiteral("人员名单读不出：") + people.problem;
        line.todo = QStringLiteral("在“人员名单”里导入或改正人员名单");
        Set(PreShowItem::CheckIn, line);
        return;
    }
    CheckInStore store(people.people);
    // The log is cut to the length CompleteSize gives before loading, so anything beyond it is
    // neither counted nor reported as unreadable.
    const QStringList problems = store.Load(bytes.left(CheckInStore::CompleteSize(bytes)));
    line.fact = FromGbk(store.CountText());
    line.done = problems.isEmpty();
    if (!problems.isEmpty()) {
        // Gives the number of all problems but quotes just the first, to keep the line short.
        line.fact += QStringLiteral("；签到记录有 %1 行读不出：%2").arg(problems.size()).arg(problems.first());
        line.todo = QStringLiteral("改正签到记录 %1 里读不出的行").arg(Folder(logPath));
    }
    Set(PreShowItem::CheckIn, line);
}

// ---- 磁盘空间 ----

void PreShowCheck::ReadDisk()
{
    struct Place {
        QString name;
        QString folder;
    };
    // The results go to the desktop (a rehearsal's into the data folder).
    const QString desktop = CurrentServices().desktop ? CurrentServices().desktop->DesktopFolder() : QString();
    const Place places[] = {{QStringLiteral("数据文件夹"), RunDirectory()},
                            {QStringLiteral("结果文件夹（桌面）"), desktop}};
    PreShowLine line;
    QStringList facts;
    QStringList low;
    for (const Place& place : places) {
        // An unknown folder gives -1 without asking freeSpace_, and then counts as low on space
        // like a folder whose disk gives no answer.
        const qint64 free = place.folder.isEmpty() ? -1 : freeSpace_(place.folder);
        if (free < 0) {
            facts << QStringLiteral("%1查不到可用空间").arg(place.name);
            low << QStringLiteral("%1 %2").arg(
                place.name, place.folder.isEmpty() ? QStringLiteral("找不到") : Folder(place.folder));
        } else {
            facts << QStringLiteral("%1 %2 可用").arg(place.name, DiskSizeText(free));
            // The limit itself passes: exactly 500 MB free is enough, one byte less is not. Each
            // folder is judged separately, even when both are on the same disk.
            if (free < kLowDiskBytes)
                low << QStringLiteral("%1 %2").arg(place.name, Folder(place.folder));
        }
    }
    line.done = low.isEmpty();
    line.fact = Joined(facts);
    line.todo = QStringLiteral("腾出磁盘空间，每处至少 %1：%2")
                    .arg(DiskSizeText(kLowDiskBytes), low.join(QStringLiteral("、")));
    Set(PreShowItem::Disk, line);
}

// ---- 外观和音乐 ----

void PreShowCheck::ReadLookAndMusic()
{
    const EventLook look = SavedLook();
    QStringList facts; // the look's, then the music's
    QStringList music;
    QStringList problems;
    if (look.classic()) {
        facts << QStringLiteral("外观：经典");
    } else {
        QString shown = QStringLiteral("外观：") + ThemeName(look.theme);
        if (!look.title.isEmpty())
            shown += QStringLiteral("，标题“%1”").arg(look.title);
        facts << shown;
        // The picture is loaded only to find out whether it can be read, then dropped; an empty
        // name means none was chosen and is no problem.
        const auto picture = [&](const QString& name, LookPictureRole role) {
            if (name.isEmpty())
                return;
            QString error;
            if (ReadLookPicture(LookFolder() + QLatin1Char('/') + name, role, &error).isNull())
                problems << error;
        };
        picture(look.logo, LookPictureRole::Logo);
        picture(look.background, LookPictureRole::Background);
    }
    const auto check = [&](const MusicChoice& choice) {
        const MusicCheck checked = CheckMusicFile(MusicFolder() + QLatin1Char('/') + choice.file);
        if (!checked.ok)
            problems << checked.problem;
    };
    for (int i = 0; i < kMusicPhaseCount; ++i) {
        const auto phase = MusicPhase(i);
        const MusicChoice choice = SavedMusic(phase);
        music << QStringLiteral("%1：%2").arg(MusicPhaseName(phase),
                                              choice.chosen() ? choice.file : QStringLiteral("程序自带"));
        if (choice.chosen())
            check(choice);
    }
    const QList<RoundMusic> rounds = RoundMusicFrom(FromGbk(ProgramSettings::Current().TextOf(Setting::MusicRounds)));
    QStringList roundNames;
    for (const RoundMusic& round : rounds) {
        // A round can have several entries, so its name is listed once while the file of each
        // entry is still checked.
        if (!roundNames.contains(round.round))
            roundNames << round.round;
        check(round.choice);
    }
    if (!roundNames.isEmpty())
        music << QStringLiteral("%1有自己的音乐").arg(roundNames.join(QStringLiteral("、")));
    PreShowLine line;
    line.done = problems.isEmpty();
    // The look goes on the first line and the music on the second, with any problems below, one
    // per line.
    line.fact = Joined(facts) + QLatin1Char('\n') + Joined(music);
    if (!problems.isEmpty()) {
        line.fact += QStringLiteral("\n") + problems.join(QStringLiteral("\n"));
        line.todo = QStringLiteral("在“活动外观”页重新选择这些文件（放不了的音乐会改放程序自带的声音）");
    }
    Set(PreShowItem::LookAndMusic, line);
}

// ---- 封存 ----

void PreShowCheck::ReadSeal()
{
    const SealState state = CheckSeal();
    PreShowLine line;
    switch (state.is) {
    // Sealing is optional, so an unsealed event is ready.
    case SealState::Is::None:
        line.done = true;
        line.fact = QStringLiteral("未封存");
        break;
    case SealState::Is::Fine:
        line.done = true;
        line.fact = QStringLiteral("已封存：%1（%2封存），与公司群里的封存码核对一下")
                        .arg(state.seal->Code(), state.seal->DayText());
        break;
    // Any state other than None or Fine keeps the line open and explains itself through Sentence;
    // state.seal is read only in the Fine case.
    default:
        line.fact = state.Sentence();
        line.todo = QStringLiteral("点“封存…”，写明原因后重新封存，再把新的封存码发到公司群里");
        break;
    }
    Set(PreShowItem::Seal, line);
}

} // namespace xl
