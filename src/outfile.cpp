#include "outfile.h"

#include <cerrno>

#include "fail.h"
#include "sysfile.h"

namespace {

// A temporary name in the folder of path, for a file made by make(name),
// which fails with EEXIST when the name is taken. The name is kept short
// so that it fits wherever the final name does; the process id and a
// serial number make it unique. Empty when no name could be had, with
// errno set.
template <typename Make>
std::string temp_beside(const char *path, Make make) {
    static unsigned serial = 0;  // every temporary file of a run shares the process id
    const std::string dir(path, path_tail(path));
    for (unsigned tries = 0; tries < 100; tries++) {
        std::string name = dir + ".tilecut-" + std::to_string(process_id()) + "-" +
                           std::to_string(serial++) + ".tmp";
        if (make(name))
            return name;
        if (errno != EEXIST)
            break;
    }
    return std::string();
}

// The earlier file at an output's path, kept under a temporary name until
// both outputs are in place.
struct Earlier {
    std::string keep;    // where it is kept; empty when there was none
    bool moved = false;  // moved away from the output's path, not linked
    int slot = -1;
};

// Keeps the file at path, if there is one: as a second name (a hard link),
// so that path stays in place, or where the file system has no hard links
// by moving it aside. False, with errno set, when it can be neither.
bool keep_earlier(const char *path, Earlier *e) {
    bool none = false;
    e->keep = temp_beside(path, [&](const std::string &name) {
        if (link_file(path, name.c_str()))
            return true;
        if (errno == EEXIST)
            return false;
        if (errno != ENOENT && replace_file(path, name.c_str()))
            return e->moved = true;
        none = errno == ENOENT;
        return false;
    });
    if (!e->keep.empty())
        e->slot = track_temp(e->keep.c_str());
    return !e->keep.empty() || none;
}

}  // namespace

bool out_open(OutFile *out, const char *path, std::string *err) {
    out->path = path;
    {
        // The file is named for removal on an interrupt as it is made.
        InterruptHold hold;
        out->tmp = temp_beside(path, [&](const std::string &name) {
            out->fp = create_new(name.c_str());
            return out->fp != nullptr;
        });
        if (out->fp)
            out->slot = track_temp(out->tmp.c_str());
    }
    if (!out->fp)
        return fail_errno(err, "cannot create", path);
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

bool out_commit_pair(OutFile *first, OutFile *second, std::string *err) {
    InterruptHold hold;
    Earlier earlier;
    if (!keep_earlier(first->path, &earlier))
        return fail_errno(err, "cannot write", first->path);

    bool ok = replace_file(first->tmp.c_str(), first->path);
    if (!ok) {
        fail_errno(err, "cannot write", first->path);
    } else {
        untrack_temp(first->slot);
        first->tmp.clear();
        ok = replace_file(second->tmp.c_str(), second->path);
        if (!ok)
            fail_errno(err, "cannot write", second->path);
    }
    if (!ok) {
        // Put the first output's path back as it was: the earlier file, or
        // none. Unless the earlier file was moved aside, the path still
        // holds it while the first output is not in place.
        const bool first_in_place = first->tmp.empty();
        bool back = true;
        if (!earlier.keep.empty() && (first_in_place || earlier.moved))
            back = replace_file(earlier.keep.c_str(), first->path);
        else if (first_in_place)
            remove_file(first->path);
        if (!back) {
            // Nothing is lost: the earlier file stays under its temporary name.
            const std::string why = *err;
            untrack_temp(earlier.slot);
            return fail(err, "%s; the earlier %s is kept as %s", why.c_str(), first->path,
                        earlier.keep.c_str());
        }
    }
    if (!earlier.keep.empty())
        remove_file(earlier.keep.c_str());  // gone already where it was put back
    untrack_temp(earlier.slot);
    return ok;
}

void out_discard(OutFile *out) {
    if (out->fp) {
        std::fclose(out->fp);
        out->fp = nullptr;
    }
    if (!out->tmp.empty()) {
        remove_file(out->tmp.c_str());
        untrack_temp(out->slot);
        out->tmp.clear();
    }
    out->slot = -1;
}
