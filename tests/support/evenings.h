#pragma once
// What the generated evenings of the three draws share: the script that
// makes every choice of an evening from its seed, how many evenings a run
// plays, a record changed in one stop, and the check that a saved evening's
// record, results file and workbook tell the same stops.
#include "runtime/text.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <random>

namespace xl::testing {

// The script of one evening: every choice the organiser makes comes from it.
class EveningScript {
public:
    explicit EveningScript(quint64 seed) : gen_(seed) {}
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen_); }
    bool Chance(int percent) { return Pick(1, 100) <= percent; }
    template <typename T>
    const T& OneOf(const QList<T>& items)
    {
        return items[Pick(0, int(items.size()) - 1)];
    }
    // A root for the opening's key chain.
    QByteArray Root();

private:
    std::mt19937_64 gen_;
};

// The evenings a run plays: 200, or XINGLAN_EVENINGS=<n> for a long run.
int EveningCount();

QJsonObject RecordDocument(const QByteArray& record);

// The record with `edit` applied to the first stop that `wanted` takes;
// `found` tells whether one did.
QByteArray EditFirstStop(const QByteArray& record, const std::function<bool(const QJsonObject&)>& wanted,
                         const std::function<void(QJsonObject&)>& edit, bool* found);

// What a stop of the record gives: the workbook's winner texts, one per row,
// and the winners as its result lines say them.
struct StopTexts {
    TextList rows;
    TextList said;
};
using StopTextsOf = std::function<StopTexts(const QJsonObject& stop)>;

// Empty when the three files agree; otherwise what differs. Every stop of
// the record's saved openings is, in order, as many rows of the workbook at
// `workbookPath` as it has winners (read back by the workbook's own reader),
// with the same winners, prize, 奖项 and draw kind, and one group of lines
// of `results` naming its winners and prize after those of the stop before.
QString ThreeFilesDisagree(const QByteArray& record, const Text& results, const QString& workbookPath,
                           const StopTextsOf& textsOf);

} // namespace xl::testing
