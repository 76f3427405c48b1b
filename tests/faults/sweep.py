#!/usr/bin/env python3
"""Fails the tool's steps one at a time, and some in pairs, and checks the
folder each run leaves:

    sweep.py TILECUT FAILALLOC_SO [syscalls|commit|kills|checks|alloc|doubles]

syscalls: the outputs are on the disk before they take their names, and
          the folder after; then each system call that the run makes after
          it starts (the loader's are left alone) fails in turn, at each
          time it is made, with each error of ERRORS, with and without an
          earlier pair of outputs in the folder (strace -e inject).
commit:   two calls of the commit fail together, every pair of them, also
          where the folder has no hard links, or a link says wrongly that
          the earlier file is gone; and a SIGTERM on entry to each call of
          the commit, with each other call failing: the run gives its
          message, then ends by the signal.
kills:    the run is killed (SIGKILL) on entry to each of its calls, with
          hard links and where they are refused: the folder must hold
          both outputs, as the earlier pair, the new pair, or the new
          header beside the earlier source, and nothing else but the
          run's temporary files.
checks:   the checks that refuse a run (the map named as an output, under
          another name or a link; an output that is a folder) and the
          copy of an earlier file's mode, with each of the run's stat calls
          failing in turn: a check the system cannot answer refuses the
          run, and the map is never written, nor an earlier mode dropped.
          Also a file system that cannot change modes, the reason and
          the file that failed writes are reported with, and a map and
          an output whose names differ only in case where case counts,
          with each call of the checks failing in turn.
doubles:  the pairs of faults that once broke a run, each as it was
          found (DOUBLES).
alloc:    each allocation of the run fails in turn (FAILALLOC_SO, an
          LD_PRELOAD library that fails the Nth one), and each with every
          one after it; then the run starts under address-space limits
          from too small to start at all to enough.

After each run, either the run worked (status 0, nothing on standard
error, the new pair), or it failed (status 1, one line on standard error,
and the folder as the message says: the earlier pair, or no outputs where
there was none, unless the message says which outputs are new; every other
file in the folder named in the message). The map never changes, and an
earlier output that is there afterwards has its time. Exits 77
when strace cannot trace here (no ptrace), so that CTest shows it skipped.
"""
import os
import re
import resource
import shutil
import stat
import subprocess
import sys
import tempfile

ERRORS = ["ENOSPC", "EIO", "EPERM", "EACCES", "EROFS", "EXDEV", "EBUSY", "EDQUOT"]
# Calls that are not the run's own work with files: failing them only
# tests the C library.
NOT_FILE_CALLS = {"rt_sigaction", "rt_sigprocmask", "getpid", "exit_group", "brk", "mmap",
                  "munmap", "mprotect", "mremap", "madvise"}
# The calls that ask what is at a path or open file.
STAT_CALLS = {"newfstatat", "fstat", "stat", "lstat", "statx", "fstatat64"}
# The first call the tool itself makes, in main.
START = re.compile(r"^rt_sigaction\(SIGXFSZ,")
CALL = re.compile(r"^(\w+)\(")
RECT_EARLIER = "0,0,4,4"
RECT_NEW = "8,5,18,3"
# The modification time of an earlier pair: a copy of an earlier output
# that comes back with the time of the run would look new to a build tool.
EARLIER_TIME = 1577836800

tool = os.path.abspath(sys.argv[1])
failalloc = os.path.abspath(sys.argv[2])
what = sys.argv[3] if len(sys.argv) > 3 else "syscalls"
problems = []
runs = 0


def map_bytes():
    # Runs of equal cells, so that a plain and a packed listing both differ
    # from rectangle to rectangle.
    return bytes((i // 3) % 64 for i in range(2048))


def run(folder, args, inject=(), env_extra=None, trace=None, limits=()):
    """Runs the tool in folder, under strace when inject or trace asks,
    with the umask 022 and the resource limits given as (which, value)."""
    global runs
    runs += 1
    cmd = [tool] + args
    if inject or trace:
        pre = ["strace", "-qq", "-s", "4096", "-o", trace or os.devnull]
        for fault in inject:
            pre += ["-e", "inject=" + fault]
        cmd = pre + cmd
    env = dict(os.environ)
    env.update(env_extra or {})

    def child():
        os.umask(0o22)
        for which, value in limits:
            resource.setrlimit(which, (value, value))

    p = subprocess.run(cmd, cwd=folder, capture_output=True, env=env, preexec_fn=child)
    return p.returncode, p.stderr.decode("utf-8", "replace")


def pair(folder):
    """The outputs and the other files of a folder (the map aside)."""
    files = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            files[name] = f.read()
    return files.pop("t.c", None), files.pop("t.h", None), files


def time_line(text):
    return text.split(b"\n")[2] if text else None


def same_listing(a, b):
    """Equal but for the time of the run in the comment block."""
    if a is None or b is None:
        return a is b
    la, lb = a.split(b"\n"), b.split(b"\n")
    return len(la) == len(lb) and la[:2] + la[3:] == lb[:2] + lb[3:]


class Scenario:
    def __init__(self, earlier):
        self.earlier = earlier
        self.base = tempfile.mkdtemp(prefix="tilecut-sweep-")
        self.map = map_bytes()
        with open(os.path.join(self.base, "m.map"), "wb") as f:
            f.write(self.map)
        # The new pair, as an undisturbed run writes it.
        status, err = run(self.base, ["m.map", "t", RECT_NEW])
        assert status == 0 and not err, err
        self.new_c, self.new_h, _ = pair(self.base)
        self.old_c = self.old_h = None
        if earlier:
            status, err = run(self.base, ["m.map", "t", RECT_EARLIER])
            assert status == 0 and not err, err
            self.old_c, self.old_h, _ = pair(self.base)
            for name in ("t.c", "t.h"):
                os.utime(os.path.join(self.base, name), (EARLIER_TIME, EARLIER_TIME))
        else:
            for name in ("t.c", "t.h"):
                os.remove(os.path.join(self.base, name))

    def fresh(self):
        folder = tempfile.mkdtemp(prefix="tilecut-run-")
        os.rmdir(folder)
        shutil.copytree(self.base, folder, copy_function=shutil.copy2)
        return folder

    def calls(self, inject=()):
        """The run's calls, in order, from its start: (name, n) where n
        counts that name's calls from the start of the process."""
        folder = self.fresh()
        order = traced_calls(folder, ["m.map", "t", RECT_NEW], inject)
        shutil.rmtree(folder)
        return order

    def check(self, label, inject=(), env_extra=None, limits=(), signalled=False):
        """With signalled, the run may be sent SIGTERM in its commit: then
        it ends by the signal once it has given its message, if it has
        one, and the folder is judged as that of a run that ended by
        itself (a run the signal never reached ends by itself)."""
        folder = self.fresh()
        status, err = run(folder, ["m.map", "t", RECT_NEW], inject, env_extra, limits=limits)
        if signalled and status == -15:
            status = 1 if err else 0
        found = self.judge(folder, status, err)
        if found and signalled and status == 0:
            status = 1  # or a failed run whose message was lost
        if found and status == 1 and not err and any(f.startswith("write:") for f in inject):
            # The failed write may have been the message's own: again, with
            # the message read from the trace.
            shutil.rmtree(folder)
            folder = self.fresh()
            message = self.lost_message(folder, inject)
            if message is not None:
                found = self.judge(folder, status, message)
        if found:
            problems.append("%s (%s): %s; stderr %r" % (
                label, "earlier pair" if self.earlier else "no earlier pair", found, err))
        shutil.rmtree(folder)

    def lost_message(self, folder, inject):
        """The message of a run whose write of it to standard error was
        made to fail, or None when none was."""
        trace = os.path.join(tempfile.gettempdir(), "tilecut-lost-%d.trace" % os.getpid())
        run(folder, ["m.map", "t", RECT_NEW], inject, trace=trace)
        message = None
        with open(trace) as f:
            for line in f:
                m = re.match(r'^write\(2, "(tilecut: .*)", \d+\) = -1 .*\(INJECTED\)$', line)
                if m:
                    message = m.group(1).encode().decode("unicode_escape")
        os.remove(trace)
        return message

    def check_killed(self, label, inject):
        """A run killed outright leaves both outputs, each the earlier file
        or the new one, though not the new source beside the earlier
        header; the files it leaves besides are its temporary files."""
        folder = self.fresh()
        status, err = run(folder, ["m.map", "t", RECT_NEW], inject)
        found = self.judge(folder, status, err) if status in (0, 1) else None
        if status not in (0, 1):
            c, h, others = pair(folder)
            if others.pop("m.map", None) != self.map:
                found = "the map changed"
            elif not any(same_listing(c, want_c) and same_listing(h, want_h) for want_c, want_h in
                         [(self.old_c, self.old_h), (self.old_c, self.new_h), (self.new_c, self.new_h)]):
                found = "the outputs are %s and %s" % (self.which(c, "c"), self.which(h, "h"))
            elif any(not re.match(r"^\.tilecut-\d+-\d+\.tmp$", name) for name in others):
                found = "%s left" % sorted(others)
        if found:
            problems.append("%s (%s): %s; status %d, stderr %r" % (
                label, "earlier pair" if self.earlier else "no earlier pair", found, status, err))
        shutil.rmtree(folder)

    def which(self, text, suffix):
        if text is None:
            return "no t." + suffix
        for what, want in (("earlier", getattr(self, "old_" + suffix)),
                           ("new", getattr(self, "new_" + suffix))):
            if want is not None and same_listing(text, want):
                return "the %s t.%s" % (what, suffix)
        return "a broken t." + suffix

    def judge(self, folder, status, err):
        c, h, others = pair(folder)
        if others.pop("m.map", None) != self.map:
            return "the map changed"
        if status == 0:
            if err:
                return "status 0 with a message"
            if others:
                return "status 0, and %s left" % sorted(others)
            if not (same_listing(c, self.new_c) and same_listing(h, self.new_h)):
                return "status 0 without the new pair"
            if time_line(c) != time_line(h):
                return "the outputs are of two runs"
            return None
        if status != 1:
            return "status %d" % status
        if not err.startswith("tilecut: ") or err.count("\n") != 1 or not err.endswith("\n"):
            return "not one line of message"
        for name in others:
            if name not in err:
                return "%s left and not named" % name
        kept = re.search(r"the earlier t\.h is kept as (\S+) ", err)
        if kept and others.get(kept.group(1)) != self.old_h:
            return "the kept earlier header is not the earlier one"
        states = [(self.old_c, self.old_h)]
        if err.endswith("t.c and t.h are new\n"):
            states = [(self.new_c, self.new_h)]
        elif "the new t.h is left in place" in err or "t.h is the new one" in err:
            states = [(self.old_c, self.new_h)]
        for want_c, want_h in states:
            if same_listing(c, want_c) and same_listing(h, want_h):
                return self.earlier_times(folder)
        return "the outputs are not what the message says"

    def earlier_times(self, folder):
        """An earlier output left in place, or put back, keeps its time."""
        for name in ("t.c", "t.h"):
            path = os.path.join(folder, name)
            if not os.path.exists(path):
                continue
            with open(path, "rb") as f:
                earlier = same_listing(f.read(), getattr(self, "old_" + name[-1]))
            if earlier and os.stat(path).st_mtime != EARLIER_TIME:
                return "the earlier %s is there with another time" % name
        return None

    def close(self):
        shutil.rmtree(self.base)


def traced_calls(folder, args, inject=()):
    """The calls of a run in folder, in order, from its start: (name, n)
    where n counts that name's calls from the start of the process."""
    trace = os.path.join(tempfile.gettempdir(), "tilecut-sweep-%d.trace" % os.getpid())
    run(folder, args, inject, trace=trace)
    seen = {}
    order = []
    started = False
    with open(trace) as f:
        for line in f:
            m = CALL.match(line)
            if not m:
                continue
            started = started or bool(START.match(line))
            name = m.group(1)
            seen[name] = seen.get(name, 0) + 1
            if started and name not in NOT_FILE_CALLS:
                order.append((name, seen[name]))
    os.remove(trace)
    return order


def can_trace():
    try:
        p = subprocess.run(["strace", "-qq", "-o", os.devnull, "true"], capture_output=True)
    except OSError:
        return False
    return p.returncode == 0


def check_durable(s):
    """Each temporary file is written through to the disk before it is
    renamed into place, and the folder after the last rename or removal:
    otherwise a crash can leave empty outputs, or the earlier ones lost."""
    folder = s.fresh()
    trace = os.path.join(tempfile.gettempdir(), "tilecut-sync-%d.trace" % os.getpid())
    pre = ["strace", "-y", "-qq", "-o", trace,
           "-e", "trace=fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat"]
    subprocess.run(pre + [tool, "m.map", "t", RECT_NEW], cwd=folder, capture_output=True)
    synced = set()
    changed = False
    with open(trace) as f:
        for line in f:
            m = re.match(r"f(?:data)?sync\(\d+<(.*)>\)", line)
            if m:
                synced.add(os.path.realpath(m.group(1)))
                if os.path.realpath(m.group(1)) == os.path.realpath(folder):
                    changed = False
                continue
            m = re.match(r'rename\w*\((?:AT_FDCWD, )?"([^"]+)"', line)
            if m and os.path.realpath(os.path.join(folder, m.group(1))) not in synced:
                problems.append("%s is renamed into place before it is on the disk" % m.group(1))
            changed = True
    os.remove(trace)
    shutil.rmtree(folder)
    if changed:
        problems.append("the folder is not written to the disk after the outputs are renamed")


def sweep_syscalls(s):
    check_durable(s)
    for name, n in s.calls():
        for error in ERRORS:
            s.check("%s #%d fails with %s" % (name, n, error), ["%s:error=%s:when=%d" % (name, error, n)])


def sweep_commit(s):
    # The commit, as it runs where hard links work, where they do not, and
    # where a link says wrongly that the earlier file is gone.
    bases = [[], ["linkat:error=EPERM"], ["linkat:error=ENOENT"]]
    for base in bases:
        order = s.calls(base)
        names = [name for name, _ in order]
        first = names.index("linkat") if "linkat" in names else 0
        commit = [c for c in order[first:] if not any(b.startswith(c[0] + ":") for b in base)]
        for i, (a, na) in enumerate(commit):
            for b, nb in commit[i + 1:]:
                if a == b:
                    if nb != na + 1:
                        continue  # strace takes one range a call
                    faults = ["%s:error=EIO:when=%d..%d" % (a, na, nb)]
                else:
                    faults = ["%s:error=EIO:when=%d" % (a, na), "%s:error=EIO:when=%d" % (b, nb)]
                s.check("%s; %s #%d and %s #%d fail" % (base or "links", a, na, b, nb), base + faults)
        # A signal on entry to one call of the commit, and another call
        # failing, before or after it.
        for a, na in commit:
            for b, nb in commit:
                if a != b:
                    s.check("%s; SIGTERM on %s #%d, %s #%d fails" % (base or "links", a, na, b, nb),
                            base + ["%s:signal=SIGTERM:when=%d" % (a, na), "%s:error=EIO:when=%d" % (b, nb)],
                            signalled=True)


# Hard links refused, as on vfat or exFAT (EPERM) or, for a file of
# another user, under fs.protected_hardlinks.
NO_LINKS = "linkat:error=EPERM"


def sweep_kills(s):
    for base in [[], [NO_LINKS]]:
        for name, n in s.calls(base):
            kill = "signal=SIGKILL:when=%d" % n
            inject = [NO_LINKS + ":" + kill if name == "linkat" and base else "%s:%s" % (name, kill)]
            inject += [b for b in base if not b.startswith(name + ":")]
            s.check_killed("%s; killed on %s #%d" % (base or "links", name, n), inject)


def folder_state(folder):
    """Every entry of a folder: a file's mode and bytes, a link's target,
    or a folder's entries."""
    state = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        st = os.lstat(path)
        if stat.S_ISLNK(st.st_mode):
            state[name] = ("link", os.readlink(path))
        elif stat.S_ISDIR(st.st_mode):
            state[name] = ("folder", tuple(sorted(os.listdir(path))))
        else:
            with open(path, "rb") as f:
                state[name] = ("file", oct(st.st_mode & 0o7777), f.read())
    return state


def one_line(err):
    return err.startswith("tilecut: ") and err.count("\n") == 1 and err.endswith("\n")


def stat_calls(folder, args, inject=()):
    return [c for c in traced_calls(folder, args, inject) if c[0] in STAT_CALLS]


def new_folder(setup):
    folder = tempfile.mkdtemp(prefix="tilecut-check-")
    with open(os.path.join(folder, "m.map"), "wb") as f:
        f.write(map_bytes())
    setup(folder)
    return folder


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def earlier_pair(mode):
    def setup(folder):
        status, err = run(folder, ["m.map", "t", RECT_EARLIER])
        assert status == 0 and not err, err
        for name in ("t.c", "t.h"):
            os.chmod(os.path.join(folder, name), mode)
    return setup


# Runs the checks refuse: the setup, the arguments, the message.
REFUSALS = [
    ("the map named as an output", lambda d: write(d, "t.c", map_bytes()),
     ["t.c", "t", RECT_NEW], "map file t.c is the same file as output t.c"),
    ("an output a symbolic link to the map", lambda d: os.symlink("m.map", os.path.join(d, "t.c")),
     ["m.map", "t", RECT_NEW], "map file m.map is the same file as output t.c"),
    ("an output a hard link of the map",
     lambda d: os.link(os.path.join(d, "m.map"), os.path.join(d, "t.h")),
     ["m.map", "t", RECT_NEW], "map file m.map is the same file as output t.h"),
    ("an output that is a folder", lambda d: os.mkdir(os.path.join(d, "t.c")),
     ["m.map", "t", RECT_NEW], "cannot write t.c: Is a directory"),
]


def check_refusals():
    """Undisturbed, each run is refused with its message; with any stat
    call failing, it is refused all the same (status 1, one line), and
    the folder is as it was."""
    for what, setup, args, message in REFUSALS:
        folder = new_folder(setup)
        before = folder_state(folder)
        status, err = run(folder, args)
        if (status, err) != (1, "tilecut: %s\n" % message):
            problems.append("%s: status %d, stderr %r" % (what, status, err))
        for name, n in stat_calls(folder, args):
            for error in ("EIO", "EACCES", "ENOMEM"):
                status, err = run(folder, args, ["%s:error=%s:when=%d" % (name, error, n)])
                if status != 1 or not one_line(err) or folder_state(folder) != before:
                    problems.append("%s, %s #%d fails with %s: status %d, stderr %r%s" % (
                        what, name, n, error, status, err,
                        "" if folder_state(folder) == before else ", and the folder changed"))
                    before = folder_state(folder)
        shutil.rmtree(folder)


def new_pair_of(setup, args):
    folder = new_folder(setup)
    status, err = run(folder, args)
    assert status == 0 and not err, err
    c, h, _ = pair(folder)
    shutil.rmtree(folder)
    return c, h


def check_modes():
    """An earlier pair's mode is kept, whichever stat call fails (the run
    is refused then, changing nothing), with hard links and without. A
    file system that cannot change modes refuses only a run that would
    need to."""
    args = ["m.map", "t", RECT_NEW]
    new_c, new_h = new_pair_of(lambda d: None, args)
    for base in [[], [NO_LINKS]]:
        folder = new_folder(earlier_pair(0o400))
        before = folder_state(folder)

        def copy():
            work = tempfile.mkdtemp(prefix="tilecut-mode-")
            os.rmdir(work)
            shutil.copytree(folder, work, copy_function=shutil.copy2)
            return work

        probe = copy()
        calls = stat_calls(probe, args, base)
        shutil.rmtree(probe)
        for name, n in calls:
            work = copy()
            status, err = run(work, args, base + ["%s:error=EIO:when=%d" % (name, n)])
            after = folder_state(work)
            modes = [after.get(f, (None, None))[1] for f in ("t.c", "t.h")]
            c, h, _ = pair(work)
            label = "%s; %s #%d fails over a 0400 pair" % (base or "links", name, n)
            if status == 0 and (err or modes != ["0o400", "0o400"] or
                                not (same_listing(c, new_c) and same_listing(h, new_h))):
                problems.append("%s: status 0, modes %s, stderr %r" % (label, modes, err))
            elif status != 0 and (status != 1 or not one_line(err) or after != before):
                problems.append("%s: status %d, stderr %r, folder %s" % (
                    label, status, err, "as it was" if after == before else "changed"))
            shutil.rmtree(work)
        shutil.rmtree(folder)
        # Modes that cannot be changed (a FUSE vfat says ENOSYS; others
        # EPERM): a pair that has the mode a new file gets is replaced, one
        # that has another is not.
        for error in ("ENOSYS", "EPERM"):
            for mode, want in ((0o644, None), (0o400, "cannot create t.h: " + os.strerror(
                    getattr(__import__("errno"), error)))):
                folder = new_folder(earlier_pair(mode))
                before = folder_state(folder)
                status, err = run(folder, args, base + ["fchmod:error=" + error])
                label = "%s; fchmod fails with %s over a %s pair" % (base or "links", error, oct(mode))
                if want is None:
                    after = folder_state(folder)
                    if status != 0 or err or set(after) != {"m.map", "t.c", "t.h"} or \
                            after["t.h"][1] != oct(mode):
                        problems.append("%s: status %d, stderr %r, left %s" % (
                            label, status, err, sorted(after)))
                elif (status, err) != (1, "tilecut: %s\n" % want) or folder_state(folder) != before:
                    problems.append("%s: status %d, stderr %r" % (label, status, err))
                shutil.rmtree(folder)


def check_reasons():
    """A failed write is reported with the reason the system gave and the
    name of the file it was for, also where it fails inside the listing
    with nothing left to flush at the end (a rectangle of empty rows);
    so is a map that cannot be opened for want of memory."""
    rows = "0,0,0,100000"
    args = ["m.map", "t", rows]
    probe = new_folder(lambda d: None)
    writes = [n for name, n in traced_calls(probe, args) if name == "write"]
    syncs = [n for name, n in traced_calls(probe, args) if name == "fsync"]
    opens = [n for name, n in traced_calls(probe, args) if name == "openat"]
    shutil.rmtree(probe)
    # The header is written first, whole, then the source.
    cases = [
        ("a file-size limit of 8 KB", [], [(resource.RLIMIT_FSIZE, 8192)],
         "cannot write t.c: File too large"),
        ("a file-size limit of 0", [], [(resource.RLIMIT_FSIZE, 0)],
         "cannot write t.h: File too large"),
        ("a full disk at the header", ["write:error=ENOSPC:when=%d" % writes[0]], [],
         "cannot write t.h: No space left on device"),
        ("a full disk in the listing", ["write:error=ENOSPC:when=%d" % writes[1]], [],
         "cannot write t.c: No space left on device"),
        ("a quota at the header's flush", ["fsync:error=EDQUOT:when=%d" % syncs[0]], [],
         "cannot write t.h: Disk quota exceeded"),
        ("a quota at the source's flush", ["fsync:error=EDQUOT:when=%d" % syncs[1]], [],
         "cannot write t.c: Disk quota exceeded"),
        # The system's reason, not the tool's "out of memory".
        ("no memory to open the map", ["openat:error=ENOMEM:when=%d" % opens[0]], [],
         "cannot open m.map: Cannot allocate memory"),
    ]
    for what, inject, limits, message in cases:
        for setup in (lambda d: None, earlier_pair(0o644)):
            folder = new_folder(setup)
            before = folder_state(folder)
            status, err = run(folder, args, inject, limits=limits)
            if (status, err) != (1, "tilecut: %s\n" % message) or folder_state(folder) != before:
                problems.append("%s: status %d, stderr %r" % (what, status, err))
            shutil.rmtree(folder)


def check_case_probe():
    """Where case counts, a map and an output whose names differ only in
    case are two files, told apart by the folder that holds both names.
    With each call made before the first temporary file failing in turn,
    the run works or is refused; the map is never written."""
    args = ["Sub/M.c", "sub/m", RECT_NEW]

    def setup(folder):
        for sub in ("Sub", "sub"):
            os.mkdir(os.path.join(folder, sub))
        write(folder, "Sub/M.c", map_bytes())
        write(folder, "sub/m.c", b"earlier source")
    probe = new_folder(setup)
    trace = os.path.join(tempfile.gettempdir(), "tilecut-probe-%d.trace" % os.getpid())
    status, err = run(probe, args, trace=trace)
    if (status, err) != (0, ""):
        problems.append("names that differ in case where case counts: status %d, stderr %r" % (
            status, err))
    seen = {}
    calls = []
    started = False
    with open(trace) as f:
        for line in f:
            m = CALL.match(line)
            if not m:
                continue
            if "O_EXCL" in line:
                break
            started = started or bool(START.match(line))
            seen[m.group(1)] = seen.get(m.group(1), 0) + 1
            if started and m.group(1) not in NOT_FILE_CALLS:
                calls.append((m.group(1), seen[m.group(1)]))
    os.remove(trace)
    shutil.rmtree(probe)
    for name, n in calls:
        for error in ("EIO", "EACCES", "ENOENT"):
            folder = new_folder(setup)
            before = folder_state(os.path.join(folder, "Sub"))
            status, err = run(folder, args, ["%s:error=%s:when=%d" % (name, error, n)])
            if folder_state(os.path.join(folder, "Sub")) != before or \
                    not ((status, err) == (0, "") or (status == 1 and one_line(err))):
                problems.append("names that differ in case, %s #%d fails with %s: status %d, "
                                "stderr %r" % (name, n, error, status, err))
            shutil.rmtree(folder)


def sweep_checks():
    check_refusals()
    check_case_probe()
    check_modes()
    check_reasons()


# The pairs of faults that once broke a run: what they did, and the faults.
DOUBLES = [
    # A link that says the earlier header is not there, though the check
    # before it saw it, and then the source refused its name: the header
    # was removed with the new one.
    ("a link that finds no file, then a refused rename",
     ["linkat:error=ENOENT", "rename:error=EBUSY:when=2"]),
    # With links refused, a copy of the earlier header whose time could not
    # be set came back, after a refused rename, stamped with the run's.
    ("links refused, a time that cannot be set, then a refused rename",
     ["linkat:error=EPERM", "utimensat:error=EIO", "rename:error=EBUSY:when=2"]),
    # A signal in the commit, and every removal failing: the run ended by
    # the signal before its message named the copy it could not remove.
    ("a signal in the commit, and removals that fail",
     ["linkat:signal=TERM", "unlink:error=EIO"]),
]


def sweep_doubles(s):
    """Each pair of DOUBLES over the scenario, judged as any run."""
    for what, inject in DOUBLES:
        s.check(what, inject, signalled=any(":signal=" in f for f in inject))


def sweep_alloc(s):
    count_file = os.path.join(tempfile.gettempdir(), "tilecut-allocs-%d" % os.getpid())
    folder = s.fresh()
    env = {"LD_PRELOAD": failalloc, "TILECUT_FAIL_ALLOC": "0", "TILECUT_ALLOC_COUNT": count_file}
    run(folder, ["m.map", "t", RECT_NEW], env_extra=env)
    shutil.rmtree(folder)
    with open(count_file) as f:
        total = int(f.read())
    os.remove(count_file)
    if total == 0:
        problems.append("the allocation shim saw no allocation")
    for n in range(1, total + 1):
        s.check("allocation #%d fails" % n,
                env_extra={"LD_PRELOAD": failalloc, "TILECUT_FAIL_ALLOC": str(n)})
        # No memory from here on: not even for the exception that says so.
        s.check("allocation #%d and every one after it fail" % n,
                env_extra={"LD_PRELOAD": failalloc, "TILECUT_FAIL_ALLOC": str(n),
                           "TILECUT_FAIL_ALLOC_ON": "1"})
    # Address-space limits from too small for the loader to map the C
    # library to enough for the whole run: the process does not start
    # (the loader says so, status 127), or the run fails as it should, or
    # it works.
    started = 0
    for kb in range(1024, 8192, 32):
        folder = s.fresh()
        status, err = run(folder, ["m.map", "t", RECT_NEW], limits=[(resource.RLIMIT_AS, kb * 1024)])
        # The loader's own messages, before tilecut's main.
        if status == 127 and not err.startswith("tilecut"):
            found = None if pair(folder)[2].get("m.map") == s.map and \
                len(os.listdir(folder)) == len(os.listdir(s.base)) else "the folder changed"
        else:
            started += 1
            found = s.judge(folder, status, err)
        if found:
            problems.append("an address-space limit of %d KB: %s; status %d, stderr %r" % (
                kb, found, status, err))
        shutil.rmtree(folder)
    if started == 0:
        problems.append("the run started under none of the address-space limits")


def main():
    if what != "alloc" and not can_trace():
        print("sweep.py: skipped: strace cannot trace here (no ptrace, or no strace)")
        return 77
    if what == "checks":
        sweep_checks()
    else:
        sweep = {"syscalls": sweep_syscalls, "commit": sweep_commit, "kills": sweep_kills,
                 "alloc": sweep_alloc, "doubles": sweep_doubles}[what]
        for earlier in (True, False):
            s = Scenario(earlier)
            try:
                sweep(s)
            finally:
                s.close()
    for p in problems:
        print(p)
    print("sweep.py: %s: %d runs, %d problems" % (what, runs, len(problems)))
    return 1 if problems else 0


sys.exit(main())
