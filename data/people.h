#pragma once
// The people of the evening, as an HR sheet gives them: 姓名 (the name shown
// on stage), 工号 (the staff number, unique; empty when the sheet has none)
// and 部门 (the group, may be empty), and, when the organiser declares them,
// 权重 (each person's weight for drawing by weight). Kept as a CSV file in the data folder
// beside the plain lists ("人员名单.csv"), so that it opens in Excel as it
// is, and read whole or not at all: a row that does not make sense refuses
// the file, naming the row. The plain lists are not touched by it.
#include "runtime/files.h"
#include "runtime/table_read.h"
#include "runtime/text.h"

#include <QList>
#include <QString>

namespace xl {

struct Person {
    Text name; // 姓名
    Text staffNumber; // 工号; empty when the sheet has none
    Text group; // 部门; may be empty
    qint64 weight = 1; // 权重: 0..kMaxWeight; 1 when the list has no such column
    bool operator==(const Person&) const = default;
};

// More people than any evening has; a file or sheet with more is refused.
inline constexpr qsizetype kMaxPeople = 1000000;

// The column titles, in the order the file keeps them: 姓名, 工号, 部门, and
// 权重 in a list that has weights.
const QList<Text>& PeopleTitles();

// Weights ("权重") are whole numbers from 0 to kMaxWeight, written in ASCII
// digits; a blank cell is 1; 0 never wins. A million people of the largest
// weight sum to 10^12, far within 64 bits.
inline constexpr qint64 kMaxWeight = 1000000;
// The weight a cell of the 权重 column gives (`*weight`), or why it gives
// none: the sentence names the row (as the sheet numbers it) and the value.
QString WeightProblem(const Text& cell, qsizetype row, qint64* weight);

struct PeopleRead {
    bool ok = false;
    QString problem; // one plain sentence naming the row, when !ok
    QList<Person> people;
    bool weighted = false; // the list has a 权重 column
};

// The people of a table whose first row holds the titles (in any order; 工号,
// 部门 and 权重 may be left out). Rows are numbered as the sheet numbers them (the
// title row is row 1). Blank rows are skipped. Refused: a row without a name,
// a cell with a line break or longer than a list entry, a staff number twice,
// a weight that is not a whole number from 0 to kMaxWeight (WeightProblem).
PeopleRead PeopleFromTable(const TextTable& table);
// The same checks for people taken in another way; `rows` are the sheet's
// row numbers of the people (empty: counted from 2).
QString PeopleProblem(const QList<Person>& people, const QList<qsizetype>& rows = {});

// The file's content: the titles, then one row per person, CSV with CRLF
// line ends (GB18030, as every text of the program); the 权重 column only
// when `weighted`.
Text PeopleFileText(const QList<Person>& people, bool weighted = false);
// The people file of the data folder: missing reads as nobody.
PeopleRead ReadPeopleFile(const QString& path);
// The same from the file's bytes (any encoding the program reads).
PeopleRead PeopleFromBytes(const Bytes& bytes);
WriteResult WritePeopleFile(const QString& path, const QList<Person>& people, bool weighted = false);

// The digest a stop drawn by weight commits to: SHA-256 (hex) of each
// person's weight in decimal, in the list's order, each followed by LF.
QString PeopleWeightsSha256(const QList<Person>& people);

// The names as the stage and the lists show them, one per person in the same
// order: the name alone when no one else has it; "张伟（销售部）" when names
// repeat and the group tells them apart; otherwise the staff number is added
// ("张伟（销售部 1001）", "张伟（1001）" without a group), and as a last
// resort the person's place in the list ("张伟（第 3 位）"). Names that
// differ only in blanks or invisible marks (U+3000, U+200B) repeat, and no
// two names shown look alike: one that looks like another person's own name
// is told apart further. The stage, the results and the record name people
// so; the draw itself tells them apart by their place in the list.
TextList ShownNames(const QList<Person>& people);

// What the hall sees of private details when they are hidden. A name keeps
// its first and last character (张*三, 欧**明; a two-character name 张*); a
// mobile number (11 digits, also 138-1234-5678) keeps its first and last two
// (13*******78); an ID number (15 or 18 characters) its first and last four
// (1101**********1234). MaskDetail masks every mobile and ID number wherever
// it stands in the text ("张三 13812345678" is 张* 13*******78); the rest is
// masked as a name unless other digits stand in it (a staff number or
// another code stays as it is).
Text MaskName(const Text& name);
Text MaskDetail(const Text& text);
// A name as the stage shows it ("张伟（销售部）"): the name is masked, what
// tells people of one name apart (the group, the staff number) stays, but
// for a mobile or ID number in it.
Text MaskShownName(const Text& shown);

// Who may win a round, by group (部门): everyone (no groups), only the groups
// named ("销售部、市场部"), or everyone but them ("除 管理层"). Groups are
// separated by "、", commas, semicolons or blanks.
struct GroupRule {
    TextList groups;
    bool except = false; // everyone but `groups`
    bool everyone() const { return groups.isEmpty(); }
    bool Allows(const Text& group) const { return everyone() || groups.contains(group.trimmed()) != except; }
    // The text a plan cell or the window holds; Parse(Text()) is everyone.
    Text ToText() const;
    static GroupRule Parse(const Text& text);
    bool operator==(const GroupRule&) const = default;
};

// The groups of the people, in the order they first appear, each once.
TextList GroupsOf(const QList<Person>& people);

} // namespace xl
