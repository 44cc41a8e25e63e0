// libarchive opened on first use: only unpacking a downloaded Java runtime or a pack reads
// archives through it, and it pulls in its compression and XML libraries. The functions below
// carry libarchive's own names and signatures and forward to the real ones (see
// curl_on_demand_linux.cpp). Built only where the build opens libraries on demand.
#include <archive.h>
#include <archive_entry.h>

#include "platform/shared_library.h"

namespace {

// Returns the one libarchive handle for the whole program; the library is opened only when a
// forwarded function below is first called, so runs that never read an archive never load it or
// its dependencies.
const quor::platform::SharedLibrary& archive_library() {
  // The function-local static is initialised once, even when several threads make the first call
  // together, and every later call returns the same reference without opening the library again.
  static const quor::platform::SharedLibrary& lib = quor::platform::open_shared_library(QUOR_ARCHIVE_SONAME);
  return lib;
}

}  // namespace

extern "C" {

// Each line gives the library getter, the return type, libarchive's function name, its parameter
// list and the argument list passed on. For example, archive_read_data(a, buf, size) hands those
// three values to the real function and returns its la_ssize_t. The extern "C" linkage keeps these
// names unmangled, so they match the declarations in archive.h. Only reading, filter, format and
// entry-query functions are listed here.
QUOR_SHARED_FORWARD(archive_library, struct archive*, archive_read_new, (), ())
QUOR_SHARED_FORWARD(archive_library, int, archive_read_free, (struct archive * a), (a))
QUOR_SHARED_FORWARD(archive_library, int, archive_read_support_filter_bzip2, (struct archive * a), (a))
QUOR_SHARED_FORWARD(archive_library, int, archive_read_support_filter_gzip, (struct archive * a), (a))
QUOR_SHARED_FORWARD(archive_library, int, archive_read_support_filter_xz, (struct archive * a), (a))
QUOR_SHARED_FORWARD(archive_library, int, archive_read_support_filter_zstd, (struct archive * a), (a))
QUOR_SHARED_FORWARD(archive_library, int, archive_read_support_format_gnutar, (struct archive * a), (a))
QUOR_SHARED_FORWARD(archive_library, int, archive_read_support_format_tar, (struct archive * a), (a))
QUOR_SHARED_FORWARD(archive_library, int, archive_read_support_format_zip_seekable, (struct archive * a), (a))
QUOR_SHARED_FORWARD(archive_library, int, archive_read_set_seek_callback, (struct archive * a, archive_seek_callback* seek),
                    (a, seek))
QUOR_SHARED_FORWARD(archive_library, int, archive_read_open2,
                    (struct archive * a, void* client_data, archive_open_callback* open, archive_read_callback* read,
                     archive_skip_callback* skip, archive_close_callback* close),
                    (a, client_data, open, read, skip, close))
QUOR_SHARED_FORWARD(archive_library, const char*, archive_entry_pathname_utf8, (struct archive_entry * e), (e))
QUOR_SHARED_FORWARD(archive_library, int, archive_read_open_filename,
                    (struct archive * a, const char* _filename, size_t _block_size), (a, _filename, _block_size))
QUOR_SHARED_FORWARD(archive_library, int, archive_read_open_filename_w,
                    (struct archive * a, const wchar_t* _filename, size_t _block_size), (a, _filename, _block_size))
QUOR_SHARED_FORWARD(archive_library, int, archive_read_open_memory, (struct archive * a, const void* buf, size_t size),
                    (a, buf, size))
QUOR_SHARED_FORWARD(archive_library, int, archive_read_next_header, (struct archive * a, struct archive_entry** entry),
                    (a, entry))
QUOR_SHARED_FORWARD(archive_library, la_ssize_t, archive_read_data, (struct archive * a, void* buf, size_t size),
                    (a, buf, size))
QUOR_SHARED_FORWARD(archive_library, const char*, archive_error_string, (struct archive * a), (a))
QUOR_SHARED_FORWARD(archive_library, __LA_MODE_T, archive_entry_filetype, (struct archive_entry * e), (e))
QUOR_SHARED_FORWARD(archive_library, __LA_MODE_T, archive_entry_perm, (struct archive_entry * e), (e))
QUOR_SHARED_FORWARD(archive_library, const char*, archive_entry_pathname, (struct archive_entry * e), (e))
QUOR_SHARED_FORWARD(archive_library, const char*, archive_entry_hardlink, (struct archive_entry * e), (e))
QUOR_SHARED_FORWARD(archive_library, la_int64_t, archive_entry_size, (struct archive_entry * e), (e))
QUOR_SHARED_FORWARD(archive_library, int, archive_entry_size_is_set, (struct archive_entry * e), (e))

}  // extern "C"
