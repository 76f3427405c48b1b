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

#define BIG_SRC ((const unsigned char *)0xA100)

extern const unsigned char screen[];
extern const unsigned char screenp[];
extern const struct tc cases[];
extern const unsigned char ncases;

#endif
