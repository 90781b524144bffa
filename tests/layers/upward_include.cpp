// Not compiled: the include check reads it as a source of the data layer
// that reaches up to the main window, beside an include it may make.
#include "data/paths.h"
#include "app/main_window.h"
#include "runtime/text.h"
