#pragma once
// Whether this laptop may start a draw now. A standby laptop that follows
// the main one holds its draws until it takes over, and a main laptop that
// was taken over holds its own for good: two laptops never draw the same
// evening at once. Empty: draws may start.
#include "runtime/text.h"

#include <QObject>

namespace xl {

// The sentence that says why no draw may start (shown to the organiser);
// empty when draws may start.
Text DrawHold();
void SetDrawHold(const Text& reason);

// Tells whenever the hold changes.
class DrawHoldNotice : public QObject {
    Q_OBJECT
public:
    static DrawHoldNotice& Current();
signals:
    void changed();
};

} // namespace xl
