/* The streams' test schedules, made by streams.awk. */
#ifndef STREAMS_H
#define STREAMS_H

struct sched {
    /* The counts of stream A's calls, then of stream B's, repeated. */
    const unsigned int *a;
    unsigned char na;
    const unsigned int *b;
    unsigned char nb;
};

extern const unsigned char screen[];
extern const unsigned char screenp[];
extern const unsigned char packedb[];
extern const unsigned char plainb[];
extern const unsigned int cells_b;
extern const struct sched scheds[];
extern const unsigned char nscheds;

#endif
