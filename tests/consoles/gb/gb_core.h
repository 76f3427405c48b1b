/*
 * gb_core.h - what the test programs that run a Game Boy ROM under
 * libmgba share: a quiet log, starting the core on a ROM with a frame
 * buffer, as the model the cartridge asks for or one given, and the
 * background map at $9800 (or the Color's attributes there, in video
 * memory bank 1) written in the form of tilecut's plain listing. Each
 * program includes it once, after setting GB_CORE_NAME to its own name
 * for the messages.
 */
#ifndef TILECUT_TEST_GB_CORE_H
#define TILECUT_TEST_GB_CORE_H

#include <mgba/flags.h>
#include <mgba/core/core.h>
#include <mgba/core/log.h>
#include <mgba/gb/core.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#define GB_BG_MAP 0x9800u

/* Passes on errors only; the emulator's notes on what it does go. */
static void gb_quiet_log(struct mLogger *logger, int category, enum mLogLevel level, const char *format,
                         va_list args)
{
    (void)logger;
    if (level & (mLOG_FATAL | mLOG_ERROR)) {
        fprintf(stderr, "%s: %s: ", GB_CORE_NAME, mLogCategoryName(category));
        vfprintf(stderr, format, args);
        fputc('\n', stderr);
    }
}

/* A core with rom loaded and reset, drawing into *frame (*stride pixels a
   line, at least *height lines); null, with a message, when that fails.
   model is libmgba's name of the machine to be ("CGB" for the Color), or
   null for the one the cartridge's header asks for. */
static struct mCore *gb_start(const char *rom, const char *model, color_t **frame, unsigned *stride,
                              unsigned *height)
{
    static struct mLogger logger = { gb_quiet_log, NULL };
    struct mCore *core;

    mLogSetDefaultLogger(&logger);
    *frame = NULL;
    core = GBCoreCreate();
    if (!core || !core->init(core)) {
        fprintf(stderr, "%s: cannot start the Game Boy core\n", GB_CORE_NAME);
        return NULL;
    }
    mCoreInitConfig(core, NULL);
    if (model) {
        /* The core reads the model for a monochrome cartridge from one
           setting and for a colour one from the other. */
        mCoreConfigSetValue(&core->config, "gb.model", model);
        mCoreConfigSetValue(&core->config, "cgb.model", model);
    }
    core->desiredVideoDimensions(core, stride, height);
    *frame = calloc((size_t)*stride * *height, sizeof **frame);
    if (!*frame) {
        fprintf(stderr, "%s: out of memory\n", GB_CORE_NAME);
    } else {
        core->setVideoBuffer(core, *frame, *stride);
        if (mCoreLoadFile(core, rom)) {
            core->reset(core);
            return core;
        }
        fprintf(stderr, "%s: cannot load %s\n", GB_CORE_NAME, rom);
    }
    mCoreConfigDeinit(&core->config);
    core->deinit(core);
    free(*frame);
    *frame = NULL;
    return NULL;
}

static void gb_stop(struct mCore *core, color_t *frame)
{
    mCoreConfigDeinit(&core->config);
    core->deinit(core);
    free(frame);
}

/* The first rows rows of the background map, one line a row, from video
   memory bank 0 or 1, or -1: the one the CPU sees. */
static void gb_write_map(struct mCore *core, FILE *out, unsigned rows, int bank)
{
    unsigned row, col;

    for (row = 0; row < rows; ++row) {
        for (col = 0; col < 32; ++col) {
            /* Read past the bus, which hides video memory while the LCD draws. */
            fprintf(out, "0x%02x,", (unsigned)core->rawRead8(core, GB_BG_MAP + 32 * row + col, bank));
        }
        fputc('\n', out);
    }
}

#endif
