#include "app/draw_windows.h"
namespace xl {
void OpenWheelDrawWindow(QWidget*) {}
}
