/*
 * Finds and changes single values in INI text by working on byte offsets instead of building a
 * parsed model, so lines that are not touched keep their bytes. Reading and writing both cut the
 * text into line ranges first and then locate the section and key among them. Reading cleans up
 * the value it found, while writing splices an entry into a copy of the text at those offsets. The
 * file functions wrap the in-memory ones, and no state is kept between calls.
 */
#include "runtime/ini.h"

#include "runtime/files.h"

namespace xl {

namespace {

// The cast matters: where char is signed, GBK bytes from 0x80 up are negative and would count as
// blanks.
bool IsBlankByte(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

Text TrimBlanks(const char* begin, const char* end)
{
    while (begin < end && IsBlankByte(*begin))
        ++begin;
    while (end > begin && IsBlankByte(end[-1]))
        --end;
    return Text(begin, end - begin);
}

Text SkipLeadingBlanks(const Text& text)
{
    qsizetype i = 0;
    while (i < text.size() && IsBlankByte(text[i]))
        ++i;
    return text.mid(i);
}

bool SameName(const Text& a, const Text& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The text "a\r\nb" gives {0, 1, 3} and {3, 4, 4}: next equals end only on a last line without a
// break, which IniWithValue relies on.
struct Line {
    qsizetype begin; // offset of the first byte of the line
    qsizetype end; // offset after its last byte, without "\r\n"
    qsizetype next; // offset of the next line
};

// Splits at "\r\n", "\n" or a lone "\r".
QList<Line> Lines(const Text& content)
{
    QList<Line> lines;
    qsizetype pos = 0;
    const qsizetype n = content.size();
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && content[end] != '\n' && content[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < n)
            next += (content[next] == '\r' && next + 1 < n && content[next + 1] == '\n') ? 2 : 1;
        lines.append({pos, end, next});
        pos = next;
    }
    return lines;
}

// The section name when the line is "[name]", else false.
bool SectionOf(const Text& content, const Line& line, Text& name)
{
    const Text trimmed = TrimBlanks(content.constData() + line.begin, content.constData() + line.end);
    if (!trimmed.startsWith('['))
        return false;
    const qsizetype close = trimmed.indexOf(']');
    if (close < 0)
        return false;
    name = TrimBlanks(trimmed.constData() + 1, trimmed.constData() + close);
    return true;
}

// Splits at the first '=', so "a=b=c" is key "a" with value "b=c". Comments get no special
// treatment: ";a=1" gives the key ";a", which does not match "a".
bool KeyOf(const Text& content, const Line& line, Text& key, Text& value)
{
    const char* begin = content.constData() + line.begin;
    const char* end = content.constData() + line.end;
    const char* eq = static_cast<const char*>(memchr(begin, '=', static_cast<size_t>(end - begin)));
    if (!eq)
        return false;
    key = TrimBlanks(begin, eq);
    value = TrimBlanks(eq + 1, end);
    return true;
}

struct Found {
    qsizetype sectionLine = -1; // index of the section's header line
    qsizetype lastLine = -1; // index of the section's last non-blank line
    qsizetype keyLine = -1; // index of the key's line
    Text value;
};

// Searches the first section of that name only; a later section with the same name is ignored, and
// lines above the first header belong to no section. An index stays -1 for what was not found.
Found Locate(const Text& content, const QList<Line>& lines, const Text& section, const Text& key)
{
    Found found;
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Text name;
        if (SectionOf(content, lines[i], name)) {
            if (inside)
                break; // the first matching section ends here
            if (SameName(name, section)) {
                inside = true;
                found.sectionLine = i;
                // Starting at the header lets a section without entries take its first key
                // directly below it.
                found.lastLine = i;
            }
            continue;
        }
        if (!inside)
            continue;
        if (lines[i].end > lines[i].begin
            && !TrimBlanks(content.constData() + lines[i].begin, content.constData() + lines[i].end).isEmpty())
            found.lastLine = i;
        Text k, v;
        if (found.keyLine < 0 && KeyOf(content, lines[i], k, v) && SameName(k, key)) {
            found.keyLine = i;
            found.value = v;
        }
    }
    return found;
}

// Removes one matching pair. The size check keeps a lone quote from counting as both ends, and
// blanks inside the quotes survive because trimming came earlier.
Text Unquote(Text value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

// A two-byte character that would straddle the limit is dropped whole: at i = 10238 a step of 2
// passes 10239, so 10238 bytes remain.
Text LimitValue(Text value)
{
    if (value.size() <= kIniValueLimit)
        return value;
    // Cut at a character boundary.
    qsizetype i = 0;
    while (i < value.size()) {
        const qsizetype step = IsLeadByte(static_cast<unsigned char>(value[i])) ? 2 : 1;
        if (i + step > kIniValueLimit)
            break;
        i += step;
    }
    return value.left(i);
}

// Keeps a stored text from adding lines or sections of its own. Each break byte becomes one space,
// so "\r\n" turns into two.
Text OneLine(const Text& value)
{
    Text v = value;
    v.replace('\r', ' ');
    v.replace('\n', ' ');
    return v;
}

} // namespace

// The fallback stands in only for a key that is not there: a key with an empty value gives empty
// text, and so does an empty section or key name. The fallback is returned as given, neither
// unquoted nor shortened.
Text IniValueIn(const Text& content, const Text& rawSection, const Text& rawKey, const Text& fallback)
{
    const Text section = SkipLeadingBlanks(rawSection);
    const Text key = SkipLeadingBlanks(rawKey);
    if (section.isEmpty() || key.isEmpty())
        return {};
    const QList<Line> lines = Lines(content);
    const Found found = Locate(content, lines, section, key);
    if (found.keyLine < 0)
        return fallback;
    return LimitValue(Unquote(found.value));
}

Text ReadIniValue(const QString& path, const Text& section, const Text& key, const Text& fallback)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || SkipLeadingBlanks(section).isEmpty() || SkipLeadingBlanks(key).isEmpty())
        return {};
    // A missing or empty file holds no key: IniValueIn gives the fallback.
    return IniValueIn(ReadFileText(trimmed), section, key, fallback);
}

// Does not reject empty names itself; WriteIniValues checks them before calling.
Text IniWithValue(const Text& content, const Text& rawSection, const Text& rawKey, const Text& value)
{
    const Text section = OneLine(SkipLeadingBlanks(rawSection)).trimmed();
    const Text key = OneLine(SkipLeadingBlanks(rawKey)).trimmed();
    const Text entry = key + '=' + OneLine(value);
    const QList<Line> lines = Lines(content);
    const Found found = Locate(content, lines, section, key);
    Text out = content;
    if (found.keyLine >= 0) {
        const Line& line = lines[found.keyLine];
        // The range stops before the line break, so the line keeps its own. The key takes the
        // caller's spelling, and any indentation is lost.
        out.replace(line.begin, line.end - line.begin, entry);
    } else if (found.sectionLine >= 0) {
        // Inserting after the last non-blank line keeps the blank lines before the next section:
        // with "[a]\r\nx=1\r\n\r\n[b]" a new key goes in at offset 10, right below x=1.
        const Line& line = lines[found.lastLine];
        const bool endsWithBreak = line.next > line.end;
        // The last line of a file may lack its break.
        out.insert(line.next, endsWithBreak ? entry + "\r\n" : "\r\n" + entry + "\r\n");
    } else {
        // Without this break the header would join an unfinished last line, as in "x=1[b]", and
        // would not be recognised as a section.
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
            out.append("\r\n");
        out.append('[' + section + "]\r\n" + entry + "\r\n");
    }
    return out;
}

WriteResult WriteIniValue(const QString& path, const Text& section, const Text& key, const Text& value)
{
    return WriteIniValues(path, {IniEntry{section, key, value}});
}

// Each entry is applied to the result of the one before, so a later entry finds a section an
// earlier one added, and the last of two equal keys wins. An empty name returns before anything is
// written.
WriteResult WriteIniValues(const QString& path, const std::vector<IniEntry>& entries)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return WriteResult{false, QStringLiteral("没有文件名")};
    Text content = ReadFileText(trimmed);
    for (const IniEntry& entry : entries) {
        if (SkipLeadingBlanks(entry.section).isEmpty() || SkipLeadingBlanks(entry.key).isEmpty())
            return WriteResult{false, QStringLiteral("节名或键名为空")};
        content = IniWithValue(content, entry.section, entry.key, entry.value);
    }
    return WriteFileText(trimmed, content);
}

} // namespace xl
