// Not compiled: the include check reads it as a source of the data layer
// that includes only its own layer and the one below.
#include "data/paths.h"
#include "runtime/text.h"
#include <QString>
