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

namespace {

#ifndef _WIN32
// The length of the whole UTF-8 character that s begins with (n bytes
// left), or 0 when s does not begin one: a stray continuation byte, a
// character cut short, an overlong form, a surrogate, past U+10FFFF.
size_t utf8_length(const unsigned char *s, size_t n) {
    const unsigned char c = s[0];
    size_t len;
    unsigned char lo = 0x80;  // the range of the second byte
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0)
            lo = 0xA0;
        else if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (n < len || s[1] < lo || s[1] > hi)
        return 0;
    for (size_t i = 2; i < len; i++)
        if ((s[i] & 0xC0) != 0x80)
            return 0;
    return len;
}
#endif

void escape_byte(std::string *out, unsigned char c) {
    static const char HEX[] = "0123456789abcdef";
    *out += "\\x";
    *out += HEX[c >> 4];
    *out += HEX[c & 0xf];
}

}  // namespace

std::string printable(const std::string &text) {
    const unsigned char *s = reinterpret_cast<const unsigned char *>(text.data());
    const size_t n = text.size();
    std::string out;
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c == '\n' || c == '\t' || c == '\r') {
            out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : "\\r";
            i++;
        } else if (c < 0x20 || c == 0x7f) {
            escape_byte(&out, c);
            i++;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            i++;
        } else {
#ifdef _WIN32
            // Arguments arrive in the ANSI code page, where every byte is a
            // character, and none from 0x80 up controls the console.
            out += static_cast<char>(c);
            i++;
#else
            // U+0080 to U+009F are the C1 controls (CSI among them, which
            // a terminal takes as the start of a command), and bytes that
            // are not UTF-8 may be read as them.
            const size_t len = utf8_length(s + i, n - i);
            if (len == 0 || (len == 2 && c == 0xC2 && s[i + 1] < 0xA0)) {
                const size_t bad = len ? len : 1;
                for (size_t k = 0; k < bad; k++)
                    escape_byte(&out, s[i + k]);
                i += bad;
            } else {
                out.append(text, i, len);
                i += len;
            }
#endif
        }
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
