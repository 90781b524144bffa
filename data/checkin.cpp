#include "data/checkin.h"

#include "runtime/gbk.h"
#include "runtime/platform_system.h"
#include "runtime/services.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace xl {

namespace {

// More problems than this are summed up in one last sentence.
constexpr int kMaxProblemsTold = 20;

const Text& TitleLine()
{
    static const Text line = G("时间,操作,工号,姓名\r\n");
    return line;
}
const Text& CheckInWord()
{
    static const Text word = G("签到");
    return word;
}
const Text& UncheckWord()
{
    static const Text word = G("取消签到");
    return word;
}

// The cells of one line of the file; a quote makes it go through the CSV
// reader, which knows quoted commas.
TextList LineCells(const Text& line)
{
    if (!line.contains('"'))
        return SplitText(line, ",");
    const TableRead read = ReadCsvText(line);
    if (!read.ok || read.table.rowCount() != 1)
        return {};
    TextList cells;
    for (int c = 0; c < read.table.columnCount(); ++c)
        cells.append(read.table.cell(0, c));
    return cells;
}

// A staff number with its ASCII letters in capitals.
Text FoldedNumber(const Text& number)
{
    Text folded = number;
    for (char& c : folded)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return folded;
}

// The digits that end a staff number after letters or signs ("XL0002",
// "XL-0002": "0002"); empty for a number of digits alone or none at the end.
Text TrailingDigits(const Text& number)
{
    qsizetype start = number.size();
    while (start > 0 && number.at(start - 1) >= '0' && number.at(start - 1) <= '9')
        --start;
    return start > 0 && start < number.size() ? number.mid(start) : Text();
}

bool AllDigits(const Text& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

CheckInStore::CheckInStore(QList<Person> people) : people_(std::move(people))
{
    shown_ = ShownNames(people_);
    byNumber_.reserve(people_.size());
    byShown_.reserve(people_.size());
    byName_.reserve(people_.size());
    for (qsizetype i = 0; i < people_.size(); ++i) {
        if (!people_[i].staffNumber.isEmpty()) {
            byNumber_.insert(people_[i].staffNumber, i);
            byFoldedNumber_[FoldedNumber(people_[i].staffNumber)].append(i);
            if (const Text digits = TrailingDigits(people_[i].staffNumber); !digits.isEmpty())
                byNumberDigits_[digits].append(i);
        }
        byName_[people_[i].name].append(i);
        byShown_.insert(shown_[i], i);
    }
    present_.assign(size_t(people_.size()), false);
}

qsizetype CheckInStore::FindKey(const Text& staffNumber, const Text& name) const
{
    if (!staffNumber.isEmpty())
        return byNumber_.value(staffNumber, -1);
    return byShown_.value(name, -1);
}

QStringList CheckInStore::Load(const Bytes& bytes)
{
    QStringList problems;
    qsizetype untold = 0;
    const auto tell = [&](qsizetype line, const QString& what) {
        if (problems.size() < kMaxProblemsTold)
            problems << QStringLiteral("第 %1 行%2，没有读入").arg(line).arg(what);
        else
            ++untold;
    };
    present_.assign(size_t(people_.size()), false);
    presentCount_ = 0;
    const Text text = DecodeTextFile(bytes);
    const TextList lines = SplitText(text, "\n");
    const bool endsInLineBreak = text.isEmpty() || text.endsWith('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Text line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype number = i + 1;
        if (line.trimmed().isEmpty())
            continue;
        if (i + 1 == lines.size() && !endsInLineBreak) {
            tell(number, QStringLiteral("不完整（文件在这里被截断）"));
            continue;
        }
        if (i == 0 && line + "\r\n" == TitleLine())
            continue;
        const TextList cells = LineCells(line);
        if (cells.size() < 4) {
            tell(number, QStringLiteral("应有“时间,操作,工号,姓名”四栏"));
            continue;
        }
        const Text operation = cells[1].trimmed();
        if (operation != CheckInWord() && operation != UncheckWord()) {
            tell(number, QStringLiteral("的操作“%1”应为“签到”或“取消签到”").arg(FromGbk(operation)));
            continue;
        }
        const qsizetype person = FindKey(cells[2].trimmed(), cells[3].trimmed());
        if (person < 0) {
            tell(number,
                 QStringLiteral("的“%1 %2”不在人员名单里")
                     .arg(FromGbk(cells[2].trimmed()), FromGbk(cells[3].trimmed()))
                     .trimmed());
            continue;
        }
        const bool now = operation == CheckInWord();
        if (present_[size_t(person)] != now) {
            present_[size_t(person)] = now;
            presentCount_ += now ? 1 : -1;
        }
    }
    if (untold > 0)
        problems << QStringLiteral("还有 %1 行同样没有读入").arg(untold);
    return problems;
}

QStringList CheckInStore::Open(const QString& path)
{
    QStringList problems;
    file_.close();
    file_.setFileName(path);
    const bool existed = QFileInfo::exists(path);
    bool endsInLineBreak = true;
    if (existed) {
        const Bytes bytes = ReadFileBytes(path);
        if (bytes.isEmpty() && QFileInfo(path).size() > 0)
            return {QStringLiteral("签到记录文件无法读取（太大或没有权限），签到从头开始记，原文件保留")};
        problems = Load(bytes);
        endsInLineBreak = bytes.isEmpty() || bytes.endsWith('\n');
    }
    // From here on every check-in is appended; a line cut short is ended
    // first, so that the next one starts on a line of its own.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        problems << QStringLiteral("签到记录文件无法写入（%1），签到不会被记下").arg(file_.errorString());
        return problems;
    }
    const Text start = !existed || file_.size() == 0 ? TitleLine() : endsInLineBreak ? Text() : Text("\r\n");
    if (!start.isEmpty() && (file_.write(start) != start.size() || !SyncFileToDisk(file_)))
        problems << QStringLiteral("签到记录文件无法写入（%1），签到不会被记下").arg(file_.errorString());
    if (!existed)
        SyncFolderToDisk(QFileInfo(path).absolutePath());
    return problems;
}

CheckInStore::Result CheckInStore::Find(const Text& typed) const
{
    Result result;
    result.typed = typed.trimmed();
    if (result.typed.isEmpty())
        return result;
    const Text number = FullWidthToAscii(result.typed).trimmed();
    qsizetype person = byNumber_.value(number, -1);
    // Then the number in other letter case, then its digits alone.
    for (const auto& [index, key] : {std::pair{&byFoldedNumber_, FoldedNumber(number)},
                                     std::pair{&byNumberDigits_, AllDigits(number) ? number : Text()}}) {
        if (person >= 0 || key.isEmpty())
            break;
        const auto found = index->constFind(key);
        if (found == index->constEnd())
            continue;
        if (found->size() > 1) {
            result.answer = Answer::Several;
            result.candidates = *found;
            return result;
        }
        person = found->front();
    }
    if (person < 0) {
        const auto named = byName_.constFind(result.typed);
        if (named != byName_.constEnd() && named->size() > 1) {
            result.answer = Answer::Several;
            result.candidates = *named;
            return result;
        }
        person = named != byName_.constEnd() ? named->front() : byShown_.value(result.typed, -1);
    }
    if (person < 0)
        return result;
    result.person = person;
    result.answer = present_[size_t(person)] ? Answer::Already : Answer::CheckedIn;
    return result;
}

CheckInStore::Result CheckInStore::Scan(const Text& typed)
{
    Result result = Find(typed);
    if (result.answer != Answer::CheckedIn)
        return result;
    Result marked = Write(result.person, true);
    marked.typed = result.typed;
    return marked;
}

CheckInStore::Result CheckInStore::Mark(qsizetype person)
{
    if (person < 0 || person >= people_.size())
        return {};
    if (present_[size_t(person)])
        return Result{Answer::Already, person, {}, {}, {}};
    return Write(person, true);
}

CheckInStore::Result CheckInStore::Unmark(qsizetype person)
{
    if (person < 0 || person >= people_.size())
        return {};
    if (!present_[size_t(person)])
        return Result{Answer::Unchecked, person, {}, {}, {}};
    return Write(person, false);
}

CheckInStore::Result CheckInStore::Write(qsizetype person, bool present)
{
    Result result{present ? Answer::CheckedIn : Answer::Unchecked, person, {}, {}, {}};
    const Person& who = people_[person];
    const Text line = CurrentServices().clock->Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + ','
        + (present ? CheckInWord() : UncheckWord()) + ',' + CsvField(who.staffNumber) + ','
        + CsvField(who.staffNumber.isEmpty() ? shown_[person] : who.name) + "\r\n";
    ClearSystemError();
    if (!file_.isOpen() || file_.write(line) != line.size() || !SyncFileToDisk(file_)) {
        result.answer = Answer::NotWritten;
        result.reason = file_.isOpen() ? SystemErrorReason(LastSystemError(), file_.errorString())
                                       : QStringLiteral("签到记录文件没有打开");
        return result;
    }
    present_[size_t(person)] = present;
    presentCount_ += present ? 1 : -1;
    return result;
}

Text CheckInStore::CountText() const
{
    return G("已签到 ") + IntegerToText(presentCount_) + G(" / ") + IntegerToText(people_.size());
}

Text CheckInStore::AnswerText(const Result& result) const
{
    const Text who = result.person >= 0 ? shown_[result.person] : Text();
    switch (result.answer) {
    case Answer::CheckedIn: return G("✓ ") + who + G("已签到");
    case Answer::Already: return who + G(" 已经签到过了");
    case Answer::Unchecked: return who + G(" 已取消签到");
    case Answer::Several:
        return G("有 ") + IntegerToText(result.candidates.size()) + G(" 位“") + result.typed + G("”，请在名单里选一位");
    case Answer::NotWritten: return G("没有签上：签到记录无法写入（") + ToGbk(result.reason) + G("）");
    case Answer::Unknown: break;
    }
    return result.typed.isEmpty() ? G("请输入姓名或工号") : G("名单里没有“") + result.typed + G("”");
}

} // namespace xl
