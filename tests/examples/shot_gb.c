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
#define GB_CORE_NAME "shot_gb"
#include "gb_core.h"

#define FRAMES 60
/* The LCD's pixels: the top left of a frame buffer sized for the Super
   Game Boy's border. */
#define LCD_W 160u
#define LCD_H 144u

static int write_dump(struct mCore *core, const char *path)
{
    FILE *out = fopen(path, "w");

    if (!out) {
        perror(path);
        return 1;
    }
    gb_write_map(core, out, 32);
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
    struct mCore *core;
    color_t *frame;
    unsigned width, height;
    int i, status = 1;

    if (argc != 4) {
        fprintf(stderr, "usage: shot_gb ROM DUMP PICTURE\n");
        return 2;
    }
    core = gb_start(argv[1], &frame, &width, &height);
    if (!core) {
        return 1;
    }
    if (width < LCD_W || height < LCD_H) {
        fprintf(stderr, "shot_gb: the core's frame is %ux%u\n", width, height);
    } else {
        for (i = 0; i < FRAMES; ++i) {
            core->runFrame(core);
        }
        status = write_dump(core, argv[2]) || write_picture(frame, width, argv[3]);
    }
    gb_stop(core, frame);
    return status;
}
