/*
 * Gives the GBK words for a winner's status and for the kind of draw, as the winners workbook
 * shows them; a value outside the enums gives empty text.
 */
#include "data/stop_outcome.h"

#include "runtime/gbk.h"

namespace xl {

Text WinnerStatusText(WinnerStatus status)
{
    switch (status) {
    case WinnerStatus::Won: return G("中奖");
    case WinnerStatus::Forfeited: return G("弃奖");
    case WinnerStatus::Redrawn: return G("重抽中奖");
    }
    return {};
}

Text DrawMethodText(DrawKind kind)
{
    switch (kind) {
    case DrawKind::Wheel: return G("转盘抽奖");
    case DrawKind::Roster: return G("姓名号码抽奖");
    case DrawKind::Grid: return G("宫格抽奖");
    }
    return {};
}

} // namespace xl
