#pragma once
// The real message boxes, file dialogs, sound, clock, HTTP, shell and desktop
// behind the interfaces of runtime/services.h: the one place that needs
// Qt Widgets, Multimedia and Network for them. They are in force from the
// start of every program that links this layer.
#include "runtime/services.h"

namespace xl {

// The real services (each made once).
Services PlatformServices();

} // namespace xl
