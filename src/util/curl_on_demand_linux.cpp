// libcurl opened on first use. Most commands never make a request, and libcurl pulls in some
// thirty further libraries (TLS, Kerberos, LDAP, SSH, IDN, ...) whose loading and relocation
// would otherwise be paid by every start of the program. The functions below carry libcurl's
// own names and signatures, so the HTTP code calls libcurl as usual; each forwards to the real
// function, looked up once. Built only where the build opens libraries on demand
// (QUOR_LIBS_ON_DEMAND); elsewhere libcurl is linked as usual.
#define CURL_DISABLE_TYPECHECK  // the checking macros would rename the functions defined here
#include <curl/curl.h>

#include <cstdarg>

#include "platform/shared_library.h"

namespace {

const quor::platform::SharedLibrary& curl_library() {
  static const quor::platform::SharedLibrary& lib = quor::platform::open_shared_library(QUOR_CURL_SONAME);
  return lib;
}

template <typename Fn>
Fn real(const char* name) {
  return quor::platform::shared_function<Fn>(curl_library(), name);
}

// The option-setting functions take one value whose type the option's number tells (longs,
// pointers, callbacks and 64-bit offsets live in separate ranges); it is read back as that type
// and passed on.
template <typename R, typename Handle, typename Option>
R forward_option(R (*fn)(Handle, Option, ...), Handle h, Option option, va_list ap) {
  switch (static_cast<long>(option) / 10000 * 10000) {
    // The branches differ only in the type va_arg reads, which the clone check does not see.
    // NOLINTNEXTLINE(bugprone-branch-clone)
    case CURLOPTTYPE_LONG: return fn(h, option, va_arg(ap, long));
    case CURLOPTTYPE_FUNCTIONPOINT: return fn(h, option, va_arg(ap, void (*)()));
    case CURLOPTTYPE_OFF_T: return fn(h, option, va_arg(ap, curl_off_t));
    default:  // object, string, list and blob pointers
      return fn(h, option, va_arg(ap, void*));
  }
}

}  // namespace

extern "C" {

QUOR_SHARED_FORWARD(curl_library, CURLcode, curl_global_init, (long flags), (flags))
QUOR_SHARED_FORWARD(curl_library, void, curl_free, (void* p), (p))
QUOR_SHARED_FORWARD(curl_library, CURL*, curl_easy_init, (), ())
QUOR_SHARED_FORWARD(curl_library, void, curl_easy_cleanup, (CURL * curl), (curl))
QUOR_SHARED_FORWARD(curl_library, void, curl_easy_reset, (CURL * curl), (curl))
QUOR_SHARED_FORWARD(curl_library, CURLcode, curl_easy_perform, (CURL * curl), (curl))
QUOR_SHARED_FORWARD(curl_library, const char*, curl_easy_strerror, (CURLcode code), (code))
QUOR_SHARED_FORWARD(curl_library, CURLM*, curl_multi_init, (), ())
QUOR_SHARED_FORWARD(curl_library, CURLMcode, curl_multi_cleanup, (CURLM * m), (m))
QUOR_SHARED_FORWARD(curl_library, CURLMcode, curl_multi_add_handle, (CURLM * multi_handle, CURL* curl_handle),
                    (multi_handle, curl_handle))
QUOR_SHARED_FORWARD(curl_library, CURLMcode, curl_multi_remove_handle, (CURLM * multi_handle, CURL* curl_handle),
                    (multi_handle, curl_handle))
QUOR_SHARED_FORWARD(curl_library, CURLMcode, curl_multi_perform, (CURLM * m, int* running), (m, running))
QUOR_SHARED_FORWARD(curl_library, CURLMcode, curl_multi_poll,
                    (CURLM * multi_handle, struct curl_waitfd* extra_fds, unsigned int extra_nfds, int timeout_ms, int* ret),
                    (multi_handle, extra_fds, extra_nfds, timeout_ms, ret))
QUOR_SHARED_FORWARD(curl_library, CURLMsg*, curl_multi_info_read, (CURLM * multi_handle, int* msgs_in_queue),
                    (multi_handle, msgs_in_queue))
QUOR_SHARED_FORWARD(curl_library, const char*, curl_multi_strerror, (CURLMcode code), (code))
QUOR_SHARED_FORWARD(curl_library, CURLSH*, curl_share_init, (), ())
QUOR_SHARED_FORWARD(curl_library, struct curl_slist*, curl_slist_append, (struct curl_slist * list, const char* data),
                    (list, data))
QUOR_SHARED_FORWARD(curl_library, void, curl_slist_free_all, (struct curl_slist * list), (list))
QUOR_SHARED_FORWARD(curl_library, CURLU*, curl_url, (), ())
QUOR_SHARED_FORWARD(curl_library, void, curl_url_cleanup, (CURLU * handle), (handle))
QUOR_SHARED_FORWARD(curl_library, CURLUcode, curl_url_get, (CURLU * handle, CURLUPart what, char** part, unsigned int flags),
                    (handle, what, part, flags))
QUOR_SHARED_FORWARD(curl_library, CURLUcode, curl_url_set,
                    (CURLU * handle, CURLUPart what, const char* part, unsigned int flags), (handle, what, part, flags))

CURLcode curl_easy_setopt(CURL* h, CURLoption option, ...) {
  static const auto fn = real<decltype(&curl_easy_setopt)>("curl_easy_setopt");
  va_list ap;
  va_start(ap, option);
  CURLcode rc = forward_option(fn, h, option, ap);
  va_end(ap);
  return rc;
}

CURLMcode curl_multi_setopt(CURLM* m, CURLMoption option, ...) {
  static const auto fn = real<decltype(&curl_multi_setopt)>("curl_multi_setopt");
  va_list ap;
  va_start(ap, option);
  CURLMcode rc = forward_option(fn, m, option, ap);
  va_end(ap);
  return rc;
}

// Sharing options are few and numbered from 1: what to share is an int, the lock functions are
// callbacks, the user data a pointer.
CURLSHcode curl_share_setopt(CURLSH* s, CURLSHoption option, ...) {
  static const auto fn = real<decltype(&curl_share_setopt)>("curl_share_setopt");
  va_list ap;
  va_start(ap, option);
  CURLSHcode rc;
  switch (option) {
    // The branches differ only in the type va_arg reads, which the clone check does not see.
    // NOLINTNEXTLINE(bugprone-branch-clone)
    case CURLSHOPT_SHARE:
    case CURLSHOPT_UNSHARE: rc = fn(s, option, va_arg(ap, int)); break;
    case CURLSHOPT_LOCKFUNC:
    case CURLSHOPT_UNLOCKFUNC: rc = fn(s, option, va_arg(ap, void (*)())); break;
    default: rc = fn(s, option, va_arg(ap, void*)); break;
  }
  va_end(ap);
  return rc;
}

// Every information query stores its answer through one pointer.
CURLcode curl_easy_getinfo(CURL* h, CURLINFO info, ...) {
  static const auto fn = real<decltype(&curl_easy_getinfo)>("curl_easy_getinfo");
  va_list ap;
  va_start(ap, info);
  CURLcode rc = fn(h, info, va_arg(ap, void*));
  va_end(ap);
  return rc;
}

}  // extern "C"
