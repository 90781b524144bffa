#include "roster/earlier_winners.h"

#include "data/winners.h"
#include "journal/journal.h"
#include "runtime/files.h"
#include "runtime/gbk.h"
#include "runtime/platform.h"

namespace xl {

QSet<Text> WinnersIn(const Text& results)
{
    static const Text before = G("□  恭喜， ");
    static const Text after = G(" 中奖啦！ □ ");
    QSet<Text> winners;
    for (Text line : results.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > before.size() + after.size() && line.startsWith(before) && line.endsWith(after))
            winners.insert(line.mid(before.size(), line.size() - before.size() - after.size()));
    }
    return winners;
}

QSet<Text> WinnersToday(const Text& shown)
{
    QSet<Text> winners = WinnersIn(shown);
    // Read where the closing save writes; a missing desktop folder or file
    // reads as nothing.
    const QString desktop = GetDesktopDirectory();
    if (!desktop.isEmpty())
        winners.unite(WinnersIn(ReadFileText(desktop + FromGbk(WinnersFileName(DrawKind::Roster)))));
    for (const QString& journal : JournalFiles()) {
        for (const Text& line : JournalLinesIn(ReadFileBytes(journal)))
            winners.unite(WinnersIn(line));
    }
    return winners;
}

qsizetype LeaveOutWinners(TextList& list, const QSet<Text>& winners)
{
    if (winners.isEmpty())
        return 0;
    return list.removeIf([&winners](const Text& entry) { return winners.contains(entry); });
}

} // namespace xl
