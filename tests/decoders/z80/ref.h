/*
 * ref.h - the reference the Z80 stream tests walk beside a decoder's
 * stream: where the stream stands in its packed bytes after n cells, as
 * the bytes begun and the cells left of the last run. Included once by
 * each program.
 */
#ifndef TILECUT_TEST_REF_H
#define TILECUT_TEST_REF_H

struct ref {
    const unsigned char *p;
    unsigned char left;
};

static void ref_advance(struct ref *r, unsigned int n)
{
    while (n != 0) {
        if (r->left == 0) {
            r->left = (unsigned char)((*r->p >> 6) + 1);
            ++r->p;
        }
        --r->left;
        --n;
    }
}

#endif
