// Figures of the runtime operations against plain baselines.
#include "bench/bench.h"

#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/ini.h"
#include "runtime/random.h"
#include "runtime/text.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace xl;

namespace {

// About 10 MB of GBK lines: "张三丰 0000123\r\n"-like entries.
const QByteArray& MillionLines()
{
    // Built on the first call and shared by reference afterwards. Callers fetch it before they
    // start timing, so building it is not part of a figure.
    static const QByteArray text = [] {
        QByteArray t;
        t.reserve(11 * 1000 * 1000);
        const QByteArray name = G("张三丰");
        for (int i = 0; i < 1000000; ++i) {
            t += name;
            t += ' ';
            // Counting from 1000000 to 1999999 gives each number seven digits, so all lines have
            // the same length.
            t += QByteArray::number(1000000 + i);
            t += "\r\n";
        }
        return t;
    }();
    return text;
}

// The plain way: memchr for "\r", one owned string per line.
std::vector<std::string> MemchrSplit(const QByteArray& text)
{
    std::vector<std::string> items;
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
        // The bound is tested before nl[1] is read, so a "\r" as the last byte causes no read at
        // end.
        if (!nl || nl + 1 >= end || nl[1] != '\n') {
            if (!nl) {
                // Text after the last line end is an entry too: "ab\r\ncd" gives "ab" below and
                // then "cd" here. A text ending in "\r\n" leaves p at end, and no empty entry
                // follows.
                items.emplace_back(p, static_cast<size_t>(end - p));
                break;
            }
            p = nl + 1;
            continue;
        }
        items.emplace_back(p, static_cast<size_t>(nl - p));
        p = nl + 2;
    }
    return items;
}

QString ListFile()
{
    // The file is written once, on the first call. The QFile closes as the lambda returns, so the
    // bytes are flushed before a caller opens the path.
    static const QString path = [] {
        const QString p = QString::fromStdString(bench::TempFolder()) + "/list1m.txt";
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(MillionLines());
        return p;
    }();
    return path;
}

// About 1 MB of Chinese GB18030 text: hanzi lines with some ASCII, full-width
// punctuation and a four-byte character now and then.
const QByteArray& ChineseMegabyte()
{
    static const QByteArray text = [] {
        const QByteArray line = G("一等奖：张三丰，李四光（技术部）A组 3号 䶮𠮷\r\n");
        QByteArray t;
        // Whole lines are appended, so the text never ends inside a multi-byte character; it
        // passes 1 MiB by less than one line.
        while (t.size() < 1024 * 1024)
            t += line;
        return t;
    }();
    return text;
}

} // namespace

XL_BENCH("gb18030_decode_1m")
{
    const QByteArray& bytes = ChineseMegabyte();
    qsizetype n = 0;
    const double ours = bench::MedianMs([&] { n = FromGbk(bytes).size(); });
    // The plain way: the system's converter (ICU), where this Qt has one.
    QStringDecoder probe("GB18030");
    // Without the codec there is nothing to divide by: our time is still reported, with 0 as the
    // ratio.
    if (!probe.isValid())
        return {"gb18030_decode_1m", ours, 0, "no system GB18030 codec to compare with"};
    const double base = bench::MedianMs([&] {
        // A decoder carries state from one call to the next, so each run starts with a new one.
        QStringDecoder decoder("GB18030");
        // decode() returns a lazy proxy; making a QString of it is what runs the conversion.
        n = QString(decoder.decode(bytes)).size();
    });
    return {"gb18030_decode_1m", ours, ours / base, "against QStringDecoder (ICU); characters " + std::to_string(n)};
}

XL_BENCH("gb18030_encode_1m")
{
    // Decoded ahead of the timing, so that only the way back to GB18030 is measured.
    const QString text = FromGbk(ChineseMegabyte());
    qsizetype n = 0;
    const double ours = bench::MedianMs([&] { n = ToGbk(text).size(); });
    QStringEncoder probe("GB18030");
    if (!probe.isValid())
        return {"gb18030_encode_1m", ours, 0, "no system GB18030 codec to compare with"};
    const double base = bench::MedianMs([&] {
        QStringEncoder encoder("GB18030");
        // As with decoding, the conversion happens only when the proxy becomes a QByteArray.
        n = QByteArray(encoder.encode(text)).size();
    });
    return {"gb18030_encode_1m", ours, ours / base, "against QStringEncoder (ICU); bytes " + std::to_string(n)};
}

XL_BENCH("split_1m")
{
    const QByteArray& text = MillionLines();
    size_t n = 0;
    // The returned list is a temporary that dies inside the timed call, so both figures include
    // freeing the result.
    const double ours = bench::MedianMs([&] { n = SplitText(text, "\r\n").size(); });
    const double base = bench::MedianMs([&] { n = MemchrSplit(text).size(); });
    return {"split_1m", ours, ours / base, "entries " + std::to_string(n)};
}

XL_BENCH("read_list_1m")
{
    const QString path = ListFile();
    // fopen takes a narrow path. The bytes are held in a local because constData() points into
    // them during every run.
    const QByteArray native = path.toLocal8Bit();
    const double ours = bench::MedianMs([&] { (void)ReadListFile(path).size(); });
    // The plain way: std::fread the whole file, then the same memchr split.
    const double base = bench::MedianMs([&] {
        // Binary mode matters: a text mode that turns "\r\n" into "\n" would leave the split no
        // line ends to find and make the size differ from the bytes read.
        std::FILE* f = std::fopen(native.constData(), "rb");
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        // Left unfilled to spare the baseline a pass over the memory; fread overwrites it, and
        // truncate drops whatever was not read.
        QByteArray buffer(size, Qt::Uninitialized);
        const size_t got = std::fread(buffer.data(), 1, static_cast<size_t>(size), f);
        std::fclose(f);
        buffer.truncate(static_cast<qsizetype>(got));
        (void)MemchrSplit(buffer).size();
    });
    return {"read_list_1m", ours, ours / base, "against std::fread plus a memchr split"};
}

// The same list saved by an editor in UTF-8 (no mark): detected, checked
// and converted to the program's GB18030 as it is read.
XL_BENCH("read_list_utf8_1m")
{
    const QString path = QString::fromStdString(bench::TempFolder()) + "/list1m-utf8.txt";
    const QByteArray utf8 = FromGbk(MillionLines()).toUtf8();
    {
        // The enclosing block ends the file's life here, closing it before the timed reads open
        // the same path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(utf8);
    }
    const QByteArray native = path.toLocal8Bit();
    qsizetype n = 0;
    const double ours = bench::MedianMs([&] { n = ReadListFile(path).size(); });
    // The baseline splits the UTF-8 bytes as they are, so the ratio also carries the cost of
    // detecting and converting the encoding.
    const double base = bench::MedianMs([&] {
        std::FILE* f = std::fopen(native.constData(), "rb");
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        QByteArray buffer(size, Qt::Uninitialized);
        const size_t got = std::fread(buffer.data(), 1, static_cast<size_t>(size), f);
        std::fclose(f);
        buffer.truncate(static_cast<qsizetype>(got));
        (void)MemchrSplit(buffer).size();
    });
    return {"read_list_utf8_1m", ours, ours / base,
            "against std::fread plus a memchr split; entries " + std::to_string(n)};
}

XL_BENCH("ini_read")
{
    const QString path = QString::fromStdString(bench::TempFolder()) + "/big.ini";
    QByteArray ini = "[s]\r\n";
    for (int i = 0; i < 1000; ++i)
        ini += "key" + QByteArray::number(i) + "=value" + QByteArray::number(i) + "\r\n";
    WriteFileText(path, ini);
    // One lookup is short, so a run times 100 of them and the median is divided by 100, giving
    // milliseconds per lookup.
    const double ours = bench::MedianMs([&] {
                            for (int i = 0; i < 100; ++i)
                                (void)ReadIniValue(path, "s", "key999");
                        })
        / 100;
    const double base = bench::MedianMs([&] {
                            for (int i = 0; i < 100; ++i)
                                (void)ReadFileBytes(path);
                        })
        / 100;
    return {"ini_read", ours, ours / base, "one lookup of the last of 1000 keys, against reading the file"};
}

XL_BENCH("random_int")
{
    const int n = 10000000;
    // Volatile makes every addition a real read and write, so the compiler cannot drop either loop
    // as unused work.
    volatile int sink = 0;
    SeedRandom(1);
    const double ours = bench::MedianMs([&] {
        for (int i = 0; i < n; ++i)
            sink = sink + RandomInt(1, 1000000);
    });
    unsigned state = 1;
    const double base = bench::MedianMs([&] {
        for (int i = 0; i < n; ++i) {
            // Unsigned arithmetic wraps modulo 2^32, which this generator step relies on.
            state = state * 214013u + 2531011u;
            // From state 1 the step gives 2745024; shifted by 16 that is 41, so the first number
            // is 42.
            sink = sink + int(1 + ((state >> 16) & 0x7FFF) % 1000000);
        }
    });
    char note[96];
    // n / ours is draws per millisecond, and a thousandth of that is millions per second: 50 ms
    // for the 10,000,000 draws gives 200.0.
    std::snprintf(note, sizeof note, "%.1f million draws/s", n / ours / 1000.0);
    // Scaled to a million draws: the same 50 ms is reported as 5.
    return {"random_int", ours / n * 1e6, ours / base, std::string(note) + " (time per million draws in ms)"};
}
