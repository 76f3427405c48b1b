/*
 * Fills the map buffer and bounds-checks rectangles up front, since cell_at indexes it unchecked.
 */
#include "map/map.h"

#include <cerrno>
#include <cstring>

bool load_map(FILE *nfp, unsigned char *buf) {
    std::memset(buf, 0, MAP_BYTES);
    errno = 0;
    std::fread(buf, 1, MAP_BYTES, nfp);
    if (std::ferror(nfp)) {
        // The stream can fail without setting errno; EIO keeps the reason from being 0.
        if (errno == 0)
            errno = EIO;
        return false;
    }
    return true;
}

bool rect_in_map(const Bounds &r) {
    if (!has_cells(r))
        return true;
    return cell_index(r, 0, 0) >= 0 && cell_index(r, r.h - 1, r.w - 1) < MAP_BYTES;
}
