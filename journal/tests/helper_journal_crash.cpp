// Logs results through the journal the way a draw window does, then dies
// without any clean-up, as a crash or a killed process would.
//   helper_journal_crash <run folder> <wheel|roster|grid> <count> [more kinds...]
#include "data/paths.h"
#include "journal/journal.h"
#include "runtime/gbk.h"
#include "runtime/platform_system.h"
#include "runtime/services.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The tests' clock: the draw took place at 2013-03-24 9:05:07.
class FixedClock final : public xl::Clock {
public:
    QDateTime Now() override { return QDateTime(QDate(2013, 3, 24), QTime(9, 5, 7)); }
    std::uint32_t UptimeMs() override { return 123456; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FixedClock clock;
    xl::ScopedServices services(xl::Services{nullptr, nullptr, nullptr, &clock, nullptr, nullptr, nullptr});
    if (argc < 4) {
        std::fprintf(stderr, "usage: helper_journal_crash <run folder> <kind> <count> [kind count]...\n");
        return 2;
    }
    xl::SetRunDirectory(QString::fromLocal8Bit(argv[1]));
    std::vector<std::unique_ptr<xl::ResultsJournal>> journals;
    for (int a = 2; a + 1 < argc; a += 2) {
        const QByteArray kindName = argv[a];
        const xl::DrawKind kind = kindName == "roster" ? xl::DrawKind::Roster
            : kindName == "grid"                       ? xl::DrawKind::Grid
                                                       : xl::DrawKind::Wheel;
        auto journal = std::make_unique<xl::ResultsJournal>(kind);
        const int count = QByteArray(argv[a + 1]).toInt();
        for (int i = 1; i <= count; ++i) {
            const xl::Text line =
                kindName + ' ' + xl::G("第") + QByteArray::number(i) + xl::G("位中奖者：张三") + "\r\n";
            if (!journal->Append(line))
                return 3;
        }
        journals.push_back(std::move(journal));
    }
    std::fflush(stdout);
    xl::EndAtOnce();
}
