/*
 * Runs the PC Engine's entries (vdc.s, vdc_attr.s) on the VDC of MAME's
 * pce and reads what they wrote back from video memory through the VDC's
 * read address and data register (MARR, VRR): each word must be the plain
 * listing's cell with the high byte of its case, the word after the last
 * one untouched, the bytes read the packed bytes that hold the cells.
 *
 * One-shot: every count of the game screen, and counts around the blocks
 * of 256 in the random maps. Streams: each fixture in pieces of a table of
 * sizes (1 to 5 cut every run at each place, in either array), from C,
 * from assembly and the two in turn, with the struct (both structs) after
 * every call equal to what the one-shot entry would leave, and another
 * word written between the calls, as a handler would. The attribute
 * entries take a second fixture as the attribute map, whose runs end
 * elsewhere. Cases take turns with two high bytes, so a word left from
 * the case before never passes.
 *
 * The report is in the RAM's last page: 'P' or 'F' and a line, which the
 * MAME script (check_vdc.lua) prints.
 */
#include <stdio.h>
#include <string.h>

#include "tilecut_pce.h"
#include "screen.h"
#include "screenp.h"
#include "noise.h"
#include "noisep.h"
#include "runs.h"
#include "runsp.h"
#include "pairs.h"
#include "pairsp.h"

/* The VDC through its mirror at $0200: cc65 would write $0000-$0003 as
 * zero page, which is RAM on this CPU. */
#define VDC_AR (*(volatile unsigned char *)0x0200)
#define VDC_LO (*(volatile unsigned char *)0x0202)
#define VDC_HI (*(volatile unsigned char *)0x0203)
#define REPORT ((char *)0x3F00)

#define BASE 0x1000u            /* the words written, in video memory */
#define GUARD 0xA55Au
#define SCRATCH 0xF000u         /* a word written between stream calls */

/* zp_vdc.s: the zero-page entries, called as the C ones are, and ptr1 and
 * ptr2 as the one-shot entries leave them. */
unsigned int zp_unpack_vdc(unsigned int count, const unsigned char *src, unsigned char high);
void zp_stream_vdc(tilecut_stream *s, unsigned int count, unsigned char high);
unsigned int zp_unpack_vdc_attr(unsigned int count, const unsigned char *src, const unsigned char *attr, unsigned char high);
void zp_stream_vdc_attr(tilecut_stream *s, tilecut_stream *a, unsigned int count, unsigned char high);
unsigned int vram_check(const unsigned char *plain, const unsigned char *attr, unsigned int n, unsigned char high);
extern const unsigned char *zp_ptr1;
extern const unsigned char *zp_ptr2;

struct fixture {
    const char *name;
    const unsigned char *packed;
    const unsigned char *plain;
    unsigned int cells;
    unsigned char every_count;
    unsigned char attr;         /* the fixture that is its attribute map */
};

static const struct fixture fixtures[] = {
    { "screen", screen, screenp, screen_W * screen_H, 1, 2 },
    { "noise", noise, noisep, noise_W * noise_H, 0, 3 },
    { "runs", runs, runsp, runs_W * runs_H, 0, 1 },
    { "pairs", pairs, pairsp, pairs_W * pairs_H, 0, 2 },
};

static const unsigned int ranges[][2] = {
    { 0, 40 }, { 250, 262 }, { 506, 518 }, { 1018, 1030 }, { 2036, 2048 }
};

/* The piece sizes; 0: sizes at random, 0 among them. */
static const unsigned int pieces[] = { 1, 2, 3, 4, 5, 7, 32, 100, 128, 129, 131, 132, 255, 256, 257, 300, 0, 65535u };

static unsigned char group = GROUP; /* run.sh: 1 to 3, see run_all */
static unsigned long checks;
static unsigned char turn;      /* picks the case's high byte */
static unsigned int seed = 1987;

static void vdc_set(unsigned char reg, unsigned int value)
{
    VDC_AR = reg;
    VDC_LO = (unsigned char)value;
    VDC_HI = (unsigned char)(value >> 8);
}

/* The next words go to video memory at address. */
static void write_at(unsigned int address)
{
    vdc_set(0, address);
    VDC_AR = 2;
}

static int fail(const char *text)
{
    REPORT[0] = 'F';
    strcpy(REPORT + 1, text);
    return 1;
}

/* The packed bytes that hold the first n cells, and the cells they hold. */
static unsigned int bytes_for(const unsigned char *packed, unsigned int n, unsigned int *held)
{
    unsigned int used = 0;
    unsigned int cells = 0;

    while (cells < n) {
        cells += (packed[used] >> 6) + 1;
        ++used;
    }
    if (held != 0) {
        *held = cells;
    }
    return used;
}

/* The stream after n cells of f: what the one-shot leaves. at holds the
 * packed bytes and the cells they hold so far, moved on to n (the pieces
 * only go forward, and a scan from the start each call would take the
 * pieces of 1 minutes). */
struct at {
    unsigned int used, held;
};

static int stream_is(const tilecut_stream *s, const struct fixture *f, struct at *at, unsigned int n, const char *what)
{
    static char line[120];
    unsigned char left;

    while (at->held < n) {
        at->held += (f->packed[at->used] >> 6) + 1;
        ++at->used;
    }
    left = (unsigned char)(at->held - n);
    if (s->src != f->packed + at->used || s->left != left || (left != 0 && s->cell != (f->packed[at->used - 1] & 0x3F))) {
        sprintf(line, "%s, %s stream after %u cells: src +%u left %u cell %u, want +%u %u %u",
            what, f->name, n, (unsigned int)(s->src - f->packed), s->left, s->cell, at->used, left, f->packed[at->used - 1] & 0x3F);
        return fail(line);
    }
    return 0;
}

/* The high byte of an attribute cell p. */
static unsigned char high_of(unsigned char high, unsigned char p)
{
    return high | (unsigned char)((p & 15) << 4) | (unsigned char)(p >> 4);
}

/* Video memory from BASE: n words of f, their high bytes high or made from
 * the attribute fixture a, then the guard. */
static int words_are(const struct fixture *f, const struct fixture *a, unsigned int n, unsigned char high, const char *what)
{
    static char line[120];
    unsigned int i;
    unsigned char lo, hi, want;

    vdc_set(1, BASE);           /* the read address */
    VDC_AR = 2;
    i = vram_check(f->plain, a != 0 ? a->plain : 0, n, high);
    if (i != n) {
        vdc_set(1, BASE + i);
        VDC_AR = 2;
        lo = VDC_LO;
        hi = VDC_HI;
        want = a != 0 ? high_of(high, a->plain[i]) : high;
        sprintf(line, "%s, %s, %u cells: word %u is $%02X%02X, want $%02X%02X", what, f->name, n, i, hi, lo, want, f->plain[i]);
        return fail(line);
    }
    lo = VDC_LO;
    hi = VDC_HI;
    if (lo != (unsigned char)GUARD || hi != (unsigned char)(GUARD >> 8)) {
        sprintf(line, "%s, %s, %u cells: wrote past them", what, f->name, n);
        return fail(line);
    }
    ++checks;
    return 0;
}

typedef unsigned int (*unpack_fn)(unsigned int, const unsigned char *, unsigned char);
typedef unsigned int (*unpack_attr_fn)(unsigned int, const unsigned char *, const unsigned char *, unsigned char);

static unsigned char next_high(void)
{
    return (++turn & 1) ? 0x04 : 0x08;
}

static int one_shot(const char *what, unpack_fn plain, unpack_attr_fn attr, unsigned char zp, const struct fixture *f, unsigned int n)
{
    static char line[120];
    const struct fixture *a = attr != 0 ? &fixtures[f->attr] : 0;
    unsigned char high = next_high();
    unsigned int used;
    unsigned int want = bytes_for(f->packed, n, 0);

    write_at(BASE + n);
    VDC_LO = (unsigned char)GUARD;
    VDC_HI = (unsigned char)(GUARD >> 8);
    write_at(BASE);
    used = attr != 0 ? attr(n, f->packed, a->packed, high) : plain(n, f->packed, high);
    if (used != want) {
        sprintf(line, "%s, %s, %u cells: read %u bytes, want %u", what, f->name, n, used, want);
        return fail(line);
    }
    if (zp && (zp_ptr2 != f->packed + used || (a != 0 && zp_ptr1 != a->packed + bytes_for(a->packed, n, 0)))) {
        sprintf(line, "%s, %s, %u cells: ptr1 or ptr2 after", what, f->name, n);
        return fail(line);
    }
    return words_are(f, a, n, high, what);
}

/* How the streams are called: 0 C, 1 assembly, 2 the two in turn. */
static void stream_call(unsigned char how, unsigned char attr, tilecut_stream *s, tilecut_stream *a, unsigned int n, unsigned char high)
{
    static unsigned char alternate;
    unsigned char zp = how == 1 || (how == 2 && (++alternate & 1));

    if (attr) {
        (zp ? zp_stream_vdc_attr : tilecut_stream_vdc_attr)(s, a, n, high);
    } else {
        (zp ? zp_stream_vdc : tilecut_stream_vdc)(s, n, high);
    }
}

static int in_pieces(const char *what, unsigned char how, unsigned char attr, const struct fixture *f, unsigned int piece)
{
    const struct fixture *af = attr ? &fixtures[f->attr] : 0;
    tilecut_stream s, a;
    struct at sat = { 0, 0 }, aat = { 0, 0 };
    unsigned char high = next_high();
    unsigned int done = 0;
    unsigned int n;

    write_at(BASE + f->cells);
    VDC_LO = (unsigned char)GUARD;
    VDC_HI = (unsigned char)(GUARD >> 8);
    write_at(BASE);
    tilecut_stream_start(&s, f->packed);
    tilecut_stream_start(&a, attr ? af->packed : f->packed);
    while (done < f->cells) {
        if (piece == 0) {
            seed = seed * 25173u + 13849u;
            n = (seed >> 8) % 140u;     /* 0 to 139 */
        } else {
            n = piece;
        }
        if (n > f->cells - done) {
            n = f->cells - done;
        }
        stream_call(how, attr, &s, &a, n, high);
        done += n;
        /* Another word between the calls, as an interrupt handler would
         * write: the VDC's low byte is then not the stream's, and the
         * next call must write it again, even inside a run. */
        write_at(SCRATCH);
        VDC_LO = 0xEE;
        VDC_HI = 0xEE;
        write_at(BASE + done);
        if (stream_is(&s, f, &sat, done, what) || (attr && stream_is(&a, af, &aat, done, what))) {
            return 1;
        }
    }
    return words_are(f, af, f->cells, high, what);
}

static const char *const one_names[] = {
    "tilecut_unpack_vdc", "tilecut_unpack_vdc_zp", "tilecut_unpack_vdc_attr", "tilecut_unpack_vdc_attr_zp"
};
static const char *const stream_names[] = {
    "tilecut_stream_vdc", "tilecut_stream_vdc_zp", "tilecut_stream_vdc, C and zp in turn",
    "tilecut_stream_vdc_attr", "tilecut_stream_vdc_attr_zp", "tilecut_stream_vdc_attr, C and zp in turn"
};

/* run.sh builds the cartridge three times, GROUP 1 the one-shot entries,
 * GROUP 2 the streams of one high byte, GROUP 3 those of the attribute
 * map, so that no run in MAME takes long. */
static int run_all(void)
{
    unsigned char e, fi, r, how, attr;
    unsigned int n, p;
    const struct fixture *f;

    for (e = 0; e < (group == 1 ? 4 : 0); ++e) {
        for (fi = 0; fi < sizeof fixtures / sizeof fixtures[0]; ++fi) {
            f = &fixtures[fi];
            for (r = 0; r < (f->every_count ? 1 : sizeof ranges / sizeof ranges[0]); ++r) {
                for (n = f->every_count ? 0 : ranges[r][0]; n <= (f->every_count ? f->cells : ranges[r][1]); ++n) {
                    if (one_shot(one_names[e], e == 0 ? tilecut_unpack_vdc : e == 1 ? zp_unpack_vdc : 0,
                            e == 2 ? tilecut_unpack_vdc_attr : e == 3 ? zp_unpack_vdc_attr : 0, e & 1, f, n)) {
                        return 1;
                    }
                }
            }
        }
    }
    attr = group == 3;          /* the streams: group 2 of one high byte */
    for (how = 0; how < (group >= 2 ? 3 : 0); ++how) {
        for (fi = 0; fi < sizeof fixtures / sizeof fixtures[0]; ++fi) {
            for (p = 0; p < sizeof pieces / sizeof pieces[0]; ++p) {
                if (in_pieces(stream_names[attr * 3 + how], how, attr, &fixtures[fi], pieces[p])) {
                    return 1;
                }
            }
        }
    }
    return 0;
}

void main(void)
{
    REPORT[0] = 0;
    vdc_set(5, 0);              /* the display off: video memory free */
    if (run_all() == 0) {
        sprintf(REPORT + 1, "ok: %lu checks", checks);
        REPORT[0] = 'P';
    }
}
