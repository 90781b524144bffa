#pragma once
// What taking over does to this laptop's files: the draws the main laptop
// had open when it stopped answering are left in the followed journals, as
// after a kill; they are filed with the day's results and records as a
// restart files them, without asking (the hall saw those draws), and the
// number and name draw goes by the prize plan when the main laptop's did. The next
// opening of a draw window then stands where the evening stood, with every
// winner of the evening left out, and its draws continue the day's results
// and record under a new code of its own.
#include "standby/standby_follower.h"

#include <QString>
#include <QStringList>

namespace xl {

struct TakeoverReport {
    bool taken = false; // false: the main laptop still answers (nothing done)
    int resultsFiled = 0; // interrupted draws whose results were saved
    int recordsFiled = 0; // record journals filed beside the results
    QStringList problems; // what could not be written, one sentence each
};

// `follower.TakeOver()`, then the filing.
TakeoverReport TakeOverEvening(StandbyFollower& follower);
// The filing alone.
TakeoverReport FileInterruptedDraws();

} // namespace xl
