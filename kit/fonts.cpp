/*
 * Builds fonts from a family chain, a pixel height and a weight. The chains are made at the first
 * call and kept for the life of the process, so fonts installed later go unnoticed. TextArtFont
 * takes a finished UiFont and swaps only its chain.
 */
#include "kit/fonts.h"

#include <QFontDatabase>
#include <QStringList>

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

} // namespace

QFont TextArtFont(int pixelHeight, int weight)
{
    static const QStringList families = [] {
        // A copy, so the prepend below leaves the list UiFont uses alone.
        QStringList chain = Families();
        if (QFontDatabase::families().contains(QStringLiteral("DejaVu Sans"), Qt::CaseInsensitive))
            chain.prepend(QStringLiteral("DejaVu Sans"));
        return chain;
    }();
    QFont font = UiFont(pixelHeight, weight);
    font.setFamilies(families);
    return font;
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
