#include <gtest/gtest.h>

#include <string>

#include "names.h"

namespace {

// Each pair of paths, and whether a file system that ignores case could
// take them for one name. The comparison may match more than such a file
// system does, never less.
TEST(MayFoldEqual, MatchesEverySpellingACaseBlindFileSystemFolds) {
    const struct {
        const char *a;
        const char *b;
        bool match;
    } cases[] = {
        {"/m/OUT.C", "/m/out.c", true},
        {"/m/Sub/OUT.C", "/m/sub/out.c", true},
        {"/m/tile.h", "/m/TILE.h", true},
        {"/m/out.c", "/m/out.c", true},
        // Letters outside ASCII fold by tables of their own: exFAT folds
        // É (two bytes) to é, Unicode folds the Kelvin sign (three bytes)
        // to k, and a byte that is not UTF-8 may be a code page's letter.
        {"/m/\xc3\x89.c", "/m/\xc3\xa9.c", true},
        {"/m/\xe2\x84\xaa.c", "/m/k.c", true},
        {"/m/\xe2\x84\xaa.c", "/m/\xc3\xa9.c", true},
        {"/m/\xc9.c", "/m/\xc3\xa9.c", true},
        {"/m/\xe2\x84.c", "/m/e.c", true},  // a character cut short
        // Not one name: another letter, another length, another folder,
        // and no character stands for a separator, a dot or a digit.
        {"/m/out.c", "/m/out.h", false},
        {"/m/out.c", "/m/out.cc", false},
        {"/m/out", "/m/out.c", false},
        {"/m/a/out.c", "/m/b/out.c", false},
        {"/m/ab", "/m/a/b", false},
        {"/m/a\xc3\xa9", "/m/a/", false},
        {"/m/\xc3\xa9.c", "/m/1.c", false},
        {"/m/\xc3\xa9.c", "/m/..c", false},
        {"/m/\xc3\xa9\xc3\xa9.c", "/m/\xc3\xa9.c", false},
        {"", "", true},
        {"", "a", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(may_fold_equal(c.a, c.b), c.match) << c.a << " and " << c.b;
        EXPECT_EQ(may_fold_equal(c.b, c.a), c.match) << c.b << " and " << c.a;
    }
}

}  // namespace
