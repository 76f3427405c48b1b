/*
 * The recipes' game: unpacks its title screen and checks it against what
 * the sample map holds there (walls round the edge, the frame of the
 * banner). Exits 0 when it is right.
 */
#include "title.h"

#define TILECUT_UNPACK_IMPLEMENTATION
#include "tilecut_unpack.h"

static unsigned char screen[title_W * title_H];

int main(void)
{
    unsigned int i;

    tilecut_unpack(screen, title_W * title_H, title);
    for (i = 0; i < title_W; ++i) {
        if (screen[i] != 1 || screen[(title_H - 1) * title_W + i] != 1) {
            return 1;
        }
    }
    return screen[5 * title_W + 8] == 2 && screen[6 * title_W + 11] == 25 ? 0 : 2;
}
