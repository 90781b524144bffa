#include "data/people.h"

#include "data/list_file.h"
#include "runtime/gbk.h"
#include "runtime/seeded_random.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace xl {

namespace {

enum Column { kName, kStaffNumber, kGroup, kWeight, kColumns };

QString RowName(qsizetype row)
{
    return QStringLiteral("第 %1 行").arg(row);
}

QString CellProblem(const Text& cell, qsizetype row, int column)
{
    const QString problem = EntryCellProblem(cell);
    return problem.isEmpty() ? problem
                             : RowName(row) + QStringLiteral("：") + FromGbk(PeopleTitles()[column]) + problem;
}

QString PersonProblem(const Person& person, qsizetype row)
{
    if (person.name.trimmed().isEmpty())
        return RowName(row) + QStringLiteral("：姓名是空的");
    for (const auto& [cell, column] :
         {std::pair{&person.name, kName}, {&person.staffNumber, kStaffNumber}, {&person.group, kGroup}})
        if (QString problem = CellProblem(*cell, row, column); !problem.isEmpty())
            return problem;
    return {};
}

// Keeps the first and last `keep` characters and puts one "*" for each
// character between them.
QString MaskMiddle(const QString& text, qsizetype keep)
{
    // Counting in UCS-4 keeps a character outside the basic plane, a surrogate pair in QString,
    // from being cut in half or counted twice.
    const QList<uint> chars = text.toUcs4();
    if (chars.size() <= 2 * keep) {
        if (keep != 1)
            return text;
        // A name of two characters keeps its first; one of one keeps nothing.
        return chars.size() == 2
            ? QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), 1) + QLatin1Char('*')
            : QStringLiteral("*");
    }
    QString masked = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), keep);
    // An 11-digit number with keep 2 gets 11 - 4 = 7 stars, an 18-character one with keep 4 gets
    // 10.
    masked += QString(chars.size() - 2 * keep, QLatin1Char('*'));
    masked += QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData() + chars.size() - keep), keep);
    return masked;
}

} // namespace

const QList<Text>& PeopleTitles()
{
    static const QList<Text> titles{G("姓名"), G("工号"), G("部门"), G("权重")};
    return titles;
}

QString WeightProblem(const Text& cell, qsizetype row, qint64* weight)
{
    const Text text = cell.trimmed();
    *weight = 1;
    if (text.isEmpty())
        return {};
    const QString shown = FromGbk(text.left(40));
    const QString rule = QStringLiteral("（权重须是 0 到 %1 的整数，空着算 1）").arg(kMaxWeight);
    bool digits = true;
    for (const char c : text)
        digits = digits && c >= '0' && c <= '9';
    if (!digits) {
        if (text.startsWith('-') && text.size() > 1)
            return RowName(row) + QStringLiteral("：权重“%1”是负数").arg(shown) + rule;
        return RowName(row) + QStringLiteral("：权重“%1”不是整数").arg(shown) + rule;
    }
    // Leading zeros are fine; the value is read no further than the largest.
    qint64 value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
        if (value > kMaxWeight)
            return RowName(row) + QStringLiteral("：权重“%1”太大").arg(shown) + rule;
    }
    *weight = value;
    return {};
}

QString PeopleProblem(const QList<Person>& people, const QList<qsizetype>& rows)
{
    // Without given rows the person at index 0 is row 2, since row 1 holds the titles.
    const auto rowOf = [&rows](qsizetype i) { return i < rows.size() ? rows[i] : i + 2; };
    if (people.size() > kMaxPeople)
        return QStringLiteral("人员名单最多 %1 人，这里有 %2 人").arg(kMaxPeople).arg(people.size());
    QHash<Text, qsizetype> seen;
    seen.reserve(people.size());
    for (qsizetype i = 0; i < people.size(); ++i) {
        if (QString problem = PersonProblem(people[i], rowOf(i)); !problem.isEmpty())
            return problem;
        const Text& number = people[i].staffNumber;
        // Several people may lack a staff number, so empty ones are not repeats of each other.
        if (number.isEmpty())
            continue;
        // Numbers are compared as exact text: "007" and "7" are two different ones.
        const auto earlier = seen.constFind(number);
        if (earlier != seen.constEnd())
            return RowName(rowOf(i))
                + QStringLiteral("与第 %1 行的工号都是“%2”：工号不能重复").arg(*earlier).arg(FromGbk(number));
        seen.insert(number, rowOf(i));
    }
    return {};
}

PeopleRead PeopleFromTable(const TextTable& table)
{
    PeopleRead read;
    if (table.rowCount() == 0) {
        read.ok = true;
        return read;
    }
    int at[kColumns] = {-1, -1, -1, -1};
    for (int c = 0; c < table.columnCount(); ++c) {
        const Text title = table.cell(0, c).trimmed();
        for (int k = 0; k < kColumns; ++k)
            if (title == PeopleTitles()[k] && at[k] < 0)
                at[k] = c;
    }
    if (at[kName] < 0) {
        read.problem = QStringLiteral("第 1 行应是标题，至少有“姓名”一栏");
        return read;
    }
    const auto cell = [&](qsizetype r, int k) { return at[k] < 0 ? Text() : table.cell(r, at[k]).trimmed(); };
    read.weighted = at[kWeight] >= 0;
    QList<qsizetype> rows;
    read.people.reserve(table.rowCount() - 1);
    rows.reserve(table.rowCount() - 1);
    for (qsizetype r = 1; r < table.rowCount(); ++r) {
        Person person{cell(r, kName), cell(r, kStaffNumber), cell(r, kGroup)};
        const Text weight = cell(r, kWeight);
        if (person.name.isEmpty() && person.staffNumber.isEmpty() && person.group.isEmpty() && weight.isEmpty())
            continue;
        if (QString problem = WeightProblem(weight, r + 1, &person.weight); !problem.isEmpty()) {
            read.people.clear();
            read.problem = problem;
            return read;
        }
        if (read.people.size() >= kMaxPeople) {
            read.people.clear();
            read.problem = QStringLiteral("人员名单最多 %1 人，%2 起的行没有读入").arg(kMaxPeople).arg(RowName(r + 1));
            return read;
        }
        read.people.append(std::move(person));
        rows.append(r + 1);
    }
    read.problem = PeopleProblem(read.people, rows);
    read.ok = read.problem.isEmpty();
    if (!read.ok)
        read.people.clear();
    return read;
}

Text PeopleFileText(const QList<Person>& people, bool weighted)
{
    Text text;
    qsizetype size = 32;
    for (const Person& person : people)
        size += person.name.size() + person.staffNumber.size() + person.group.size() + (weighted ? 12 : 4);
    text.reserve(size);
    text += PeopleTitles()[kName] + ',' + PeopleTitles()[kStaffNumber] + ',' + PeopleTitles()[kGroup]
        + (weighted ? ',' + PeopleTitles()[kWeight] : Text()) + "\r\n";
    for (const Person& person : people) {
        text += CsvField(person.name) + ',' + CsvField(person.staffNumber) + ',' + CsvField(person.group);
        if (weighted)
            text += ',' + IntegerToText(person.weight);
        text += "\r\n";
    }
    return text;
}

QString PeopleWeightsSha256(const QList<Person>& people)
{
    QByteArray lines;
    lines.reserve(people.size() * 4);
    for (const Person& person : people)
        lines += QByteArray::number(person.weight) + '\n';
    return Sha256Hex(lines);
}

PeopleRead ReadPeopleFile(const QString& path)
{
    PeopleRead read;
    if (!QFileInfo::exists(path)) {
        read.ok = true;
        return read;
    }
    const Bytes bytes = ReadFileBytes(path);
    // No bytes from a file that has a size means the read failed; going on would pass it off as an
    // empty list.
    if (bytes.isEmpty() && QFileInfo(path).size() > 0) {
        read.problem = QStringLiteral("人员名单文件无法读取");
        return read;
    }
    return PeopleFromBytes(bytes);
}

PeopleRead PeopleFromBytes(const Bytes& bytes)
{
    PeopleRead read;
    if (const qsizetype line = ZeroByteLine(bytes); line > 0) {
        read.problem = ZeroByteProblem(line);
        return read;
    }
    const TableRead table = ReadCsvText(DecodeTextFile(bytes));
    if (!table.ok) {
        read.problem = table.problem;
        return read;
    }
    return PeopleFromTable(table.table);
}

WriteResult WritePeopleFile(const QString& path, const QList<Person>& people, bool weighted)
{
    return WriteFileText(path, PeopleFileText(people, weighted));
}

namespace {

// Whether a GB18030 text may hold a character the hall cannot see: a blank
// of any width (ASCII, U+3000 as A1 A1) or a character beyond GBK (four
// bytes, among them U+200B and the other invisible marks).
bool MayHoldUnseen(const Text& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char b = bytes[i];
        if (b < 0x80) {
            if (b == ' ' || b == '\t')
                return true;
            ++i;
            continue;
        }
        if (i + 1 >= size)
            return false;
        const unsigned char next = bytes[i + 1];
        if ((next >= 0x30 && next <= 0x39) || (b == 0xA1 && next == 0xA1))
            return true;
        i += 2;
    }
    return false;
}

// A text as the hall sees it: blanks of every width and invisible marks
// taken out, so that names differing only in them count as one name.
Text Seen(const Text& text)
{
    if (!MayHoldUnseen(text))
        return text;
    QString seen;
    for (const QChar c : FromGbk(text))
        if (!c.isSpace() && c.category() != QChar::Other_Format)
            seen.append(c);
    return ToGbk(seen);
}

} // namespace

TextList ShownNames(const QList<Person>& people)
{
    const qsizetype count = people.size();
    TextList seen;
    seen.reserve(count);
    QHash<Text, int> names;
    names.reserve(count);
    for (const Person& person : people) {
        seen.append(Seen(person.name));
        ++names[seen.last()];
    }
    QHash<Text, int> namesInGroups;
    for (qsizetype i = 0; i < count; ++i)
        if (names.value(seen[i]) > 1)
            ++namesInGroups[seen[i] + '\0' + people[i].group];
    // How a person is told apart: 0 the name alone, 1 with the group, 2
    // with the group and the staff number, 3 with the place in the list.
    const auto firstAbove = [&](qsizetype i, int level) {
        const Person& person = people[i];
        if (level < 1 && !person.group.isEmpty())
            return 1;
        if (level < 2 && !person.staffNumber.isEmpty())
            return 2;
        return 3;
    };
    std::vector<int> levels(size_t(count), 0);
    for (qsizetype i = 0; i < count; ++i) {
        if (names.value(seen[i]) < 2)
            continue;
        const bool groupTells = !people[i].group.isEmpty() && namesInGroups.value(seen[i] + '\0' + people[i].group) < 2;
        levels[size_t(i)] = groupTells ? 1 : firstAbove(i, 1);
    }
    const auto shownAt = [&](qsizetype i) {
        const Person& person = people[i];
        switch (levels[size_t(i)]) {
        case 0: return person.name;
        case 1: return person.name + G("（") + person.group + G("）");
        case 2:
            return person.name + G("（") + (person.group.isEmpty() ? Text() : person.group + ' ') + person.staffNumber
                + G("）");
        default: return person.name + G("（第 ") + IntegerToText(i + 1) + G(" 位）");
        }
    };
    TextList shown;
    shown.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        shown.append(shownAt(i));
    // A name shown may still look like another one ("张伟（销售部）" as some
    // person's own name): those who look alike are told apart further, the
    // one told apart least keeping its form, until no two look alike.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<Text> keys(static_cast<size_t>(count));
        QHash<Text, int> times;
        times.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            keys[size_t(i)] = levels[size_t(i)] == 0 ? seen[i] : Seen(shown[i]);
            ++times[keys[size_t(i)]];
        }
        QHash<Text, QList<qsizetype>> alike;
        for (qsizetype i = 0; i < count; ++i)
            if (times.value(keys[size_t(i)]) > 1)
                alike[keys[size_t(i)]].append(i);
        if (alike.isEmpty())
            break;
        for (const QList<qsizetype>& same : std::as_const(alike)) {
            int least = 3;
            for (qsizetype i : same)
                least = std::min(least, levels[size_t(i)]);
            qsizetype atLeast = 0;
            for (qsizetype i : same)
                atLeast += levels[size_t(i)] == least ? 1 : 0;
            for (qsizetype i : same) {
                int& level = levels[size_t(i)];
                if ((level > least || atLeast > 1 || pass == 3) && level < 3) {
                    level = firstAbove(i, level);
                    shown[i] = shownAt(i);
                }
            }
        }
    }
    return shown;
}

Text MaskName(const Text& name)
{
    const QString text = FromGbk(name.trimmed());
    // MaskMiddle would turn an empty text into "*", showing a name where there is none.
    return text.isEmpty() ? Text() : ToGbk(MaskMiddle(text, 1));
}

namespace {

// A digit as a person types it: ASCII or full width; -1 for anything else.
int DigitOf(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'０' && c <= u'９')
        return c.unicode() - u'０';
    return -1;
}

// A mobile or ID number standing in a text, from `begin` to `end`.
struct NumberRun {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype keep = 0; // digits (characters) kept at each end
};

// The phone and ID numbers of a text, wherever they stand: a run of digits
// that is not part of a longer one, of 11 digits (a mobile number, also
// written 138-1234-5678 or 138 1234 5678), of 15 or 18 (an ID number; its
// last character may be X).
QList<NumberRun> NumberRuns(const QString& text)
{
    QList<NumberRun> runs;
    const qsizetype n = text.size();
    const auto digitsFrom = [&](qsizetype at) {
        qsizetype end = at;
        while (end < n && DigitOf(text[end]) >= 0)
            ++end;
        return end;
    };
    qsizetype i = 0;
    while (i < n) {
        if (DigitOf(text[i]) < 0) {
            ++i;
            continue;
        }
        const qsizetype end = digitsFrom(i);
        const qsizetype length = end - i;
        // A mobile number in groups of 3, 4 and 4, joined by one "-" or blank.
        if (length == 3) {
            const qsizetype second = end + 1;
            const qsizetype secondEnd = second < n ? digitsFrom(second) : second;
            const qsizetype third = secondEnd + 1;
            const qsizetype thirdEnd = third < n ? digitsFrom(third) : third;
            const auto joint = [&](qsizetype at) { return at < n && (text[at] == u'-' || text[at] == u' '); };
            if (joint(end) && secondEnd - second == 4 && joint(secondEnd) && text[secondEnd] == text[end]
                && thirdEnd - third == 4) {
                runs.append({i, thirdEnd, 2});
                i = thirdEnd;
                continue;
            }
        }
        const bool withX = length == 17 && end < n && (text[end] == u'X' || text[end] == u'x');
        if (length == 11)
            runs.append({i, end, 2});
        else if (length == 15 || length == 18 || withX)
            runs.append({i, end + (withX ? 1 : 0), 4});
        i = end + (withX ? 1 : 0);
    }
    return runs;
}

// The run with its digits masked but the first and last `keep`, written in
// ASCII digits; joints stay.
QString MaskedRun(const QString& text, const NumberRun& run)
{
    qsizetype digits = 0;
    for (qsizetype i = run.begin; i < run.end; ++i)
        digits += DigitOf(text[i]) >= 0 || text[i].toUpper() == u'X';
    QString masked;
    qsizetype seen = 0;
    for (qsizetype i = run.begin; i < run.end; ++i) {
        const int digit = DigitOf(text[i]);
        if (digit < 0 && text[i].toUpper() != u'X') {
            masked += text[i];
            continue;
        }
        const bool kept = seen < run.keep || seen >= digits - run.keep;
        masked += !kept ? QChar(u'*') : digit >= 0 ? QChar(u'0' + digit) : text[i];
        ++seen;
    }
    return masked;
}

// A piece of text between numbers, its name masked: the blanks and marks
// around it (a bracket, a comma) stay.
QString MaskedPiece(const QString& piece)
{
    const auto mark = [](QChar c) { return c.isSpace() || c.isPunct() || c.isSymbol(); };
    qsizetype from = 0;
    qsizetype to = piece.size();
    while (from < to && mark(piece[from]))
        ++from;
    while (to > from && mark(piece[to - 1]))
        --to;
    if (from == to)
        return piece;
    return piece.left(from) + MaskMiddle(piece.mid(from, to - from), 1) + piece.mid(to);
}

// `text` with its phone and ID numbers masked; with `names`, the pieces
// between them too, unless digits stand there (a staff number or another
// code: not private).
QString MaskNumbers(const QString& text, bool names)
{
    const QList<NumberRun> runs = NumberRuns(text);
    qsizetype from = 0;
    bool otherDigits = false;
    QStringList pieces;
    for (const NumberRun& run : runs) {
        pieces << text.mid(from, run.begin - from);
        from = run.end;
    }
    pieces << text.mid(from);
    for (const QString& piece : pieces)
        for (const QChar c : piece)
            otherDigits = otherDigits || DigitOf(c) >= 0;
    QString masked;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        masked += names && !otherDigits ? MaskedPiece(pieces[k]) : pieces[k];
        if (k < runs.size())
            masked += MaskedRun(text, runs[k]);
    }
    return masked;
}

} // namespace

Text MaskDetail(const Text& text)
{
    const QString plain = FromGbk(text).trimmed();
    bool digits = false;
    for (const QChar c : plain)
        digits = digits || DigitOf(c) >= 0;
    if (!digits)
        return MaskName(text);
    if (NumberRuns(plain).isEmpty())
        return text; // a staff number or another code: not private
    return ToGbk(MaskNumbers(plain, true));
}

Text MaskShownName(const Text& shown)
{
    // "张伟（销售部）": the name before the bracket is masked, what tells
    // people apart stays, but for a phone or ID number in it.
    static const Text open = G("（");
    static const Text close = G("）");
    const qsizetype at = shown.indexOf(open);
    if (at > 0 && shown.endsWith(close))
        return MaskDetail(shown.left(at)) + ToGbk(MaskNumbers(FromGbk(shown.mid(at)), false));
    return MaskDetail(shown);
}

Text GroupRule::ToText() const
{
    if (groups.isEmpty())
        return {};
    return (except ? G("除 ") : Text()) + groups.join(G("、"));
}

GroupRule GroupRule::Parse(const Text& text)
{
    GroupRule rule;
    QString plain = FromGbk(text).trimmed();
    static const QString exceptWord = QStringLiteral("除");
    // "除 管理层" leaves " 管理层" here; the split below drops the blank.
    if (plain.startsWith(exceptWord)) {
        rule.except = true;
        plain = plain.mid(exceptWord.size());
    }
    static const QRegularExpression separators(QStringLiteral("[、,，;；\\s]+"));
    for (const QString& group : plain.split(separators, Qt::SkipEmptyParts)) {
        const Text one = ToGbk(group);
        if (!rule.groups.contains(one))
            rule.groups.append(one);
    }
    // "除" with no group after it means everyone. Clearing the flag makes the rule equal to a
    // default GroupRule under operator==.
    if (rule.groups.isEmpty())
        rule.except = false;
    return rule;
}

TextList GroupsOf(const QList<Person>& people)
{
    TextList groups;
    QSet<Text> seen;
    // The set answers whether a group was seen; the list keeps the order. People without a group
    // add nothing.
    for (const Person& person : people)
        if (!person.group.isEmpty() && !seen.contains(person.group)) {
            seen.insert(person.group);
            groups.append(person.group);
        }
    return groups;
}

} // namespace xl
