#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

const std::string USAGE_TAIL = " [-c] namfile name x,y,w,h\n";

// A whole map whose byte n is n mod 61, so that every cell is packable and
// neighbouring cells differ.
std::string counting_map() {
    std::string map;
    for (int n = 0; n < 2048; n++)
        map += static_cast<char>(n % 61);
    return map;
}

// The third line of a comment block: " * " and ctime's 24 characters.
std::string time_line(const std::string &file) {
    size_t start = file.find('\n', file.find('\n') + 1) + 1;
    return file.substr(start, file.find('\n', start) + 1 - start);
}

std::string expected_header(const std::string &name, const std::string &when, int w, int h) {
    return "/*\n * " + name + ".h\n" + when + " */\n#ifndef " + name + "_H_INCLUDED\n#define " +
           name + "_H_INCLUDED\n#define " + name + "_W " + std::to_string(w) + "\n#define " +
           name + "_H " + std::to_string(h) + "\nextern const unsigned char " + name +
           "[];\n#endif\n";
}

std::string expected_source(const std::string &name, const std::string &when,
                            const std::string &listing) {
    return "/*\n * " + name + ".c\n" + when + " */\nconst unsigned char " + name + "[] = {\n" +
           listing + "};\n";
}

TEST(EndToEnd, PlainConversion) {
    TempDir dir;
    write_file(dir / "map.bin", counting_map());
    RunResult r = run_tool(dir.path(), {"map.bin", "title", "30,1,3,2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");

    const std::string h = read_file(dir / "title.h");
    const std::string when = time_line(h);
    ASSERT_EQ(when.size(), 3u + 24u + 1u) << when;
    // Indexes 62, 63, 64 and 94, 95, 96: each row runs on into the next.
    EXPECT_EQ(h, expected_header("title", when, 3, 2));
    EXPECT_EQ(read_file(dir / "title.c"),
              expected_source("title", when, "0x01,0x02,0x03,\n0x21,0x22,0x23,\n"));
}

TEST(EndToEnd, PackedConversion) {
    TempDir dir;
    std::string map(2048, '\0');
    map.replace(64, 5, "\x05\x05\x05\x05\x05");
    map.replace(96, 3, "\x05\x07\x07");
    write_file(dir / "map.bin", map);
    RunResult r = run_tool(dir.path(), {"-c", "map.bin", "lvl", "0,2,3,2", "extra"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    const std::string h = read_file(dir / "lvl.h");
    const std::string when = time_line(h);
    EXPECT_EQ(h, expected_header("lvl", when, 3, 2));
    EXPECT_EQ(read_file(dir / "lvl.c"), expected_source("lvl", when, "0xc5,\n0x47,\n"));
}

TEST(EndToEnd, ShortMapAndRectanglesWithoutCells) {
    TempDir dir;
    write_file(dir / "tiny.bin", "\x09");
    const struct {
        std::vector<std::string> args;
        const char *listing;
    } cases[] = {
        {{"tiny.bin", "a", "0,0,2,1"}, "0x09,0x00,\n"},
        {{"tiny.bin", "a", "9999,-9999,0,2"}, "\n\n"},
        {{"-c", "tiny.bin", "a", "-9999,9999,0,2"}, ""},
        {{"-c", "tiny.bin", "a", "0,70,5,0"}, ""},
    };
    for (const auto &c : cases) {
        RunResult r = run_tool(dir.path(), c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string src = read_file(dir / "a.c");
        EXPECT_EQ(src, expected_source("a", time_line(src), c.listing));
    }
}

TEST(EndToEnd, ReplacesEarlierOutputsKeepingTheirPermissions) {
    TempDir dir;
    write_file(dir / "map.bin", counting_map());
    mkdir((dir / "sub").c_str(), 0755);
    write_file(dir / "sub/t.h", "old header");
    chmod((dir / "sub/t.h").c_str(), 0604);

    RunOptions opt;
    opt.umask = 027;
    RunResult r = run_tool(dir.path(), {"map.bin", "sub/t", "0,0,1,1"}, opt);
    ASSERT_EQ(r.status, 0) << r.err;
    struct stat st;
    ASSERT_EQ(stat((dir / "sub/t.h").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);  // as it was
    ASSERT_EQ(stat((dir / "sub/t.c").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);  // 0666 less the umask
    EXPECT_NE(read_file(dir / "sub/t.h"), "old header");
    EXPECT_EQ(snapshot(dir.path()).size(), 4u);  // map, sub, and the outputs only
}

TEST(EndToEnd, UsageLine) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"map.bin"}, {"map.bin", "t"}, {"-c", "map.bin", "t"}, {"-cx", "a", "b"}};
    for (const auto &args : cases) {
        TempDir dir;
        RunResult r = run_tool(dir.path(), args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string("Usage: ") + TILECUT_BIN + USAGE_TAIL);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(snapshot(dir.path()).empty());
    }
    TempDir dir;
    RunOptions opt;
    opt.no_argv0 = true;
    RunResult r = run_tool(dir.path(), {}, opt);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Usage: tilecut" + USAGE_TAIL);
}

TEST(EndToEnd, HelpAndVersion) {
    TempDir dir;
    for (const char *arg : {"-h", "--help"}) {
        RunResult r = run_tool(dir.path(), {arg});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.rfind(std::string("Usage: ") + TILECUT_BIN + USAGE_TAIL, 0), 0u) << r.out;
        EXPECT_NE(r.out.find("x,y,w,h"), std::string::npos);
    }
    RunResult r = run_tool(dir.path(), {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("tilecut ", 0), 0u);
    EXPECT_TRUE(snapshot(dir.path()).empty());
}

// Each refused run: status 1, one line on standard error naming what
// failed, and every file in the folder as it was, with no temporary file.
struct Refusal {
    const char *what;
    std::function<void(const TempDir &)> setup;  // after map.bin, t.c and t.h exist
    std::vector<std::string> args;
    const char *message;  // standard error, after "tilecut: "
    RunOptions opt;
};

RunOptions fsize_zero() {
    RunOptions opt;
    opt.fsize_zero = true;
    return opt;
}

TEST(EndToEnd, RefusedRunsChangeNothing) {
    const auto none = [](const TempDir &) {};
    std::string map = counting_map();
    map[5 + 32 * 3] = 64;
    const std::string long_name(258, 'n');  // "<name>.c" is 260 characters, one too many
    const Refusal cases[] = {
        {"map missing", none, {"gone.bin", "t", "0,0,1,1"},
         "cannot open gone.bin: No such file or directory\n", {}},
        {"map is a folder", [](const TempDir &d) { mkdir((d / "maps").c_str(), 0755); },
         {"maps", "t", "0,0,1,1"}, "cannot read maps: Is a directory\n", {}},
        {"output folder missing", none, {"map.bin", "nodir/t", "0,0,1,1"},
         "cannot create nodir/t.h: No such file or directory\n", {}},
        {"output folder is a file", none, {"map.bin", "map.bin/t", "0,0,1,1"},
         "cannot create map.bin/t.h: Not a directory\n", {}},
        {"an output is a folder", [](const TempDir &d) { mkdir((d / "u.c").c_str(), 0755); },
         {"map.bin", "u", "0,0,1,1"}, "cannot write u.c: Is a directory\n", {}},
        {"map named as an output", [](const TempDir &d) { rename((d / "map.bin").c_str(), (d / "m.h").c_str()); },
         {"m.h", "m", "0,0,1,1"}, "map file m.h is the same file as output m.h\n", {}},
        {"output hard-linked to map", [](const TempDir &d) { link((d / "map.bin").c_str(), (d / "k.c").c_str()); },
         {"map.bin", "k", "0,0,1,1"}, "map file map.bin is the same file as output k.c\n", {}},
        {"output a symbolic link to map", [](const TempDir &d) { symlink("../map.bin", (d / "s/k.h").c_str()); },
         {"./map.bin", "s/k", "0,0,1,1"}, "map file ./map.bin is the same file as output s/k.h\n", {}},
        {"writes refused", none, {"map.bin", "t", "0,0,32,64"}, "cannot write t.h: File too large\n",
         fsize_zero()},
        {"rectangle past the end", none, {"map.bin", "t", "0,63,32,2"},
         "rectangle 0,63,32,2 reaches outside the 2048-byte map\n", {}},
        {"rectangle before the start", none, {"-c", "map.bin", "t", "-1,0,2,1"},
         "rectangle -1,0,2,1 reaches outside the 2048-byte map\n", {}},
        {"row wider than the rest of the map", none, {"map.bin", "t", "1,0,2048,1"},
         "rectangle 1,0,2048,1 reaches outside the 2048-byte map\n", {}},
        {"number past 32 bits", none, {"map.bin", "t", "0,0,1,2147483648"},
         "rectangle field h is out of range: 2147483648\n", {}},
        {"name too long", none, {"map.bin", long_name, "0,0,1,1"},
         "name nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn... is too long: output paths are limited to 259 characters\n",
         {}},
        {"packing a cell of 64", none, {"-c", "map.bin", "t", "0,0,32,8"},
         "cannot pack the cell at column 5, row 3 of map.bin: value 0x40 is over 0x3f\n", {}},
    };
    for (const Refusal &c : cases) {
        TempDir dir;
        write_file(dir / "map.bin", map);
        write_file(dir / "t.c", "earlier source");
        write_file(dir / "t.h", "earlier header");
        mkdir((dir / "s").c_str(), 0755);
        c.setup(dir);
        const auto before = snapshot(dir.path());
        RunResult r = run_tool(dir.path(), c.args, c.opt);
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.err, std::string("tilecut: ") + c.message) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(snapshot(dir.path()), before) << c.what;
    }
}

TEST(EndToEnd, PlainListingKeepsCellsOf64AndMore) {
    TempDir dir;
    write_file(dir / "map.bin", "\x40\xff");
    RunResult r = run_tool(dir.path(), {"map.bin", "t", "0,0,2,1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string src = read_file(dir / "t.c");
    EXPECT_EQ(src, expected_source("t", time_line(src), "0x40,0xff,\n"));
}

}  // namespace
