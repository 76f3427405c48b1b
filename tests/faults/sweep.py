#!/usr/bin/env python3
"""Fails the tool's steps one at a time, and some in pairs, and checks the
folder each run leaves:

    sweep.py TILECUT FAILALLOC_SO [syscalls|commit|alloc]

syscalls: the outputs are on the disk before they take their names, and
          the folder after; then each system call that the run makes after
          it starts (the loader's are left alone) fails in turn, at each
          time it is made, with each error of ERRORS, with and without an
          earlier pair of outputs in the folder (strace -e inject).
commit:   two calls of the commit fail together, every pair of them, also
          where the folder has no hard links and where it cannot refuse a
          rename onto an existing name.
alloc:    each allocation of the run fails in turn (FAILALLOC_SO, an
          LD_PRELOAD library that fails the Nth one).

After each run, either the run worked (status 0, nothing on standard
error, the new pair), or it failed (status 1, one line on standard error,
and the folder as the message says: the earlier pair, or no outputs where
there was none, unless the message says which outputs are new; every other
file in the folder named in the message). The map never changes. Exits 77
when strace cannot trace here (no ptrace), so that CTest shows it skipped.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ERRORS = ["ENOSPC", "EIO", "EPERM", "EACCES", "EROFS", "EXDEV", "EBUSY", "EDQUOT"]
# Calls that are not the run's own work with files: failing them only
# tests the C library.
NOT_FILE_CALLS = {"rt_sigaction", "rt_sigprocmask", "getpid", "exit_group", "brk", "mmap",
                  "munmap", "mprotect", "mremap", "madvise"}
# The first call the tool itself makes, in main.
START = re.compile(r"^rt_sigaction\(SIGXFSZ,")
CALL = re.compile(r"^(\w+)\(")
RECT_EARLIER = "0,0,4,4"
RECT_NEW = "8,5,18,3"

tool = os.path.abspath(sys.argv[1])
failalloc = os.path.abspath(sys.argv[2])
what = sys.argv[3] if len(sys.argv) > 3 else "syscalls"
problems = []
runs = 0


def map_bytes():
    # Runs of equal cells, so that a plain and a packed listing both differ
    # from rectangle to rectangle.
    return bytes((i // 3) % 64 for i in range(2048))


def run(folder, args, inject=(), env_extra=None, trace=None):
    """Runs the tool in folder, under strace when inject or trace asks."""
    global runs
    runs += 1
    cmd = [tool] + args
    if inject or trace:
        pre = ["strace", "-qq", "-o", trace or os.devnull]
        for fault in inject:
            pre += ["-e", "inject=" + fault]
        cmd = pre + cmd
    env = dict(os.environ)
    env.update(env_extra or {})
    p = subprocess.run(cmd, cwd=folder, capture_output=True, env=env)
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
        trace = os.path.join(tempfile.gettempdir(), "tilecut-sweep-%d.trace" % os.getpid())
        run(folder, ["m.map", "t", RECT_NEW], inject, trace=trace)
        shutil.rmtree(folder)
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

    def check(self, label, inject=(), env_extra=None):
        folder = self.fresh()
        status, err = run(folder, ["m.map", "t", RECT_NEW], inject, env_extra)
        found = self.judge(folder, status, err)
        if found:
            problems.append("%s (%s): %s; stderr %r" % (
                label, "earlier pair" if self.earlier else "no earlier pair", found, err))
        shutil.rmtree(folder)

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
        elif "t.h is missing" in err:
            states = [(self.old_c, None)]
        for want_c, want_h in states:
            if same_listing(c, want_c) and same_listing(h, want_h):
                return None
        return "the outputs are not what the message says"

    def close(self):
        shutil.rmtree(self.base)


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
    # The commit, as it runs where hard links work, where they do not,
    # and where a rename cannot refuse to replace.
    bases = [[], ["linkat:error=EPERM"], ["linkat:error=EPERM", "renameat2:error=EINVAL"]]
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


def main():
    if what != "alloc" and not can_trace():
        print("sweep.py: skipped: strace cannot trace here (no ptrace, or no strace)")
        return 77
    sweep = {"syscalls": sweep_syscalls, "commit": sweep_commit, "alloc": sweep_alloc}[what]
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
