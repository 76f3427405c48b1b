/*
 * Runs the Game Boy example under libmgba, without a boot ROM, for 60
 * frames (it needs a few to draw and show its screen), then writes the
 * 32 x 32 cells of the background map at $9800 in the form of tilecut's
 * plain listing, and the last frame as a binary PPM:
 *
 *     shot_gb ROM DUMP PICTURE
 *
 * Exits 1 when the ROM does not load or a file cannot be written.
 */
#include <mgba/flags.h>
#include <mgba/core/core.h>
#include <mgba/core/log.h>
#include <mgba/gb/core.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#define BG_MAP 0x9800u
#define FRAMES 60
/* The LCD's pixels: the top left of a frame buffer sized for the Super
   Game Boy's border. */
#define LCD_W 160u
#define LCD_H 144u

/* Passes on errors only; the emulator's notes on what it does go. */
static void quiet_log(struct mLogger *logger, int category, enum mLogLevel level, const char *format, va_list args)
{
    (void)logger;
    if (level & (mLOG_FATAL | mLOG_ERROR)) {
        fprintf(stderr, "shot_gb: %s: ", mLogCategoryName(category));
        vfprintf(stderr, format, args);
        fputc('\n', stderr);
    }
}

static int write_dump(struct mCore *core, const char *path)
{
    unsigned row, col;
    FILE *out = fopen(path, "w");

    if (!out) {
        perror(path);
        return 1;
    }
    for (row = 0; row < 32; ++row) {
        for (col = 0; col < 32; ++col) {
            /* Read past the bus, which hides video memory while the LCD draws. */
            fprintf(out, "0x%02x,", (unsigned)core->rawRead8(core, BG_MAP + 32 * row + col, -1));
        }
        fputc('\n', out);
    }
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

int main(int argc, char **argv)
{
    static struct mLogger logger = { quiet_log, NULL };
    struct mCore *core;
    color_t *frame;
    unsigned width, height;
    int i, status = 1;

    if (argc != 4) {
        fprintf(stderr, "usage: shot_gb ROM DUMP PICTURE\n");
        return 2;
    }
    mLogSetDefaultLogger(&logger);
    core = GBCoreCreate();
    if (!core || !core->init(core)) {
        fprintf(stderr, "shot_gb: cannot start the Game Boy core\n");
        return 1;
    }
    mCoreInitConfig(core, NULL);
    core->desiredVideoDimensions(core, &width, &height);
    frame = calloc((size_t)width * height, sizeof *frame);
    if (!frame) {
        fprintf(stderr, "shot_gb: out of memory\n");
    } else if (width < LCD_W || height < LCD_H) {
        fprintf(stderr, "shot_gb: the core's frame is %ux%u\n", width, height);
    } else {
        core->setVideoBuffer(core, frame, width);
        if (!mCoreLoadFile(core, argv[1])) {
            fprintf(stderr, "shot_gb: cannot load %s\n", argv[1]);
        } else {
            core->reset(core);
            for (i = 0; i < FRAMES; ++i) {
                core->runFrame(core);
            }
            status = write_dump(core, argv[2]) || write_picture(frame, width, argv[3]);
        }
    }
    mCoreConfigDeinit(&core->config);
    core->deinit(core);
    free(frame);
    return status;
}
