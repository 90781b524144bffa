#pragma once
// "导出活动 / 导入活动": the whole event in one file, to carry it to a spare
// laptop (Windows or Linux) and go on there from the same place.
//
// The file is a zip archive. Its entries are named in UTF-8 with "/":
//   数据/<path>       a file of the data folder (RunDirectory), e.g.
//                     数据/奖品名单/抽奖计划.csv
//   桌面/<name>       a results file, workbook or record of one of the
//                     event's days, from the desktop
//   manifest.json     what it holds: its format and version, the program's
//                     version, when it was made, the event's days, and each
//                     file's name, size and SHA-256
// What the data folder holds is walked, so that a file a newer part of the
// program keeps there travels without being named here; IsEventDataPath
// says what is left out (a rehearsal, scratch files, backups of earlier
// imports, and the program's own files when it runs from its data folder).
//
// An import reads and checks the whole file first, unpacking it into a
// staging folder inside the data folder (the same disk, so that putting the
// files in place is a rename), and changes nothing there until the
// organiser has seen what it holds and what it replaces. Then the event's
// files already there move into a dated backup folder and the bundle's take
// their place; a failure halfway puts everything back.
#include "runtime/files.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace xl {

inline constexpr const char* kBundleFormat = "xinglan-event";
// Version 1: the layout above.
inline constexpr int kBundleFormatVersion = 1;
inline constexpr const char* kBundleSuffix = ".xlevent";
inline constexpr const char* kBundleManifest = "manifest.json";
inline constexpr const char* kBundleDataPrefix = "数据/";
inline constexpr const char* kBundleDesktopPrefix = "桌面/";

// The bounds of a bundle, on export and import alike. Unpacked in all; a
// file (the largest the program reads, kMaxReadableFileBytes); files.
inline constexpr qint64 kMaxBundleBytes = 2LL * 1024 * 1024 * 1024;
inline constexpr qint64 kMaxBundleFileBytes = kMaxReadableFileBytes;
inline constexpr int kMaxBundleFiles = 20000;
inline constexpr qint64 kMaxManifestBytes = 16LL * 1024 * 1024;
// An entry unpacks to at most this many times its packed size, plus the
// slack (small files of repeated lines pack far better than big ones).
inline constexpr qint64 kMaxPackRatio = 100;
inline constexpr qint64 kPackRatioSlack = 4LL * 1024 * 1024;
// Free space an import leaves on the data folder's disk beyond the files.
inline constexpr qint64 kImportSpareBytes = 64LL * 1024 * 1024;
// The folder whose files (the people's photos) are left out of an export
// that would grow beyond kMaxBundleBytes, rather than refusing it.
inline constexpr const char* kPhotoFolder = "人员照片";

// Where an event's files lie and which days' results are its own.
struct EventPlaces {
    QString dataFolder; // RunDirectory
    QString desktopFolder; // where the results are saved
    QDate firstDay; // the day the event began
    QDate lastDay; // today (or the latest saved draw's day when the clock runs behind)
};
// The places of the event in force: RunDirectory, the desktop (never a
// rehearsal's), the event of the number and name draw.
EventPlaces CurrentEventPlaces();

// Whether a file, by its path relative to the data folder ("/"), belongs
// to the event. Left out: the rehearsal folder "彩排", the backups
// "导入前备份（…）" and the staging folders of imports, lock files, the write
// path's temporary files and write checks, the starter mark; and what a
// program running from its data folder keeps beside it: executables and
// libraries, qt.conf, Qt's plugins and translations folders, a build's
// files; and event files exported into it.
bool IsEventDataPath(const QString& relative);
// Whether a desktop file name is a results file, workbook or record of the
// draws ("2027年1月3日姓名号码抽奖中奖人员名单.txt", ….xlsx, ….record.json),
// and of which day.
bool IsResultsFileName(const QString& name, QDate* day = nullptr);
// Whether the first bytes of a file are those of a program or library
// (ELF, or a Windows PE image).
bool LooksLikeProgram(const QByteArray& head);

// One file of an event: its name in the bundle and where it lies.
struct EventFile {
    QString name; // "数据/…" or "桌面/…"
    QString path; // on disk
    qint64 size = 0;
};
struct EventFiles {
    QList<EventFile> files; // in name order
    qint64 bytes = 0;
};
// What an export of `places` takes, before the size bounds.
EventFiles ListEventFiles(const EventPlaces& places);

struct ExportResult {
    bool ok = false;
    QString problem; // why nothing was written
    QStringList notices; // what was left out, and why
    int files = 0;
    qint64 bytes = 0; // unpacked
};
// Writes the bundle of `places` to `bundlePath` through the write path (a
// temporary file beside it, synced, then renamed over). Photos that would
// take the bundle beyond kMaxBundleBytes are left out, named in a notice;
// a file larger than kMaxBundleFileBytes too. Anything else beyond the
// bounds refuses the export. (`maxBytes`: a smaller bound, for tests.)
ExportResult ExportEvent(const EventPlaces& places, const QString& bundlePath, const QDateTime& now,
                         qint64 maxBytes = kMaxBundleBytes);
// The file name an export suggests: "活动 2027-01-03 15-04.xlevent".
QString SuggestedBundleName(const QDateTime& now);

struct BundleFile {
    QString name;
    qint64 size = 0;
    QByteArray sha256; // 32 bytes
};
struct BundleInfo {
    int formatVersion = 0;
    QString programVersion;
    QDateTime created;
    QDate firstDay, lastDay;
    QList<BundleFile> files;
    QStringList leftOut; // names the export left out
    qint64 bytes = 0;
};

// Free bytes on the disk of a folder (tests answer for a full disk).
using FreeSpaceQuery = std::function<qint64(const QString& folder)>;
qint64 FreeSpaceOf(const QString& folder);

struct StagedBundle {
    bool ok = false;
    QString problem; // what is wrong with the file, in words for the organiser
    BundleInfo info;
    QString stagingFolder; // holds info.files under their names
};
// Reads and checks the bundle whole (the manifest, every entry's name,
// size and digest, the bounds) and unpacks it into a staging folder of
// `places.dataFolder`. Nothing else there is touched; on any problem the
// staging folder is removed again.
StagedBundle StageBundle(const QString& bundlePath, const EventPlaces& places,
                         const FreeSpaceQuery& freeSpace = FreeSpaceOf);
// Removes what StageBundle unpacked (the organiser chose not to import).
void DiscardStaged(StagedBundle& staged);

enum class ImportChange {
    Added, // new to this laptop
    Same, // already here, byte for byte
    Replaced, // here with other content: the old one goes into the backup
    MovedAside, // here but not in the bundle: it goes into the backup
};
struct ImportItem {
    QString name; // as in the bundle ("数据/…", "桌面/…")
    ImportChange change = ImportChange::Added;
    qint64 size = 0; // the bundle's file, or the one moved aside
};
// What an import of `staged` into `places` does, file by file, in name order.
QList<ImportItem> ImportChanges(const StagedBundle& staged, const EventPlaces& places);

// The preview of an import, as the dialog shows it: one row per file
// (文件, 导入后, 大小), the rows that change first, and a summary.
class ImportPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ImportPreviewModel(const BundleInfo& info, QList<ImportItem> items, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    const QList<ImportItem>& items() const { return items_; }
    // What the bundle holds, in a few lines.
    QString Holds() const;
    // What the import replaces, in one line ("不替换任何文件" when nothing).
    QString Replaces() const;
    // How many of this laptop's files go into the backup.
    int replacedCount() const;

private:
    BundleInfo info_;
    QList<ImportItem> items_;
};

struct ApplyResult {
    bool ok = false;
    QString problem; // why nothing was changed
    QString backupFolder; // where the replaced files went; empty when none
    int placed = 0;
    int keptAside = 0;
};
// Puts the staged files in place: every file of the event in `places` that
// the import changes (ImportChanges' Replaced and MovedAside) moves into the
// data folder's "导入前备份（<now>）", keeping its path under "数据" or "桌面",
// and the bundle's take their places (a Same file stays). Any failure puts
// back what was moved. The staging folder is removed either way.
ApplyResult ApplyStaged(StagedBundle& staged, const EventPlaces& places, const QDateTime& now);

// For tests: called before each file is put in place (1, 2, ...);
// returning false fails that step as a full or vanished disk would.
void SetApplyStepHook(std::function<bool(int step)> hook);

} // namespace xl
