/*
 * Keeps one list of named benchmark functions and runs the selected ones in name order, printing a
 * line for each. Entries arrive through Register and must be there before RunAll copies the list.
 * A benchmark does its own timing, for which MedianMs is there, and can put files in the folder
 * that TempFolder shares between them.
 */
#include "bench/bench.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace xl::bench {

namespace {
// The local static is built on the first call, so static initializers in other files can register
// in whatever order they run.
std::vector<std::pair<std::string, BenchFn>>& Registry()
{
    static std::vector<std::pair<std::string, BenchFn>> all;
    return all;
}
// Whether `name` contains one of the comma-separated parts of `only`.
bool Selected(const std::string& name, const char* only)
{
    const std::string parts = only;
    size_t from = 0;
    for (;;) {
        const size_t comma = parts.find(',', from);
        const std::string part = parts.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        // With "ids,event", the name "event_export" fails on "ids" and matches on "event". Empty
        // parts are skipped, so an empty filter selects nothing.
        if (!part.empty() && name.find(part) != std::string::npos)
            return true;
        if (comma == std::string::npos)
            return false;
        from = comma + 1;
    }
}

} // namespace

bool Register(const char* name, BenchFn fn)
{
    Registry().emplace_back(name, std::move(fn));
    return true;
}

double MedianMs(const std::function<void()>& fn, int repeats)
{
    fn();
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    // An even count gives the upper middle: 4 runs take index 2, the third smallest. repeats must
    // be at least 1.
    return times[times.size() / 2];
}

std::string TempFolder()
{
    static std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    return dir->path().toStdString();
}

int RunAll(const char* only)
{
    auto all = Registry();
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, fn] : all) {
        if (only && !Selected(name, only))
            continue;
        const Figure f = fn();
        std::printf("%-22s %10.3f  ratio %.3f%s%s\n", f.name.empty() ? name.c_str() : f.name.c_str(), f.medianMs,
                    f.ratio, f.note.empty() ? "" : "  ", f.note.c_str());
        std::fflush(stdout);
    }
    return 0;
}

} // namespace xl::bench
