// Random names and ID numbers, and the start-up expansion of the region table.
#include "bench/bench.h"
#include "lists/generators.h"
#include "runtime/random.h"

#include <QByteArray>

#include <cstdio>

namespace {

constexpr int kCount = 100000;

// The baseline: the same count of lines of random digits alone.
double DigitsBaselineMs(int digitsPerLine)
{
    return xl::bench::MedianMs([digitsPerLine] {
        QByteArray out;
        out.reserve(qsizetype(kCount) * (digitsPerLine + 2));
        for (int i = 0; i < kCount; ++i) {
            for (int d = 0; d < digitsPerLine; ++d)
                out.append(char('0' + xl::RandomInt(0, 9)));
            out.append("\r\n", 2);
        }
    });
}

std::string Note(double ms)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "goal < 200 ms: %s", ms < 200 ? "met" : "MISSED");
    return buf;
}

} // namespace

XL_BENCH("gen_ids_100k")
{
    xl::SeedRandom(1);
    if (xl::RegionCodeTable().isEmpty())
        xl::LoadRegionCodes();
    const double ms = xl::bench::MedianMs([] { (void)xl::GenerateIdNumbersText(kCount); });
    // An ID number draws five values; the baseline draws five digits a line.
    const double base = DigitsBaselineMs(5);
    return {"gen_ids_100k", ms, ms / base, Note(ms)};
}

XL_BENCH("gen_names_100k")
{
    const double ms = xl::bench::MedianMs([] { (void)xl::GenerateNamesText(kCount); });
    // A name draws three or four values.
    const double base = DigitsBaselineMs(4);
    return {"gen_names_100k", ms, ms / base, Note(ms)};
}

XL_BENCH("region_load")
{
    const double ms = xl::bench::MedianMs(
        [] {
            xl::TextList table;
            xl::ParseRegionBlock(xl::kRegionCodeBlock, xl::kRegionCodeBlockSize, &table, nullptr);
        },
        21);
    // Baseline: copying the expanded text once (what a table kept unpacked costs).
    xl::Text text;
    xl::ExpandRegionBlock(xl::kRegionCodeBlock, xl::kRegionCodeBlockSize, &text, nullptr);
    const double base = xl::bench::MedianMs(
        [&] {
            QByteArray copy(text.constData(), text.size());
            (void)copy;
        },
        21);
    return {"region_load", ms, ms / (base > 0 ? base : 1e-6), "inflate + split of 3,520 codes"};
}
