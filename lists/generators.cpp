/*
 * Makes random names and 18-character identity numbers as GBK text, and unpacks the region codes
 * those numbers begin with. ParseRegionBlock has ExpandRegionBlock inflate the block and checks
 * the outcome; LoadRegionCodes and Regions() both put it into the one static table behind
 * RegionTable(), where empty means not loaded. WriteIdNumber draws from that table into a caller's
 * buffer. What a seed yields depends on the order of the RandomInt calls, so moving one changes
 * the output.
 */
#include "lists/generators.h"

#include "runtime/gbk.h"
#include "runtime/random.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace xl {

namespace {

// Entries are drawn by position, so a repeated one such as 于 or 柯 comes up twice as often, and
// adding, removing or moving entries changes what a seed yields.
const char* const kSurnames =
    "赵、钱、孙、李、周、吴、郑、王、冯、陈、褚、卫、蒋、沈、韩、杨、朱、秦、尤、许、何、吕、施、张、孔、曹、严、华、金、魏、陶、姜、戚、谢、邹、喻、柏、水、窦、章、云、苏、潘、葛、奚、范、彭、郎、鲁、韦、昌、马、苗、凤、花、方、俞、任、袁、柳、酆、鲍、史、唐、费、廉、岑、薛、雷、贺、倪、汤、滕、殷、罗、毕、郝、邬、安、常、乐、于、时、傅、皮、卞、齐、康、伍、余、元、卜、顾、孟、平、黄、和、穆、萧、尹、姚、邵、湛、汪、祁、毛、禹、狄、米、贝、明、臧、计、伏、成、戴、谈、宋、茅、庞、熊、纪、舒、屈、项、祝、董、梁、杜、阮、蓝、闵、席、季、麻、强、贾、路、娄、危、江、童、颜、郭、梅、盛、林、刁、钟、徐、邱、骆、高、夏、蔡、田、樊、胡、凌、霍、虞、万、支、柯、昝、管、卢、莫、柯、房、裘、缪、干、解、应、宗、丁、宣、贲、邓、郁、单、杭、洪、包、诸、左、石、崔、吉、钮、龚、程、嵇、邢、滑、裴、陆、荣、翁、荀、羊、于、惠、甄、曲、家、封、芮、羿、储、靳、汲、邴、糜、松、井、段、富、巫、乌、焦、巴、弓、牧、隗、山、谷、车、侯、宓、蓬、全、郗、班、仰、秋、仲、伊、宫、宁、仇、栾、暴、甘、钭、历、戎、祖、武、符、刘、景、詹、束、龙、叶、幸、司、韶、郜、黎、蓟、溥、印、宿、白、怀、蒲、邰、从、鄂、索、咸、籍、赖、卓、蔺、屠、蒙、池、乔、阳、郁、胥、能、苍、双、闻、莘、党、翟、谭、贡、劳、逄、姬、申、扶、堵、冉、宰、郦、雍、却、璩、桑、桂、濮、牛、寿、通、边、扈、燕、冀、浦、尚、农、温、别、庄、晏、柴、瞿、阎、充、慕、连、茹、习、宦、艾、鱼、容、向、古、易、慎、戈、廖、庾、终、暨、居、衡、步、都、耿、满、弘、匡、国、文、寇、广、禄、阙、东、欧、殳、沃、利、蔚、越、夔、隆、师、巩、厍、聂、晁、勾、敖、融、冷、訾、辛、阚、那、简、饶、空、曾、毋、沙、乜、养、鞠、须、丰、巢、关、蒯、相、查、后、荆、红、游、竺、权、逮、盍、益、桓、公、万俟、司马、上官、欧阳、夏侯、诸葛、闻人、东方、赫连、皇甫、尉迟、公羊、澹台、公冶、宗政、濮阳、淳于、单于、太叔、申屠、公孙、仲孙、轩辕、令狐、徐离、宇文、长孙、慕容、司徒、司空";

const char* const kGivenNames =
    "梅、阳、林、妮、博、宝、冰、波、贝、才、超、初、成、程、晨、德、富、福、枫、梵、刚、国、桂、罡、华、红、宏、辉、恒、慧、河、鸿、惠、桦、骅、剑、俊、杰、健、嘉、静、洁、娇、纪、宽、苛、珂、灵、兰、良、玲、磊、明、玛、媚、娜、朋、秋、青、琪、勤、晴、容、睿、蓉、胜、烁、堂、唯、伟、威、韦、雯、苇、香、兴、霞、萱、裕、颖、严、勇、阅、彦、宇、韵、燕、艳、乐、雨、洋、志、忠、宗、震、豪、迪、鑫、鹏、俊、军、苋、锦、文、温、明、景、先、芹、聪、辉、德、雪、琳、铭、茗、民、锋、枫、凤、轩、本、山、强、松、杨、阳、白";

std::uint32_t ReadU32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// GB 11643 (ISO 7064 MOD 11-2): weights of positions 1..17 and the check
// character for each remainder of the weighted sum.
constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
constexpr char kChecks[] = "10X98765432";

void Fail(QString* error, const QString& why)
{
    if (error)
        *error = QStringLiteral("内置的地区代码表已损坏，无法生成身份证号码：") + why;
}

// Writes the 17-digit body and the check character at out[0..17].
void WriteIdNumber(char* out, const TextList& regions)
{
    const int month = RandomInt(1, 12);
    // Stops at 28 so the date exists in every month, February included.
    const int day = RandomInt(1, 28);
    const Text& region = regions.isEmpty() ? Text() : regions[RandomInt(1, int(regions.size())) - 1];
    const int year = RandomInt(1900, 2000);
    const int sequence = RandomInt(1, 999);
    // With an empty table the region is empty too and all six places become '0'.
    for (int i = 0; i < 6; ++i)
        out[i] = i < region.size() ? region[i] : '0';
    out[6] = char('0' + year / 1000);
    out[7] = char('0' + year / 100 % 10);
    out[8] = char('0' + year / 10 % 10);
    out[9] = char('0' + year % 10);
    out[10] = char('0' + month / 10);
    out[11] = char('0' + month % 10);
    out[12] = char('0' + day / 10);
    out[13] = char('0' + day % 10);
    out[14] = char('0' + sequence / 100);
    out[15] = char('0' + sequence / 10 % 10);
    out[16] = char('0' + sequence % 10);
    // Example: 00000019000101001 sums to 2 + 9 + 9 + 5 + 2 = 27; 27 % 11 is 5, and kChecks[5] is
    // '7'.
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (out[i] - '0') * kWeights[i];
    out[17] = kChecks[sum % 11];
}

} // namespace

const TextList& SurnameTable()
{
    static const TextList table = SplitText(G(kSurnames), G("、"));
    return table;
}

const TextList& GivenNameTable()
{
    static const TextList table = SplitText(G(kGivenNames), G("、"));
    return table;
}

bool ExpandRegionBlock(const unsigned char* block, std::size_t size, Text* text, QString* error)
{
    if (!block || size < 8) {
        Fail(error, QStringLiteral("数据块太短。"));
        return false;
    }
    if (ReadU32(block) != kRegionBlockMagic) {
        Fail(error, QStringLiteral("数据块标记不符。"));
        return false;
    }
    const std::uint32_t expected = ReadU32(block + 4);
    // Checked before the allocation below, so a damaged length field cannot ask for gigabytes; the
    // cap also keeps the size within zlib's uInt.
    if (expected == 0 || expected > 16u * 1024 * 1024) {
        Fail(error, QStringLiteral("记录的长度 %1 不合理。").arg(expected));
        return false;
    }
    Text out(qsizetype(expected) + 1, Qt::Uninitialized); // one spare byte reveals a longer stream
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        Fail(error, QStringLiteral("解压缩无法启动。"));
        return false;
    }
    stream.next_in = const_cast<Bytef*>(block + 8);
    stream.avail_in = static_cast<uInt>(size - 8);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    // A stream longer than the header says fills the spare byte and stops with Z_BUF_ERROR; one
    // that is exactly one byte longer can end normally and is caught by the length comparison
    // after this.
    if (rc != Z_STREAM_END) {
        Fail(error,
             rc == Z_BUF_ERROR && produced > expected ? QStringLiteral("解压后的长度超过记录的 %1 字节。").arg(expected)
                                                      : QStringLiteral("压缩数据不完整或已损坏。"));
        return false;
    }
    if (produced != expected) {
        Fail(error, QStringLiteral("解压后为 %1 字节，应为 %2 字节。").arg(produced).arg(expected));
        return false;
    }
    out.truncate(qsizetype(produced));
    if (text)
        *text = std::move(out);
    return true;
}

bool ParseRegionBlock(const unsigned char* block, std::size_t size, TextList* table, QString* error)
{
    Text text;
    if (!ExpandRegionBlock(block, size, &text, error))
        return false;
    // The block's own length field has matched by now; this compares with the length the program
    // expects: 3,520 codes of six digits and one separator byte each make 24,640.
    if (text.size() != kRegionTextLength) {
        Fail(error, QStringLiteral("解压后为 %1 字节，应为 %2 字节。").arg(text.size()).arg(kRegionTextLength));
        return false;
    }
    TextList codes = SplitText(text, "|");
    if (codes.size() != kRegionCodeCount) {
        Fail(error, QStringLiteral("含 %1 个代码，应为 %2 个。").arg(codes.size()).arg(kRegionCodeCount));
        return false;
    }
    // WriteIdNumber copies these bytes unchecked and subtracts '0' from them, so a non-digit must
    // be stopped here.
    for (const Text& code : codes) {
        bool digits = code.size() == 6;
        for (char c : code)
            digits = digits && c >= '0' && c <= '9';
        if (!digits) {
            Fail(error, QStringLiteral("含有不是六位数字的代码。"));
            return false;
        }
    }
    if (table)
        *table = std::move(codes);
    return true;
}

namespace {
TextList& RegionTable()
{
    static TextList table;
    return table;
}
} // namespace

const TextList& RegionCodeTable()
{
    return RegionTable();
}

bool LoadRegionCodes(QString* error)
{
    SeedRandom();
    TextList table;
    if (!ParseRegionBlock(kRegionCodeBlock, kRegionCodeBlockSize, &table, error))
        return false;
    RegionTable() = std::move(table);
    return true;
}

char IdCheckCharacter(const Text& body17)
{
    // Same sum as in WriteIdNumber. A shorter body counts only the characters it has, a longer one
    // only its first 17; they must be digits.
    int sum = 0;
    for (int i = 0; i < 17 && i < body17.size(); ++i)
        sum += (body17[i] - '0') * kWeights[i];
    return kChecks[sum % 11];
}

// The region table, expanded here when start-up has not done it yet (the
// generator is not reseeded then, so a seeded sequence stays reproducible).
static const TextList& Regions()
{
    TextList& table = RegionTable();
    // A failure leaves the table empty, so the next call tries again and the numbers made
    // meanwhile start with 000000.
    if (table.isEmpty())
        ParseRegionBlock(kRegionCodeBlock, kRegionCodeBlockSize, &table, nullptr);
    return table;
}

Text MakeIdNumber()
{
    Text number(18, Qt::Uninitialized);
    WriteIdNumber(number.data(), Regions());
    return number;
}

Text GenerateIdNumbersText(int count)
{
    const TextList& regions = Regions();
    if (count <= 1)
        return MakeIdNumber();
    // Twenty bytes a line, 18 characters and the line break, so 3 numbers take 60 bytes and each
    // is written in place.
    Text out(qsizetype(count) * 20, Qt::Uninitialized);
    char* p = out.data();
    for (int i = 0; i < count; ++i, p += 20) {
        WriteIdNumber(p, regions);
        p[18] = '\r';
        p[19] = '\n';
    }
    return out;
}

Text GenerateNamesText(int count)
{
    if (count <= 0)
        return {};
    SeedRandom();
    const TextList& surnames = SurnameTable();
    const TextList& given = GivenNameTable();
    const int surnameCount = int(surnames.size());
    const int givenCount = int(given.size());
    // The first given-name characters are all drawn before any surname; merging the two loops
    // would change the sequence a seed gives.
    std::vector<int> firsts(static_cast<std::size_t>(count));
    for (int& f : firsts)
        f = RandomInt(1, givenCount) - 1;
    Text out;
    // Ten bytes hold the longest line in GBK: a two-character surname, two given-name characters
    // and the line break (4 + 4 + 2).
    out.reserve(qsizetype(count) * 10);
    for (int j = 0; j < count; ++j) {
        out.append(surnames[RandomInt(1, surnameCount) - 1]);
        out.append(given[firsts[static_cast<std::size_t>(j)]]);
        if (RandomInt(0, 1) == 1)
            out.append(given[RandomInt(1, givenCount) - 1]);
        out.append("\r\n", 2);
    }
    return out;
}

} // namespace xl
