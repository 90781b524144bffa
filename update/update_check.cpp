#include "update/update_check.h"
// Placeholder until the update check lands.
namespace xl {
QString UpdatePageAddress() { return {}; }
void RunUpdateCheck(QWidget*) {}
}
