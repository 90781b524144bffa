#include "app/draw_windows.h"
namespace xl {
void OpenRosterDrawWindow(QWidget*) {}
}
