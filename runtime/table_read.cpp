#include "runtime/table_read.h"

#include "runtime/files.h"
#include "runtime/gbk.h"

#include <unzip.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>

namespace xl {

Text TextTable::cell(qsizetype row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    const qsizetype first = rowStart_[static_cast<size_t>(row)];
    const qsizetype last =
        row + 1 < rowCount() ? rowStart_[static_cast<size_t>(row + 1)] : static_cast<qsizetype>(cellEnd_.size());
    const qsizetype index = first + column;
    if (index >= last)
        return {};
    const qsizetype begin = index == 0 ? 0 : cellEnd_[static_cast<size_t>(index - 1)];
    const qsizetype end = cellEnd_[static_cast<size_t>(index)];
    return data_.mid(begin, end - begin);
}

void TextTable::startRow()
{
    rowStart_.push_back(static_cast<qsizetype>(cellEnd_.size()));
}

void TextTable::addCell(const char* bytes, qsizetype size)
{
    if (rowStart_.empty())
        startRow();
    data_.append(bytes, size);
    cellEnd_.push_back(data_.size());
    const int inRow = static_cast<int>(static_cast<qsizetype>(cellEnd_.size()) - rowStart_.back());
    if (inRow > columns_)
        columns_ = inRow;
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

QString TooManyRows()
{
    return QStringLiteral("行数超过 %1 行（Excel 工作表的上限），无法导入").arg(kMaxImportRows);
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
        if (table.rowCount() >= kMaxImportRows)
            return Failed(TooManyRows());
        if ((table.rowCount() & 0xFFFF) == 0) {
            if (Cancelled(progress))
                return Failed(QStringLiteral("导入已取消"));
            Report(progress, i, n);
        }
        table.startRow();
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
                table.addCell(field);
            } else {
                qsizetype j = i;
                while (j < n && data[j] != separator && data[j] != '\n' && data[j] != '\r')
                    ++j;
                table.addCell(data + i, j - i);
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

TableRead ReadTextList(const Text& text)
{
    TableRead read;
    const TextList lines = SplitLines(text);
    if (lines.size() > kMaxImportRows)
        return Failed(TooManyRows());
    for (const Text& line : lines) {
        read.table.startRow();
        read.table.addCell(line);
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

// A sheet's XML larger than this is not read (a full sheet of a million
// rows stays well below it; a zip bomb does not).
constexpr qint64 kMaxEntryBytes = 1536LL * 1024 * 1024;

// The zip container of a workbook, read with minizip (the same library the
// winners export writes with).
class ZipArchive {
public:
    explicit ZipArchive(const QString& path) : zip_(unzOpen64(QFile::encodeName(path).constData())) {}
    ~ZipArchive()
    {
        if (zip_)
            unzClose(zip_);
    }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool isOpen() const { return zip_ != nullptr; }
    bool has(const char* name) { return zip_ && unzLocateFile(zip_, name, 2) == UNZ_OK; }

    enum class Outcome { Ok, Missing, Encrypted, TooLarge, Broken, Cancelled };
    // The whole uncompressed entry; progress (0..percentShare) while reading.
    Outcome read(const char* name, QByteArray& content, ReadProgress* progress = nullptr, int percentShare = 0)
    {
        content.clear();
        if (!has(name))
            return Outcome::Missing;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return Outcome::Broken;
        if (info.flag & 1)
            return Outcome::Encrypted;
        if (info.uncompressed_size > quint64(kMaxEntryBytes))
            return Outcome::TooLarge;
        if (unzOpenCurrentFile(zip_) != UNZ_OK)
            return Outcome::Broken;
        const qint64 expected = qint64(info.uncompressed_size);
        content.reserve(expected);
        char buffer[1 << 16];
        int got = 0;
        while ((got = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0) {
            content.append(buffer, got);
            if (content.size() > kMaxEntryBytes) {
                unzCloseCurrentFile(zip_);
                return Outcome::TooLarge;
            }
            if (Cancelled(progress)) {
                unzCloseCurrentFile(zip_);
                return Outcome::Cancelled;
            }
            if (progress && expected > 0)
                progress->percent.store(int(content.size() * percentShare / expected), std::memory_order_relaxed);
        }
        const int closed = unzCloseCurrentFile(zip_);
        return got < 0 || closed != UNZ_OK ? Outcome::Broken : Outcome::Ok;
    }

private:
    unzFile zip_;
};

QString EntryProblem(ZipArchive::Outcome outcome)
{
    switch (outcome) {
    case ZipArchive::Outcome::Encrypted: return QStringLiteral("工作簿已加密，请在 Excel 中取消密码并保存后再导入");
    case ZipArchive::Outcome::TooLarge: return QStringLiteral("工作表太大，超过了可导入的大小");
    case ZipArchive::Outcome::Cancelled: return QStringLiteral("导入已取消");
    case ZipArchive::Outcome::Missing: return QStringLiteral("找不到工作簿的第一张工作表");
    default: return QStringLiteral("工作簿已损坏，无法读完（可能在读的时候被移动或改写了）");
    }
}

// All text of the <t> elements inside the current element (rich text runs
// joined, phonetic guides left out); the reader ends on its end element.
QString ElementText(QXmlStreamReader& xml)
{
    QString text;
    const QStringView outer = xml.name();
    const QString outerName = outer.toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"rPh")
                --phonetic;
            else if (xml.name() == outerName)
                break;
        }
    }
    return text;
}

class XlsxReader {
public:
    XlsxReader(const QString& path, ReadProgress* progress) : progress_(progress), zip_(path) {}

    TableRead Read()
    {
        if (!zip_.isOpen())
            return Failed(QStringLiteral("文件已损坏，或不是 Excel 工作簿（.xlsx）"));
        const QString sheet = FirstSheetPath();
        if (sheet.isEmpty())
            return Failed(QStringLiteral("文件中没有工作表，不是 Excel 工作簿（.xlsx）"));
        if (const ZipArchive::Outcome shared = ReadSharedStrings(); shared != ZipArchive::Outcome::Ok)
            return Failed(EntryProblem(shared));
        return ReadSheet(sheet);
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

    ZipArchive::Outcome ReadSharedStrings()
    {
        QByteArray content;
        const ZipArchive::Outcome outcome = zip_.read("xl/sharedStrings.xml", content);
        if (outcome == ZipArchive::Outcome::Missing)
            return ZipArchive::Outcome::Ok; // a workbook of numbers only has none
        if (outcome != ZipArchive::Outcome::Ok)
            return outcome;
        QXmlStreamReader xml(content);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
                shared_.append(Encode(ElementText(xml)));
        }
        return xml.hasError() ? ZipArchive::Outcome::Broken : ZipArchive::Outcome::Ok;
    }

    Text Encode(const QString& text) { return encoder_.encode(text); }

    TableRead ReadSheet(const QString& sheet)
    {
        TableRead read;
        TextTable& table = read.table;
        QByteArray content;
        // Unpacking is the first fifth of the work, parsing the rest.
        if (const ZipArchive::Outcome outcome = zip_.read(sheet.toUtf8().constData(), content, progress_, 20);
            outcome != ZipArchive::Outcome::Ok)
            return Failed(EntryProblem(outcome));
        const qint64 total = content.size();
        QXmlStreamReader xml(content);
        qsizetype row = 0; // rows started so far
        int column = 0; // cells in the current row so far
        qsizetype counter = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = xml.name();
            if (name == u"row") {
                qsizetype wanted = row + 1;
                bool ok = false;
                const qsizetype r = xml.attributes().value(QLatin1String("r")).toLongLong(&ok);
                if (ok && r > row)
                    wanted = r;
                if (wanted > kMaxImportRows)
                    return Failed(TooManyRows());
                while (row < wanted) { // rows the sheet leaves out are empty
                    table.startRow();
                    ++row;
                }
                column = 0;
                if ((++counter & 0x3FFF) == 0) {
                    if (Cancelled(progress_))
                        return Failed(QStringLiteral("导入已取消"));
                    Report(progress_, total / 4 + xml.characterOffset(), total + total / 4);
                }
            } else if (name == u"c" && row > 0) {
                int at = column;
                qsizetype cellRow = row;
                const QXmlStreamAttributes attributes = xml.attributes();
                const QStringView ref = attributes.value(QLatin1String("r"));
                if (!ref.isEmpty() && !ParseReference(ref, at, cellRow))
                    at = column;
                const QString type = attributes.value(QLatin1String("t")).toString();
                at = std::max(at, column);
                while (column < at) {
                    table.addCell(nullptr, 0);
                    ++column;
                }
                table.addCell(CellValue(xml, type, row - 1, at));
                ++column;
            } else if (name == u"mergeCell") {
                const QStringList corners =
                    xml.attributes().value(QLatin1String("ref")).toString().split(QLatin1Char(':'));
                int c1, c2;
                qsizetype r1, r2;
                if (corners.size() == 2 && ParseReference(corners[0], c1, r1) && ParseReference(corners[1], c2, r2))
                    table.mergedCells.append(QRect(QPoint(c1, int(r1 - 1)), QPoint(c2, int(r2 - 1))));
            }
        }
        if (xml.hasError())
            return Failed(QStringLiteral("工作表已损坏，无法读完（%1）").arg(xml.errorString()));
        Report(progress_, total, total);
        read.ok = true;
        return read;
    }

    // The value of the <c> element the reader is on, as a person sees it.
    Text CellValue(QXmlStreamReader& xml, const QString& type, qsizetype row, int column)
    {
        QString value;
        bool formula = false;
        bool hasValue = false;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == u"c")
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"f") {
                formula = true;
                xml.skipCurrentElement();
            } else if (xml.name() == u"v") {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == u"is") {
                value = ElementText(xml);
                hasValue = true;
            }
        }
        if (formula && (!hasValue || value.isEmpty() || recalcOnLoad_))
            formulas_.push_back({row, column});
        if (type == u"s") {
            bool ok = false;
            const qsizetype index = value.toLongLong(&ok);
            return ok && index >= 0 && index < shared_.size() ? shared_[index] : Text();
        }
        if (type == u"inlineStr" || type == u"str" || type == u"e")
            return Encode(value);
        if (type == u"b")
            return value.trimmed() == u"1" ? Text("TRUE") : Text(value.isEmpty() ? "" : "FALSE");
        return NumberAsShown(value);
    }

public:
    // Formula cells that carry no stored value, in reading order.
    std::vector<TextTable::Place>& formulasWithoutValue() { return formulas_; }

private:
    std::vector<TextTable::Place> formulas_;
    ReadProgress* progress_;
    ZipArchive zip_;
    QStringEncoder encoder_{"GB18030", QStringEncoder::Flag::Stateless};
    QList<Text> shared_;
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
    XlsxReader reader(path, progress);
    TableRead read = reader.Read();
    read.table.formulasWithoutValue = std::move(reader.formulasWithoutValue());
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
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Failed(QStringLiteral("文件无法读完（%1）").arg(file.errorString()));
    const Text text = DecodeTextFile(bytes);
    if (suffix == u"csv")
        return ReadCsvText(text, progress);
    return ReadTextList(text);
}

} // namespace xl
