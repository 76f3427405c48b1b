#include "outfile.h"

#include <cerrno>

#include "fail.h"
#include "sysfile.h"

bool out_open(OutFile *out, const char *path, std::string *err) {
    out->path = path;
    // The temporary name is kept short so that it fits wherever the final
    // name does; the process id and a serial number make it unique.
    static unsigned serial = 0;  // both outputs of a run share the process id
    const std::string dir(path, path_tail(path));
    for (unsigned tries = 0; !out->fp && tries < 100; tries++) {
        out->tmp = dir + ".tilecut-" + std::to_string(process_id()) + "-" +
                   std::to_string(serial++) + ".tmp";
        out->fp = create_new(out->tmp.c_str());
        if (!out->fp && errno != EEXIST)
            break;
    }
    if (!out->fp) {
        out->tmp.clear();
        return fail_errno(err, "cannot create", path);
    }
    if (!copy_permissions(out->fp, path)) {
        fail_errno(err, "cannot create", path);
        out_discard(out);
        return false;
    }
    return true;
}

bool out_close(OutFile *out, std::string *err) {
    FILE *fp = out->fp;
    out->fp = nullptr;
    errno = 0;
    bool ok = std::fflush(fp) == 0 && !std::ferror(fp);
    int e = errno;
    if (std::fclose(fp) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        errno = e ? e : EIO;
        return fail_errno(err, "cannot write", out->path);
    }
    return true;
}

bool out_commit(OutFile *out, std::string *err) {
    if (!replace_file(out->tmp.c_str(), out->path))
        return fail_errno(err, "cannot write", out->path);
    out->tmp.clear();
    return true;
}

void out_discard(OutFile *out) {
    if (out->fp) {
        std::fclose(out->fp);
        out->fp = nullptr;
    }
    if (!out->tmp.empty()) {
        remove_file(out->tmp.c_str());
        out->tmp.clear();
    }
}
