/*
 * Lets minizip work on a QFile that is already open. The callback table hands minizip functions
 * that cast its stream pointer back to that QFile, and neither the open nor the close callback
 * touches the file's state.
 */
#include "runtime/zip_io.h"

#include <QFile>

namespace xl {

namespace {

voidpf ZipOpen(voidpf, const void* file, int)
{
    return const_cast<QFile*>(static_cast<const QFile*>(file));
}
uLong ZipRead(voidpf, voidpf stream, void* buffer, uLong size)
{
    const qint64 got = static_cast<QFile*>(stream)->read(static_cast<char*>(buffer), qint64(size));
    // QFile reports a failed read as -1, which as an unsigned uLong would look like a huge count,
    // so it becomes 0 bytes.
    return got < 0 ? 0 : uLong(got);
}
uLong ZipWrite(voidpf, voidpf stream, const void* buffer, uLong size)
{
    const qint64 put = static_cast<QFile*>(stream)->write(static_cast<const char*>(buffer), qint64(size));
    return put < 0 ? 0 : uLong(put);
}
ZPOS64_T ZipTell(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<QFile*>(stream)->pos());
}
long ZipSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* file = static_cast<QFile*>(stream);
    qint64 to = qint64(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        to += file->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        to += file->size();
    // With a size of 100, origin END and offset 0 this seeks to 100; a target before the start
    // gives -1.
    return to >= 0 && file->seek(to) ? 0 : -1;
}
int ZipClose(voidpf, voidpf)
{
    return 0; // the file is its owner's
}
int ZipError(voidpf, voidpf stream)
{
    return static_cast<QFile*>(stream)->error() == QFileDevice::NoError ? 0 : 1;
}

} // namespace

zlib_filefunc64_def QFileZipFunctions()
{
    return zlib_filefunc64_def{ZipOpen, ZipRead, ZipWrite, ZipTell, ZipSeek, ZipClose, ZipError, nullptr};
}

} // namespace xl
