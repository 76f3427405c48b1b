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

std::string printable(const std::string &text) {
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7f)
            out += std::string("\\x") + HEX[c >> 4] + HEX[c & 0xf];
        else
            out += ch;
    }
    return out;
}

size_t cut_at_character(const char *text, size_t max) {
    size_t len = 0;
    while (len <= max && text[len] != '\0')
        len++;
    if (len <= max)
        return len;
    // Back off the continuation bytes (10xxxxxx) of a character that the
    // cut would split, and its lead byte.
    len = max;
    while (len > 0 && (static_cast<unsigned char>(text[len]) & 0xC0) == 0x80)
        len--;
    return len;
}
