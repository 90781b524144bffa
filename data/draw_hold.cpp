/*
 * Keeps one hold reason for the whole process; a changed reason is stored before the signal goes
 * out, so listeners read the new one.
 */
#include "data/draw_hold.h"

namespace xl {

namespace {

Text& Hold()
{
    static Text hold;
    return hold;
}

} // namespace

Text DrawHold()
{
    return Hold();
}

void SetDrawHold(const Text& reason)
{
    if (Hold() == reason)
        return;
    Hold() = reason;
    emit DrawHoldNotice::Current().changed();
}

DrawHoldNotice& DrawHoldNotice::Current()
{
    static DrawHoldNotice notice;
    return notice;
}

} // namespace xl
