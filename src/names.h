// Comparing paths the way a file system that ignores case would.
#ifndef TILECUT_NAMES_H
#define TILECUT_NAMES_H

#include <string>

// Whether the two paths (UTF-8) could name one entry on a file system that
// ignores case: equal once ASCII letters are folded, where a character
// outside ASCII (or a byte that is not part of a UTF-8 character) matches
// any other such character and any ASCII letter. File systems fold those
// by tables of their own (exFAT's up-case table, a FAT code page, Unicode
// case folding with its Kelvin sign and long s), so this matches more
// than any one of them does: it can take two files for one, never one
// file for two. Separators match only separators ('/', and on Windows
// '\\' too), so the paths' folders line up component by component.
bool may_fold_equal(const std::string &a, const std::string &b);

#endif
