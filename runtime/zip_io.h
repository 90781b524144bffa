#pragma once
// minizip reading and writing through a QFile that its caller opened and
// keeps open until the zip is closed: paths open as the system names them
// (on Windows by their wide names, so that a folder or file name outside
// the system's code page opens too). The file is passed where minizip takes
// a path: unzOpen2_64(&file, &functions) or zipOpen2_64(&file, ...).
#include <ioapi.h>

namespace xl {

zlib_filefunc64_def QFileZipFunctions();

} // namespace xl
