#include "fail.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

bool fail(std::string *err, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    va_copy(again, ap);
    int len = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    err->assign(len > 0 ? static_cast<size_t>(len) : 0, '\0');
    if (len > 0)
        std::vsnprintf(&(*err)[0], static_cast<size_t>(len) + 1, fmt, again);
    va_end(again);
    return false;
}

bool fail_errno(std::string *err, const char *what, const char *name) {
    return fail(err, "%s %s: %s", what, name, std::strerror(errno));
}
