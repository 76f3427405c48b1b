#include "emit/emit.h"

#include "map/map.h"

namespace {

// Both files open with the same block; only the suffix in it differs.
// ctime's text ends in a newline, which ends the time line.
bool emit_comment(FILE *fp, const char *varname, char suffix, const time_t &timer) {
    const char *when = std::ctime(&timer);
    return std::fprintf(fp, "/*\n * %s.%c\n * %s */\n", varname, suffix,
                        when ? when : "(unknown time)\n") >= 0;
}

// Writes a run of cnt cells of value ch: full runs of RUN_MAX first, then
// the rest, if any, in one shorter byte.
void flush_run(FILE *cfp, unsigned char ch, int cnt) {
    for (; cnt >= RUN_MAX; cnt -= RUN_MAX)
        put_cell(cfp, (ch | ((RUN_MAX - 1) << 6)) & 0xFFu);
    if (cnt > 0)
        put_cell(cfp, (ch | ((cnt - 1) << 6)) & 0xFFu);
}

}  // namespace

// The tool is single-threaded, so the streams need no locking; a call of
// fwrite or fprintf per cell would cost more than the rest of the run.
#if defined(_WIN32)
#define put_char _putc_nolock
#else
#define put_char putc_unlocked
#endif

void put_cell(FILE *fp, unsigned value) {
    static const char HEX[] = "0123456789abcdef";
    put_char('0', fp);
    put_char('x', fp);
    put_char(HEX[(value >> 4) & 0xF], fp);
    put_char(HEX[value & 0xF], fp);
    put_char(',', fp);
}

bool emit_header(FILE *hfp, const char *varname, const Bounds &bounds, const time_t &timer) {
    return emit_comment(hfp, varname, 'h', timer) &&
           std::fprintf(hfp,
                 "#ifndef %s_H_INCLUDED\n"
                 "#define %s_H_INCLUDED\n"
                 "#define %s_W %d\n"
                 "#define %s_H %d\n"
                 "extern const unsigned char %s[];\n"
                 "#endif\n",
                 varname, varname, varname, static_cast<int>(bounds.w), varname,
                 static_cast<int>(bounds.h), varname) >= 0;
}

bool emit_source_head(FILE *cfp, const char *varname, const time_t &timer) {
    return emit_comment(cfp, varname, 'c', timer) &&
           std::fprintf(cfp, "const unsigned char %s[] = {\n", varname) >= 0;
}

bool emit_plain(FILE *cfp, const unsigned char *buf, const Bounds &bounds) {
    // With no columns the rows still end, as empty lines. A failed write
    // ends the listing: on a full disk, millions of rows would otherwise
    // each try again.
    for (int32_t row = 0; row < bounds.h; row++) {
        for (int32_t col = 0; col < bounds.w; col++)
            put_cell(cfp, cell_at(buf, bounds, row, col));
        if (put_char('\n', cfp) == EOF || std::ferror(cfp))
            return false;
    }
    return true;
}

bool emit_packed(FILE *cfp, const unsigned char *buf, const Bounds &bounds) {
    if (!has_cells(bounds))
        return true;
    // A run is written when the scan meets the first cell that differs
    // from it, so its bytes land on the line of the row holding that cell;
    // a row that closed no run adds no line.
    unsigned char ch = cell_at(buf, bounds, 0, 0);
    int cnt = 0;
    for (int32_t row = 0; row < bounds.h; row++) {
        bool oflag = false;
        for (int32_t col = 0; col < bounds.w; col++) {
            unsigned char c = cell_at(buf, bounds, row, col);
            if (c == ch) {
                cnt++;
            } else {
                flush_run(cfp, ch, cnt);
                ch = c;
                cnt = 1;
                oflag = true;
            }
        }
        if (oflag)
            put_char('\n', cfp);
        if (std::ferror(cfp))
            return false;
    }
    // The scan starts on the top-left cell, so the last run is never empty.
    flush_run(cfp, ch, cnt);
    return put_char('\n', cfp) != EOF;
}

bool emit_source_tail(FILE *cfp) { return std::fputs("};\n", cfp) >= 0; }

bool find_unpackable(const unsigned char *buf, const Bounds &bounds, int *index) {
    if (!has_cells(bounds))
        return false;
    for (int32_t row = 0; row < bounds.h; row++) {
        for (int32_t col = 0; col < bounds.w; col++) {
            if (cell_at(buf, bounds, row, col) >= PACK_LIMIT) {
                *index = static_cast<int>(cell_index(bounds, row, col));
                return true;
            }
        }
    }
    return false;
}
