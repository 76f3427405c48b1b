/* The arrays and schedules of attr.c, made by attr.py. */
#ifndef ATTR_H
#define ATTR_H

struct sched {
    const unsigned int *counts;
    unsigned char n;
};

extern const unsigned char screen[];
extern const unsigned char big_flags[];
extern const unsigned char small_tiles[];
extern const unsigned char small_flags[];
extern const unsigned int big_cells, small_cells, big_tile_bytes, small_tile_bytes;
extern const struct sched scheds[];
extern const unsigned char nscheds;

#endif
