// Writes the GB18030 tables of the program's own converter (runtime/gb18030.h)
// as a C++ source, taken from the system's converter (Qt with ICU): the
// character of every two-byte code, the code of every BMP character, and the
// runs of four-byte codes of the BMP. Runs on the build machine; a build for a
// system without ICU takes the source as it is.
//
//   xl_gb18030gen <out.cpp>
#include "runtime/gb18030.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, unsigned value = 0)
{
    std::fprintf(stderr, "xl_gb18030gen: %s (%X)\n", what, value);
    std::exit(1);
}

constexpr int kLeads = 0xFE - 0x81 + 1; // 126
constexpr int kTrails = 0xFE - 0x40 + 1; // 191, 0x7F included and never used
constexpr unsigned kBmpLinearEnd = 189000; // where the supplementary planes begin

bool IsLead(unsigned c)
{
    return c >= 0x81 && c <= 0xFE;
}

QByteArray FourBytes(unsigned linear)
{
    QByteArray b(4, '\0');
    xl::gb18030::PutFourByteCode(b.data(), linear);
    return b;
}

struct Run {
    unsigned codePoint;
    unsigned linear;
    unsigned count;
};

// Runs where code point and linear index both go up by one.
std::vector<Run> Runs(std::vector<std::pair<unsigned, unsigned>> pairs)
{
    std::vector<Run> runs;
    for (const auto& [cp, linear] : pairs) {
        if (!runs.empty()) {
            Run& last = runs.back();
            if (last.codePoint + last.count == cp && last.linear + last.count == linear && last.count < 0xFFFF) {
                ++last.count;
                continue;
            }
        }
        runs.push_back({cp, linear, 1});
    }
    return runs;
}

void WriteArray(QByteArray& out, const char* decl, const std::vector<unsigned>& values)
{
    out += decl;
    out += " = {";
    for (size_t i = 0; i < values.size(); ++i) {
        out += i % 16 ? " " : "\n    ";
        out += "0x" + QByteArray::number(values[i], 16) + ",";
    }
    out += "\n};\n\n";
}

void WriteRuns(QByteArray& out, const char* name, const std::vector<Run>& runs)
{
    out += "const FourByteRun " + QByteArray(name) + "[] = {";
    for (size_t i = 0; i < runs.size(); ++i) {
        out += i % 4 ? " " : "\n    ";
        out += "{0x" + QByteArray::number(runs[i].codePoint, 16) + ", " + QByteArray::number(runs[i].linear) + ", "
            + QByteArray::number(runs[i].count) + "},";
    }
    out += "\n};\n";
    out += "const std::size_t " + QByteArray(name) + "Count = " + QByteArray::number(qulonglong(runs.size())) + ";\n\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        Fail("usage: xl_gb18030gen <out.cpp>");
    QStringEncoder probe("GB18030");
    if (!probe.isValid())
        Fail("this Qt has no GB18030 converter");

    // Every two-byte code, as the system decodes it: one character each.
    QByteArray codes;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail != 0x7F) {
                codes += char(lead);
                codes += char(trail);
            }
        }
    }
    QStringDecoder twoByteDecoder("GB18030", QStringDecoder::Flag::Stateless);
    const QString twoByteChars = twoByteDecoder.decode(codes);
    if (twoByteChars.size() != codes.size() / 2)
        Fail("two-byte codes that are not one BMP character each");
    std::vector<unsigned> twoByte(size_t(kLeads) * kTrails, 0xFFFD);
    for (qsizetype k = 0; k < twoByteChars.size(); ++k) {
        const int lead = static_cast<unsigned char>(codes[2 * k]);
        const int trail = static_cast<unsigned char>(codes[2 * k + 1]);
        twoByte[size_t(lead - 0x81) * kTrails + size_t(trail - 0x40)] = twoByteChars.at(k).unicode();
    }

    // Every BMP character, as the system encodes it; the four-byte ones
    // become runs.
    std::vector<unsigned> toCode(0x10000, 0);
    std::vector<std::pair<unsigned, unsigned>> encodeFour;
    QString bmp;
    for (unsigned cp = 0x80; cp <= 0xFFFF; ++cp) {
        if (cp < 0xD800 || cp > 0xDFFF)
            bmp += QChar(char16_t(cp));
    }
    QStringEncoder encoder("GB18030", QStringEncoder::Flag::Stateless);
    const QByteArray b = encoder.encode(bmp);
    if (encoder.hasError())
        Fail("a BMP character without a code");
    const auto u = [&](qsizetype i) { return unsigned(static_cast<unsigned char>(b[i])); };
    qsizetype at = 0;
    for (const QChar ch : bmp) {
        const unsigned cp = ch.unicode();
        if (at + 1 < b.size() && IsLead(u(at)) && u(at + 1) >= 0x40) {
            toCode[cp] = u(at) << 8 | u(at + 1);
            at += 2;
        } else if (at + 3 < b.size() && IsLead(u(at)) && u(at + 1) >= 0x30 && u(at + 1) <= 0x39) {
            const unsigned linear =
                (((u(at) - 0x81) * 10 + (u(at + 1) - 0x30)) * 126 + (u(at + 2) - 0x81)) * 10 + (u(at + 3) - 0x30);
            if (linear >= kBmpLinearEnd)
                Fail("a BMP character coded in the supplementary area", cp);
            encodeFour.emplace_back(cp, linear);
            at += 4;
        } else {
            Fail("a BMP character of neither two nor four bytes", cp);
        }
    }
    if (at != b.size())
        Fail("more bytes than characters");
    for (unsigned cp = 0; cp < 0x80; ++cp)
        toCode[cp] = cp;

    // Every four-byte code below the supplementary area, as the system
    // decodes it; U+FFFD counts only where it is the character's own code.
    QByteArray all;
    all.reserve(qsizetype(kBmpLinearEnd) * 4);
    for (unsigned linear = 0; linear < kBmpLinearEnd; ++linear)
        all += FourBytes(linear);
    QStringDecoder decoder("GB18030", QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(all);
    if (decoded.size() != qsizetype(kBmpLinearEnd))
        Fail("four-byte codes that are not one BMP character each");
    QStringEncoder replacement("GB18030");
    const QByteArray replacementCode = replacement.encode(QStringView(u"\uFFFD"));
    std::vector<std::pair<unsigned, unsigned>> decodeFour;
    for (unsigned linear = 0; linear < kBmpLinearEnd; ++linear) {
        const unsigned cp = decoded.at(linear).unicode();
        if (cp == 0xFFFD && FourBytes(linear) != replacementCode)
            continue;
        decodeFour.emplace_back(cp, linear);
    }

    QByteArray out;
    out += "// Generated by xl_gb18030gen from the system's GB18030 converter. Do not edit.\n";
    out += "#include \"runtime/gb18030.h\"\n\nnamespace xl::gb18030 {\n\n";
    WriteArray(out, "const std::uint16_t kTwoByteToUnicode[kTwoByteTableSize]", twoByte);
    WriteArray(out, "const std::uint16_t kUnicodeToCode[0x10000]", toCode);
    WriteRuns(out, "kDecodeRuns", Runs(decodeFour));
    std::sort(encodeFour.begin(), encodeFour.end());
    WriteRuns(out, "kEncodeRuns", Runs(encodeFour));
    out += "} // namespace xl::gb18030\n";

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        Fail("cannot write the output");
    return 0;
}
