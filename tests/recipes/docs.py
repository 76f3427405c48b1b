#!/usr/bin/env python3
"""Turns the fenced blocks of a README or guide into a shell script, as
doc/testing.md ("Commands and snippets in the docs") says they run:

    docs.py DOC PREFIX SCRIPT NEEDS

A block's kind is told by the paragraph just above it: a mark
"<!-- file: PATH -->" or "<!-- excerpt: PATH -->" (checked elsewhere,
by run.sh readme), "<!-- run: newcomer -->" (run by run.sh newcomer),
"<!-- write: NAME -->" (a file written into the shell's folder), a
paragraph starting "*Not run by the tests:*" (only to be read), or none
above a ```sh block: commands, run. SCRIPT gets the commands and the
writes in order, /usr/local standing for PREFIX, each command line
stopping the script when it fails; NEEDS the programs named by
"<!-- needs: PROGRAM... -->" lines, one a line. Exits 1 naming each
block of no kind.

    docs.py --update SOURCE_DIR DOC...

writes each block marked "file" or "excerpt" in the DOCs again from the
file it quotes, for after a change to a quoted file (run.sh readme
checks that they are equal).
"""
import os
import re
import sys

READ_ONLY = "*Not run by the tests:*"


def quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


def excerpt(path):
    """The lines of path between its "screen: begin" and "screen: end"
    comments, less four spaces of indentation."""
    lines, on = [], False
    for line in open(path, encoding="utf-8").read().split("\n"):
        if "screen: end" in line:
            break
        if on:
            lines.append(line[4:] if line.startswith("    ") else line)
        if "screen: begin" in line:
            on = True
    return lines


def update(src, docs):
    for doc in docs:
        lines = open(doc, encoding="utf-8").read().split("\n")
        out, i = [], 0
        while i < len(lines):
            out.append(lines[i])
            mark = re.match(r"^<!-- (file|excerpt): (.*) -->$", lines[i])
            if mark and i + 1 < len(lines) and lines[i + 1].startswith("```"):
                end = i + 2
                while end < len(lines) and not lines[end].startswith("```"):
                    end += 1
                path = os.path.join(src, mark.group(2))
                if mark.group(1) == "file":
                    body = open(path, encoding="utf-8").read().split("\n")
                    if body and body[-1] == "":
                        body.pop()
                else:
                    body = excerpt(path)
                out += [lines[i + 1]] + body
                i = end
                continue
            i += 1
        open(doc, "w", encoding="utf-8").write("\n".join(out))
    return 0


def main(argv):
    if len(argv) > 2 and argv[1] == "--update":
        return update(argv[2], argv[3:])
    if len(argv) != 5:
        sys.exit(__doc__)
    doc, prefix, script_path, needs_path = argv[1:]
    lines = open(doc, encoding="utf-8").read().split("\n")
    script = ["# The commands and files of %s, in order." % doc]
    needs, errors = [], []
    last = para = None          # the last non-blank line, and its paragraph's first
    i = 0
    while i < len(lines):
        line = lines[i]
        m = re.match(r"^<!-- needs: (.*) -->$", line)
        if m:
            needs += m.group(1).split()
        fence = re.match(r"^```(\S*)\s*$", line)
        if not fence:
            if not line.strip():
                para = None
            else:
                last = line
                para = para or line
            i += 1
            continue
        info, start = fence.group(1), i + 1
        end = start
        while end < len(lines) and not lines[end].startswith("```"):
            end += 1
        if end == len(lines):
            errors.append("%s:%d: a block that is never closed" % (doc, i + 1))
            break
        body = lines[start:end]
        where = "%s:%d" % (doc, i + 1)
        mark = re.match(r"^<!-- (file|excerpt|write|run): (.*) -->$", last or "")
        if mark and mark.group(1) in ("file", "excerpt"):
            pass
        elif mark and mark.group(1) == "run" and mark.group(2) == "newcomer" and info == "sh":
            pass
        elif mark and mark.group(1) == "write":
            script.append("# %s: %s" % (where, mark.group(2)))
            script.append("cat >%s <<'TILECUT_SNIPPET_END'" % quote(mark.group(2)))
            script += [l.replace("/usr/local", prefix) for l in body]
            script.append("TILECUT_SNIPPET_END")
        elif (para or "").startswith(READ_ONLY):
            pass
        elif info == "sh" and not mark:
            for n, command in enumerate(body, start + 1):
                if not command.strip() or command.lstrip().startswith("#"):
                    continue
                script.append("printf '%%s\\n' %s" % quote("$ " + command))
                script.append("%s || { echo %s >&2; exit 1; }"
                              % (command.replace("/usr/local", prefix),
                                 quote("%s:%d: the command failed: %s" % (doc, n, command))))
        else:
            errors.append("%s: a ```%s block of no kind: mark it as doc/testing.md says"
                          % (where, info))
        last = para = None
        i = end + 1
    for e in errors:
        print("docs.py: " + e, file=sys.stderr)
    open(script_path, "w").write("\n".join(script) + "\n")
    open(needs_path, "w").write("".join(n + "\n" for n in needs))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
