// Fuzzes the conversion: the input chooses the switch, the rectangle text,
// the name and the map. Beyond "no crash", it checks that an accepted run
// wrote exactly the texts both listings define for the map's cells (the
// packed one decoded back to them) and that a refused run changed nothing.
//
// Input: a byte of options, the rectangle text up to a newline, the name
// up to a newline, then the map's bytes.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "map/map.h"
#include "run.h"
#include "testfiles.h"

#define TILECUT_UNPACK_IMPLEMENTATION
#include "tilecut_unpack.h"

namespace {

const char MAP[] = "map.bin";
const std::string EARLIER = "earlier output";

std::set<std::string> entries() {
    std::set<std::string> names;
    DIR *d = opendir(".");
    while (struct dirent *e = readdir(d))
        names.insert(e->d_name);
    closedir(d);
    return names;
}

// The run works in a folder of its own; the fuzzer's own files (corpus,
// crash inputs) stay where it was started.
int home_fd = -1;
std::string work_dir;

struct InWorkDir {
    InWorkDir() {
        if (chdir(work_dir.c_str()) != 0)
            std::abort();
    }
    ~InWorkDir() {
        if (fchdir(home_fd) != 0)
            std::abort();
    }
};

void check(bool ok, const char *what) {
    if (!ok) {
        if (fchdir(home_fd) != 0)
            std::perror("fuzz_convert: fchdir");
        std::fprintf(stderr, "fuzz_convert: %s\n", what);
        std::abort();
    }
}

// Reads the next field of the input, up to a newline.
std::string take_line(const uint8_t *&p, const uint8_t *end, size_t max) {
    std::string s;
    while (p < end && *p != '\n' && s.size() < max)
        s += static_cast<char>(*p++);
    while (p < end && *p != '\n')
        p++;
    if (p < end)
        p++;
    return s;
}

// The cells of a listing, read back from its literals.
std::vector<unsigned char> literals(const std::string &text) {
    std::vector<unsigned char> bytes;
    check(read_literals(text, &bytes), "a listing holds something other than cell literals");
    return bytes;
}

std::string comment(const std::string &name, char suffix, const time_t &timer) {
    return "/*\n * " + name + "." + suffix + "\n * " + std::ctime(&timer) + " */\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char dir[] = "/tmp/tilecut-fuzz-XXXXXX";
    home_fd = open(".", O_RDONLY | O_DIRECTORY);
    if (!mkdtemp(dir) || home_fd < 0)
        std::abort();
    work_dir = dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t *p = data;
    const uint8_t *end = data + size;
    const uint8_t options = *p++;
    std::string rect = take_line(p, end, 64);
    // Names stay inside this folder: no slashes, and printable.
    std::string name = take_line(p, end, 300);
    for (char &c : name)
        c = std::strchr("/\\", c) || c < ' ' || c > '~' ? '_' : c;
    const std::string map_bytes(reinterpret_cast<const char *>(p), static_cast<size_t>(end - p));

    Options opt;
    opt.flag = (options & 1) ? FLAG_COMPRESS : 0;
    opt.varname = name.c_str();
    std::string err;
    std::string text = rect;
    if (!parse_bounds(&text[0], &opt.bounds, &err)) {
        check(!err.empty(), "a refused rectangle has no message");
        return 0;
    }
    const Bounds &b = opt.bounds;
    // Rows without cells are written out, one line each; keep their count
    // to what a test can afford.
    if (!has_cells(b) && !(opt.flag & FLAG_COMPRESS) && b.h > 4096)
        return 0;

    InWorkDir in_work_dir;
    const std::string cpath = name + ".c";
    const std::string hpath = name + ".h";
    const bool long_name = cpath.size() > 255;  // beyond the file system's limit
    // Option bit 1 puts the map under the source file's name, which must
    // be refused.
    const bool map_is_output = (options & 2) && !long_name;
    const std::string map_path = map_is_output ? cpath : MAP;
    opt.namfile = map_path.c_str();
    for (const std::string &f : entries())
        if (f != "." && f != "..")
            unlink(f.c_str());
    write_file(map_path, map_bytes);
    if (!long_name) {
        if (!map_is_output)
            write_file(cpath, EARLIER);
        write_file(hpath, EARLIER);
    }
    const std::set<std::string> before = entries();

    const time_t timer = 1700000000 + (options >> 2);
    const bool ok = run_conversion(opt, timer, &err);

    check(read_file(map_path) == map_bytes, "the map changed");
    if (!ok) {
        check(!err.empty() && err.find('\n') == std::string::npos, "a refusal needs one line");
        check(entries() == before, "a refused run added or removed a file");
        if (!long_name) {
            check(read_file(hpath) == EARLIER, "a refused run changed the header");
            if (!map_is_output)
                check(read_file(cpath) == EARLIER, "a refused run changed the source");
        }
        return 0;
    }
    check(!map_is_output, "the map was accepted as an output");
    check(rect_in_map(b), "a rectangle outside the map was accepted");
    check(entries().size() == before.size(), "an accepted run left a stray file");

    // What the map holds at each cell, computed here from its bytes.
    std::vector<unsigned char> cells;
    if (has_cells(b))
        for (long long row = 0; row < b.h; row++)
            for (long long col = 0; col < b.w; col++) {
                long long i = b.x + (b.y + row) * 32 + col;
                cells.push_back(i < static_cast<long long>(map_bytes.size())
                                    ? static_cast<unsigned char>(map_bytes[i])
                                    : 0);
            }

    const std::string header = comment(name, 'h', timer) + "#ifndef " + name +
                               "_H_INCLUDED\n#define " + name + "_H_INCLUDED\n#define " + name +
                               "_W " + std::to_string(b.w) + "\n#define " + name + "_H " +
                               std::to_string(b.h) + "\nextern const unsigned char " + name +
                               "[];\n#endif\n";
    check(read_file(hpath) == header, "the header is not as defined");

    const std::string source = read_file(cpath);
    const std::string head = comment(name, 'c', timer) + "const unsigned char " + name + "[] = {\n";
    check(source.compare(0, head.size(), head) == 0, "the source's head is not as defined");
    check(source.size() >= head.size() + 3 && source.compare(source.size() - 3, 3, "};\n") == 0,
          "the source's tail is not as defined");
    const std::string listing = source.substr(head.size(), source.size() - head.size() - 3);
    const std::vector<unsigned char> got = literals(listing);
    if (!(opt.flag & FLAG_COMPRESS)) {
        check(got == cells, "the plain listing is not the map's cells");
        const size_t lines = b.h > 0 ? static_cast<size_t>(b.h) : 0;
        check(static_cast<size_t>(std::count(listing.begin(), listing.end(), '\n')) == lines,
              "the plain listing needs a line per row");
        return 0;
    }
    for (unsigned char c : cells)
        check(c < 64, "a cell of 64 or more was packed");
    check(got.size() <= cells.size(), "the packed listing is longer than the cells");
    check(listing.empty() == cells.empty(), "a packed listing without cells");
    std::vector<unsigned char> unpacked(cells.size() + 1, 0xA5);
    const unsigned used = tilecut_unpack(unpacked.data(), static_cast<unsigned>(cells.size()), got.data());
    check(used == got.size(), "the packed listing holds bytes past its cells");
    check(unpacked.back() == 0xA5, "unpacking wrote past the count");
    unpacked.pop_back();
    check(unpacked == cells, "the packed listing does not unpack to the map's cells");
    return 0;
}
