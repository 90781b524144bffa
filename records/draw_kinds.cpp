/*
 * Builds, from the openings of one record, the table that finds each draw's RecordKind by name,
 * and passes plain result lines to the reader of the draw they belong to.
 */
#include "records/draw_kinds.h"

#include "grid/grid_lines.h"
#include "grid/grid_record.h"
#include "roster/roster_lines.h"
#include "roster/roster_record.h"
#include "wheel/wheel_lines.h"
#include "wheel/wheel_record.h"

namespace xl {

RecordKinds::RecordKinds(const QJsonArray& openings)
{
    kinds_.insert(QStringLiteral("roster"), RosterRecordKind(openings));
    kinds_.insert(QStringLiteral("grid"), GridRecordKind(openings));
    kinds_.insert(QStringLiteral("wheel"), WheelRecordKind(openings));
}

const RecordKind* RecordKinds::Find(const QString& name) const
{
    // An absent name yields an empty shared pointer, hence null. The table keeps ownership, so use
    // the result only while it lives.
    return kinds_.value(name).get();
}

QList<StopOutcome> StopsFromResultLines(DrawKind kind, const Text& lines, const QDateTime& when)
{
    switch (kind) {
    case DrawKind::Wheel: return WheelStopsFromLines(lines, when);
    case DrawKind::Grid: return GridStopsFromLines(lines, when);
    case DrawKind::Roster: return RosterStopsFromLines(lines, when);
    }
    return {};
}

} // namespace xl
