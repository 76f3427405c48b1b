/*
 * Tests how command-line text becomes options, which name usage messages show and, except on
 * Windows, how text is escaped for a terminal. Each test walks a table of inputs or a few direct
 * calls and compares the results with literals. The bounds text is tested first on its own, for
 * what it accepts and what it refuses, then as the last needed argument of a whole command line.
 * Inputs are copied into local strings first, so the parsers work on writable characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fail.h"
#include "run.h"

namespace {

struct BoundsCase {
    const char *text;
    Bounds want;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BoundsCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const BoundsCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class ParseBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ParseBounds, ReadsFieldsLeniently) {
    std::string text = GetParam().text;
    // The zeros matter for short input: after "8,2" the width and height are expected to be 0.
    Bounds got = {0, 0, 0, 0};
    std::string err;
    ASSERT_TRUE(parse_bounds(&text[0], &got, &err)) << err;
    const Bounds &want = GetParam().want;
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.w, want.w);
    EXPECT_EQ(got.h, want.h);
}

// Values go to positions in the order they are found. In "1,,2,3,4,5" the empty piece uses up no
// position, so 2 lands in y, 3 in w and 4 in h, and 5 is left over. In "1 2,3" the number ends at
// the space, the 2 is dropped, and 3 becomes y.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseBounds,
    ::testing::Values(BoundsCase{"0,4,12,3", {0, 4, 12, 3}},
                      BoundsCase{"8,2", {8, 2, 0, 0}},               // missing fields stay 0
                      BoundsCase{"1,,2,3,4,5", {1, 2, 3, 4}},        // empty field vanishes
                      BoundsCase{",,3,4,5,6", {3, 4, 5, 6}},         // leading commas too
                      BoundsCase{"abc,def", {0, 0, 0, 0}},           // letters are 0
                      BoundsCase{"7px,2y,3,4", {7, 2, 3, 4}},        // digits up to a letter
                      BoundsCase{"-5,+6, 7,\t8", {-5, 6, 7, 8}},     // signs, leading spaces
                      BoundsCase{"1 2,3", {1, 3, 0, 0}},             // a space is no separator
                      BoundsCase{"", {0, 0, 0, 0}},
                      BoundsCase{",,,,", {0, 0, 0, 0}},
                      BoundsCase{"2147483647,-2147483648,0000000000000000001,0",
                                 {2147483647, INT32_MIN, 1, 0}},
                      BoundsCase{"1,2,3,4,99999999999", {1, 2, 3, 4}}));  // fifth never read

// The first two cases lie one past either end of the 32-bit range. 4294967296 is 2 to the 32nd,
// which would pass as 0 if it were merely cut to 32 bits.
TEST(ParseBoundsRange, RefusesNumbersPast32BitsNamingTheField) {
    const struct {
        const char *text;
        const char *field;
    } cases[] = {
        {"2147483648", "x"},
        {"0,-2147483649", "y"},
        {"0,0,99999999999999999999999", "w"},
        {"0,0,1,4294967296px", "h"},
    };
    for (const auto &c : cases) {
        std::string text = c.text;
        Bounds got = {0, 0, 0, 0};
        std::string err;
        EXPECT_FALSE(parse_bounds(&text[0], &got, &err)) << c.text;
        // The space after the letter makes the message name the field as a whole word.
        EXPECT_NE(err.find(std::string("field ") + c.field + " "), std::string::npos) << err;
    }
}

// The last three members are compared only in rows that want ARGS_RUN; elsewhere they are fillers.
struct ArgsCase {
    std::vector<std::string> args;  // after the program name
    ArgsResult want;
    int flag;
    const char *namfile;
    const char *varname;
};

// The switch does not count towards the three needed arguments, so "-c m n" still lacks its bounds
// and gives usage.
TEST(ParseArgs, Cases) {
    const ArgsCase cases[] = {
        {{}, ARGS_USAGE, 0, nullptr, nullptr},
        {{"m"}, ARGS_USAGE, 0, nullptr, nullptr},
        {{"m", "n"}, ARGS_USAGE, 0, nullptr, nullptr},
        {{"-c", "m", "n"}, ARGS_USAGE, 0, nullptr, nullptr},
        {{"m", "n", "1,2,3,4"}, ARGS_RUN, 0, "m", "n"},
        {{"-c", "m", "n", "1,2,3,4"}, ARGS_RUN, FLAG_COMPRESS, "m", "n"},
        {{"-cfoo", "m", "n", "1,2,3,4"}, ARGS_RUN, FLAG_COMPRESS, "m", "n"},
        {{"m", "-c", "1,2,3,4"}, ARGS_RUN, 0, "m", "-c"},       // only the first is the switch
        {{"-C", "n", "1,2,3,4"}, ARGS_RUN, 0, "-C", "n"},        // no switch: a map path
        {{"--c", "n", "1,2,3,4"}, ARGS_RUN, 0, "--c", "n"},
        {{"m", "n", "1,2,3,4", "extra", "more"}, ARGS_RUN, 0, "m", "n"},
        {{"-h"}, ARGS_HELP, 0, nullptr, nullptr},
        {{"--help"}, ARGS_HELP, 0, nullptr, nullptr},
        {{"--version"}, ARGS_VERSION, 0, nullptr, nullptr},
        {{"-h", "n", "1,2,3,4"}, ARGS_RUN, 0, "-h", "n"},        // help only when alone
        {{"m", "n", "0,0,0,5000000000"}, ARGS_BAD, 0, "m", "n"},
    };
    for (const ArgsCase &c : cases) {
        std::vector<std::string> store = c.args;
        // The program name goes in before any pointer is taken, since inserting moves the strings
        // that argv points into.
        store.insert(store.begin(), "tilecut");
        std::vector<char *> argv;
        for (std::string &s : store)
            argv.push_back(&s[0]);
        // Ends the list as main's argv ends; the count passed below leaves it out.
        argv.push_back(nullptr);
        Options opt;
        std::string err;
        const std::string label = ::testing::PrintToString(c.args);
        // A mismatch here ends the whole test, so later rows do not run.
        ASSERT_EQ(parse_args(static_cast<int>(store.size()), argv.data(), &opt, &err), c.want)
            << label;
        if (c.want != ARGS_RUN)
            continue;
        EXPECT_EQ(opt.flag, c.flag) << label;
        EXPECT_STREQ(opt.namfile, c.namfile) << label;
        EXPECT_STREQ(opt.varname, c.varname) << label;
        // Holds because every row that runs gives 1,2,3,4 as its bounds; a new row must keep 4 as
        // the height.
        EXPECT_EQ(opt.bounds.h, 4) << label;
    }
}

TEST(UsageName, FallsBackWithoutProgramName) {
    char prog[] = "/usr/bin/tilecut";
    char *argv[] = {prog, nullptr};
    char *none[] = {nullptr};
    char blank[] = "";
    char *empty[] = {blank, nullptr};
    EXPECT_STREQ(usage_name(1, argv), "/usr/bin/tilecut");
    EXPECT_STREQ(usage_name(0, none), "tilecut");
    EXPECT_STREQ(usage_name(1, empty), "tilecut");
}

#ifndef _WIN32
// Bytes that form no whole character are escaped one by one: in "\xe2\x82x" the x cuts a
// three-byte character short, so two escapes come out and the x stays. The literal "\x9b" "31m" is
// split because a hex escape would otherwise swallow the digits after it.
TEST(Printable, EscapesWhatATerminalWouldActOn) {
    const struct {
        const char *text;
        const char *want;
    } cases[] = {
        {"plain name.map", "plain name.map"},
        {"a\nb\tc\rd\x1b[2J\x7f", "a\\nb\\tc\\rd\\x1b[2J\\x7f"},
        // Whole characters of two, three and four bytes stay.
        {"\xc3\xa9 \xc2\xa0 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc3\xa9 \xc2\xa0 \xe2\x82\xac \xf0\x9f\x98\x80"},
        // C1 controls: U+0080, CSI (U+009B), U+009F.
        {"\xc2\x80|\xc2\x9b|\xc2\x9f", "\\xc2\\x80|\\xc2\\x9b|\\xc2\\x9f"},
        // Not UTF-8: a lone continuation byte, a lone C1 byte, a character
        // cut short (also at the end), overlong forms, a surrogate, past
        // U+10FFFF, bytes that never occur.
        {"\x80", "\\x80"},
        {"\x9b" "31m", "\\x9b31m"},
        {"\xe2\x82x", "\\xe2\\x82x"},
        {"\xf0\x9f\x98", "\\xf0\\x9f\\x98"},
        {"\xc0\xaf\xe0\x80\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"\xfe\xff", "\\xfe\\xff"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(printable(c.text), c.want) << c.text;
}
#endif

}  // namespace
