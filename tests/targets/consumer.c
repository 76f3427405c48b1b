/*
 * A small program of the kind that uses tilecut's output: it unpacks each
 * packed screen and compares it, cell by cell, with the plain listing of
 * the same rectangle. Exits 0 when all match. Built for the 6502 and Z80
 * as well as the host.
 */
#include "whole.h"
#include "wholep.h"
#include "wide.h"
#include "widep.h"

#define TILECUT_UNPACK_IMPLEMENTATION
#include "tilecut_unpack.h"

#define GUARD 0xA5

static unsigned char cells[2049];

static int check(const unsigned char *packed, const unsigned char *plain, unsigned int count)
{
    unsigned int i;

    cells[count] = GUARD;
    if (tilecut_unpack(cells, count, packed) > count) {
        return 1;
    }
    if (cells[count] != GUARD) {
        return 2;
    }
    for (i = 0; i < count; ++i) {
        if (cells[i] != plain[i]) {
            return 3;
        }
    }
    return 0;
}

int main(void)
{
    int rc;

    rc = check(whole, wholep, whole_W * whole_H);
    if (rc == 0) {
        rc = check(wide, widep, wide_W * wide_H);
    }
    return rc;
}
