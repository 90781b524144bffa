#include "data/people.h"

#include "data/list_file.h"
#include "runtime/gbk.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace xl {

namespace {

enum Column { kName, kStaffNumber, kGroup, kColumns };

QString RowName(qsizetype row)
{
    return QStringLiteral("第 %1 行").arg(row);
}

QString CellProblem(const Text& cell, qsizetype row, int column)
{
    if (cell.contains('\n') || cell.contains('\r'))
        return RowName(row) + QStringLiteral("：%1里有换行，请去掉换行").arg(FromGbk(PeopleTitles()[column]));
    if (cell.size() > kMaxListEntryBytes)
        return RowName(row)
            + QStringLiteral("：%1太长（超过 200 个汉字或 400 个字母）").arg(FromGbk(PeopleTitles()[column]));
    return {};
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
    masked += QString(chars.size() - 2 * keep, QLatin1Char('*'));
    masked += QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData() + chars.size() - keep), keep);
    return masked;
}

} // namespace

const QList<Text>& PeopleTitles()
{
    static const QList<Text> titles{G("姓名"), G("工号"), G("部门")};
    return titles;
}

QString PeopleProblem(const QList<Person>& people, const QList<qsizetype>& rows)
{
    const auto rowOf = [&rows](qsizetype i) { return i < rows.size() ? rows[i] : i + 2; };
    if (people.size() > kMaxPeople)
        return QStringLiteral("人员名单最多 %1 人，这里有 %2 人").arg(kMaxPeople).arg(people.size());
    QHash<Text, qsizetype> seen;
    seen.reserve(people.size());
    for (qsizetype i = 0; i < people.size(); ++i) {
        if (QString problem = PersonProblem(people[i], rowOf(i)); !problem.isEmpty())
            return problem;
        const Text& number = people[i].staffNumber;
        if (number.isEmpty())
            continue;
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
    int at[kColumns] = {-1, -1, -1};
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
    QList<qsizetype> rows;
    read.people.reserve(table.rowCount() - 1);
    rows.reserve(table.rowCount() - 1);
    for (qsizetype r = 1; r < table.rowCount(); ++r) {
        Person person{cell(r, kName), cell(r, kStaffNumber), cell(r, kGroup)};
        if (person.name.isEmpty() && person.staffNumber.isEmpty() && person.group.isEmpty())
            continue;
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

Text PeopleFileText(const QList<Person>& people)
{
    Text text;
    qsizetype size = 32;
    for (const Person& person : people)
        size += person.name.size() + person.staffNumber.size() + person.group.size() + 4;
    text.reserve(size);
    text += PeopleTitles()[kName] + ',' + PeopleTitles()[kStaffNumber] + ',' + PeopleTitles()[kGroup] + "\r\n";
    for (const Person& person : people)
        text += CsvField(person.name) + ',' + CsvField(person.staffNumber) + ',' + CsvField(person.group) + "\r\n";
    return text;
}

PeopleRead ReadPeopleFile(const QString& path)
{
    PeopleRead read;
    if (!QFileInfo::exists(path)) {
        read.ok = true;
        return read;
    }
    const Bytes bytes = ReadFileBytes(path);
    if (bytes.isEmpty() && QFileInfo(path).size() > 0) {
        read.problem = QStringLiteral("人员名单文件无法读取");
        return read;
    }
    return PeopleFromBytes(bytes);
}

PeopleRead PeopleFromBytes(const Bytes& bytes)
{
    PeopleRead read;
    const TableRead table = ReadCsvText(DecodeTextFile(bytes));
    if (!table.ok) {
        read.problem = table.problem;
        return read;
    }
    return PeopleFromTable(table.table);
}

WriteResult WritePeopleFile(const QString& path, const QList<Person>& people)
{
    return WriteFileText(path, PeopleFileText(people));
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
    return text.isEmpty() ? Text() : ToGbk(MaskMiddle(text, 1));
}

Text MaskDetail(const Text& text)
{
    // Decoded first: a four-byte GB18030 character holds digit bytes.
    const QString plain = FromGbk(FullWidthToAscii(text)).trimmed();
    const auto digits = [&plain](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            if (plain[i] < u'0' || plain[i] > u'9')
                return false;
        return true;
    };
    const qsizetype n = plain.size();
    if (n == 11 && digits(0, n))
        return ToGbk(MaskMiddle(plain, 2));
    if ((n == 15 && digits(0, n)) || (n == 18 && digits(0, 17) && (digits(17, 18) || plain[17].toUpper() == u'X')))
        return ToGbk(MaskMiddle(plain, 4));
    for (const QChar c : plain)
        if (c >= u'0' && c <= u'9')
            return text; // a staff number or another code: not private
    return MaskName(text);
}

Text MaskShownName(const Text& shown)
{
    // "张伟（销售部）": the name before the bracket is masked, the rest stays.
    static const Text open = G("（");
    static const Text close = G("）");
    const qsizetype at = shown.indexOf(open);
    if (at > 0 && shown.endsWith(close))
        return MaskDetail(shown.left(at)) + shown.mid(at);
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
    if (rule.groups.isEmpty())
        rule.except = false;
    return rule;
}

TextList GroupsOf(const QList<Person>& people)
{
    TextList groups;
    QSet<Text> seen;
    for (const Person& person : people)
        if (!person.group.isEmpty() && !seen.contains(person.group)) {
            seen.insert(person.group);
            groups.append(person.group);
        }
    return groups;
}

} // namespace xl
