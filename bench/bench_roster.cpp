// The number and name draw with a list of 1,000,000 names: loading, a stop
// drawing 10,000 winners, a single stop, and the numbering tool; and one
// rolling-display update on a 4K wall (roll_tick_4k); and the look for
// earlier winners at a draw start (exclusion_restart_100k).
#include "data/program_state.h"
#include "bench/bench.h"
#include "bench/name_folder.h"
#include "bench/silent_services.h"
#include "journal/journal.h"
#include "roster/earlier_winners.h"
#include "data/paths.h"
#include "lists/list_tools_page.h"
#include "roster/roster_draw.h"
#include "roster/roster_lines.h"
#include "roster/roster_draw_window.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/services.h"
#include "runtime/random.h"
#include "runtime/working_set.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>
#include <cstdio>
#include <memory>

// The program-wide state these figures draw on.
static xl::ProgramState& BenchState()
{
    static xl::ProgramState state;
    return state;
}

namespace {

constexpr int kNames = 1000000;

using xl::bench::SilentMessages;
using xl::bench::SilentSound;

// A program folder holding a name list of 1,000,000 names (with a blank line
// every thousand entries), made once; dialogs and sound stay silent.
struct Setup {
    SilentMessages messages;
    SilentSound sound;
    std::unique_ptr<xl::ScopedServices> scope;
    QString folder;
    Setup()
    {
        folder = QString::fromStdString(xl::bench::TempFolder()) + QStringLiteral("/roster");
        QDir().mkpath(folder);
        xl::SetRunDirectory(folder);
        xl::EnsureDataFolders();
        xl::Services services;
        services.messages = &messages;
        services.sound = &sound;
        scope = std::make_unique<xl::ScopedServices>(services);
        const xl::Text surnames = xl::G("赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨");
        const xl::Text given = xl::G("梅阳林妮博宝冰波贝才超初成程晨德");
        xl::Text text;
        text.reserve(qsizetype(kNames) * 8);
        for (int i = 0; i < kNames; ++i) {
            if (i % 1000 == 999)
                text.append("\r\n");
            text.append(surnames.mid((i % 16) * 2, 2));
            text.append(given.mid(((i / 16) % 16) * 2, 2));
            text.append(given.mid(((i / 256) % 16) * 2, 2));
            text.append(xl::IntegerToText(i / 4096));
            text.append("\r\n");
        }
        xl::WriteFileText(xl::RunPathU8(xl::datafile::kNameList), text);
    }
};

Setup& TheSetup()
{
    static Setup setup;
    // Other figures of the same run point the program folder elsewhere.
    xl::SetRunDirectory(setup.folder);
    return setup;
}

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string Goal(const char* what, bool met)
{
    char buf[80];
    std::snprintf(buf, sizeof buf, "goal %s: %s", what, met ? "met" : "MISSED");
    return buf;
}

// Median of `repeats` timings of `timed`, each after an untimed `prepare`.
double PreparedMedianMs(const std::function<void()>& prepare, const std::function<void()>& timed, int repeats = 5)
{
    std::vector<double> times;
    for (int i = 0; i <= repeats; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        timed();
        const auto end = std::chrono::steady_clock::now();
        if (i > 0)
            times.push_back(Ms(end - start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The draw's questions go to the services, as the window's do.
struct BenchView final : xl::RosterView {
    int Ask(const xl::Text& text, int buttons, const xl::Text& title) override
    {
        return xl::ShowMessage(text, buttons, title);
    }
};
BenchView& TheView()
{
    static BenchView view;
    return view;
}

} // namespace

namespace {

// The memory one step holds at its peak and after it, in KB above what was
// resident before it (the system's figures, page by page).
struct MemoryUse {
    long peakKb = -1;
    long keptKb = -1;
};

MemoryUse MeasureMemory(const std::function<void()>& step)
{
    xl::TrimWorkingSet();
    xl::ResetPeakMemory();
    const long before = xl::ResidentMemoryKb();
    step();
    const long peak = xl::PeakMemoryKb();
    xl::TrimWorkingSet();
    const long after = xl::ResidentMemoryKb();
    if (before < 0 || peak < 0 || after < 0)
        return {};
    return {peak - before, after - before};
}

} // namespace

XL_BENCH("roster_open_1m")
{
    const QString path = TheSetup().folder + QStringLiteral("/奖品名单/姓名抽奖名单.txt");
    // The baseline keeps its list alive like the window does, so both pay the
    // same for freeing the previous list and reusing its memory.
    xl::TextList kept;
    const double base = xl::bench::MedianMs([&] { kept = xl::SplitText(xl::ReadFileText(path), "\r\n"); });
    xl::RosterDraw draw(BenchState(), &TheView());
    const double ms = xl::bench::MedianMs([&] { draw.Open(); });
    const double ratio = ms / base;
    // The peak of one opening from nothing, against the baseline's.
    kept.clear();
    BenchState().roster = xl::RosterState();
    const MemoryUse basePeak = MeasureMemory([&] { kept = xl::SplitText(xl::ReadFileText(path), "\r\n"); });
    kept.clear();
    const MemoryUse openPeak = MeasureMemory([&] { draw.Open(); });
    char note[200];
    std::snprintf(note, sizeof note, "%lld names; peak memory %.1f MB (baseline %.1f MB); %s",
                  static_cast<long long>(BenchState().roster.nameList.size()), openPeak.peakKb / 1024.0,
                  basePeak.peakKb / 1024.0, Goal("ratio <= 1.3", ratio <= 1.3).c_str());
    return {"roster_open_1m", ms, ratio, note};
}

// What an opening keeps for a list of 1,000,000 names, in bytes per entry,
// against the plain way to keep it: the file's bytes in one block and a
// 4-byte offset per line.
XL_BENCH("roster_memory_1m")
{
    const QString path = TheSetup().folder + QStringLiteral("/奖品名单/姓名抽奖名单.txt");
    BenchState().roster = xl::RosterState();
    xl::RosterDraw draw(BenchState(), &TheView());
    const MemoryUse opened = MeasureMemory([&] { draw.Open(); });
    const qsizetype entries = BenchState().roster.nameList.size();
    BenchState().roster = xl::RosterState();
    std::vector<char> bytes;
    std::vector<quint32> offsets;
    const MemoryUse plain = MeasureMemory([&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        bytes.resize(size_t(file.size()));
        file.read(bytes.data(), qint64(bytes.size()));
        offsets.reserve(size_t(std::count(bytes.begin(), bytes.end(), '\n')));
        for (size_t i = 0, start = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n') {
                offsets.push_back(quint32(start));
                start = i + 1;
            }
    });
    if (opened.keptKb < 0 || entries == 0)
        return {"roster_memory_1m", 0, 0, "the system does not tell the memory in use"};
    const double perEntry = opened.keptKb * 1024.0 / double(entries);
    const double plainPerEntry = plain.keptKb * 1024.0 / double(offsets.size());
    char note[200];
    std::snprintf(note, sizeof note, "bytes per entry (plain: %.1f); %lld names, %.1f MB kept, %.1f MB at the peak; %s",
                  plainPerEntry, static_cast<long long>(entries), opened.keptKb / 1024.0, opened.peakKb / 1024.0,
                  Goal("<= 32 bytes", perEntry <= 32).c_str());
    return {"roster_memory_1m", perEntry, perEntry / plainPerEntry, note};
}

XL_BENCH("roster_multi_10k")
{
    TheSetup();
    xl::SeedRandom(7);
    xl::RosterDraw draw(BenchState(), &TheView());
    draw.Open();
    const xl::TextList full = BenchState().roster.nameList;
    const double ms = PreparedMedianMs(
        [&] {
            BenchState().roster.nameList = full;
            draw.StartDraw(xl::RosterMode::Name);
            draw.RollTick();
        },
        [&] { draw.StopDraw("10000"); });
    const double base = xl::bench::MedianMs([&] {
        for (int k = 0; k < 10000; ++k)
            (void)xl::RandomInt(1, int(full.size()) - k);
    });
    return {"roster_multi_10k", ms, ms / base, Goal("< 100 ms", ms < 100)};
}

XL_BENCH("numbering_1m")
{
    TheSetup();
    xl::ListToolsPage page;
    page.findChild<QLineEdit*>(QStringLiteral("编辑框数量"))->setText(QStringLiteral("1000000"));
    page.findChild<QLineEdit*>(QStringLiteral("编辑框_前缀"))->setText(QStringLiteral("A"));
    page.findChild<QLineEdit*>(QStringLiteral("编辑框_后缀"))->setText(QStringLiteral("号"));
    const double ms = xl::bench::MedianMs([&] { page.Numbering(); }, 3);
    // Baseline: building the same text alone, without the box and the file.
    const double base =
        xl::bench::MedianMs([] { (void)xl::ListToolsPage::NumberingText(1000000, "A", xl::G("号")); }, 3);
    // The numbers it wrote would be read by every later opening of the
    // name draw in this folder: the folder keeps its name list alone.
    QFile::remove(xl::RunPathU8(xl::datafile::kNumberList));
    return {"numbering_1m", ms, ms / base, Goal("< 1000 ms", ms < 1000)};
}

XL_BENCH("fair_single_stop_1m")
{
    TheSetup();
    xl::RosterDraw draw(BenchState(), &TheView());
    draw.Open();
    const xl::TextList full = BenchState().roster.nameList;
    // One single stop: the winner drawn uniformly from 1,000,000 names and
    // removed from the list.
    // The name list is a list of its own, as after the window read it.
    const double ms = PreparedMedianMs(
        [&] {
            BenchState().roster.nameList = full;
            BenchState().roster.nameList.detach();
            draw.StartDraw(xl::RosterMode::Name);
            draw.RollTick();
        },
        [&] { draw.StopDraw("1"); }, 21);
    // Baseline: one RandomInt and one removal from such a list. (The place
    // of the removal varies the cost: medians of 21.)
    xl::TextList copy;
    const double base = PreparedMedianMs(
        [&] {
            copy = full;
            copy.detach();
        },
        [&] { copy.removeAt(xl::RandomInt(1, int(copy.size())) - 1); }, 21);
    char note[120];
    std::snprintf(note, sizeof note, "%lld names; %s", static_cast<long long>(full.size()),
                  Goal("< 5 ms", ms < 5).c_str());
    return {"fair_single_stop_1m", ms, ms / base, note};
}

// One rolling-display update (the next name, the label's text, the label
// painted over the backdrop) in a window of `size`, with a list of 1,000 names.
static double RollUpdateMs(QSize size)
{
    xl::bench::UseFolderOfThousandNames(QStringLiteral("roll"));
    SilentMessages messages;
    SilentSound sound;
    xl::Services services;
    services.messages = &messages;
    services.sound = &sound;
    xl::ScopedServices scope(services);
    double ms = 0;
    {
        xl::RosterDrawWindow window(BenchState());
        window.resize(size);
        window.show();
        QApplication::processEvents();
        auto* label = window.findChild<QLabel*>(QStringLiteral("透明标签1"));
        xl::RosterDraw& draw = window.draw();
        draw.StartDraw(xl::RosterMode::Name);
        constexpr int kUpdates = 200;
        ms = xl::bench::MedianMs([&] {
                 for (int i = 0; i < kUpdates; ++i) {
                     draw.RollTick();
                     label->setText(xl::FromGbk(draw.label()));
                     label->repaint();
                 }
             })
            / kUpdates;
        draw.StopDraw("1");
        window.hide();
    }
    xl::SetRunDirectory(QString());
    return ms;
}

// One rolling-display update at 3840x2160, against the same at 1366x768.
XL_BENCH("roll_tick_4k")
{
    const double base = RollUpdateMs(QSize(1366, 768));
    const double ms = RollUpdateMs(QSize(3840, 2160));
    return {"roll_tick_4k", ms, ms / base, Goal("< 2 ms", ms < 2.0)};
}

namespace {

class BenchDesktop final : public xl::Desktop {
public:
    QString DesktopFolder() override { return folder; }
    int ScreenWidth() override { return 1366; }
    QString folder;
};

} // namespace

// "排除已中奖" at a start after a stop, on a day with 100,000 earlier
// winners (a saved results file and another copy's journal of 50,000 each, a
// wheel journal beside them): the look for winners not yet left out, the
// files unchanged since the last start and one new winner in the column.
// Against reading the two roster files once, which every start used to
// cost. The note gives the pass over the 1,000,000-name list that leaves the
// new winner out.
XL_BENCH("exclusion_restart_100k")
{
    Setup& setup = TheSetup();
    BenchDesktop desktop;
    desktop.folder = QString::fromStdString(xl::bench::TempFolder()) + QStringLiteral("/desktop");
    QDir().mkpath(desktop.folder);
    xl::Services services;
    services.desktop = &desktop;
    xl::ScopedServices scope(services);
    xl::Text saved;
    QByteArray journal;
    QByteArray wheel;
    for (int i = 0; i < 50000; ++i) {
        saved += xl::RosterWinnerLine(xl::G("来宾") + xl::IntegerToText(i));
        journal += xl::JournalRecord(xl::RosterWinnerLine(xl::G("客人") + xl::IntegerToText(i)).chopped(2));
        wheel += xl::JournalRecord(xl::G("转盘第") + xl::IntegerToText(i) + xl::G("次：一等奖"));
    }
    const QString results = desktop.folder + QLatin1Char('/') + xl::FromGbk(xl::WinnersFileName(xl::DrawKind::Roster));
    const QString other = setup.folder + QStringLiteral("/journal-roster-2.log");
    const QString wheelJournal = setup.folder + QStringLiteral("/journal-wheel.log");
    xl::WriteFileBytes(results, saved);
    xl::WriteFileBytes(other, journal);
    xl::WriteFileBytes(wheelJournal, wheel);
    xl::RosterDraw draw(BenchState(), &TheView());
    draw.Open();
    xl::EarlierWinners earlier;
    xl::Text column;
    (void)earlier.NewToday(column);
    int stop = 0;
    QSet<xl::Text> fresh;
    const double ms = xl::bench::MedianMs([&] {
        column += xl::RosterWinnerLine(xl::G("新客") + xl::IntegerToText(++stop));
        fresh = earlier.NewToday(column);
    });
    const double base = xl::bench::MedianMs([&] {
        (void)xl::ReadFileText(results);
        (void)xl::ReadFileBytes(other);
    });
    xl::TextList& names = BenchState().roster.nameList;
    const double pass = xl::bench::MedianMs([&] { (void)xl::LeaveOutWinners(names, fresh); });
    QFile::remove(results);
    QFile::remove(other);
    QFile::remove(wheelJournal);
    char note[160];
    std::snprintf(note, sizeof note, "%lld winners known; leaving out of %lld names: %.1f ms",
                  static_cast<long long>(earlier.known().size()), static_cast<long long>(names.size()), pass);
    return {"exclusion_restart_100k", ms, ms / base, note};
}
