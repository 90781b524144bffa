#pragma once
#include "runtime/text.h"

#include <QString>

class QWidget;

namespace xl {

inline constexpr const char* kProgramVersion = "1.3";
inline constexpr const char* kUpdateUrlEnv = "XINGLAN_UPDATE_URL";

// The update page address: $XINGLAN_UPDATE_URL, else the built-in default.
QString UpdatePageAddress();
// The check run by the button "程序更新升级": fetches the page, compares the
// announced version with ours, tells the user, opens the page when newer.
// `busyWidget` (the button) is disabled and shows that it is busy meanwhile.
void RunUpdateCheck(QWidget* busyWidget);

} // namespace xl
