/*
 * Runs a Game Boy ROM under libmgba, without a boot ROM, until the ROM
 * reports that it is done, then writes the report and the 32 x 30 cells
 * of the background map at $9800 to a file in the form of tilecut's plain
 * listing (the layout mame.lua writes for the MAME machines):
 *
 *     run_gb [-t] ROM DUMP
 *
 * The ROM reports at $C000: the number of packed bytes used (2 bytes, low
 * first), then 1 for done. Exits 1 when the ROM does not load or does not
 * report done within 300 frames.
 *
 * -t: runs one instruction at a time and prints "mark V CYCLES" each time
 * the byte at $C003 changes to V, with the emulator's count of CPU clocks
 * (4.19 MHz, 70224 a frame) since power-on after the instruction that
 * wrote it. The benchmark times code between two marks this way.
 */
#define GB_CORE_NAME "run_gb"
#include "gb_core.h"

#include <mgba/core/timing.h>

#include <string.h>

#define REPORT 0xC000u
#define MARK 0xC003u
#define FRAMES 300

/* Runs the loaded ROM until it reports done and writes the dump. */
static int run(struct mCore *core, const char *rom, const char *dump, int timed)
{
    unsigned mark;
    int frames;
    FILE *out;

    /* Looked at after each frame: before the first, RAM is as it was at
       power-on, before the ROM's start-up cleared it. */
    frames = 0;
    if (timed) {
        core->runFrame(core);
        mark = core->busRead8(core, MARK);
        while (core->busRead8(core, REPORT + 2) != 1) {
            if (core->frameCounter(core) > FRAMES) {
                fprintf(stderr, "run_gb: %s did not report done in %d frames\n", rom, FRAMES);
                return 1;
            }
            core->step(core);
            if (core->busRead8(core, MARK) != mark) {
                mark = core->busRead8(core, MARK);
                printf("mark %u %llu\n", mark, (unsigned long long)mTimingGlobalTime(core->timing));
            }
        }
    }
    while (core->busRead8(core, REPORT + 2) != 1) {
        if (frames++ == FRAMES) {
            fprintf(stderr, "run_gb: %s did not report done in %d frames\n", rom, FRAMES);
            return 1;
        }
        core->runFrame(core);
    }

    out = fopen(dump, "w");
    if (!out) {
        perror(dump);
        return 1;
    }
    fprintf(out, "used %u\n", (unsigned)(core->busRead8(core, REPORT) | core->busRead8(core, REPORT + 1) << 8));
    gb_write_map(core, out, 30, -1);
    if (fclose(out) != 0) {
        perror(dump);
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    struct mCore *core;
    color_t *frame;
    unsigned width, height;
    int status;
    int timed = argc == 4 && strcmp(argv[1], "-t") == 0;

    if (argc != 3 + timed) {
        fprintf(stderr, "usage: run_gb [-t] ROM DUMP\n");
        return 2;
    }
    argv += timed;
    core = gb_start(argv[1], NULL, &frame, &width, &height);
    if (!core) {
        return 1;
    }
    status = run(core, argv[1], argv[2], timed);
    gb_stop(core, frame);
    return status;
}
