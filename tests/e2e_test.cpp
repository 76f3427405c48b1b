#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

const std::string USAGE_TAIL = " [-c] namfile name x,y,w,h\n";

// The tool under test: the built binary, or, where TILECUT_WINDOWS_EXE
// names a Windows build, that under wine (TILECUT_WINE, by default
// Debian's loader).
struct Platform {
    const char *name;
    bool windows;
};

void PrintTo(const Platform &p, std::ostream *os) { *os << p.name; }

class EndToEnd : public ::testing::TestWithParam<Platform> {
  protected:
    void SetUp() override {
        if (!windows())
            return;
        const char *exe = std::getenv("TILECUT_WINDOWS_EXE");
        if (!exe || !*exe)
            GTEST_SKIP() << "TILECUT_WINDOWS_EXE names no Windows build";
        setenv("WINEDEBUG", "-all", 0);  // wine's own messages would mix with the tool's
        const char *wine = std::getenv("TILECUT_WINE");
        command_ = {wine && *wine ? wine : "/usr/lib/wine/wine64", exe};
    }

    bool windows() const { return GetParam().windows; }

    RunResult run(const std::string &dir, const std::vector<std::string> &args,
                  RunOptions opt = RunOptions()) {
        opt.command = command_;
        RunResult r = run_tool(dir, args, opt);
        r.out = text(r.out, "standard output");
        r.err = text(r.err, "standard error");
        return r;
    }

    // A text file the tool wrote, with its line ends as on Linux: on
    // Windows every line must end in CR LF.
    std::string output(const std::string &path) { return text(read_file(path), path); }

  private:
    std::string text(const std::string &bytes, const std::string &what) {
        if (!windows())
            return bytes;
        std::string lf;
        for (size_t i = 0; i < bytes.size(); i++) {
            if (bytes.compare(i, 2, "\r\n") == 0)
                i++;
            else
                EXPECT_NE(bytes[i], '\n') << what << ": a line end without CR at " << i;
            lf += bytes[i];
        }
        return lf;
    }

    std::vector<std::string> command_;
};

INSTANTIATE_TEST_SUITE_P(Native, EndToEnd, ::testing::Values(Platform{"Native", false}),
                         [](const auto &) { return "Native"; });
INSTANTIATE_TEST_SUITE_P(Windows, EndToEnd, ::testing::Values(Platform{"Windows", true}),
                         [](const auto &) { return "Windows"; });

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

TEST_P(EndToEnd, PlainConversion) {
    TempDir dir;
    write_file(dir / "map.bin", counting_map());
    RunResult r = run(dir.path(), {"map.bin", "title", "30,1,3,2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");

    const std::string h = output(dir / "title.h");
    const std::string when = time_line(h);
    ASSERT_EQ(when.size(), 3u + 24u + 1u) << when;
    // Indexes 62, 63, 64 and 94, 95, 96: each row runs on into the next.
    EXPECT_EQ(h, expected_header("title", when, 3, 2));
    EXPECT_EQ(output(dir / "title.c"),
              expected_source("title", when, "0x01,0x02,0x03,\n0x21,0x22,0x23,\n"));
}

TEST_P(EndToEnd, PackedConversion) {
    TempDir dir;
    std::string map(2048, '\0');
    map.replace(64, 5, "\x05\x05\x05\x05\x05");
    map.replace(96, 3, "\x05\x07\x07");
    write_file(dir / "map.bin", map);
    RunResult r = run(dir.path(), {"-c", "map.bin", "lvl", "0,2,3,2", "extra"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    const std::string h = output(dir / "lvl.h");
    const std::string when = time_line(h);
    EXPECT_EQ(h, expected_header("lvl", when, 3, 2));
    EXPECT_EQ(output(dir / "lvl.c"), expected_source("lvl", when, "0xc5,\n0x47,\n"));
}

TEST_P(EndToEnd, MapIsReadAsBytes) {
    // CR, Ctrl-Z and LF are cells like any other: no line-end translation,
    // and no end of file at Ctrl-Z.
    TempDir dir;
    write_file(dir / "map.bin", std::string("\x0d\x0a\x1a\x0d\x1a\x1a\x0d\x0a\xff", 9));
    RunResult r = run(dir.path(), {"map.bin", "a", "0,0,5,2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string src = output(dir / "a.c");
    EXPECT_EQ(src, expected_source("a", time_line(src),
                                   "0x0d,0x0a,0x1a,0x0d,0x1a,\n0x00,0x00,0x00,0x00,0x00,\n"));
    r = run(dir.path(), {"-c", "map.bin", "a", "3,0,3,1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string packed = output(dir / "a.c");
    EXPECT_EQ(packed, expected_source("a", time_line(packed), "0x0d,\n0x5a,\n"));
}

TEST_P(EndToEnd, ShortMapAndRectanglesWithoutCells) {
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
        RunResult r = run(dir.path(), c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string src = output(dir / "a.c");
        EXPECT_EQ(src, expected_source("a", time_line(src), c.listing));
    }
}

TEST_P(EndToEnd, ReplacesEarlierOutputsKeepingTheirPermissions) {
    if (windows())
        GTEST_SKIP() << "POSIX permissions";
    TempDir dir;
    write_file(dir / "map.bin", counting_map());
    mkdir((dir / "sub").c_str(), 0755);
    write_file(dir / "sub/t.h", "old header");
    chmod((dir / "sub/t.h").c_str(), 0604);

    RunOptions opt;
    opt.umask = 027;
    RunResult r = run(dir.path(), {"map.bin", "sub/t", "0,0,1,1"}, opt);
    ASSERT_EQ(r.status, 0) << r.err;
    struct stat st;
    ASSERT_EQ(stat((dir / "sub/t.h").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);  // as it was
    ASSERT_EQ(stat((dir / "sub/t.c").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);  // 0666 less the umask
    EXPECT_NE(read_file(dir / "sub/t.h"), "old header");
    EXPECT_EQ(snapshot(dir.path()).size(), 4u);  // map, sub, and the outputs only
}

TEST_P(EndToEnd, ReplacesEarlierOutputs) {
    TempDir dir;
    write_file(dir / "map.bin", counting_map());
    write_file(dir / "t.c", "earlier source");
    write_file(dir / "t.h", "earlier header");
    RunResult r = run(dir.path(), {"map.bin", "t", "1,0,2,1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string src = output(dir / "t.c");
    EXPECT_EQ(src, expected_source("t", time_line(src), "0x01,0x02,\n"));
    EXPECT_EQ(output(dir / "t.h"), expected_header("t", time_line(src), 2, 1));
    EXPECT_EQ(snapshot(dir.path()).size(), 3u);
}

TEST_P(EndToEnd, ReadOnlyEarlierOutputsAreReplacedAndStayReadOnly) {
    // As version control tools check files out; on Windows the read-only
    // attribute, which wine shows as a mode without write bits.
    TempDir dir;
    write_file(dir / "map.bin", counting_map());
    for (const char *name : {"t.c", "t.h"}) {
        write_file(dir / name, "earlier");
        chmod((dir / name).c_str(), 0444);
    }
    RunResult r = run(dir.path(), {"map.bin", "t", "1,0,2,1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string src = output(dir / "t.c");
    EXPECT_EQ(src, expected_source("t", time_line(src), "0x01,0x02,\n"));
    EXPECT_EQ(output(dir / "t.h"), expected_header("t", time_line(src), 2, 1));
    for (const char *name : {"t.c", "t.h"}) {
        struct stat st;
        ASSERT_EQ(stat((dir / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0222, 0u) << name << " mode " << std::oct << (st.st_mode & 07777);
    }
    EXPECT_EQ(snapshot(dir.path()).size(), 3u);  // no copy of the earlier header left
}

TEST_P(EndToEnd, UsageLine) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"map.bin"}, {"map.bin", "t"}, {"-c", "map.bin", "t"}, {"-cx", "a", "b"}};
    for (const auto &args : cases) {
        TempDir dir;
        RunResult r = run(dir.path(), args);
        EXPECT_EQ(r.status, 1);
        if (windows()) {
            // The program name is the path that Windows gives it.
            EXPECT_EQ(r.err.rfind("Usage: ", 0), 0u) << r.err;
            EXPECT_EQ(r.err.substr(r.err.find(" [-c]")), USAGE_TAIL) << r.err;
        } else {
            EXPECT_EQ(r.err, std::string("Usage: ") + TILECUT_BIN + USAGE_TAIL);
        }
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(snapshot(dir.path()).empty());
    }
    if (windows())
        return;
    TempDir dir;
    RunOptions opt;
    opt.no_argv0 = true;
    RunResult r = run(dir.path(), {}, opt);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Usage: tilecut" + USAGE_TAIL);
}

TEST_P(EndToEnd, HelpAndVersion) {
    TempDir dir;
    for (const char *arg : {"-h", "--help"}) {
        RunResult r = run(dir.path(), {arg});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.rfind("Usage: ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(USAGE_TAIL), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("x,y,w,h"), std::string::npos);
    }
    RunResult r = run(dir.path(), {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("tilecut ", 0), 0u);
    EXPECT_TRUE(snapshot(dir.path()).empty());
}

TEST_P(EndToEnd, WildcardArguments) {
    // The shell, or on Windows the start-up code, expands a pattern; one
    // that matches nothing arrives unchanged.
    if (!windows())
        GTEST_SKIP() << "the shell expands patterns here";
    TempDir dir;
    write_file(dir / "map.bin", counting_map());
    RunResult r = run(dir.path(), {"m?p.b*", "t", "1,0,2,1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string src = output(dir / "t.c");
    EXPECT_EQ(src, expected_source("t", time_line(src), "0x01,0x02,\n"));

    r = run(dir.path(), {"nothing*.bin", "u", "0,0,1,1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("tilecut: cannot open nothing*.bin: ", 0), 0u) << r.err;
}

// Each refused run: status 1, one line on standard error naming what
// failed, and every file in the folder as it was, with no temporary file.
struct Refusal {
    const char *what;
    std::function<void(const TempDir &)> setup;  // after map.bin, t.c and t.h exist
    std::vector<std::string> args;
    const char *message;          // standard error, after "tilecut: "
    const char *windows_message;  // where Windows says it otherwise
    RunOptions opt;
};

RunOptions fsize_zero() {
    RunOptions opt;
    opt.fsize_zero = true;
    return opt;
}

TEST_P(EndToEnd, RefusedRunsChangeNothing) {
    const auto none = [](const TempDir &) {};
    std::string map = counting_map();
    map[5 + 32 * 3] = 64;
    const std::string long_name(258, 'n');  // "<name>.c" is 260 characters, one too many
    // A file name of 256 bytes, over the 255 that file systems allow; wine
    // takes it for missing.
    const std::string long_file(254, 'n');
    const std::string long_file_message = "cannot write " + long_file + ".c: File name too long\n";
    const std::string long_file_windows = "cannot write " + long_file + ".h: No such file or directory\n";
    const Refusal cases[] = {
        {"map missing", none, {"gone.bin", "t", "0,0,1,1"},
         "cannot open gone.bin: No such file or directory\n", nullptr, {}},
        {"map is a folder", [](const TempDir &d) { mkdir((d / "maps").c_str(), 0755); },
         {"maps", "t", "0,0,1,1"}, "cannot read maps: Is a directory\n",
         "cannot open maps: Permission denied\n", {}},
        {"output folder missing", none, {"map.bin", "nodir/t", "0,0,1,1"},
         "cannot create nodir/t.h: No such file or directory\n", nullptr, {}},
        {"output folder is a file", none, {"map.bin", "map.bin/t", "0,0,1,1"},
         "cannot create map.bin/t.h: Not a directory\n",
         "cannot create map.bin/t.h: No such file or directory\n", {}},
        {"an output is a folder", [](const TempDir &d) { mkdir((d / "u.c").c_str(), 0755); },
         {"map.bin", "u", "0,0,1,1"}, "cannot write u.c: Is a directory\n", nullptr, {}},
        {"map named as an output", [](const TempDir &d) { rename((d / "map.bin").c_str(), (d / "m.h").c_str()); },
         {"m.h", "m", "0,0,1,1"}, "map file m.h is the same file as output m.h\n", nullptr, {}},
        {"output hard-linked to map", [](const TempDir &d) { link((d / "map.bin").c_str(), (d / "k.c").c_str()); },
         {"map.bin", "k", "0,0,1,1"}, "map file map.bin is the same file as output k.c\n", nullptr, {}},
        {"output a symbolic link to map", [](const TempDir &d) { symlink("../map.bin", (d / "s/k.h").c_str()); },
         {"./map.bin", "s/k", "0,0,1,1"}, "map file ./map.bin is the same file as output s/k.h\n",
         nullptr, {}},
        {"writes refused", none, {"map.bin", "t", "0,0,32,64"}, "cannot write t.h: File too large\n",
         "cannot write t.h: Invalid argument\n", fsize_zero()},
        {"rectangle past the end", none, {"map.bin", "t", "0,63,32,2"},
         "rectangle 0,63,32,2 reaches outside the 2048-byte map\n", nullptr, {}},
        {"rectangle before the start", none, {"-c", "map.bin", "t", "-1,0,2,1"},
         "rectangle -1,0,2,1 reaches outside the 2048-byte map\n", nullptr, {}},
        {"row wider than the rest of the map", none, {"map.bin", "t", "1,0,2048,1"},
         "rectangle 1,0,2048,1 reaches outside the 2048-byte map\n", nullptr, {}},
        {"number past 32 bits", none, {"map.bin", "t", "0,0,1,2147483648"},
         "rectangle field h is out of range: 2147483648\n", nullptr, {}},
        {"name too long", none, {"map.bin", long_name, "0,0,1,1"},
         "name nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn... is too long: output paths are limited to 259 characters\n",
         nullptr, {}},
        {"file name too long", none, {"map.bin", long_file, "0,0,1,1"}, long_file_message.c_str(),
         long_file_windows.c_str(), {}},
        {"packing a cell of 64", none, {"-c", "map.bin", "t", "0,0,32,8"},
         "cannot pack the cell at column 5, row 3 of map.bin: value 0x40 is over 0x3f\n", nullptr, {}},
    };
    for (const Refusal &c : cases) {
        TempDir dir;
        write_file(dir / "map.bin", map);
        write_file(dir / "t.c", "earlier source");
        write_file(dir / "t.h", "earlier header");
        mkdir((dir / "s").c_str(), 0755);
        c.setup(dir);
        const auto before = snapshot(dir.path());
        RunResult r = run(dir.path(), c.args, c.opt);
        const char *message = windows() && c.windows_message ? c.windows_message : c.message;
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.err, std::string("tilecut: ") + message) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(snapshot(dir.path()), before) << c.what;
    }
}

TEST_P(EndToEnd, MapUnderAnotherSpellingOnWindows) {
    // Windows paths ignore case and take backslashes; the map must be
    // found behind those spellings of an output's path as well.
    if (!windows())
        GTEST_SKIP() << "paths here are case-sensitive and take no backslashes";
    const struct {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{"m.c", "M", "0,0,1,1"}, "tilecut: map file m.c is the same file as output M.c\n"},
        {{"s\\..\\m.c", "m", "0,0,1,1"},
         "tilecut: map file s\\..\\m.c is the same file as output m.c\n"},
    };
    for (const auto &c : cases) {
        TempDir dir;
        write_file(dir / "m.c", counting_map());
        mkdir((dir / "s").c_str(), 0755);
        const auto before = snapshot(dir.path());
        RunResult r = run(dir.path(), c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

TEST_P(EndToEnd, PlainListingKeepsCellsOf64AndMore) {
    TempDir dir;
    write_file(dir / "map.bin", "\x40\xff");
    RunResult r = run(dir.path(), {"map.bin", "t", "0,0,2,1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string src = output(dir / "t.c");
    EXPECT_EQ(src, expected_source("t", time_line(src), "0x40,0xff,\n"));
}

}  // namespace

namespace {

// The temporary files the tool left in a folder.
std::vector<std::string> temporaries(const std::string &dir) {
    std::vector<std::string> found;
    for (const auto &entry : snapshot(dir))
        if (entry.first.find(".tilecut-") != std::string::npos)
            found.push_back(entry.first);
    return found;
}

// An output bind-mounted over by another file: renaming onto it fails
// with EBUSY, as for a mount point. Needs root.
class BindMount {
  public:
    BindMount(const std::string &source, const std::string &target) : target_(target) {
        ok_ = mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BindMount() {
        if (ok_)
            umount2(target_.c_str(), MNT_DETACH);
    }
    BindMount(const BindMount &) = delete;
    BindMount &operator=(const BindMount &) = delete;
    bool ok() const { return ok_; }

  private:
    std::string target_;
    bool ok_;
};

TEST_P(EndToEnd, SecondOutputRefusedPutsTheFirstBack) {
    // Under wine too, which runs on Linux: the put-back of a read-only
    // earlier header keeps it read-only, and with its time.
    if (geteuid() != 0)
        GTEST_SKIP() << "a bind mount needs root";
    const struct {
        const char *what;
        bool earlier_header;
        mode_t mode;
    } cases[] = {
        {"with an earlier header", true, 0644},
        {"with a read-only earlier header", true, 0444},
        {"without an earlier header", false, 0},
    };
    for (const auto &c : cases) {
        TempDir dir;
        write_file(dir / "map.bin", counting_map());
        write_file(dir / "t.c", "earlier source");
        write_file(dir / "other.c", "mounted over the source");
        if (c.earlier_header) {
            write_file(dir / "t.h", "earlier header");
            chmod((dir / "t.h").c_str(), c.mode);
            const struct timespec times[2] = {{1577836800, 0}, {1577836800, 0}};
            utimensat(AT_FDCWD, (dir / "t.h").c_str(), times, 0);
        }
        BindMount busy(dir / "other.c", dir / "t.c");
        ASSERT_TRUE(busy.ok()) << "mount: " << std::strerror(errno);
        const auto before = snapshot(dir.path());
        RunResult r = run(dir.path(), {"map.bin", "t", "0,0,32,2"});
        EXPECT_EQ(r.status, 1) << c.what;
        // Wine reports the busy name as a refused access.
        EXPECT_EQ(r.err, windows() ? "tilecut: cannot write t.c: Permission denied\n"
                                   : "tilecut: cannot write t.c: Device or resource busy\n")
            << c.what;
        EXPECT_EQ(snapshot(dir.path()), before) << c.what;
        struct stat st;
        if (c.earlier_header && stat((dir / "t.h").c_str(), &st) == 0) {
            EXPECT_EQ(st.st_mtime, 1577836800) << c.what;
        }
    }
}

TEST_P(EndToEnd, DeviceNamesRefusedOnWindows) {
    // Opening such a name, with any extension, in any folder, opens the
    // device; the message says so.
    if (!windows())
        GTEST_SKIP() << "only Windows reserves device names";
    const struct {
        const char *name;
        const char *message;
    } cases[] = {
        {"CON", "cannot write CON.c: CON is the name of a device"},
        {"nul", "cannot write nul.c: nul is the name of a device"},
        {"COM1", "cannot write COM1.c: COM1 is the name of a device"},
        {"AUX", "cannot write AUX.c: AUX is the name of a device"},
        {"PRN", "cannot write PRN.c: PRN is the name of a device"},
        {"s/LPT1", "cannot write s/LPT1.c: LPT1 is the name of a device"},
        {"CONIN$", "cannot write CONIN$.c: CONIN$ is the name of a device"},
        {"con.x", "cannot write con.x.c: con is the name of a device"},
    };
    for (const auto &c : cases) {
        TempDir dir;
        write_file(dir / "map.bin", counting_map());
        mkdir((dir / "s").c_str(), 0755);
        const auto before = snapshot(dir.path());
        RunResult r = run(dir.path(), {"map.bin", c.name, "0,0,1,1"});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, std::string("tilecut: ") + c.message + "\n");
        EXPECT_EQ(snapshot(dir.path()), before) << c.name;
    }
    // Names that only begin like one are files.
    TempDir dir;
    write_file(dir / "map.bin", counting_map());
    RunResult r = run(dir.path(), {"map.bin", "COMA", "0,0,1,1"});
    EXPECT_EQ(r.status, 0) << r.err;
}

// Runs a shell script in dir: status and output.
RunResult shell(const std::string &dir, const std::string &script) {
    RunOptions opt;
    opt.command = {"sh", "-c", script};
    return run_tool(dir, {}, opt);
}

// A file system that ignores case, as USB sticks and SD cards carry them,
// mounted through FUSE on the folder "fs" of a fresh folder: exFAT
// (exfat-fuse, on a loop device) or FAT (fusefat). These drivers give each
// spelling of a name an inode number of its own. Needs root, /dev/fuse
// and the drivers; skip() says what is missing.
class CaseBlindMount {
  public:
    explicit CaseBlindMount(const std::string &kind) {
        if (geteuid() != 0) {
            skip_ = "mounting needs root";
            return;
        }
        if (access("/dev/fuse", R_OK | W_OK) != 0) {
            skip_ = "no /dev/fuse";
            return;
        }
        const std::string make =
            kind == "exfat"
                ? "command -v mkfs.exfat && command -v mount.exfat-fuse && command -v losetup || exit 3; "
                  "truncate -s 8M img && mkfs.exfat img && loop=$(losetup -f --show img) || exit 4; "
                  "echo $loop >loop; mkdir fs && mount.exfat-fuse $loop fs"
                : "command -v mkfs.fat && command -v fusefat || exit 3; "
                  "truncate -s 8M img && mkfs.fat img && mkdir fs && fusefat -o rw+ img fs";
        // The tools that make file systems are in sbin, which a user's
        // PATH may leave out.
        const RunResult r = shell(dir_.path(), "exec >/dev/null 2>&1; PATH=$PATH:/usr/sbin:/sbin; " + make);
        if (r.status == 3)
            skip_ = kind == "exfat" ? "apt-get install exfat-fuse exfatprogs" : "apt-get install fusefat dosfstools";
        else if (r.status == 4)
            skip_ = "no loop device for the exFAT image";
        else if (r.status != 0)
            skip_ = "the " + kind + " mount failed (FUSE refused here?)";
    }
    ~CaseBlindMount() {
        shell(dir_.path(), "exec >/dev/null 2>&1; PATH=$PATH:/usr/sbin:/sbin; umount fs || fusermount -u fs; "
                           "[ -f loop ] && losetup -d $(cat loop); true");
    }
    CaseBlindMount(const CaseBlindMount &) = delete;
    CaseBlindMount &operator=(const CaseBlindMount &) = delete;

    const std::string &skip() const { return skip_; }
    std::string root() const { return dir_.path(); }
    std::string path() const { return dir_ / "fs"; }

  private:
    TempDir dir_;
    std::string skip_;
};

TEST_P(EndToEnd, MapUnderAnotherCaseOnCaseBlindMounts) {
    // An output spelled like the map but for case is the map there; with
    // the folder in another case too, and reached through a symbolic link
    // from outside the mount. Each is refused with the map untouched.
    const struct {
        const char *map;
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {"fs/OUT.C", {"fs/OUT.C", "fs/out", "0,0,32,64"},
         "map file fs/OUT.C is the same file as output fs/out.c"},
        {"fs/Map.C", {"-c", "fs/Map.C", "fs/map", "0,0,1,1"},
         "map file fs/Map.C is the same file as output fs/map.c"},
        {"fs/tile.h", {"fs/tile.h", "fs/TILE", "0,0,1,1"},
         "map file fs/tile.h is the same file as output fs/TILE.h"},
        {"fs/Sub/OUT.C", {"fs/Sub/OUT.C", "fs/sub/out", "0,0,1,1"},
         "map file fs/Sub/OUT.C is the same file as output fs/sub/out.c"},
        {"fs/Sub/OUT.C", {"fs/Sub/OUT.C", "in/out", "0,0,1,1"},
         "map file fs/Sub/OUT.C is the same file as output in/out.c"},
    };
    std::string skipped;
    for (const char *kind : {"exfat", "vfat"}) {
        CaseBlindMount fs(kind);
        if (!fs.skip().empty()) {
            skipped += std::string(skipped.empty() ? "" : "; ") + kind + ": " + fs.skip();
            std::cerr << "skipped on " << kind << ": " << fs.skip() << "\n";
            continue;
        }
        mkdir((fs.path() + "/Sub").c_str(), 0755);
        ASSERT_EQ(symlink("fs/SUB", (fs.root() + "/in").c_str()), 0);
        for (const auto &c : cases) {
            write_file(fs.root() + "/" + c.map, counting_map());
            const auto before = snapshot(fs.path());
            RunResult r = run(fs.root(), c.args);
            EXPECT_EQ(r.status, 1) << kind << ": " << c.message;
            EXPECT_EQ(r.err, std::string("tilecut: ") + c.message + "\n") << kind;
            EXPECT_EQ(snapshot(fs.path()), before) << kind << ": " << c.message;
            EXPECT_EQ(read_file(fs.root() + "/" + c.map), counting_map()) << kind << ": " << c.message;
            unlink((fs.root() + "/" + c.map).c_str());
        }
        // Outputs of other names are written, and written again over the
        // earlier pair, where neither hard links nor modes are kept.
        write_file(fs.path() + "/OUT.C", counting_map());
        for (const char *rect : {"0,0,1,1", "1,0,2,1"}) {
            RunResult r = run(fs.path(), {"OUT.C", "t", rect});
            EXPECT_EQ(r.status, 0) << kind << ": " << r.err;
            EXPECT_EQ(r.err, "") << kind;
        }
        const std::string src = output(fs.path() + "/t.c");
        EXPECT_EQ(src, expected_source("t", time_line(src), "0x01,0x02,\n")) << kind;
        EXPECT_EQ(snapshot(fs.path()).size(), 4u) << kind;  // OUT.C, Sub and the pair
    }
    if (skipped.find("exfat") != std::string::npos && skipped.find("vfat") != std::string::npos)
        GTEST_SKIP() << skipped;
}

TEST_P(EndToEnd, NamesDifferingInCaseAreTwoFilesWhereCaseCounts) {
    // Both spellings are entries of their folder: two files. Windows takes
    // them for one name, and refuses.
    TempDir dir;
    write_file(dir / "Map.c", counting_map());
    write_file(dir / "map.c", "earlier source");
    mkdir((dir / "Sub").c_str(), 0755);
    mkdir((dir / "sub").c_str(), 0755);
    write_file(dir / "Sub/OUT.C", counting_map());
    write_file(dir / "sub/out.c", "earlier source");
    for (const auto &args : {std::vector<std::string>{"Map.c", "map", "1,0,2,1"},
                             std::vector<std::string>{"Sub/OUT.C", "sub/out", "1,0,2,1"}}) {
        RunResult r = run(dir.path(), args);
        if (windows()) {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err.rfind("tilecut: map file " + args[0] + " is the same file as output ", 0), 0u)
                << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(read_file(dir / (args[1] + ".c")).find("{\n0x01,0x02,\n};"), std::string::npos);
        EXPECT_EQ(read_file(dir / args[0]), counting_map());
    }
}

TEST_P(EndToEnd, FullDiskNamesTheFileThatDidNotFit) {
    if (windows())
        GTEST_SKIP() << "tmpfs is Linux's";
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    // 16 KB: the map and the header fit, the source of 100000 empty rows
    // does not, and at its end nothing is left to flush.
    TempDir dir;
    ASSERT_EQ(mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=16k"), 0)
        << "mount: " << std::strerror(errno);
    write_file(dir / "map.bin", counting_map());
    RunResult r = run(dir.path(), {"map.bin", "o", "0,0,0,100000"});
    const auto left = snapshot(dir.path());
    umount2(dir.path().c_str(), MNT_DETACH);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tilecut: cannot write o.c: No space left on device\n");
    EXPECT_EQ(left.size(), 1u);  // the map only
}

TEST_P(EndToEnd, InterruptedLongRunRemovesItsTemporaryFiles) {
    // A rectangle without columns and with a great many rows: the run
    // writes empty lines for a long while. Under wine, SIGINT reaches the
    // program as Ctrl-C, a console event.
    const std::vector<int> interrupts = windows() ? std::vector<int>{SIGINT} : interrupt_signals();
    for (const int sig : interrupts) {
        TempDir dir;
        write_file(dir / "map.bin", counting_map());
        write_file(dir / "t.c", "earlier source");
        write_file(dir / "t.h", "earlier header");
        const auto before = snapshot(dir.path());
        RunOptions opt;
        opt.interrupt = sig;
        opt.interrupt_on_temp = true;
        RunResult r = run(dir.path(), {"map.bin", "t", "0,0,0,200000000"}, opt);
        if (windows()) {
            // STATUS_CONTROL_C_EXIT, of which wine passes on the low byte.
            EXPECT_EQ(r.status, 0xC000013A & 0xFF) << "signal " << r.signal;
        } else {
            EXPECT_EQ(r.signal, sig) << strsignal(sig) << ", status " << r.status;
        }
        EXPECT_EQ(r.err, "") << strsignal(sig);
        // The console handler deletes a temporary file that is still open,
        // so it goes when the process's handles are closed. Windows closes
        // them before the process counts as ended; wine's server does it
        // on its own time, and on a loaded machine a little after the
        // exit status is in. Its file is given that time, no more.
        auto now = snapshot(dir.path());
        for (int i = 0; windows() && now != before && i < 40; i++) {
            usleep(50 * 1000);
            now = snapshot(dir.path());
        }
        EXPECT_EQ(now, before) << strsignal(sig);
    }
}

TEST_P(EndToEnd, SignalsIgnoredAtTheStartStayIgnored) {
    if (windows())
        GTEST_SKIP() << "POSIX signals";
    // As under nohup: the hang-up arrives while the outputs are being
    // written, and the run goes on to its end.
    for (const int sig : {SIGHUP, SIGUSR1}) {
        TempDir dir;
        write_file(dir / "map.bin", counting_map());
        RunOptions opt;
        opt.ignored = {sig};
        opt.interrupt = sig;
        opt.interrupt_on_temp = true;
        RunResult r = run(dir.path(), {"map.bin", "t", "0,0,0,20000000"}, opt);
        EXPECT_EQ(r.signal, 0) << strsignal(sig);
        EXPECT_EQ(r.status, 0) << strsignal(sig) << ": " << r.err;
        EXPECT_TRUE(temporaries(dir.path()).empty()) << strsignal(sig);
        EXPECT_NE(read_file(dir / "t.h").find("#define t_H 20000000\n"), std::string::npos);
    }
}

TEST_P(EndToEnd, InterruptAtAnyMomentLeavesBothOutputsOldOrBothNew) {
    if (windows())
        GTEST_SKIP() << "POSIX signals";
    TempDir dir;
    write_file(dir / "map.bin", counting_map());
    RunResult r = run(dir.path(), {"map.bin", "t", "0,0,1,1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string old_c = read_file(dir / "t.c");
    const std::string old_h = read_file(dir / "t.h");
    const std::string new_h_size = "#define t_W 32\n";

    // Interrupts spread over the whole of a short run, from before it
    // starts to after it ends, by every signal the run answers.
    const std::vector<int> interrupts = interrupt_signals();
    unsigned seed = 1234;
    int interrupted = 0;
    int finished = 0;
    for (int i = 0; i < 300; i++) {
        RunOptions opt;
        opt.interrupt = interrupts[static_cast<size_t>(i) % interrupts.size()];
        seed = seed * 1103515245u + 12345u;
        opt.interrupt_after_us = static_cast<int>((seed >> 8) % 3000);
        r = run(dir.path(), {"map.bin", "t", "0,0,32,64"}, opt);
        (r.signal ? interrupted : finished)++;
        ASSERT_TRUE(temporaries(dir.path()).empty())
            << strsignal(opt.interrupt) << " after " << opt.interrupt_after_us << " us";
        const std::string c = read_file(dir / "t.c");
        const std::string h = read_file(dir / "t.h");
        const bool old_pair = c == old_c && h == old_h;
        const bool new_pair = c != old_c && h.find(new_h_size) != std::string::npos &&
                              c.size() > 2048 * 5 && c.compare(c.size() - 3, 3, "};\n") == 0 &&
                              time_line(c) == time_line(h);
        ASSERT_TRUE(old_pair || new_pair)
            << strsignal(opt.interrupt) << " after " << opt.interrupt_after_us << " us";
        if (new_pair) {
            // Back to the old pair for the next round.
            write_file(dir / "t.c", old_c);
            write_file(dir / "t.h", old_h);
        }
    }
    // Some runs were cut short, or the test showed nothing; how many ran
    // to their end depends on the machine's speed.
    EXPECT_GT(interrupted, 0) << finished << " runs ended by themselves";
}

TEST_P(EndToEnd, ReplacedOutputKeepsOnlyItsReadWriteAndExecuteBits) {
    if (windows())
        GTEST_SKIP() << "POSIX permissions";
    TempDir dir;
    write_file(dir / "map.bin", counting_map());
    write_file(dir / "t.h", "earlier header");
    write_file(dir / "t.c", "earlier source");
    chmod((dir / "t.h").c_str(), 06755);  // set-user-ID and set-group-ID
    chmod((dir / "t.c").c_str(), 01640);  // sticky
    RunResult r = run(dir.path(), {"map.bin", "t", "0,0,1,1"});
    ASSERT_EQ(r.status, 0) << r.err;
    struct stat st;
    ASSERT_EQ(stat((dir / "t.h").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    ASSERT_EQ(stat((dir / "t.c").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_P(EndToEnd, MessagesStayOnOneLine) {
    // Names and arguments with control characters, and a long name whose
    // cut falls inside a two-byte character. Windows refuses control
    // characters in names for a reason of its own, and hands the program
    // its arguments in the ANSI code page, where the character is one byte.
    const std::string long_name = std::string(31, 'n') + "\xc3\xa9" + std::string(240, 'n');
    const std::string cut = "tilecut: name " + std::string(31, 'n');
    const std::string too_long = "... is too long: output paths are limited to 259 characters\n";
    const struct {
        std::vector<std::string> args;
        std::string message;
        std::string windows_message;
    } cases[] = {
        {{"map.bin", "no\ndir/t", "0,0,1,1"},
         "tilecut: cannot create no\\ndir/t.h: No such file or directory\n",
         "tilecut: cannot create no\\ndir/t.h: Invalid argument\n"},
        {{"\x1b[2J.bin", "t", "0,0,1,1"},
         "tilecut: cannot open \\x1b[2J.bin: No such file or directory\n",
         "tilecut: cannot open \\x1b[2J.bin: Invalid argument\n"},
        {{"map.bin", "t", "0,0,1,\t99999999999\r"},
         "tilecut: rectangle field h is out of range: \\t99999999999\\r\n", ""},
        {{"map.bin", long_name, "0,0,1,1"}, cut + too_long, cut + "\xe9" + too_long},
        // C1 controls (CSI, then NEL) and bytes that are not UTF-8 are
        // escaped; whole characters are not. Windows reads arguments in
        // its ANSI code page, where these bytes are characters.
        {{"\xc2\x9b" "31m\xc2\x85\xc3\xa9\xe2\x82\xac.bin", "t", "0,0,1,1"},
         "tilecut: cannot open \\xc2\\x9b31m\\xc2\\x85\xc3\xa9\xe2\x82\xac.bin: No such file or directory\n",
         "native"},
        {{"\x9b" "31m\xff\xe2\x82\xc0\x80.bin", "t", "0,0,1,1"},
         "tilecut: cannot open \\x9b31m\\xff\\xe2\\x82\\xc0\\x80.bin: No such file or directory\n",
         "native"},
    };
    for (const auto &c : cases) {
        if (windows() && c.windows_message == "native")
            continue;
        TempDir dir;
        write_file(dir / "map.bin", counting_map());
        RunResult r = run(dir.path(), c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, windows() && !c.windows_message.empty() ? c.windows_message : c.message);
        EXPECT_EQ(snapshot(dir.path()).size(), 1u);
    }
}

}  // namespace
