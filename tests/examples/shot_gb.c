/*
 * Runs the Game Boy example under libmgba, without a boot ROM, and checks
 * how it draws with the LCD on:
 *
 *     shot_gb [-b] [-c ATTRS] ROM DUMP PICTURE MID_PICTURE REPORT
 *
 * Every write to video memory ($8000-$9FFF) made with the LCD on must
 * fall outside mode 3, when the LCD reads that memory and drops writes
 * (with -b, in mode 1, the vertical blank: for a program whose pieces
 * are to fit in it; the report then gives the latest clock of the blank
 * at which one fell), and every write to the sprites' memory (OAM,
 * $FE00-$FE9F) in mode 0 or 1. The CPU's stores are watched one by one,
 * with the LCD's mode at each, through libmgba's internal headers (which
 * libmgba-dev installs). Sprite 0 must move on every frame once the
 * program has turned the LCD on (before, from power-on, it shows what
 * the boot ROM would leave). REPORT gets a line for each rule, "ok ..."
 * or what broke it.
 *
 * After FRAMES frames it writes the 32 x 32 cells of the background map
 * at $9800 to DUMP in the form of tilecut's plain listing and the last
 * frame to PICTURE as a binary PPM; MID_PICTURE is the MID_FRAMES-th
 * frame from the one in which the program turned the LCD on, with the box
 * part drawn.
 *
 * -c runs the cartridge as a Game Boy Color (libmgba's CGB model), which
 * the report says it ran as, counts the writes to video memory bank 1,
 * holds the palettes' data ports (BCPD, OCPD) to the rule for video
 * memory, and writes the map's attributes, at $9800 in bank 1, to ATTRS
 * as DUMP gets its tiles from bank 0.
 *
 * Exits 1 when the ROM does not load or a file cannot be written.
 */
#define GB_CORE_NAME "shot_gb"
#include "gb_core.h"

#include <mgba/core/timing.h>
#include <mgba/internal/gb/gb.h>
#include <mgba/internal/gb/io.h>
#include <mgba/internal/gb/video.h>
#include <mgba/internal/sm83/sm83.h>

#include <string.h>

#define FRAMES 60
#define MID_FRAMES 4
/* The LCD's pixels: the top left of a frame buffer sized for the Super
   Game Boy's border. */
#define LCD_W 160u
#define LCD_H 144u

/* What the watch on the CPU's stores counted. */
static struct {
    struct GB *gb;
    void (*store8)(struct SM83Core *, uint16_t, int8_t);
    int blank_only; /* -b */
    unsigned long vram, vram_busy, oam, oam_busy;
    unsigned long bank1, palette, palette_busy; /* -c */
    unsigned long map[2];   /* -c: writes to the background map, in each bank */
    int uneven, uneven_frame; /* -c: frames shown after unequal counts */
    int vram_line, oam_line, palette_line; /* LY at the first write that broke the rule */
    long latest;    /* -b: the latest clock of the blank at a write */
    int lit;        /* the program turned the LCD on */
} watch;

/* In the vertical blank, the clocks since it began. The LCD's next event
   is at the end of its line, in libmgba's ticks, two a clock at normal
   speed (the example's); the lines are 456 clocks long, but for the last,
   which libmgba counts as one of 8 (LY 153) and one of 448 (LY 0). */
static long into_blank(const struct GB *gb)
{
    long left = mTimingUntil(&gb->timing, &gb->video.modeEvent) / 2;
    int line = gb->video.ly - GB_VIDEO_VERTICAL_PIXELS;

    if (line < 9) {
        return (line + 1) * GB_VIDEO_HORIZONTAL_LENGTH - left;
    }
    return 9 * GB_VIDEO_HORIZONTAL_LENGTH + (line == 9 ? 8 : GB_VIDEO_HORIZONTAL_LENGTH) - left;
}

static int lcd_on(const struct GB *gb)
{
    return gb->memory.io[GB_REG_LCDC] & 0x80;
}

/* In place of the core's store: counts, then stores. */
static void watched_store8(struct SM83Core *cpu, uint16_t address, int8_t value)
{
    struct GB *gb = watch.gb;
    int line = gb->memory.io[GB_REG_LY];
    int busy;

    if (address == 0xFF00u + GB_REG_LCDC && (value & 0x80)) {
        watch.lit = 1;
    }
    if (lcd_on(gb)) {
        if (address >= 0x8000 && address < 0xA000) {
            ++watch.vram;
            watch.bank1 += gb->video.vramCurrentBank == 1;
            if (address >= GB_BG_MAP && address < GB_BG_MAP + 0x400) {
                ++watch.map[gb->video.vramCurrentBank];
            }
            busy = watch.blank_only ? gb->video.mode != 1 : gb->video.mode == 3;
            if (busy && watch.vram_busy++ == 0) {
                watch.vram_line = line;
            }
            if (watch.blank_only && !busy && into_blank(gb) > watch.latest) {
                watch.latest = into_blank(gb);
            }
        } else if (address == 0xFF00u + GB_REG_BCPD || address == 0xFF00u + GB_REG_OCPD) {
            ++watch.palette;
            if (gb->video.mode == 3 && watch.palette_busy++ == 0) {
                watch.palette_line = line;
            }
        } else if (address >= 0xFE00 && address < 0xFEA0) {
            ++watch.oam;
            if (gb->video.mode >= 2 && watch.oam_busy++ == 0) {
                watch.oam_line = line;
            }
        }
    }
    watch.store8(cpu, address, value);
}

static int write_dump(struct mCore *core, const char *path, int bank)
{
    FILE *out = fopen(path, "w");

    if (!out) {
        perror(path);
        return 1;
    }
    gb_write_map(core, out, 32, bank);
    if (fclose(out) != 0) {
        perror(path);
        return 1;
    }
    return 0;
}

/* color_t without COLOR_16_BIT: red in the low byte, then green, blue. */
static int write_picture(const color_t *frame, unsigned stride, const char *path)
{
    unsigned x, y;
    color_t c;
    FILE *out = fopen(path, "wb");

    if (!out) {
        perror(path);
        return 1;
    }
    fprintf(out, "P6\n%u %u\n255\n", LCD_W, LCD_H);
    for (y = 0; y < LCD_H; ++y) {
        for (x = 0; x < LCD_W; ++x) {
            c = frame[y * stride + x];
            putc((int)(c & 0xFF), out);
            putc((int)(c >> 8 & 0xFF), out);
            putc((int)(c >> 16 & 0xFF), out);
        }
    }
    if (fclose(out) != 0) {
        perror(path);
        return 1;
    }
    return 0;
}

/* One line a rule; still is the number of frames, of shown, on which
   sprite 0 stood where it was the frame before. */
static int write_report(const char *path, int still, int shown, int colour)
{
    FILE *out = fopen(path, "w");

    if (!out) {
        perror(path);
        return 1;
    }
    if (colour && watch.gb->model != GB_MODEL_CGB) {
        fprintf(out, "run as libmgba's model 0x%x, not the Game Boy Color\n", (unsigned)watch.gb->model);
    } else if (colour) {
        fprintf(out, "ok run as a Game Boy Color\n");
    }
    if (watch.vram == 0) {
        fprintf(out, "no video memory write with the LCD on\n");
    } else if (watch.vram_busy == 0) {
        fprintf(out, "ok every video memory write with the LCD on %s (%lu writes",
                watch.blank_only ? "in the vertical blank" : "outside mode 3", watch.vram);
        if (colour) {
            fprintf(out, ", %lu of them to bank 1", watch.bank1);
        }
        if (watch.blank_only) {
            fprintf(out, ", the latest %ld clocks into it, of %d", watch.latest,
                    (GB_VIDEO_VERTICAL_TOTAL_PIXELS - GB_VIDEO_VERTICAL_PIXELS) * GB_VIDEO_HORIZONTAL_LENGTH);
        }
        fprintf(out, ")\n");
    } else {
        fprintf(out, "%lu of %lu video memory writes with the LCD on %s (the first at line %d)\n",
                watch.vram_busy, watch.vram, watch.blank_only ? "outside the vertical blank" : "in mode 3",
                watch.vram_line);
    }
    if (watch.oam_busy == 0) {
        fprintf(out, "ok every OAM write with the LCD on in mode 0 or 1 (%lu writes)\n", watch.oam);
    } else {
        fprintf(out, "%lu of %lu OAM writes with the LCD on in mode 2 or 3 (the first at line %d)\n",
                watch.oam_busy, watch.oam, watch.oam_line);
    }
    if (colour && watch.uneven == 0) {
        fprintf(out, "ok before every frame the map had as many cells written in bank 1 as in bank 0 (%lu)\n",
                watch.map[0]);
    } else if (colour) {
        fprintf(out, "%d frames shown with more cells written in one bank of the map than in the other"
                " (first on frame %d after the LCD came on)\n", watch.uneven, watch.uneven_frame);
    }
    if (colour && watch.palette_busy == 0) {
        fprintf(out, "ok every palette write with the LCD on outside mode 3 (%lu writes)\n", watch.palette);
    } else if (colour) {
        fprintf(out, "%lu of %lu palette writes with the LCD on in mode 3 (the first at line %d)\n",
                watch.palette_busy, watch.palette, watch.palette_line);
    }
    if (shown > 0 && still == 0) {
        fprintf(out, "ok the sprite moved on every one of %d frames shown\n", shown);
    } else {
        fprintf(out, "the sprite stood still on %d of %d frames shown\n", still, shown);
    }
    if (fclose(out) != 0) {
        perror(path);
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    struct mCore *core;
    struct SM83Core *cpu;
    color_t *frame;
    unsigned width, height;
    int i, shown = 0, still = 0, status = 1;
    unsigned char x, last_x = 0;
    const char *attrs = NULL;

    for (; argc > 1 && argv[1][0] == '-'; --argc, ++argv) {
        if (strcmp(argv[1], "-b") == 0) {
            watch.blank_only = 1;
        } else if (strcmp(argv[1], "-c") == 0 && argc > 2) {
            attrs = argv[2];
            --argc, ++argv;
        } else {
            break;
        }
    }
    if (argc != 6) {
        fprintf(stderr, "usage: shot_gb [-b] [-c ATTRS] ROM DUMP PICTURE MID_PICTURE REPORT\n");
        return 2;
    }
    core = gb_start(argv[1], attrs ? "CGB" : NULL, &frame, &width, &height);
    if (!core) {
        return 1;
    }
    if (width < LCD_W || height < LCD_H) {
        fprintf(stderr, "shot_gb: the core's frame is %ux%u\n", width, height);
        gb_stop(core, frame);
        return 1;
    }
    cpu = core->cpu;
    watch.gb = core->board;
    watch.store8 = cpu->memory.store8;
    cpu->memory.store8 = watched_store8;

    status = 0;
    for (i = 0; i < FRAMES && !status; ++i) {
        core->runFrame(core);
        if (!watch.lit) {
            continue;
        }
        /* The frame just drawn showed each cell with the attributes the
           program wrote with its tile, if it wrote both in one blank. */
        if (watch.map[0] != watch.map[1] && watch.uneven++ == 0) {
            watch.uneven_frame = shown;
        }
        x = watch.gb->video.oam.raw[1];
        still += shown > 0 && x == last_x;
        last_x = x;
        if (++shown == MID_FRAMES) {
            status = write_picture(frame, width, argv[4]);
        }
    }
    if (!status) {
        status = write_dump(core, argv[2], 0) || (attrs && write_dump(core, attrs, 1)) ||
                 write_picture(frame, width, argv[3]) || write_report(argv[5], still, shown - 1, attrs != NULL);
    }
    gb_stop(core, frame);
    return status;
}
