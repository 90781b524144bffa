#include "runtime/working_set.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace xl {

void TrimWorkingSet()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace xl
