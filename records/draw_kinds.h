#pragma once
// The kinds of draw a record may hold, each described by its own draw
// (wheel_record.h, grid_record.h, roster_record.h).
#include "data/stop_outcome.h"
#include "journal/record_replay.h"

#include <QHash>

#include <memory>

namespace xl {

// The kinds of draw of the record `openings`, by the name the record gives
// them ("wheel", "grid", "roster").
class RecordKinds {
public:
    explicit RecordKinds(const QJsonArray& openings);
    // The kind named `name`; null for a kind the program does not know.
    const RecordKind* Find(const QString& name) const;

private:
    QHash<QString, std::shared_ptr<const RecordKind>> kinds_;
};

// The stops of a draw's result lines, read by that draw's own reader: for
// the recovery of journals of earlier versions, which hold lines alone.
QList<StopOutcome> StopsFromResultLines(DrawKind kind, const Text& lines, const QDateTime& when);

} // namespace xl
