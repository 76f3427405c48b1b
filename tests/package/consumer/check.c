/*
 * Checks the arrays plain and packed, cut by tilecut_add_map from the map
 * named by argv[1] at RECT_X, RECT_Y, RECT_W, RECT_H, against that map as
 * it is now: every cell of the plain array, and of the packed one as
 * tilecut_unpack expands it, must be the map's. Exits 0 when they are.
 */
#include <stdio.h>

#include "packed.h"
#include "plain.h"

/* With TILECUT_UNPACK_IMPLEMENTATION defined (tilecut::unpack_header),
   the header's functions are this file's; without (tilecut::unpack),
   they come from the library. */
#include "tilecut_unpack.h"

#define COUNT (RECT_W * RECT_H)

static unsigned char map[2048];
static unsigned char cells[COUNT + 1];

int main(int argc, char **argv)
{
    FILE *f;
    unsigned int used;
    int row, col, bad = 0;

    if (argc != 2 || (f = fopen(argv[1], "rb")) == NULL) {
        fprintf(stderr, "check: cannot open the map\n");
        return 1;
    }
    /* A map shorter than 2048 bytes reads as zeros past its end. */
    (void)fread(map, 1, sizeof map, f);
    if (ferror(f)) {
        fprintf(stderr, "check: cannot read the map\n");
        return 1;
    }
    fclose(f);
    if (plain_W != RECT_W || plain_H != RECT_H || packed_W != RECT_W || packed_H != RECT_H) {
        fprintf(stderr, "check: the headers give %dx%d and %dx%d for %dx%d\n",
                plain_W, plain_H, packed_W, packed_H, RECT_W, RECT_H);
        return 1;
    }
    cells[COUNT] = 0xA5;
    used = tilecut_unpack(cells, COUNT, packed);
    if (cells[COUNT] != 0xA5 || used == 0 || used > COUNT) {
        fprintf(stderr, "check: unpacking wrote past the cells or used %u bytes\n", used);
        return 1;
    }
    for (row = 0; row < RECT_H; ++row) {
        for (col = 0; col < RECT_W; ++col) {
            unsigned char want = map[RECT_X + 32 * (RECT_Y + row) + col];
            int i = row * RECT_W + col;
            if (plain[i] != want || cells[i] != want) {
                if (bad++ < 5) {
                    fprintf(stderr, "check: cell %d,%d: map 0x%02x, plain 0x%02x, packed 0x%02x\n",
                            col, row, want, plain[i], cells[i]);
                }
            }
        }
    }
    if (bad != 0) {
        return 1;
    }
    printf("check: %dx%d cells at %d,%d agree with the map (%u packed bytes)\n",
           RECT_W, RECT_H, RECT_X, RECT_Y, used);
    return 0;
}
