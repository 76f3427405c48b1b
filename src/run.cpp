#include "run.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "emit/emit.h"
#include "fail.h"
#include "map/map.h"
#include "outfile.h"
#include "sysfile.h"

#ifndef TILECUT_VERSION
#define TILECUT_VERSION "unknown"
#endif

const char USAGE_FORMAT[] = "Usage: %s [-c] namfile name x,y,w,h\n";

const char HELP_TEXT[] =
    "Cuts the rectangle x,y,w,h out of a map of one-byte tiles, 32 to a row,\n"
    "and writes it as a C array to name.c, with name.h declaring it.\n"
    "\n"
    "  -c       pack the cells in runs of up to 4 equal tiles; bits 7-6 of each\n"
    "           byte hold the run length less one, bits 5-0 the tile (0 to 63)\n"
    "  namfile  the map file; its first 2048 bytes are used, missing ones are 0\n"
    "  name     stem of both output files, name of the array, prefix of the\n"
    "           name_W and name_H macros\n"
    "  x,y,w,h  first column, first row, width and height of the rectangle;\n"
    "           a row that runs past column 31 goes on in the next map row\n";

const char VERSION_TEXT[] = "tilecut " TILECUT_VERSION "\n";

namespace {

const char *const FIELD_NAMES[Bounds::FIELDS] = {"x", "y", "w", "h"};

// atoi's reading of a field: white space, a sign, decimal digits up to the
// first other character. False when the number does not fit 32 bits.
bool field_value(const char *s, int32_t *out) {
    while (*s != '\0' && std::strchr(" \t\n\v\f\r", *s))
        s++;
    bool neg = false;
    if (*s == '+' || *s == '-')
        neg = *s++ == '-';
    const long long limit = neg ? -static_cast<long long>(INT32_MIN) : INT32_MAX;
    long long v = 0;
    for (; *s >= '0' && *s <= '9'; s++) {
        v = v * 10 + (*s - '0');
        if (v > limit)
            return false;
    }
    *out = static_cast<int32_t>(neg ? -v : v);
    return true;
}

// "%s.<suffix>" of the name; false when it would not fit PATH_LEN.
bool form_path(char (&path)[PATH_LEN], const char *varname, char suffix) {
    int len = std::snprintf(path, PATH_LEN, "%s.%c", varname, suffix);
    return len >= 0 && len < PATH_LEN;
}

// Refuses outputs that would replace the map, under any spelling of its
// path, and outputs that are folders (a rename could not replace them).
// Where the system cannot say which file the map or an output is, the
// run is refused too: taken for missing, an output could be the map.
// On a file system that ignores case, an output spelled like the map but
// for case is the map, whatever its device and inode numbers say.
bool check_outputs(FILE *nfp, const char *namfile, const char *const paths[2], std::string *err) {
    FileId map_id;
    if (!stream_identity(nfp, &map_id))
        return fail_errno(err, "cannot read", namfile);
    for (int i = 0; i < 2; i++) {
        // Opening such a name opens the device, whatever the folder.
        if (const size_t len = device_name_length(paths[i]))
            return fail(err, "cannot write %s: %.*s is the name of a device", paths[i],
                        static_cast<int>(len), path_tail(paths[i]));
        FileId id;
        const PathKind kind = path_identity(paths[i], &id);
        if (kind == PATH_MISSING)
            continue;
        if (kind == PATH_UNKNOWN)
            return fail_errno(err, "cannot write", paths[i]);
        CaseMatch match = id == map_id ? CASE_SAME_FILE : CASE_OTHER_FILE;
        if (kind == PATH_FILE && match == CASE_OTHER_FILE)
            match = case_blind_match(nfp, namfile, paths[i]);
        if (match == CASE_UNKNOWN)
            return fail_errno(err, "cannot write", paths[i]);
        if (match == CASE_SAME_FILE)
            return fail(err, "map file %s is the same file as output %s", namfile, paths[i]);
        if (kind == PATH_FOLDER) {
            errno = EISDIR;
            return fail_errno(err, "cannot write", paths[i]);
        }
    }
    return true;
}

bool read_map(const char *namfile, const char *const paths[2], unsigned char *buf,
              std::string *err) {
    FILE *nfp = std::fopen(namfile, "rb");
    if (!nfp)
        return fail_errno(err, "cannot open", namfile);
    bool ok = check_outputs(nfp, namfile, paths, err);
    if (ok && !load_map(nfp, buf))
        ok = fail_errno(err, "cannot read", namfile);
    std::fclose(nfp);
    return ok;
}

}  // namespace

const char *usage_name(int argc, char **argv) {
    // Without a program name (Linux hands an empty one for an empty vector)
    // the tool's own name stands in.
    return argc > 0 && argv[0] && argv[0][0] ? argv[0] : "tilecut";
}

bool parse_bounds(char *text, Bounds *out, std::string *err) {
    char *field = std::strtok(text, ",");
    for (int k = 0; k < Bounds::FIELDS && field; k++) {
        if (!field_value(field, &out->field(k)))
            return fail(err, "rectangle field %s is out of range: %s", FIELD_NAMES[k], field);
        field = std::strtok(nullptr, ",");
    }
    return true;
}

ArgsResult parse_args(int argc, char **argv, Options *opt, std::string *err) {
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0))
        return ARGS_HELP;
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return ARGS_VERSION;
    if (argc <= 3)
        return ARGS_USAGE;
    int optc = 1;
    // Only the first argument can be the switch, and anything that starts
    // with "-c" is it.
    if (std::strncmp(argv[optc], "-c", 2) == 0) {
        opt->flag |= FLAG_COMPRESS;
        optc++;
    }
    if (argc - optc < 3)
        return ARGS_USAGE;
    opt->namfile = argv[optc++];
    opt->varname = argv[optc++];
    return parse_bounds(argv[optc], &opt->bounds, err) ? ARGS_RUN : ARGS_BAD;
}

bool run_conversion(const Options &opt, const time_t &timer, std::string *err,
                    std::optional<InterruptHold> *late_hold) {
    const Bounds &b = opt.bounds;
    if (!rect_in_map(b))
        return fail(err, "rectangle %d,%d,%d,%d reaches outside the %d-byte map",
                    static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.w),
                    static_cast<int>(b.h), MAP_BYTES);

    // A cut path could name another file, or both outputs the same one.
    char cpath[PATH_LEN];
    char hpath[PATH_LEN];
    if (!form_path(cpath, opt.varname, 'c') || !form_path(hpath, opt.varname, 'h'))
        return fail(err, "name %.*s... is too long: output paths are limited to %d characters",
                    static_cast<int>(cut_at_character(opt.varname, 32)), opt.varname,
                    PATH_LEN - 1);
    const char *const paths[2] = {cpath, hpath};

    unsigned char buf[MAP_BYTES];
    if (!read_map(opt.namfile, paths, buf, err))
        return false;

    int bad;
    if ((opt.flag & FLAG_COMPRESS) && find_unpackable(buf, b, &bad))
        return fail(err, "cannot pack the cell at column %d, row %d of %s: value 0x%02x is over 0x%02x",
                    bad % MAP_PITCH, bad / MAP_PITCH, opt.namfile, buf[bad], PACK_LIMIT - 1);

    // Both outputs are written under temporary names and take their own
    // names only once both are complete.
    OutFile hout;
    OutFile cout;
    bool ok = out_open(&hout, hpath, err) && out_open(&cout, cpath, err);
    if (ok) {
        // Writing stops at the first failure, and the message gives its
        // reason and names its file, whatever closing the streams says
        // after it. The header goes out whole before the source begins, so
        // that on a disk that fills, the file that filled it is the one
        // named.
        const OutFile *failed = nullptr;
        errno = 0;
        if (!(emit_header(hout.fp, opt.varname, b, timer) && std::fflush(hout.fp) == 0 &&
              !std::ferror(hout.fp)))
            failed = &hout;
        else if (!(emit_source_head(cout.fp, opt.varname, timer) &&
                   ((opt.flag & FLAG_COMPRESS) ? emit_packed(cout.fp, buf, b)
                                               : emit_plain(cout.fp, buf, b)) &&
                   emit_source_tail(cout.fp)))
            failed = &cout;
        if (failed) {
            if (errno == 0)
                errno = EIO;
            ok = fail_errno(err, "cannot write", failed->path);
        } else {
            ok = out_close(&hout, err) && out_close(&cout, err);
            if (ok && late_hold)
                late_hold->emplace();
            ok = ok && out_commit_pair(&hout, &cout, err);
        }
    }
    // A temporary file that cannot be removed is named in the message.
    const bool c_gone = out_discard(&cout, err);
    const bool h_gone = out_discard(&hout, err);
    return ok && c_gone && h_gone;
}
