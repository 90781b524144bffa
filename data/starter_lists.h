#pragma once
// The sample lists of the starter data (tools/artgen.cpp lays them out), by
// the SHA-256 of their bytes: a list file that still holds them was never
// filled by the organiser.
#include <QLatin1StringView>
#include <QString>

namespace xl {

// 姓名抽奖名单.txt: 30 sample names.
inline constexpr const char* kStarterNameListSha256 =
    "405ecb46ed7a70fe84bd40b92139bc7674c9a5466c2303974d8413ddcb0d57c0";
// 号码抽奖名单.txt: 001 to 030.
inline constexpr const char* kStarterNumberListSha256 =
    "24fe397aed845eb707249de53cd931e85bce0b29996a1eab6a100acb7f6d4221";

inline bool IsStarterNameList(const QString& sha256Hex)
{
    return sha256Hex == QLatin1StringView(kStarterNameListSha256);
}
inline bool IsStarterNumberList(const QString& sha256Hex)
{
    return sha256Hex == QLatin1StringView(kStarterNumberListSha256);
}

} // namespace xl
