#include "data/checkin.h"

#include "runtime/gbk.h"
#include "runtime/platform_system.h"
#include "runtime/services.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringDecoder>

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
    if (!line.contains('"')) {
        TextList cells = SplitText(line, ",");
        for (Text& cell : cells)
            cell = CsvCell(cell);
        return cells;
    }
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

// A staff number as digits alone, without the zeros Excel drops from its
// start ("00123" is kept as 123); empty when it holds anything but digits.
Text NumberValue(const Text& number)
{
    if (number.isEmpty())
        return {};
    for (const char c : number)
        if (c < '0' || c > '9')
            return {};
    qsizetype zeros = 0;
    while (zeros + 1 < number.size() && number[zeros] == '0')
        ++zeros;
    return number.mid(zeros);
}

// The lines of the file's bytes, each with the 1-based number it has in an
// editor: any line end ("\r\n", "\n" or a lone "\r", as Excel on an old Mac
// writes) ends a line. `ended` tells whether the last line has its end.
struct FileLine {
    Bytes bytes;
    qsizetype number;
};
std::vector<FileLine> SplitFileLines(const Bytes& bytes, bool* ended)
{
    std::vector<FileLine> lines;
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        lines.push_back({bytes.mid(start, end - start), qsizetype(lines.size()) + 1});
        if (end == n) {
            *ended = false;
            return lines;
        }
        start = end + (bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n' ? 2 : 1);
    }
    *ended = true;
    return lines;
}

// One line as a text. In a UTF-8 file (Excel's "CSV UTF-8") a line that is
// not UTF-8 is read as GB18030: a check-in appended by a version that
// always wrote GB18030 to a file Excel had saved as UTF-8.
Text LineText(const Bytes& line, bool utf8)
{
    if (!utf8)
        return line;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(line);
    return decoder.hasError() ? line : ToGbk(decoded);
}

} // namespace

qsizetype CheckInStore::CompleteSize(const Bytes& bytes)
{
    // A file of lone "\r" ends has no "\n" at all; in any other a "\r"
    // at the very end may be the first half of a "\r\n" being written.
    const qsizetype lineFeed = bytes.lastIndexOf('\n');
    return lineFeed >= 0 ? lineFeed + 1 : bytes.lastIndexOf('\r') + 1;
}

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
    for (qsizetype i = 0; i < people_.size(); ++i) {
        const Text value = NumberValue(people_[i].staffNumber);
        if (value.isEmpty())
            continue;
        // Two numbers of one value (00123 and 0123) find neither by it.
        const auto at = byNumberValue_.find(value);
        if (at == byNumberValue_.end())
            byNumberValue_.insert(value, i);
        else
            *at = -1;
    }
}

qsizetype CheckInStore::FindKey(const Text& staffNumber, const Text& name) const
{
    if (staffNumber.isEmpty())
        return byShown_.value(name, -1);
    const qsizetype person = byNumber_.value(staffNumber, -1);
    if (person >= 0)
        return person;
    // Excel shows a staff number of digits as a number, and a file saved
    // from it keeps 00123 as 123.
    const Text value = NumberValue(staffNumber);
    return value.isEmpty() ? -1 : byNumberValue_.value(value, -1);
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
    static const Bytes mark = "\xEF\xBB\xBF";
    utf8_ = DetectTextEncoding(bytes) == TextEncoding::Utf8;
    bool ended = true;
    const std::vector<FileLine> lines = SplitFileLines(bytes.startsWith(mark) ? bytes.mid(mark.size()) : bytes, &ended);
    for (size_t i = 0; i < lines.size(); ++i) {
        const qsizetype number = lines[i].number;
        if (lines[i].bytes.contains('\0')) {
            tell(number, QStringLiteral("有空字符（文件在这里可能已损坏）"));
            continue;
        }
        const Text line = LineText(lines[i].bytes, utf8_);
        if (line.trimmed().isEmpty())
            continue;
        if (i + 1 == lines.size() && !ended) {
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
            const QString who =
                QStringLiteral("%1 %2").arg(FromGbk(cells[2].trimmed()), FromGbk(cells[3].trimmed())).trimmed();
            tell(number, QStringLiteral("的“%1”不在人员名单里").arg(who));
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
    writable_ = false;
    file_.setFileName(path);
    const bool existed = QFileInfo::exists(path);
    bool endsInLineBreak = true;
    if (existed) {
        const Bytes bytes = ReadFileBytes(path);
        if (bytes.isEmpty() && QFileInfo(path).size() > 0)
            return {QStringLiteral("签到记录文件无法读取（太大或没有权限），签到从头开始记，原文件保留")};
        problems = Load(bytes);
        endsInLineBreak = bytes.isEmpty() || bytes.endsWith('\n') || bytes.endsWith('\r');
    }
    // From here on every check-in is appended; a line cut short is ended
    // first, so that the next one starts on a line of its own.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        problems << QStringLiteral("签到记录文件无法写入（%1），签到不会被记下").arg(file_.errorString());
        return problems;
    }
    // A new file is GB18030, as every file the program writes.
    if (!existed || file_.size() == 0)
        utf8_ = false;
    const Text start = !existed || file_.size() == 0 ? TitleLine() : endsInLineBreak ? Text() : Text("\r\n");
    if (!start.isEmpty() && (file_.write(start) != start.size() || !SyncFileToDisk(file_)))
        problems << QStringLiteral("签到记录文件无法写入（%1），签到不会被记下").arg(file_.errorString());
    if (!existed)
        SyncFolderToDisk(QFileInfo(path).absolutePath());
    written_ = file_.size();
    writable_ = true;
    file_.close();
    return problems;
}

bool CheckInStore::OpenToAppend()
{
    // Saved by another program meanwhile (Excel writes the whole file, in
    // place or as a new file under the name): read again, so that the
    // check-ins go into the file under the name, in its encoding and on a
    // line of their own.
    const QString path = file_.fileName();
    const QFileInfo now(path);
    const bool rewritten = !now.exists() || now.size() != written_;
    Bytes bytes;
    if (rewritten) {
        bytes = ReadFileBytes(path);
        utf8_ = !bytes.isEmpty() && DetectTextEncoding(bytes) == TextEncoding::Utf8;
    }
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const Text start = !rewritten                      ? Text()
        : bytes.isEmpty()                              ? TitleLine()
        : bytes.endsWith('\n') || bytes.endsWith('\r') ? Text()
                                                       : Text("\r\n");
    if (!start.isEmpty())
        file_.write(start);
    return true;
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
    // Write does not know the typed text, so it is carried over from the lookup.
    marked.typed = result.typed;
    return marked;
}

CheckInStore::Result CheckInStore::Mark(qsizetype person)
{
    if (person < 0 || person >= people_.size())
        return {};
    // A repeated mark adds no line to the file and leaves the count alone.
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
    const Text text = CurrentServices().clock->Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + ','
        + (present ? CheckInWord() : UncheckWord()) + ',' + CsvField(who.staffNumber) + ','
        + CsvField(who.staffNumber.isEmpty() ? shown_[person] : who.name) + "\r\n";
    // Appended in the file's own encoding: a file Excel saved as UTF-8 stays
    // UTF-8, so that every line of it reads back.
    ClearSystemError();
    const bool opened = writable_ && OpenToAppend();
    const Bytes line = utf8_ ? FromGbk(text).toUtf8() : text;
    if (!opened || file_.write(line) != line.size() || !SyncFileToDisk(file_)) {
        result.answer = Answer::NotWritten;
        result.reason = writable_ ? SystemErrorReason(LastSystemError(), file_.errorString())
                                  : QStringLiteral("签到记录文件没有打开");
        file_.close();
        return result;
    }
    written_ = file_.size();
    file_.close();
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
    // Unknown ends here: an empty typed text asks for input, any other text is quoted as not
    // found.
    return result.typed.isEmpty() ? G("请输入姓名或工号") : G("名单里没有“") + result.typed + G("”");
}

} // namespace xl
