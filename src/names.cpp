#include "names.h"

#include <cstddef>

namespace {

// One character of a path: an ASCII byte, or a whole UTF-8 sequence (or
// a lone byte that is not one) standing for a character outside ASCII.
struct Unit {
    unsigned char ascii;  // the byte, lower-cased; 0 for a character outside ASCII
    size_t next;          // where the following unit starts
};

Unit unit_at(const std::string &s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80)
        return {static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c), i + 1};
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    size_t n = 1;
    // Continuation bytes only; a sequence cut short ends where they do.
    while (n < len && i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
        n++;
    return {0, i + n};
}

bool is_separator(unsigned char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

bool is_letter(unsigned char c) { return c >= 'a' && c <= 'z'; }

bool units_match(const Unit &a, const Unit &b) {
    if (a.ascii && b.ascii)
        return a.ascii == b.ascii || (is_separator(a.ascii) && is_separator(b.ascii));
    if (!a.ascii && !b.ascii)
        return true;
    return is_letter(a.ascii ? a.ascii : b.ascii);
}

}  // namespace

bool may_fold_equal(const std::string &a, const std::string &b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const Unit ua = unit_at(a, i);
        const Unit ub = unit_at(b, j);
        if (!units_match(ua, ub))
            return false;
        i = ua.next;
        j = ub.next;
    }
    return i == a.size() && j == b.size();
}
