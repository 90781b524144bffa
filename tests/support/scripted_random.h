#pragma once
// A random source that answers from a script, for tests that need a draw to
// come out a given way.
#include "runtime/random.h"

#include <QList>

#include <utility>

namespace xl::testing {

class ScriptedRandom final : public RandomSource {
public:
    // Each choice takes the next scripted value (put into the bounds); the
    // lower bound when the script has run out.
    int Int(int low, int high) override
    {
        if (low > high)
            std::swap(low, high);
        asked.append({low, high});
        if (low == high)
            return low; // nothing to choose: the script is kept for the next choice
        const int v = values.isEmpty() ? low : values.takeFirst();
        return v < low ? low : v > high ? high : v;
    }
    QList<int> values;
    QList<std::pair<int, int>> asked;
};

} // namespace xl::testing
