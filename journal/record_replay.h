#pragma once
// What the check of a record asks of each kind of draw, and the pieces every
// draw's part of it shares: the fields of the record's JSON objects, the
// opening's lists as the record and the list files give them, the names of
// winners in the check's lines.
//
// Each draw describes its own record (wheel_record.h, grid_record.h,
// roster_record.h) as a RecordKind: the lists and settings of an opening,
// the fields of a stop, how a stop is replayed from its random choices and
// how it is told and found in the results file. The check itself
// (records/record_verify.h) follows the key chain, compares what a stop
// recorded with its replay and says what agrees.
#include "runtime/seeded_random.h"
#include "runtime/text.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace xl {

// The most entries a list of a record may claim: no list file the program
// reads holds more (at most 500 MB, at least two bytes an entry).
inline constexpr qsizetype kMaxRecordListEntries = qsizetype(1) << 28;

// The forms an opening can take, by the record version that brought it.
enum class RecordForm {
    Seed = 1, // one seed for the opening, revealed at its closing
    Chain = 2, // a key per stop; the code on screen is the chain's key 0
    Bound = 3, // the code on screen also commits to the lists and settings
    Stops = 4, // and a stop that reads a pool has a stop code, shown with its result
};

// Tests of one field's value.
bool IsWhole(const QJsonValue& v);
bool AllStrings(const QJsonValue& v);
bool IsString(const QJsonValue& v);
bool IsBool(const QJsonValue& v);
bool IsArray(const QJsonValue& v);
bool IsObject(const QJsonValue& v);

using FieldTest = bool (*)(const QJsonValue&);
struct Field {
    const char* name;
    FieldTest test;
    bool required;
};
using Fields = std::vector<Field>;
// What is wrong with the fields of `object` (empty: nothing): each field it
// holds must be one of `fields` and pass its test; the `required` ones must
// be there (the first missing one in the order of `fields` is named).
QString FieldsProblem(const QJsonObject& object, const Fields& fields, const QString& what);

// Names joined for a line of the check ("、"); the short form names at most
// the first 100 and says how many there are in all.
QString Joined(const TextList& texts);
QString JoinedShort(const TextList& texts);
// The prize of a stop for a line of the check: "奖品“…”", or "无奖品".
QString PrizeSaid(const QJsonObject& stop);

// A list file as read, by its path: each is read once for the whole record.
struct ListFile {
    QString sha256;
    TextList entries; // blank entries left out
};
using ListFiles = QHash<QString, ListFile>;

// Where the lists of the openings are found.
struct RecordLists {
    QString folder; // the list files (may be empty: none)
    ListFiles* files = nullptr; // the files read so far
    QString recordFolder; // the folder of the record checked (its siblings: earlier days' records)
};

struct ListFound {
    TextList entries;
    bool known = false; // the entries themselves are at hand
    QString problem; // why a given list file does not agree
    qsizetype count = 0; // entries at the opening
};

// The path of the file `file` (a plain file name, as a record names it) in
// the lists folder `folder` when it is there and may be read; empty when it
// is not there, and `problem` says why a file that is there is not read.
QString ListFilePath(const QString& folder, const QString& file, QString* problem);

// The list of `role` of the opening (empty when there is none).
QJsonObject ListByRole(const QJsonObject& opening, const char* role);
// The list of `role` of the opening: a prize list kept whole in the record
// (`keptWhole`; its digest must agree unless `checkItems` is false), or its
// file in the lists folder (its digest must agree), or, failing both, only
// its size. Files are read only for lists not kept whole (their blank
// entries are left out, as the draw does).
ListFound FindList(const QJsonObject& opening, const char* role, bool keptWhole, const RecordLists& lists,
                   bool checkItems);

// What the replay of one stop gave.
struct ReplayedStop {
    TextList winners;
    Text prize;
    bool compareWinners = true; // false: the winners' names are not at hand
    QString problem; // the stop cannot be replayed as recorded (empty: it can)
    // What else of the outcome (the grid's cell, the wheel's level) differs
    // from the record; told once the random values and the prize agree.
    QString mismatch;
};

// The replay of one opening of a draw, stop after stop.
class OpeningReplay {
public:
    virtual ~OpeningReplay() = default;
    // What is wrong with the opening's lists, one line each.
    const QStringList& listProblems() const { return listProblems_; }
    // The stop drawn again with the choices of `random`. `recordedValues`
    // and `recordedWinners` (the sizes of the stop's "values" and
    // "winners") bound the work: a stop that would take more choices or
    // give more winners than its line holds is not replayed.
    virtual ReplayedStop Stop(const QJsonObject& stop, RandomSource& random, qsizetype recordedValues,
                              qsizetype recordedWinners) = 0;
    // The changes the opening kept after its last stop ("pending"): what
    // does not agree (empty: all does).
    virtual QString Pending(const QJsonObject& /*changes*/) { return {}; }

protected:
    QStringList listProblems_;
};

// A list of an opening, as the draw records it.
struct RecordList {
    QString role;
    bool keptWhole; // its entries are in the record ("items")
    bool optional = false; // only some openings have it (the last lists only)
};

// One kind of draw as its record holds it, made once for the record being
// checked (`openings`: all of them, of every kind).
class RecordKind {
public:
    virtual ~RecordKind() = default;
    // The lists of an opening, in the order the draw records them.
    virtual std::vector<RecordList> Lists() const = 0;
    // The settings of an opening of version 3, by name.
    virtual QStringList Settings() const { return {}; }
    // The fields of a stop this draw writes (besides those of every stop).
    virtual Fields StopFields() const = 0;
    // What is wrong with an opening of version 3 beyond its fields (empty:
    // nothing).
    virtual QString OpeningProblem(const QJsonObject& /*opening*/) const { return {}; }
    // The replay of opening `index` of the record.
    virtual std::unique_ptr<OpeningReplay> Replay(const QJsonObject& opening, qsizetype index, RecordForm form,
                                                  const RecordLists& lists) const = 0;
    // What a stop gave, as a person would compare it with what the hall saw.
    virtual QString Said(const QJsonObject& stop) const = 0;
    // The check's word on a stop that agrees.
    virtual QString Agreed(const QJsonObject& stop) const { return QStringLiteral("一致：") + Said(stop); }
    // The results a stop puts into the results file, as ResultsIn finds them.
    virtual TextList Results(const QJsonObject& stop) const = 0;
    // The results in the lines of a results file (GBK).
    virtual TextList ResultsIn(const Text& lines) const = 0;
    // The forfeit ("弃奖重抽") a stop carries, or the one an opening kept after
    // its last stop (`changes`: its "pending"), as ForfeitsIn finds it in
    // the results file; none for a draw without forfeits.
    virtual TextList Forfeits(const QJsonObject& /*changes*/) const { return {}; }
    virtual TextList ForfeitsIn(const Text& /*lines*/) const { return {}; }
};

} // namespace xl
