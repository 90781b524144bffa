/*
 * Supplies what generated evenings need: random key material, the number of evenings to play, an
 * edit to one stop of a record, and a comparison of the saved files. Both the edit and the
 * comparison parse the record through RecordDocument and walk its openings and their stops in
 * order. The comparison keeps one position in the workbook rows and one in the results text, and
 * both move forward with the stops, so order counts as well as content.
 */
#include "support/evenings.h"

#include "data/stop_outcome.h"
#include "data/winners_workbook.h"
#include "journal/draw_record.h"
#include "runtime/gbk.h"
#include "runtime/random.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace xl::testing {

QByteArray EveningScript::Root()
{
    QByteArray root(kKeyBytes, '\0');
    // The bytes come from the same generator as the other choices, so a seed gives the same root
    // only if the picks before it are the same. Taking a root also moves the generator on by
    // kKeyBytes picks.
    for (char& c : root)
        c = char(Pick(0, 255));
    return root;
}

int EveningCount()
{
    // A value that is set but is not a number reads as 0, and then no evenings are played.
    return qEnvironmentVariableIsSet("XINGLAN_EVENINGS") ? qEnvironmentVariableIntValue("XINGLAN_EVENINGS") : 200;
}

QJsonObject RecordDocument(const QByteArray& record)
{
    // Bytes that do not parse give an empty object, so callers that loop over its openings find
    // none.
    return QJsonDocument::fromJson(record).object();
}

QByteArray EditFirstStop(const QByteArray& record, const std::function<bool(const QJsonObject&)>& wanted,
                         const std::function<void(QJsonObject&)>& edit, bool* found)
{
    QJsonObject document = RecordDocument(record);
    QJsonArray openings = document.value("openings").toArray();
    *found = false;
    // Both loops test the flag, so the search ends at the first match. When nothing matches, the
    // record comes back with its content unchanged, though laid out anew by toJson.
    for (qsizetype o = 0; o < openings.size() && !*found; ++o) {
        QJsonObject opening = openings[o].toObject();
        QJsonArray stops = opening.value("stops").toArray();
        for (qsizetype s = 0; s < stops.size() && !*found; ++s) {
            QJsonObject stop = stops[s].toObject();
            if (!wanted(stop))
                continue;
            edit(stop);
            stops[s] = stop;
            *found = true;
        }
        opening.insert("stops", stops);
        openings[o] = opening;
    }
    document.insert("openings", openings);
    return QJsonDocument(document).toJson();
}

QString ThreeFilesDisagree(const QByteArray& record, const Text& results, const QString& workbookPath,
                           const StopTextsOf& textsOf)
{
    QList<WinnerRow> rows;
    QString reason;
    if (!ReadWinnerRows(workbookPath, rows, reason))
        return QStringLiteral("the workbook does not read: ") + reason;
    qsizetype row = 0;
    qsizetype line = 0; // where the line group of the stop before began
    int stopNumber = 0;
    for (const QJsonValue& openingValue : RecordDocument(record).value("openings").toArray()) {
        const QJsonObject opening = openingValue.toObject();
        // A discarded opening is passed over before its stops are counted, so it must have left no
        // rows in the workbook.
        if (opening.value("discarded").toBool())
            continue;
        DrawKind kind = DrawKind::Roster;
        for (DrawKind k : {DrawKind::Roster, DrawKind::Grid, DrawKind::Wheel})
            if (opening.value("kind").toString() == QLatin1String(DrawKindName(k)))
                kind = k;
        for (const QJsonValue& stopValue : opening.value("stops").toArray()) {
            const QJsonObject stop = stopValue.toObject();
            ++stopNumber;
            const QString where = QStringLiteral("stop %1: ").arg(stopNumber);
            const Text prize = FromRecordText(stop.value("prize").toString()).trimmed();
            // Just the roster draw has levels; for the other kinds the workbook's level must be
            // empty.
            const Text level = kind == DrawKind::Roster ? FromRecordText(stop.value("level").toString()) : Text();
            const StopTexts texts = textsOf(stop);
            const TextList& winners = texts.rows;
            for (const Text& winner : winners) {
                if (row >= rows.size())
                    return where + QStringLiteral("the workbook has no row for it");
                // The index has moved on once the row is taken, so the message below counts rows
                // from 1.
                const WinnerRow& r = rows[row++];
                if (r.winner != winner.trimmed() || r.prize != prize || r.level != level
                    || r.method != DrawMethodText(kind))
                    return where
                        + QStringLiteral("row %1 reads %2 | %3 | %4 | %5, the record %6 | %7 | %8 | %9")
                              .arg(row)
                              .arg(FromGbk(r.winner), FromGbk(r.prize), FromGbk(r.level), FromGbk(r.method),
                                   FromGbk(winner), FromGbk(prize), FromGbk(level), FromGbk(DrawMethodText(kind)));
            }
            if (winners.isEmpty())
                continue;
            // Its lines name its winners and its prize, after the group of the stop before.
            qsizetype first = -1;
            TextList said = texts.said;
            said.append(prize);
            for (const Text& text : said) {
                if (text.trimmed().isEmpty())
                    continue;
                // Each text is sought from the start of the group, not from the last match, so
                // winners and prize may stand in any order.
                const qsizetype at = results.indexOf(text.trimmed(), line);
                if (at < 0)
                    return where
                        + QStringLiteral("the results file does not say %1 after the stop before").arg(FromGbk(text));
                first = first < 0 ? at : std::min(first, at);
            }
            // The next search begins after the line that holds the earliest match. With that match
            // at 40 and its line ending at 58, it begins at 59.
            if (first >= 0)
                line = results.indexOf('\n', first) + 1;
        }
    }
    // Rows left over mean that the workbook has winners no stop accounts for.
    if (row != rows.size())
        return QStringLiteral("the workbook has %1 rows, the record's stops %2").arg(rows.size()).arg(row);
    return {};
}

} // namespace xl::testing
