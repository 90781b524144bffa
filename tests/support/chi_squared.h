#pragma once
// Pearson's chi-squared test of counts against equal chances, for the
// statistical tests of the draws.
#include <cmath>
#include <vector>

namespace xl::testing {

// The statistic for `counts` observed against equal expected counts.
inline double ChiSquared(const std::vector<long long>& counts)
{
    long long total = 0;
    for (long long c : counts)
        total += c;
    const double expected = double(total) / double(counts.size());
    double sum = 0;
    for (long long c : counts)
        sum += (double(c) - expected) * (double(c) - expected) / expected;
    return sum;
}

// The value that chi-squared with `df` degrees of freedom exceeds with
// probability 0.001 (exact for the small tables, the Wilson-Hilferty
// approximation, within 1 %, beyond them).
inline double ChiSquaredLimit(int df)
{
    static const double exact[] = {0, 10.828, 13.816, 16.266, 18.467, 20.515, 22.458, 24.322, 26.124, 27.877, 29.588};
    if (df >= 1 && df <= 10)
        return exact[df];
    const double z = 3.0902; // the normal quantile at 0.999
    const double a = 2.0 / (9.0 * df);
    return df * std::pow(1 - a + z * std::sqrt(a), 3);
}

} // namespace xl::testing
