/*
 * failalloc.c - an LD_PRELOAD library that makes the Nth memory
 * allocation of a process fail, for the tests of running out of memory.
 *
 *   TILECUT_FAIL_ALLOC=N     the Nth call of malloc, calloc, realloc,
 *                            aligned_alloc or posix_memalign fails
 *                            (0: none does)
 *   TILECUT_FAIL_ALLOC_ON=1  and every call after it fails too, as when
 *                            the memory has run out for good
 *   TILECUT_ALLOC_COUNT=F    at exit, the number of calls is written to F
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern void *__libc_malloc(size_t);
extern void *__libc_calloc(size_t, size_t);
extern void *__libc_realloc(void *, size_t);
extern void *__libc_memalign(size_t, size_t);

static unsigned long calls;
static unsigned long fail_at;
static int fail_on;
static int armed;

static void arm(void)
{
    const char *n;

    if (armed)
        return;
    armed = 1;
    n = getenv("TILECUT_FAIL_ALLOC");
    fail_at = n ? strtoul(n, NULL, 10) : 0;
    n = getenv("TILECUT_FAIL_ALLOC_ON");
    fail_on = n && *n == '1';
}

/* True when this call is the one to fail. */
static int failing(void)
{
    arm();
    ++calls;
    if (fail_at != 0 && (calls == fail_at || (fail_on && calls > fail_at))) {
        errno = ENOMEM;
        return 1;
    }
    return 0;
}

void *malloc(size_t size) { return failing() ? NULL : __libc_malloc(size); }
void *calloc(size_t n, size_t size) { return failing() ? NULL : __libc_calloc(n, size); }
void *realloc(void *p, size_t size) { return failing() ? NULL : __libc_realloc(p, size); }
void *aligned_alloc(size_t align, size_t size) { return failing() ? NULL : __libc_memalign(align, size); }

int posix_memalign(void **out, size_t align, size_t size)
{
    void *p;

    if (failing())
        return ENOMEM;
    p = __libc_memalign(align, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

__attribute__((destructor)) static void report(void)
{
    const char *path = getenv("TILECUT_ALLOC_COUNT");
    char text[32];
    int fd;
    int len;

    if (!path)
        return;
    fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    len = snprintf(text, sizeof text, "%lu\n", calls);
    if (write(fd, text, (size_t)len) != len)
        len = 0;
    close(fd);
}
