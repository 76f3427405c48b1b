#include "outfile.h"

#include <cerrno>
#include <cstring>

#include "fail.h"
#include "sysfile.h"

namespace {

// A name for a temporary file in the folder of path, not used before in
// this run: every temporary name of a run has the same process id, and
// the serial number tells them apart. The name is kept short so that it
// fits wherever the final name does.
std::string next_temp_name(const char *path) {
    static unsigned serial = 0;
    return std::string(path, path_tail(path)) + ".tilecut-" + std::to_string(process_id()) + "-" +
           std::to_string(serial++) + ".tmp";
}

// A temporary name for a file made by make(name), which fails with EEXIST
// when the name is taken (by another program's file). Empty when no name
// could be had, with errno set.
template <typename Make>
std::string temp_beside(const char *path, Make make) {
    for (unsigned tries = 0; tries < 100; tries++) {
        std::string name = next_temp_name(path);
        if (make(name))
            return name;
        if (errno != EEXIST)
            break;
    }
    return std::string();
}

// The earlier file at an output's path, kept under a temporary name until
// both outputs are in place, so that a refused commit can put it back.
struct Earlier {
    std::string keep;  // where it is kept; empty when there was none
    int slot = -1;
};

// Keeps the file at path, if there is one, under a second name, while path
// goes on naming it until the new output replaces it with one rename: at
// every moment path is the earlier file or the new one. The second name is
// a hard link; where the file system has none (vfat, exFAT) or refuses
// one (a file of another user, under protected hard links), a copy. False,
// with errno set, when it can be neither; then *stray names what is left
// of a copy that could not be removed (with *stray_errno the reason).
bool keep_earlier(const char *path, Earlier *e, std::string *stray, int *stray_errno) {
    bool none = false;
    e->keep = temp_beside(path, [&](const std::string &name) {
        if (link_file(path, name.c_str()))
            return true;
        if (errno == EEXIST)
            return false;
        // A link that says there is no file is taken at its word only
        // where the path is missing when looked at again: the earlier
        // file must not go unkept on one wrong answer.
        if (errno == ENOENT) {
            bool present = true;
            if (!path_present(path, &present))
                return false;
            if (!present) {
                none = true;
                errno = ENOENT;
                return false;
            }
        }
        bool made = false;
        if (copy_file(path, name.c_str(), &made))
            return true;
        const int why = errno;
        if (made && !remove_file(name.c_str())) {
            *stray = name;
            *stray_errno = errno;
        }
        errno = why;
        return false;
    });
    if (!e->keep.empty())
        e->slot = track_temp(e->keep.c_str());
    return !e->keep.empty() || none;
}

// The folder of path, as a message names it.
std::string folder_of(const char *path) {
    const std::string dir(path, path_tail(path));
    return dir.empty() ? std::string(".") : dir;
}

}  // namespace

OutFile::~OutFile() {
    std::string ignored;
    out_discard(this, &ignored);
}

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
        out_discard(out, err);
        return false;
    }
    return true;
}

bool out_close(OutFile *out, std::string *err) {
    FILE *fp = out->fp;
    out->fp = nullptr;
    errno = 0;
    // On the disk before it takes the output's name: after a crash, the
    // output is the earlier file or the whole new one, never an empty one.
    bool ok = std::fflush(fp) == 0 && !std::ferror(fp) && sync_file(fp);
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
    std::string stray;
    int stray_errno = 0;
    if (!keep_earlier(first->path, &earlier, &stray, &stray_errno)) {
        fail_errno(err, "cannot write", first->path);
        if (stray.empty())
            return false;
        const std::string why = *err;
        return fail(err, "%s; cannot remove %s: %s", why.c_str(), stray.c_str(),
                    std::strerror(stray_errno));
    }

    // Once the first rename is done, nothing allocates until the folder
    // holds a whole pair again: running out of memory half way would
    // leave a new header beside an old source. The errors are kept, and
    // the message made at the end.
    int commit_errno = 0;  // why a rename failed
    OutFile *refused = nullptr;
    if (!replace_file(first->tmp.c_str(), first->path)) {
        commit_errno = errno;
        refused = first;
    } else {
        untrack_temp(first->slot);
        first->tmp.clear();
        if (!replace_file(second->tmp.c_str(), second->path)) {
            commit_errno = errno;
            refused = second;
        } else {
            untrack_temp(second->slot);
            second->tmp.clear();
        }
    }

    // After a refused rename, the first output's path goes back to what it
    // was: the earlier file, or none. While the first output is not in
    // place, the path still holds the earlier file.
    const bool first_in_place = first->tmp.empty();
    bool kept = !earlier.keep.empty();  // the temporary name still holds the earlier file
    int back_errno = 0;
    bool back = true;
    if (refused && first_in_place) {
        if (kept) {
            back = replace_file(earlier.keep.c_str(), first->path);
            kept = !back;
        } else {
            back = remove_file(first->path);
        }
        if (!back)
            back_errno = errno;
    }
    // The earlier file's second name, where it is not needed any more.
    int keep_errno = 0;
    if (kept && back) {
        if (remove_file(earlier.keep.c_str()))
            kept = false;
        else
            keep_errno = errno;
    }
    // A kept file that could not be put back is the earlier output's only
    // copy, named in the message: an interrupt must not remove it from now
    // on. One that only could not be removed is left for an interrupt to
    // try again.
    if (!(kept && back))
        untrack_temp(earlier.slot);
    // Renames and removals on the disk, so that a crash cannot undo them
    // in part. After a refused rename, a failure here changes nothing the
    // message could say.
    const bool synced = sync_folder(first->path);
    const int sync_errno = errno;

    if (refused) {
        errno = commit_errno;
        fail_errno(err, "cannot write", refused->path);
        const std::string why = *err;
        if (!back && kept)
            return fail(err, "%s; %s is the new one, and the earlier %s is kept as %s (cannot put it back: %s)",
                        why.c_str(), first->path, first->path, earlier.keep.c_str(),
                        std::strerror(back_errno));
        if (!back)
            return fail(err, "%s; the new %s is left in place (cannot remove it: %s)", why.c_str(),
                        first->path, std::strerror(back_errno));
        if (kept)
            return fail(err, "%s; cannot remove %s, a copy of the earlier %s: %s", why.c_str(),
                        earlier.keep.c_str(), first->path, std::strerror(keep_errno));
        return false;
    }
    if (kept)
        return fail(err, "cannot remove %s, a copy of the earlier %s: %s; %s and %s are new",
                    earlier.keep.c_str(), first->path, std::strerror(keep_errno), second->path,
                    first->path);
    if (!synced)
        return fail(err, "cannot write folder %s to disk: %s; %s and %s are new",
                    folder_of(first->path).c_str(), std::strerror(sync_errno), second->path,
                    first->path);
    return true;
}

bool out_discard(OutFile *out, std::string *err) {
    if (out->fp) {
        std::fclose(out->fp);
        out->fp = nullptr;
    }
    if (out->tmp.empty())
        return true;
    if (!remove_file(out->tmp.c_str())) {
        const int e = errno;
        const std::string why = *err;
        // The interrupt handler still knows the name, and tries again.
        return fail(err, "%s; cannot remove %s: %s", why.c_str(), out->tmp.c_str(),
                    std::strerror(e));
    }
    untrack_temp(out->slot);
    out->slot = -1;
    out->tmp.clear();
    return true;
}
