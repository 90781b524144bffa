#include "kit/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace xl {

namespace {

// The chain in order of preference, cut to the families installed here (a
// family that is missing would be searched for again at every lookup).
const QStringList& Families()
{
    static const QStringList families = [] {
        const QStringList wanted{QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑"),
                                 QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                                 QStringLiteral("Droid Sans Fallback")};
        const QStringList installed = QFontDatabase::families();
        QStringList present;
        for (const QString& family : wanted) {
            if (installed.contains(family, Qt::CaseInsensitive))
                present.append(family);
        }
        // With none of them installed the whole wished list is kept, so the chain is never empty
        // and Qt finds a substitute.
        return present.isEmpty() ? wanted : present;
    }();
    return families;
}

// The face that draws the symbols of text art, where it is installed.
const QString& SymbolFamily()
{
    static const QString family = QFontDatabase::families().contains(QStringLiteral("DejaVu Sans"), Qt::CaseInsensitive)
        ? QStringLiteral("DejaVu Sans")
        : QString();
    return family;
}

} // namespace

QFont TextArtFont(int pixelHeight, int weight)
{
    static const QStringList families = [] {
        QStringList chain = Families();
        if (!SymbolFamily().isEmpty())
            chain.prepend(SymbolFamily());
        return chain;
    }();
    QFont font = UiFont(pixelHeight, weight);
    font.setFamilies(families);
    return font;
}

void DrawTextArtLine(QPainter& painter, const QRect& rect, const QString& text, int pixelHeight)
{
    // Without the symbol face there are no runs; tabs and line breaks are
    // laid out by the whole line.
    if (SymbolFamily().isEmpty() || text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')) || text.contains(QChar::LineSeparator)) {
        painter.setFont(TextArtFont(pixelHeight));
        painter.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
        return;
    }
    // The symbol face alone, as the first face of TextArtFont draws.
    QFont symbols = UiFont(pixelHeight);
    symbols.setFamilies({SymbolFamily()});
    symbols.setStyleStrategy(QFont::NoFontMerging);
    const QFont ui = UiFont(pixelHeight);
    const QFontMetricsF symbolMetrics(symbols);

    // The runs, each laid out in its face.
    std::vector<std::unique_ptr<QTextLayout>> runs;
    QString run;
    bool runInSymbols = false;
    const auto endRun = [&] {
        if (run.isEmpty())
            return;
        auto layout = std::make_unique<QTextLayout>(run, runInSymbols ? symbols : ui, painter.device());
        layout->beginLayout();
        layout->createLine().setLineWidth(1e6);
        layout->endLayout();
        runs.push_back(std::move(layout));
        run.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const char32_t code = length == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        const bool inSymbols = symbolMetrics.inFontUcs4(code);
        if (inSymbols != runInSymbols)
            endRun();
        runInSymbols = inSymbols;
        run += text.mid(i, length);
        i += length;
    }
    endRun();

    // One line for all: its height is that of the tallest face in it, and it
    // is centred as drawText centres a line (its top on a 1/64 pixel).
    qreal ascent = 0;
    qreal descent = 0;
    qreal width = 0;
    for (const auto& layout : runs) {
        const QTextLine line = layout->lineAt(0);
        ascent = std::max(ascent, line.ascent());
        descent = std::max(descent, line.descent());
        width += line.naturalTextWidth();
    }
    const qreal top = rect.y() + (rect.height() - (ascent + descent)) / 2;
    const qreal baseline = std::round(top * 64) / 64 + ascent;
    painter.save();
    painter.setFont(ui);
    // drawText clips a line that does not fit its rectangle.
    if (width > rect.width() || ascent + descent > rect.height())
        painter.setClipRect(rect, Qt::IntersectClip);
    qreal x = rect.x();
    for (const auto& layout : runs) {
        const QTextLine line = layout->lineAt(0);
        line.draw(&painter, QPointF(x, baseline - line.ascent()));
        x += line.naturalTextWidth();
    }
    painter.restore();
}

QFont UiFont(int pixelHeight, int weight)
{
    QFont font;
    font.setFamilies(Families());
    font.setPixelSize(pixelHeight);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

} // namespace xl
