#pragma once
// The view of a name draw driven without its window: it asks as the window
// does, so that the test's message boxes answer.
#include "roster/roster_draw.h"
#include "runtime/services.h"

namespace xl::testing {

class AskingRosterView : public RosterView {
public:
    int Ask(const Text& text, int buttons, const Text& title) override { return ShowMessage(text, buttons, title); }
};

} // namespace xl::testing
