#pragma once
#include "data/version.h"
#include "runtime/services.h"
#include "runtime/text.h"

#include <QString>

class QWidget;

namespace xl {

inline constexpr const char* kUpdateUrlEnv = "XINGLAN_UPDATE_URL";
inline constexpr const char* kDefaultUpdatePage = "https://xinglan-draw.example.com/update.html";
inline constexpr int kUpdateTimeoutMs = 10000;
inline constexpr qint64 kUpdatePageLimit = 4 * 1024 * 1024;

// The update page address: $XINGLAN_UPDATE_URL, else the key 地址 of the
// section [更新] in RunDirectory/update.ini (read once, see
// data/program_settings.h), else the built-in default.
QString UpdatePageAddress();
// The check run by the button "程序更新升级": fetches the page, compares the
// announced version with ours, tells the user, opens the page when newer.
// `busyWidget` (the button) is disabled and shows that it is busy meanwhile.
void RunUpdateCheck(QWidget* busyWidget);

// How long the fetch may take; tests shorten it. 0 or less restores 10 s.
void SetUpdateTimeoutMs(int ms);
int UpdateTimeoutMs();

// Page bytes (UTF-8) as GBK text, up to the first zero byte; characters GBK
// lacks are replaced.
Text PageToText(const QByteArray& bytes);
// The text between the first `start` and the first `end` after it; empty
// when either is missing.
Text TextBetween(const Text& text, const Text& start, const Text& end);
// Compares dot-separated version numbers part by part as numbers ("1.10" is
// after "1.3", "1.3.1" after "1.3", "1.3.0" equals "1.3"). Sets *valid to
// false when either side is not such a version.
int CompareVersions(const Text& a, const Text& b, bool* valid = nullptr);

struct UpdateVerdict {
    enum Kind { Newer, Latest, Failed } kind = Failed;
    Text version; // the version announced on the page
    Text message; // what the user is told (GBK)
};
// The decision for one fetch result (no dialogs, no network).
UpdateVerdict EvaluateUpdatePage(const HttpResult& fetched);

} // namespace xl
