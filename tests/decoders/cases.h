/* The decoders' test cases, made by cases.awk into cases.c. */
#ifndef CASES_H
#define CASES_H

struct tc {
    const unsigned char *packed;
    /* The cells expected, or 0 for the array the program makes at BIG_SRC. */
    const unsigned char *plain;
    unsigned int count;
    /* The bytes of packed that count cells take: the result expected. */
    unsigned int used;
};

/* Free memory for it: on the Game Boy's CPU above the harness's RAM. */
#if defined(__SDCC_sm83)
#define BIG_SRC ((const unsigned char *)0xA100)
#else
#define BIG_SRC ((const unsigned char *)0x4000)
#endif

extern const unsigned char screen[];
extern const unsigned char screenp[];
extern const struct tc cases[];
extern const unsigned char ncases;

#endif
