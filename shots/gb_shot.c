/*
 * gb_shot - a Game Boy cartridge's picture, headless, under libmgba:
 *
 *     cc -o gb_shot gb_shot.c -lmgba
 *     ./gb_shot ROM PICTURE [FRAMES]
 *
 * runs ROM for FRAMES frames (60 unless given), as the example tests do,
 * and writes the LCD's 160 x 144 pixels to PICTURE as a binary PPM, which
 * png.py compares with the installed pictures. Exits 1 with a message
 * when the ROM cannot be run or the picture written.
 */
#include <mgba/flags.h>
#include <mgba/core/core.h>
#include <mgba/core/log.h>
#include <mgba/gb/core.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#define LCD_W 160u
#define LCD_H 144u

/* Only errors are shown; the emulator's notes on what it does are not. */
static void quiet(struct mLogger *logger, int category, enum mLogLevel level, const char *format, va_list args)
{
    (void)logger;
    if (level & (mLOG_FATAL | mLOG_ERROR)) {
        fprintf(stderr, "gb_shot: %s: ", mLogCategoryName(category));
        vfprintf(stderr, format, args);
        fputc('\n', stderr);
    }
}

int main(int argc, char **argv)
{
    static struct mLogger logger = { quiet, NULL };
    struct mCore *core;
    color_t *frame;
    unsigned stride, height, x, y;
    int frames, i;
    FILE *out;

    if (argc < 3 || argc > 4 || (frames = argc == 4 ? atoi(argv[3]) : 60) < 1) {
        fprintf(stderr, "usage: gb_shot ROM PICTURE [FRAMES]\n");
        return 1;
    }
    mLogSetDefaultLogger(&logger);
    core = GBCoreCreate();
    if (!core || !core->init(core)) {
        fprintf(stderr, "gb_shot: cannot start the Game Boy core\n");
        return 1;
    }
    mCoreInitConfig(core, NULL);
    /* The frame buffer is sized for the Super Game Boy's border; the LCD
       is its top left corner. */
    core->desiredVideoDimensions(core, &stride, &height);
    frame = calloc((size_t)stride * height, sizeof *frame);
    if (!frame) {
        fprintf(stderr, "gb_shot: out of memory\n");
        return 1;
    }
    core->setVideoBuffer(core, frame, stride);
    if (!mCoreLoadFile(core, argv[1])) {
        fprintf(stderr, "gb_shot: cannot load %s\n", argv[1]);
        return 1;
    }
    core->reset(core);
    for (i = 0; i < frames; ++i) {
        core->runFrame(core);
    }

    out = fopen(argv[2], "wb");
    if (!out) {
        perror(argv[2]);
        return 1;
    }
    fprintf(out, "P6\n%u %u\n255\n", LCD_W, LCD_H);
    for (y = 0; y < LCD_H; ++y) {
        for (x = 0; x < LCD_W; ++x) {
            color_t c = frame[y * stride + x];
            putc((int)(c & 0xFF), out);
            putc((int)(c >> 8 & 0xFF), out);
            putc((int)(c >> 16 & 0xFF), out);
        }
    }
    if (ferror(out) | fclose(out)) {
        perror(argv[2]);
        return 1;
    }
    mCoreConfigDeinit(&core->config);
    core->deinit(core);
    free(frame);
    return 0;
}
