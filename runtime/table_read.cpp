#include "runtime/table_read.h"

#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/zip_io.h"

#include <unzip.h>

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace xl {

Text TextTable::cell(qsizetype row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    const auto first = cells_.begin() + rowStart_[static_cast<size_t>(row)];
    const auto last = row + 1 < rowCount() ? cells_.begin() + rowStart_[static_cast<size_t>(row + 1)] : cells_.end();
    const auto found =
        std::lower_bound(first, last, column, [](const Stored& stored, int c) { return stored.column < c; });
    if (found == last || found->column != column)
        return {};
    return data_.mid(found->begin, found->size);
}

bool TextTable::startRow()
{
    if (rowCount() >= kMaxImportRows) {
        limit_ = Limit::Rows;
        return false;
    }
    rowStart_.push_back(static_cast<qsizetype>(cells_.size()));
    nextColumn_ = 0;
    return true;
}

bool TextTable::place(int& column)
{
    if (rowStart_.empty() && !startRow())
        return false;
    column = std::max(column, nextColumn_);
    if (column >= kMaxImportColumns) {
        limit_ = Limit::Columns;
        return false;
    }
    nextColumn_ = column + 1;
    columns_ = std::max(columns_, nextColumn_);
    return true;
}

bool TextTable::room(qsizetype items, qint64 bytes)
{
    const qsizetype held = cellCount() + qsizetype(formulasWithoutValue.size()) + mergedCells.size();
    if (held + items > kMaxImportCells) {
        limit_ = Limit::Cells;
        return false;
    }
    if (data_.size() + bytes > kMaxImportTextBytes) {
        limit_ = Limit::Text;
        return false;
    }
    return true;
}

bool TextTable::addCell(int column, const char* bytes, qsizetype size)
{
    if (size == 0) // nothing to keep: an empty cell only widens the table
        return place(column);
    if (!room(1, size) || !place(column))
        return false;
    cells_.push_back({quint32(data_.size()), quint32(size), column});
    data_.append(bytes, size);
    return true;
}

bool TextTable::keep(const Text& text, Piece& piece)
{
    if (!room(0, text.size()))
        return false;
    piece = {quint32(data_.size()), quint32(text.size())};
    data_.append(text);
    return true;
}

bool TextTable::addCell(int column, Piece piece)
{
    if (piece.size == 0)
        return place(column);
    if (!room(1, 0) || !place(column))
        return false;
    cells_.push_back({piece.begin, piece.size, column});
    return true;
}

bool TextTable::addFormulaWithoutValue(Place place)
{
    if (!room(1, 0))
        return false;
    formulasWithoutValue.push_back(place);
    return true;
}

bool TextTable::addMergedCells(const QRect& cells)
{
    if (!room(1, 0))
        return false;
    mergedCells.append(cells);
    return true;
}

QString TextTable::limitProblem() const
{
    switch (limit_) {
    case Limit::Rows: return QStringLiteral("行数超过 %1 行（Excel 工作表的上限），无法导入").arg(kMaxImportRows);
    case Limit::Columns: return QStringLiteral("列数超过 %1 列（Excel 工作表的上限），无法导入").arg(kMaxImportColumns);
    case Limit::Cells:
        return QStringLiteral("有内容的单元格超过 %1 个，太多了，无法导入；请只留下要导入的列再试")
            .arg(kMaxImportCells);
    case Limit::Text:
        return QStringLiteral("文字超过 %1 MB，太多了，无法导入；请只留下要导入的列再试")
            .arg(kMaxImportTextBytes / (1024 * 1024));
    case Limit::None: break;
    }
    return {};
}

namespace {

// The first bytes of a cell that Excel reads as the start of a formula (or,
// for a tab or a carriage return, that it drops so that a formula follows).
bool StartsFormula(char c)
{
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// Whether a cell begins with what CsvField marks: a formula's start, or an
// apostrophe that a reader would take for such a mark.
bool NeedsMark(const Text& text)
{
    if (text.isEmpty())
        return false;
    if (StartsFormula(text[0]))
        return true;
    return text[0] == '\'' && text.size() > 1 && (StartsFormula(text[1]) || text[1] == '\'');
}

} // namespace

Text CsvField(const Text& text)
{
    const Text cell = NeedsMark(text) ? '\'' + text : text;
    if (!cell.contains(',') && !cell.contains('"') && !cell.contains('\r') && !cell.contains('\n'))
        return cell;
    Text quoted = "\"";
    for (const char c : cell) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

Text CsvCell(const Text& field)
{
    return field.size() > 1 && field[0] == '\'' && NeedsMark(field.mid(1)) ? field.mid(1) : field;
}

QString ColumnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

namespace {

TableRead Failed(const QString& problem)
{
    TableRead read;
    read.problem = problem;
    return read;
}

bool Cancelled(ReadProgress* progress)
{
    return progress && progress->cancel.load(std::memory_order_relaxed);
}

void Report(ReadProgress* progress, qint64 done, qint64 total)
{
    if (progress && total > 0)
        progress->percent.store(static_cast<int>(done * 100 / total), std::memory_order_relaxed);
}

// ---- CSV -------------------------------------------------------------------

// The separator of the first line: the most frequent of ",", ";" and tab
// outside quotes (a comma when none occurs).
char GuessSeparator(const Text& text)
{
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted)
            comma += c == ',', semicolon += c == ';', tab += c == '\t';
    }
    if (tab > comma && tab >= semicolon)
        return '\t';
    if (semicolon > comma)
        return ';';
    return ',';
}

} // namespace

TableRead ReadCsvText(const Text& text, ReadProgress* progress)
{
    TableRead read;
    TextTable& table = read.table;
    const char separator = GuessSeparator(text);
    const char* data = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    qsizetype line = 1; // for messages
    Text field;
    while (i < n) {
        if ((table.rowCount() & 0xFFFF) == 0) {
            if (Cancelled(progress))
                return Failed(QStringLiteral("导入已取消"));
            Report(progress, i, n);
        }
        if (!table.startRow())
            return Failed(table.limitProblem());
        // One record: fields up to an unquoted line break.
        for (;;) {
            if (i < n && data[i] == '"') {
                const qsizetype openedAt = line;
                field.clear();
                ++i;
                for (;;) {
                    const void* hit = std::memchr(data + i, '"', static_cast<size_t>(n - i));
                    if (!hit)
                        return Failed(QStringLiteral("第 %1 行的引号没有配对（缺少结尾的 \"）").arg(openedAt));
                    const qsizetype q = static_cast<const char*>(hit) - data;
                    for (qsizetype k = i; k < q; ++k)
                        line += data[k] == '\n' || (data[k] == '\r' && (k + 1 >= n || data[k + 1] != '\n'));
                    field.append(data + i, q - i);
                    i = q + 1;
                    if (i < n && data[i] == '"') { // "" is one quote
                        field.append('"');
                        ++i;
                        continue;
                    }
                    break;
                }
                // Text after the closing quote belongs to the field (lenient).
                qsizetype j = i;
                while (j < n && data[j] != separator && data[j] != '\n' && data[j] != '\r')
                    ++j;
                field.append(data + i, j - i);
                i = j;
                if (!table.addCell(CsvCell(field)))
                    return Failed(table.limitProblem());
            } else {
                qsizetype j = i;
                while (j < n && data[j] != separator && data[j] != '\n' && data[j] != '\r')
                    ++j;
                if (!table.addCell(CsvCell(Text::fromRawData(data + i, j - i))))
                    return Failed(table.limitProblem());
                i = j;
            }
            if (i < n && data[i] == separator) {
                ++i;
                continue;
            }
            break;
        }
        if (i < n) { // a line break
            i += (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n') ? 2 : 1;
            ++line;
        }
    }
    Report(progress, n, n);
    read.ok = true;
    return read;
}

namespace {

// One cell per line, lines split as SplitLines does, row by row into the
// table (a list of many short lines would take far more room as a TextList).
TableRead ReadTextList(const Text& text)
{
    TableRead read;
    const char* data = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && data[end] != '\n' && data[end] != '\r')
            ++end;
        if (!read.table.startRow() || !read.table.addCell(Text::fromRawData(data + start, end - start)))
            return Failed(read.table.limitProblem());
        start = end + ((end + 1 < n && data[end] == '\r' && data[end + 1] == '\n') ? 2 : 1);
    }
    read.ok = true;
    return read;
}

// ---- XLSX ------------------------------------------------------------------

// Column index (0-based) and row (1-based) of a reference such as "AB12".
bool ParseReference(QStringView ref, int& column, qsizetype& row)
{
    column = 0;
    row = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        column = column * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        if (column > 16384)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit())
            return false;
        row = row * 10 + (ref[i].unicode() - u'0');
        if (row > kMaxImportRows + 1)
            return false;
    }
    --column;
    return row > 0;
}

// A number as a person sees it in Excel's General format: 12 not 12.0,
// at most 15 significant digits (0.1+0.2 shows 0.3).
QByteArray NumberAsShown(const QString& stored)
{
    const QByteArray raw = stored.trimmed().toLatin1();
    double value = 0;
    const auto [end, error] = std::from_chars(raw.constData(), raw.constData() + raw.size(), value);
    if (error != std::errc() || end != raw.constData() + raw.size() || !std::isfinite(value))
        return raw;
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    QByteArray shown(buffer, result.ptr - buffer);
    return shown.replace('e', 'E');
}

// The small parts of a workbook (its list of sheets and their relations)
// are read whole, up to this size.
constexpr qint64 kMaxSmallPartBytes = 16LL * 1024 * 1024;
// Unpacked XML is handed to the parser in pieces of this size.
constexpr int kXmlPieceBytes = 256 * 1024;
// The parser keeps a token (a text, a tag, a comment) whole until it ends:
// a token longer than this is no part of a workbook (a cell of 32,767
// characters is well below it), and reading stops.
constexpr qint64 kMaxXmlTokenBytes = 16LL * 1024 * 1024;

// The zip container of a workbook, read with minizip (the same library the
// winners export writes with).
class ZipArchive {
public:
    explicit ZipArchive(const QString& path) : file_(path)
    {
        if (file_.open(QIODevice::ReadOnly)) {
            zlib_filefunc64_def functions = QFileZipFunctions();
            zip_ = unzOpen2_64(&file_, &functions);
        }
    }
    ~ZipArchive()
    {
        if (zip_) {
            unzCloseCurrentFile(zip_);
            unzClose(zip_);
        }
    }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool isOpen() const { return zip_ != nullptr; }
    bool has(const char* name) { return zip_ && unzLocateFile(zip_, name, 2) == UNZ_OK; }

    enum class Outcome { Ok, Missing, Encrypted, TooLarge, Broken, Cancelled };
    // Opens an entry for reading in pieces; TooLarge when it says it unpacks
    // to more than `limit` bytes (minizip never unpacks more than an entry
    // says, so `size` bounds what reading gives).
    Outcome open(const char* name, qint64 limit, qint64& size)
    {
        if (!has(name))
            return Outcome::Missing;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return Outcome::Broken;
        if (info.flag & 1)
            return Outcome::Encrypted;
        if (info.uncompressed_size > quint64(limit))
            return Outcome::TooLarge;
        if (unzOpenCurrentFile(zip_) != UNZ_OK)
            return Outcome::Broken;
        size = qint64(info.uncompressed_size);
        return Outcome::Ok;
    }
    // The next piece of the open entry: its size, 0 at the end, < 0 when broken.
    int readPiece(char* buffer, int capacity) { return unzReadCurrentFile(zip_, buffer, unsigned(capacity)); }
    // False when the entry read to its end does not match its checksum.
    bool close() { return unzCloseCurrentFile(zip_) == UNZ_OK; }

    // A small entry whole.
    Outcome read(const char* name, QByteArray& content)
    {
        content.clear();
        qint64 size = 0;
        if (const Outcome opened = open(name, kMaxSmallPartBytes, size); opened != Outcome::Ok)
            return opened;
        content.resize(size);
        qsizetype got = 0;
        int n = 0;
        while (got < size
               && (n = readPiece(content.data() + got, int(std::min<qint64>(size - got, kXmlPieceBytes)))) > 0)
            got += n;
        const bool closed = close();
        return n < 0 || got != size || !closed ? Outcome::Broken : Outcome::Ok;
    }

private:
    QFile file_; // before the zip that reads it
    unzFile zip_ = nullptr;
};

QString EntryProblem(ZipArchive::Outcome outcome)
{
    switch (outcome) {
    case ZipArchive::Outcome::Encrypted: return QStringLiteral("工作簿已加密，请在 Excel 中取消密码并保存后再导入");
    case ZipArchive::Outcome::TooLarge:
        return QStringLiteral("工作表太大（解压后超过 %1 MB），超过了可导入的大小")
            .arg(kMaxImportXmlBytes / (1024 * 1024));
    case ZipArchive::Outcome::Cancelled: return QStringLiteral("导入已取消");
    case ZipArchive::Outcome::Missing: return QStringLiteral("找不到工作簿的第一张工作表");
    default: return QStringLiteral("工作簿已损坏，无法读完（可能在读的时候被移动或改写了）");
    }
}

// One XML entry of a workbook, parsed as it is unpacked: never more of it in
// memory than a piece and the token being read. All XML bytes of a workbook
// come out of one budget.
class XmlEntry {
public:
    XmlEntry(ZipArchive& zip, qint64& budget, ReadProgress* progress, int percentFrom, int percentTo)
        : zip_(zip), budget_(budget), progress_(progress), percentFrom_(percentFrom), percentTo_(percentTo)
    {}
    ~XmlEntry()
    {
        if (open_)
            zip_.close();
    }
    XmlEntry(const XmlEntry&) = delete;
    XmlEntry& operator=(const XmlEntry&) = delete;

    ZipArchive::Outcome open(const char* name)
    {
        outcome_ = zip_.open(name, budget_, size_);
        open_ = outcome_ == ZipArchive::Outcome::Ok;
        return outcome_;
    }

    // The next token, unpacking more as the parser asks for it. Invalid when
    // the XML is broken or reading stopped (outcome() says why).
    QXmlStreamReader::TokenType next()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            if (token != QXmlStreamReader::Invalid) {
                sinceToken_ = 0;
                return token;
            }
            if (xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError || !feed())
                return token;
        }
    }
    QXmlStreamReader& xml() { return xml_; }

    // Ok, or why reading stopped before the XML did.
    ZipArchive::Outcome outcome() const { return outcome_; }
    // The problem once reading has ended, empty when the entry was read well.
    QString problem() const
    {
        if (outcome_ != ZipArchive::Outcome::Ok)
            return EntryProblem(outcome_);
        if (tokenTooLong_)
            return QStringLiteral("工作簿已损坏，或不是 Excel 保存的工作簿（其中一段内容超过 %1 MB 而不分段）")
                .arg(kMaxXmlTokenBytes / (1024 * 1024));
        if (xml_.hasError())
            return QStringLiteral("工作表已损坏，无法读完（%1）").arg(xml_.errorString());
        return {};
    }
    bool failed() const { return outcome_ != ZipArchive::Outcome::Ok || tokenTooLong_ || xml_.hasError(); }

private:
    bool feed()
    {
        if (!open_ || outcome_ != ZipArchive::Outcome::Ok)
            return false;
        if (Cancelled(progress_)) {
            outcome_ = ZipArchive::Outcome::Cancelled;
            return false;
        }
        if (sinceToken_ > kMaxXmlTokenBytes) {
            tokenTooLong_ = true;
            return false;
        }
        if (piece_.isEmpty())
            piece_.resize(kXmlPieceBytes);
        const int got = zip_.readPiece(piece_.data(), kXmlPieceBytes);
        if (got <= 0) { // the end: the parser's premature end stands
            open_ = false;
            if (!zip_.close() || got < 0)
                outcome_ = ZipArchive::Outcome::Broken;
            return false;
        }
        if (got > budget_) {
            outcome_ = ZipArchive::Outcome::TooLarge;
            return false;
        }
        budget_ -= got;
        read_ += got;
        sinceToken_ += got;
        if (progress_ && size_ > 0)
            progress_->percent.store(percentFrom_ + int(std::min(read_, size_) * (percentTo_ - percentFrom_) / size_),
                                     std::memory_order_relaxed);
        xml_.addData(QByteArray(piece_.constData(), got));
        return true;
    }

    ZipArchive& zip_;
    qint64& budget_;
    ReadProgress* progress_;
    int percentFrom_;
    int percentTo_;
    QXmlStreamReader xml_;
    QByteArray piece_;
    qint64 size_ = 0;
    qint64 read_ = 0;
    qint64 sinceToken_ = 0;
    bool open_ = false;
    bool tokenTooLong_ = false;
    ZipArchive::Outcome outcome_ = ZipArchive::Outcome::Ok;
};

// Appends `piece` while `text` stays within kMaxCellChars (never splitting a
// character beyond the Basic Multilingual Plane).
void AppendCapped(QString& text, QStringView piece)
{
    qsizetype room = kMaxCellChars - text.size();
    if (room <= 0)
        return;
    if (piece.size() > room && piece[room - 1].isHighSurrogate())
        --room;
    text.append(piece.left(room));
}

// The text inside the element the reader is on, which it reads up to that
// element's end: all character data, or with `runsOnly` that of the <t>
// elements outside phonetic guides (<rPh>), as a shared or inline string
// holds its rich text runs. Kept within kMaxCellChars.
QString TextInside(XmlEntry& in, bool runsOnly)
{
    QString text;
    int depth = 1;
    int runDepth = 0; // the depth of the <t> being read, 0 outside
    int phoneticDepth = 0; // the same for <rPh>
    while (depth > 0) {
        switch (in.next()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (runDepth == 0 && in.xml().name() == u"t")
                runDepth = depth;
            else if (phoneticDepth == 0 && in.xml().name() == u"rPh")
                phoneticDepth = depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth == runDepth)
                runDepth = 0;
            if (depth == phoneticDepth)
                phoneticDepth = 0;
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (!runsOnly || (runDepth > 0 && phoneticDepth == 0))
                AppendCapped(text, in.xml().text());
            break;
        case QXmlStreamReader::Invalid:
        case QXmlStreamReader::EndDocument: return text;
        default: break;
        }
    }
    return text;
}

class XlsxReader {
public:
    XlsxReader(const QString& path, ReadProgress* progress, TextTable& table)
        : progress_(progress), zip_(path), table_(table)
    {}

    TableRead Read()
    {
        if (!zip_.isOpen())
            return Failed(QStringLiteral("文件已损坏，或不是 Excel 工作簿（.xlsx）"));
        const QString sheet = FirstSheetPath();
        if (sheet.isEmpty())
            return Failed(QStringLiteral("文件中没有工作表，不是 Excel 工作簿（.xlsx）"));
        if (const QString problem = ReadSharedStrings(); !problem.isEmpty())
            return Failed(problem);
        if (const QString problem = ReadSheet(sheet); !problem.isEmpty())
            return Failed(problem);
        TableRead read;
        read.ok = true;
        return read;
    }

private:
    // The path inside the zip of the workbook's first sheet.
    QString FirstSheetPath()
    {
        QByteArray workbook;
        if (zip_.read("xl/workbook.xml", workbook) != ZipArchive::Outcome::Ok)
            return {};
        // A workbook written by a program rather than by Excel may ask to be
        // recalculated on opening: its formula results are then not stored.
        recalcOnLoad_ = workbook.contains("fullCalcOnLoad=\"1\"") || workbook.contains("fullCalcOnLoad=\"true\"");
        QString id;
        QXmlStreamReader xml(workbook);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
                for (const QXmlStreamAttribute& a : xml.attributes())
                    if (a.name() == u"id" && !a.prefix().isEmpty())
                        id = a.value().toString();
                break;
            }
        }
        if (xml.hasError())
            return {};
        QString target;
        QByteArray rels;
        if (!id.isEmpty() && zip_.read("xl/_rels/workbook.xml.rels", rels) == ZipArchive::Outcome::Ok) {
            QXmlStreamReader r(rels);
            while (!r.atEnd()) {
                if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Relationship"
                    && r.attributes().value(QLatin1String("Id")) == id) {
                    target = r.attributes().value(QLatin1String("Target")).toString();
                    break;
                }
            }
        }
        if (target.isEmpty())
            return zip_.has("xl/worksheets/sheet1.xml") ? QStringLiteral("xl/worksheets/sheet1.xml") : QString();
        if (target.startsWith(QLatin1Char('/')))
            return target.mid(1);
        return QStringLiteral("xl/") + target;
    }

    // Each shared string is kept once in the table, however many cells show it.
    QString ReadSharedStrings()
    {
        XmlEntry in(zip_, xmlBudget_, progress_, 0, 10);
        const ZipArchive::Outcome opened = in.open("xl/sharedStrings.xml");
        if (opened == ZipArchive::Outcome::Missing)
            return {}; // a workbook of numbers only has none
        if (opened != ZipArchive::Outcome::Ok)
            return EntryProblem(opened);
        for (;;) {
            const QXmlStreamReader::TokenType token = in.next();
            if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
                break;
            if (token == QXmlStreamReader::StartElement && in.xml().name() == u"si") {
                TextTable::Piece piece;
                if (qsizetype(shared_.size()) >= kMaxImportCells || !table_.keep(Encode(TextInside(in, true)), piece))
                    return table_.limitProblem().isEmpty()
                        ? QStringLiteral("共享文字超过 %1 条，太多了，无法导入").arg(kMaxImportCells)
                        : table_.limitProblem();
                shared_.push_back(piece);
            }
        }
        return in.problem();
    }

    Text Encode(const QString& text) { return ToGbk(text); }

    QString ReadSheet(const QString& sheet)
    {
        XmlEntry in(zip_, xmlBudget_, progress_, 10, 100);
        if (const ZipArchive::Outcome opened = in.open(sheet.toUtf8().constData()); opened != ZipArchive::Outcome::Ok)
            return EntryProblem(opened);
        QXmlStreamReader& xml = in.xml();
        qsizetype row = 0; // rows started so far
        qsizetype counter = 0;
        for (;;) {
            const QXmlStreamReader::TokenType token = in.next();
            if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = xml.name();
            if (name == u"row") {
                qsizetype wanted = row + 1;
                bool ok = false;
                const qsizetype r = xml.attributes().value(QLatin1String("r")).toLongLong(&ok);
                if (ok && r > row)
                    wanted = std::min(r, kMaxImportRows + 1);
                while (row < wanted) { // rows the sheet leaves out are empty
                    if (!table_.startRow())
                        return table_.limitProblem();
                    ++row;
                }
                if ((++counter & 0x3FFF) == 0 && Cancelled(progress_))
                    return QStringLiteral("导入已取消");
            } else if (name == u"c" && row > 0) {
                int at = 0; // after the row's last cell unless the reference says where
                qsizetype cellRow = row;
                const QXmlStreamAttributes attributes = xml.attributes();
                const QStringView ref = attributes.value(QLatin1String("r"));
                if (ref.isEmpty() || !ParseReference(ref, at, cellRow))
                    at = 0;
                if (!ReadCell(in, attributes.value(QLatin1String("t")).toString(), row - 1, at))
                    return table_.limitProblem();
            } else if (name == u"mergeCell") {
                const QStringList corners =
                    xml.attributes().value(QLatin1String("ref")).toString().split(QLatin1Char(':'));
                int c1, c2;
                qsizetype r1, r2;
                if (corners.size() == 2 && ParseReference(corners[0], c1, r1) && ParseReference(corners[1], c2, r2)
                    && !table_.addMergedCells(QRect(QPoint(c1, int(r1 - 1)), QPoint(c2, int(r2 - 1)))))
                    return table_.limitProblem();
            }
        }
        if (in.failed())
            return in.problem();
        Report(progress_, 1, 1);
        return {};
    }

    // Reads the <c> element the reader is on into the table, its value as a
    // person sees it; false when the table is full.
    bool ReadCell(XmlEntry& in, const QString& type, qsizetype row, int column)
    {
        QString value;
        bool formula = false;
        bool hasValue = false;
        int depth = 1;
        while (depth > 0) {
            const QXmlStreamReader::TokenType token = in.next();
            if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
                return true; // the caller reports the broken XML
            if (token == QXmlStreamReader::EndElement) {
                --depth;
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            // Each child is read to its end here, so the next token is the
            // next child or the cell's end.
            const QStringView name = in.xml().name();
            if (name == u"v") {
                value = TextInside(in, false);
                hasValue = true;
            } else if (name == u"is") {
                value = TextInside(in, true);
                hasValue = true;
            } else {
                formula = formula || name == u"f";
                TextInside(in, true); // read past it
            }
        }
        if (formula && (!hasValue || value.isEmpty() || recalcOnLoad_)) {
            const int placed = std::max(column, table_.nextColumn());
            if (placed < kMaxImportColumns && !table_.addFormulaWithoutValue({row, placed}))
                return false;
        }
        if (type == u"s") {
            bool ok = false;
            const qsizetype index = value.toLongLong(&ok);
            const bool known = ok && index >= 0 && index < qsizetype(shared_.size());
            return table_.addCell(column, known ? shared_[size_t(index)] : TextTable::Piece{});
        }
        if (type == u"inlineStr" || type == u"str" || type == u"e")
            return table_.addCell(column, Encode(value));
        if (type == u"b")
            return table_.addCell(column,
                                  value.trimmed() == u"1" ? Text("TRUE") : Text(value.isEmpty() ? "" : "FALSE"));
        return table_.addCell(column, NumberAsShown(value));
    }

    ReadProgress* progress_;
    ZipArchive zip_;
    TextTable& table_;
    qint64 xmlBudget_ = kMaxImportXmlBytes;
    std::vector<TextTable::Piece> shared_;
    bool recalcOnLoad_ = false;
};

enum class Kind { Xlsx, Ole, Other };

Kind Sniff(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Kind::Other;
    const QByteArray head = file.read(8);
    if (head.startsWith("PK\x03\x04"))
        return Kind::Xlsx;
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return Kind::Ole;
    return Kind::Other;
}

} // namespace

TableRead ReadXlsxFile(const QString& path, ReadProgress* progress)
{
    TextTable table;
    TableRead read = XlsxReader(path, progress, table).Read();
    if (read.ok)
        read.table = std::move(table);
    return read;
}

TableRead ReadTableFile(const QString& path, ReadProgress* progress)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Failed(QStringLiteral("文件不存在（可能已被移走或删除）"));
    if (info.isDir())
        return Failed(QStringLiteral("这是一个文件夹，不是文件"));
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        return Failed(QStringLiteral("文件无法打开（%1）").arg(probe.errorString()));
    probe.close();
    if (info.size() > kMaxImportFileBytes)
        return Failed(QStringLiteral("文件太大（%1 MB），可导入的文件最大为 %2 MB")
                          .arg(info.size() / (1024 * 1024))
                          .arg(kMaxImportFileBytes / (1024 * 1024)));
    const QString suffix = info.suffix().toLower();
    const Kind kind = Sniff(path);
    if (kind == Kind::Ole) {
        if (suffix == u"xls")
            return Failed(QStringLiteral("这是旧版 Excel 97-2003 工作簿（.xls），请在 Excel 中另存为 .xlsx 后再导入"));
        return Failed(QStringLiteral("工作簿设置了打开密码（已加密），请在 Excel 中取消密码并保存后再导入"));
    }
    if (kind == Kind::Xlsx)
        return ReadXlsxFile(path, progress);
    if (suffix == u"xlsx" || suffix == u"xlsm" || suffix == u"xls")
        return Failed(QStringLiteral("文件不是有效的 Excel 工作簿（.xlsx），可能已损坏或只是改了扩展名"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failed(QStringLiteral("文件无法打开（%1）").arg(file.errorString()));
    Text text;
    { // the bytes as read go once they are decoded
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return Failed(QStringLiteral("文件无法读完（%1）").arg(file.errorString()));
        text = DecodeTextFile(bytes);
    }
    if (suffix == u"csv")
        return ReadCsvText(text, progress);
    return ReadTextList(text);
}

} // namespace xl
