/*
 * tilecut_unpack.h - expands an array that tilecut -c wrote.
 *
 * Each packed byte stands for a run of equal cells: bits 7-6 hold the run
 * length less one (1 to 4 cells), bits 5-0 the cell value. The array has
 * no length and no end marker; the cell count is NAME_W * NAME_H from the
 * header tilecut wrote beside it.
 *
 * Plain C89 without library calls, for cc65, SDCC and host compilers.
 * Include it anywhere for the declaration, and in exactly one file with
 * TILECUT_UNPACK_IMPLEMENTATION defined first for the function itself:
 *
 *     #define TILECUT_UNPACK_IMPLEMENTATION
 *     #include "tilecut_unpack.h"
 */
#ifndef TILECUT_UNPACK_H
#define TILECUT_UNPACK_H

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Writes exactly count cells to dst, unpacked from src; a last run that
 * would go past count is cut. Returns the number of bytes of src used.
 */
unsigned int tilecut_unpack(unsigned char *dst, unsigned int count, const unsigned char *src);

#ifdef __cplusplus
}
#endif

#endif

#ifdef TILECUT_UNPACK_IMPLEMENTATION
#ifndef TILECUT_UNPACK_DEFINED
#define TILECUT_UNPACK_DEFINED

#ifdef __cplusplus
extern "C"
#endif
unsigned int tilecut_unpack(unsigned char *dst, unsigned int count, const unsigned char *src)
{
    const unsigned char *p = src;
    unsigned char cell;
    unsigned char run;

    while (count != 0) {
        cell = (unsigned char)(*p & 0x3F);
        run = (unsigned char)((*p >> 6) + 1);
        ++p;
        if (run > count) {
            run = (unsigned char)count;
        }
        count -= run;
        do {
            *dst++ = cell;
        } while (--run != 0);
    }
    return (unsigned int)(p - src);
}

#endif
#endif
