// "导出活动" and "导入活动" of an evening's folder of 60 MB (pictures that do
// not pack, lists that do) against copying the same files plainly.
#include "bench/bench.h"
#include "bundle/event_bundle.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <random>

namespace {

struct BundleFixture {
    QString root, data, desktop, copy, spare;
    xl::EventPlaces places;
};

// Both benchmarks call this and get the same folders under the shared temporary folder, so the
// second call rewrites the files with the same bytes.
BundleFixture MakeEvening()
{
    BundleFixture f;
    f.root = QString::fromStdString(xl::bench::TempFolder()) + QStringLiteral("/bundle");
    f.data = f.root + QStringLiteral("/data");
    f.desktop = f.root + QStringLiteral("/desktop");
    f.copy = f.root + QStringLiteral("/copy");
    f.spare = f.root + QStringLiteral("/spare");
    // The fixed seed makes the picture bytes equal in every run, which keeps the figures
    // comparable.
    std::mt19937 random(7);
    const auto put = [](const QString& path, const QByteArray& bytes) {
        // Drops the last path section, so "/a/b.jpg" creates "/a"; opening a file for writing does
        // not create its folder.
        QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    };
    // 40 pictures of 1500 KiB make 60,000 KiB, nearly all of the event's size.
    for (int i = 0; i < 40; ++i) {
        QByteArray picture(1500 * 1024, Qt::Uninitialized);
        for (char& c : picture)
            c = char(random());
        put(f.data + QStringLiteral("/人员照片/%1.jpg").arg(i), picture);
    }
    QByteArray people = QByteArrayLiteral("name,number,group\r\n");
    for (int i = 0; i < 20000; ++i)
        people += "person" + QByteArray::number(i) + "," + QByteArray::number(5000 + i) + ",sales\r\n";
    put(f.data + QStringLiteral("/奖品名单/人员名单.csv"), people);
    // The cut at 200,000 bytes may fall inside a row; only the size and the repetitive text matter
    // here.
    put(f.desktop + QStringLiteral("/2027年1月3日姓名号码抽奖中奖人员名单.txt"), people.left(200000));
    QDir().mkpath(f.spare);
    f.places = {f.data, f.desktop, QDate(2027, 1, 3), QDate(2027, 1, 3)};
    return f;
}

// The baseline: every file of the event copied plainly.
double CopyMs(const BundleFixture& f)
{
    // Listed once outside the timed function, so the baseline measures copying and not the search
    // for files.
    const xl::EventFiles files = xl::ListEventFiles(f.places);
    return xl::bench::MedianMs(
        [&] {
            // QFile::copy refuses to overwrite, so without this every pass after the first would
            // copy nothing and the baseline would be far too short.
            QDir(f.copy).removeRecursively();
            for (const xl::EventFile& file : files.files) {
                const QString to = f.copy + QLatin1Char('/') + file.name;
                QDir().mkpath(to.section(QLatin1Char('/'), 0, -2));
                QFile::copy(file.path, to);
            }
        },
        3);
}

} // namespace

XL_BENCH("event_export")
{
    const BundleFixture f = MakeEvening();
    const QString bundle = f.root + QStringLiteral("/e.xlevent");
    // Three repeats plus the warm-up export four times to the same bundle path.
    const double ms = xl::bench::MedianMs([&] { xl::ExportEvent(f.places, bundle, QDateTime::currentDateTime()); }, 3);
    const double base = CopyMs(f);
    char note[128];
    std::snprintf(note, sizeof note, "%.0f MB event, %.0f MB file; plain copy %.0f ms",
                  double(xl::ListEventFiles(f.places).bytes) / 1048576.0, double(QFile(bundle).size()) / 1048576.0,
                  base);
    return {"event_export", ms, ms / base, note};
}

XL_BENCH("event_import")
{
    const BundleFixture f = MakeEvening();
    const QString bundle = f.root + QStringLiteral("/i.xlevent");
    // Makes the bundle to import; this export is not part of the figure.
    xl::ExportEvent(f.places, bundle, QDateTime::currentDateTime());
    const xl::EventPlaces spare{f.spare, f.spare + QStringLiteral("/desktop"), QDate(2027, 1, 3), QDate(2027, 1, 3)};
    QDir().mkpath(spare.desktopFolder);
    int n = 0;
    // The untimed warm-up meets the empty spare folder and fills it, so the three timed passes
    // import over an event already in place.
    const double ms = xl::bench::MedianMs(
        [&] {
            // Onto a laptop that holds the same event already: everything is
            // checked, compared and the unchanged files stay.
            xl::StagedBundle staged = xl::StageBundle(bundle, spare);
            // The result is dropped, but the call stays so that the comparison counts in the time.
            xl::ImportChanges(staged, spare);
            // The growing offset, 1 to 4 seconds over the four passes, gives each pass a different
            // time even when two finish within one second.
            xl::ApplyStaged(staged, spare, QDateTime::currentDateTime().addSecs(++n));
        },
        3);
    const double base = CopyMs(f);
    char note[96];
    std::snprintf(note, sizeof note, "check, unpack and put in place; plain copy %.0f ms", base);
    return {"event_import", ms, ms / base, note};
}
