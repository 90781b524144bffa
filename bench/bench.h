#pragma once
// The benchmark program: every figure prints one line
//   NAME  MEDIAN_MS  ratio R
// where R is the figure divided by a plain baseline measured in the same run.
#include <functional>
#include <string>
#include <vector>

namespace xl::bench {

struct Figure {
    std::string name;
    double medianMs = 0;
    double ratio = 0;
    std::string note; // optional extra text printed after the ratio
};

using BenchFn = std::function<Figure()>;

// Registers a figure; use through XL_BENCH below.
bool Register(const char* name, BenchFn fn);
// Runs the figures whose names contain one of the comma-separated parts of
// `only` (all of them when it is null).
int RunAll(const char* only);

// Median wall time in ms of `repeats` runs of fn (after one warm-up run).
double MedianMs(const std::function<void()>& fn, int repeats = 5);

// A folder removed at exit, for benchmark files.
std::string TempFolder();

} // namespace xl::bench

#define XL_BENCH_CONCAT2(a, b) a##b
#define XL_BENCH_CONCAT(a, b) XL_BENCH_CONCAT2(a, b)
#define XL_BENCH(name)                                                                                                 \
    static xl::bench::Figure XL_BENCH_CONCAT(bench_fn_, __LINE__)();                                                   \
    static const bool XL_BENCH_CONCAT(bench_reg_, __LINE__) =                                                          \
        xl::bench::Register(name, &XL_BENCH_CONCAT(bench_fn_, __LINE__));                                              \
    static xl::bench::Figure XL_BENCH_CONCAT(bench_fn_, __LINE__)()
