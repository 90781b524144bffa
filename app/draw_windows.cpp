#include "app/draw_windows.h"

#include "app/seal_window.h"
#include "data/evening_seal.h"
#include "runtime/gbk.h"
#include "runtime/services.h"

#include "grid/grid_draw_window.h"
#include "roster/roster_draw_window.h"
#include "wheel/wheel_draw_window.h"

namespace xl {

namespace {

template <class Window>
void Open(ProgramState& state, QWidget* owner)
{
    Window window(state, owner);
    // Set while the window is still hidden, because Qt applies a change of modality only at the
    // next show.
    window.setWindowModality(Qt::ApplicationModal);
    window.ShowFilling();
    window.exec();
}

// Under a seal a draw window opens only when the sealed files and switches
// are as sealed and the evening's secret is there; otherwise the organiser is
// told which file, and may seal again (never drawing without a seal).
bool SealAllows(QWidget* owner)
{
    for (;;) {
        const SealState seal = CheckSeal();
        if (seal.is == SealState::Is::None || seal.is == SealState::Is::Fine)
            return true;
        if (AskMessage(
                ToGbk(seal.Sentence() + QStringLiteral("\r\n\r\n要重新封存吗？重新封存后请把新的封存码发给大家。")),
                {G("重新封存…"), G("取消")}, 1, G("封存"))
            != 0)
            return false;
        SealWindow window(owner);
        window.exec();
    }
}

} // namespace

void OpenDrawWindow(DrawKind kind, ProgramState& state, QWidget* owner)
{
    if (!SealAllows(owner))
        return;
    switch (kind) {
    case DrawKind::Wheel: Open<WheelDrawWindow>(state, owner); break;
    case DrawKind::Roster: Open<RosterDrawWindow>(state, owner); break;
    case DrawKind::Grid: Open<GridDrawWindow>(state, owner); break;
    }
}

} // namespace xl
