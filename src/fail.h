// Building the one-line failure messages.
#ifndef TILECUT_FAIL_H
#define TILECUT_FAIL_H

#include <string>

// Sets *err to the printf-style message; always returns false, so a
// failing step can end with "return fail(err, ...)".
bool fail(std::string *err, const char *fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// "<what> <name>: <the system's reason for errno>".
bool fail_errno(std::string *err, const char *what, const char *name);

// text with every control character, C0 and C1, and every byte that is
// not part of a whole UTF-8 character (on Windows: of the ANSI code page,
// C0 only) written as an escape (\n, \t, \r or \xHH), so that a message
// naming a file or argument stays on one line and sends nothing to the
// terminal that it would act on.
std::string printable(const std::string &text);

// How many bytes of text, at most max, end on a whole UTF-8 character.
size_t cut_at_character(const char *text, size_t max);

#endif
