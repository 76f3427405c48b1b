#!/usr/bin/env python3
"""Times the Z80 stream entries in sz80 on every ending a call can have,
for the budgets of doc/z80.md: after single-cell runs, each sequence of
packed bytes with runs of 1 to 4 (4 bytes at a call's end, 3 where a
call of 132 or more is split after 124 cells), the call ending at each
cell of the last, from a fresh byte and from each resumed cut run (1 to
3 cells left). Called by decoders_z80.sh:

    decoders_z80_endings.py [--msx] OBJ ENTRY:a:b:c ...
    decoders_z80_endings.py [--msx] --fixture OBJ SCREEN_C ENTRY:OVER:BUDGET:FROM ...

OBJ: the decoders' object (sdasz80 output of tilecut_unpack.s). Prints a
line for each entry: the calls timed and how far the dearest came under
a + b * N + c * k (0: the bound is exact); exits 1 when one went over.
--msx: each call's time as on an MSX, whose Z80 waits one T-state more
at each M1 cycle (an opcode fetch; two for an instruction with a CB, DD,
ED or FD prefix): sz80's T-states plus the M1 cycles of the call and of
every instruction the decoder ran, counted by a breakpoint at each
instruction of the decoders' code."""
import atexit
import itertools
import math
import os
import shutil
import subprocess
import sys
import tempfile

ARGS = {
    'unpack': 'push hl\n ld de,#0xc000',
    'port': 'push hl\n ld de,#0xf000',
    'io': 'push hl\n ld a,#0xbe\n push af\n inc sp',
    'io_paced': 'push hl\n ld a,#0xbe\n push af\n inc sp',
    'io2': 'ld a,#0x08\n push af\n inc sp\n push hl\n ld a,#0xbe\n push af\n inc sp',
}
BASE = 0x8000


def layout(nset, prefix, ntails, at):
    """The arrays (single-cell runs, a tail, more single-cell runs) and
    the calls: (array start, cells left of the resumed run, N)."""
    tails = list(itertools.product(range(1, 5), repeat=ntails))
    suffix = 8 if at == 0 else max(nset) - at + 8
    stride = prefix + ntails + suffix
    image = []
    for t in tails:
        image += [0x05 ^ (i & 1) for i in range(prefix)]
        image += [((k - 1) << 6) | (0x10 + j) for j, k in enumerate(t)]
        image += [0x20 + (i & 1) for i in range(suffix)]
    calls = []
    for ti, t in enumerate(tails):
        before = sum(t[:-1])
        for cut in range(1, t[-1] + 1):
            for n in nset:
                for left in range(4):
                    p = (at or n) - left - before - cut
                    if 0 <= p <= prefix:
                        calls.append((BASE + ti * stride + prefix - p, left, n))
    if at == 0:
        for n in nset:
            for left in range(n + 1, 4):
                calls.append((BASE, left, n))
    return image, calls


def m1_breaks(work, ihx, mapfile, module):
    """sz80 commands that add the M1 cycles of each instruction of
    MODULE's code (from its first global symbol to the end of _CODE, as
    sz80 disassembles it) to variables[2]."""
    with open(os.path.join(work, mapfile)) as f:
        rows = [l.split() for l in f]
    starts = [int(r[0], 16) for r in rows if len(r) == 3 and r[2] == module
              and r[1].startswith('_')]
    code = {r[1]: int(r[0], 16) for r in rows if len(r) == 2 and r[1] in ('s__CODE', 'l__CODE')}
    lo, hi = min(starts), code['s__CODE'] + code['l__CODE'] - 1
    with open(os.path.join(work, 'dc.cmd'), 'w') as f:
        f.write('load "%s"\ndc 0x%x 0x%x\nquit\n' % (ihx, lo, hi))
    out = subprocess.run(['sz80', '-C', 'dc.cmd'], cwd=work, stdin=subprocess.DEVNULL,
                         capture_output=True, text=True).stdout.splitlines()
    cmds = []
    for line in out:
        words = line.split()
        if len(words) < 3 or not words[0].startswith('0x') or words[1] != '?':
            continue
        at = int(words[0], 16)
        if lo <= at <= hi:
            m1 = 2 if words[2] in ('cb', 'dd', 'ed', 'fd') else 1
            cmds.append('break 0x%04x if "(variables[2]=variables[2]+%d,0)"' % (at, m1))
    return '\n'.join(cmds) + '\n'


def run(obj, entry, image, calls, work, msx=False):
    """The T-states of each call, from its call to after its ret (with
    msx, the M1 cycles of the call and the decoder added)."""
    src = ['        .module endings', '        .globl _tilecut_stream_' + entry,
           '        .area _DATA', '_s:: .ds 4', '        .area _CODE', '_main::',
           '        ld ix,#table',
           '1$:     ld l,0(ix)', '        ld h,1(ix)', '        ld a,h', '        or a,l',
           '        jp z,endings_done', '        ld (_s),hl', '        ld a,#0x31',
           '        ld (_s+2),a', '        ld a,2(ix)', '        ld (_s+3),a',
           '        ld l,3(ix)', '        ld h,4(ix)',
           '        ' + ARGS[entry].replace('\n', '\n       '), '        ld hl,#_s',
           '        out (0xf0),a', '        call _tilecut_stream_' + entry,
           '        out (0xf1),a', '        ld bc,#5', '        add ix,bc', '        jp 1$',
           'endings_done:: jr endings_done', 'table:']
    src += ['        .dw 0x%04x\n        .db %d\n        .dw %d' % c for c in calls]
    src += ['        .dw 0', '        .area _ARRAYS (ABS)', '        .org 0x%04x' % BASE]
    for k in range(0, len(image), 16):
        src.append('        .db ' + ','.join('0x%02x' % b for b in image[k:k + 16]))
    with open(os.path.join(work, 'e.s'), 'w') as f:
        f.write('\n'.join(src) + '\n')
    subprocess.run(['sdasz80', '-o', 'e.rel', 'e.s'], cwd=work, check=True)
    subprocess.run(['sdcc', '-mz80', '--code-loc', '0x200', '--data-loc', '0xe000',
                    '-o', 'e.ihx', 'e.rel', obj], cwd=work, check=True)
    with open(os.path.join(work, 'e.map')) as f:
        done = [l.split()[0] for l in f if l.split()[1:2] == ['endings_done']]
    # out (0xf0) and out (0xf1) around each call: their ticks apart less
    # the 11 of the second out.
    # With msx, variables[3] holds variables[2] (the M1 cycles so far)
    # at the first out; the call's own M1 cycle adds 1.
    m1 = m1_breaks(work, 'e.ihx', 'e.map', 'tilecut_unpack') if msx else ''
    with open(os.path.join(work, 'e.cmd'), 'w') as f:
        f.write('load "e.ihx"\nmemory create chip lt 65536 32\nvariables[0]=0\nvariables[1]=0\n'
                'variables[2]=0\nvariables[3]=0\n' + m1 +
                'break outputs w 0xf0 if "(variables[1]=sim_ticks,variables[3]=variables[2],0)"\n'
                'break outputs w 0xf1 if "(lt[variables[0]++]=sim_ticks-variables[1]%s,0)"\n'
                'break 0x%s\nrun\nexpression variables[0]\ndump lt 0 %d\nquit\n'
                % ('+variables[2]-variables[3]+1' if msx else '', done[0], len(calls) - 1))
    out = subprocess.run(['sz80', '-C', 'e.cmd'], cwd=work, stdin=subprocess.DEVNULL,
                         capture_output=True, text=True).stdout.splitlines()
    ticks = []
    for line in out[out.index('dump lt 0 %d' % (len(calls) - 1)) + 1:]:
        words = line.split()
        if not words or not words[0].startswith('0x'):
            break
        # Four cells a line, then their bytes as characters.
        for w in words[1:5]:
            if len(w) != 8 or any(ch not in '0123456789abcdef' for ch in w):
                break
            ticks.append(int(w, 16) - 11)
    if len(ticks) < len(calls):
        sys.exit('decoders_z80_endings.py: %s: %d of %d calls timed' % (entry, len(ticks), len(calls)))
    return ticks[:len(calls)]


def fixture_call_max(obj, entry, packed, cells, n, work, msx=False):
    """The most T-states a call took, the stream going over the screen
    PACKED in calls of N cells (the last one of what is left); with msx,
    its M1 cycles added."""
    src = ['        .module fixture', '        .globl _tilecut_stream_' + entry,
           '        .globl _tilecut_stream_start', '        .area _DATA', '_s:: .ds 4',
           '        .area _CODE', '_main::', '        ld de,#screen', '        ld hl,#_s',
           '        call _tilecut_stream_start']
    done = 0
    while done < cells:
        k = min(n, cells - done)
        src += ['        ld hl,#%d' % k, '        ' + ARGS[entry].replace('\n', '\n       '),
                '        ld hl,#_s', '        out (0xf0),a', '        call _tilecut_stream_' + entry,
                '        out (0xf1),a']
        done += k
    src += ['fixture_done:: jr fixture_done', 'screen:']
    for k in range(0, len(packed), 16):
        src.append('        .db ' + ','.join('0x%02x' % b for b in packed[k:k + 16]))
    with open(os.path.join(work, 'f.s'), 'w') as f:
        f.write('\n'.join(src) + '\n')
    subprocess.run(['sdasz80', '-o', 'f.rel', 'f.s'], cwd=work, check=True)
    subprocess.run(['sdcc', '-mz80', '--code-loc', '0x200', '--data-loc', '0xe000',
                    '-o', 'f.ihx', 'f.rel', obj], cwd=work, check=True)
    with open(os.path.join(work, 'f.map')) as f:
        at = [l.split()[0] for l in f if l.split()[1:2] == ['fixture_done']]
    m1 = m1_breaks(work, 'f.ihx', 'f.map', 'tilecut_unpack') if msx else ''
    took = 'sim_ticks-variables[1]' + ('+variables[2]-variables[3]+1' if msx else '')
    with open(os.path.join(work, 'f.cmd'), 'w') as f:
        f.write('load "f.ihx"\nvariables[0]=0\nvariables[1]=0\nvariables[2]=0\nvariables[3]=0\n' + m1 +
                'break outputs w 0xf0 if "(variables[1]=sim_ticks,variables[3]=variables[2],0)"\n'
                'break outputs w 0xf1 if "(variables[0]=(%s>variables[0])?%s:variables[0],0)"\n'
                'break 0x%s\nrun\nexpression variables[0]\nquit\n' % (took, took, at[0]))
    out = subprocess.run(['sz80', '-C', 'f.cmd'], cwd=work, stdin=subprocess.DEVNULL,
                         capture_output=True, text=True).stdout.splitlines()
    return int(out[out.index('expression variables[0]') + 1]) - 11


def fixture(argv, msx=False):
    """--fixture OBJ SCREEN_C ENTRY:OVER:BUDGET:FROM ...: for each, the most
    cells N a call that the stream of SCREEN_C's array (the whole screen in
    calls of N) ever makes fits in BUDGET with OVER before it, searched
    from FROM (the figure for any screen) up to the whole screen."""
    obj = os.path.abspath(argv[0])
    with open(argv[1]) as f:
        text = f.read()
    body = text[text.index('{') + 1:text.index('}')]
    packed = [int(w, 16) for w in body.replace(',', ' ').split() if w.startswith('0x')]
    cells = sum((b >> 6) + 1 for b in packed)
    work = tempfile.mkdtemp()
    atexit.register(shutil.rmtree, work, True)
    for arg in argv[2:]:
        entry, over, budget, lo = arg.split(':')
        over, budget, lo = int(over), int(budget), int(lo)
        fits = lambda n: over + fixture_call_max(obj, entry, packed, cells, n, work, msx) <= budget
        if fits(cells):
            print(cells)
            continue
        hi = cells
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if fits(mid):
                lo = mid
            else:
                hi = mid
        print(lo)


def main():
    argv = sys.argv[1:]
    msx = argv[0] == '--msx'
    if msx:
        argv = argv[1:]
    if argv[0] == '--fixture':
        fixture(argv[1:], msx)
        return
    obj = os.path.abspath(argv[0])
    work = tempfile.mkdtemp()
    atexit.register(shutil.rmtree, work, True)
    failed = False
    cases = [layout(list(range(1, 21)), 24, 4, 0), layout([132, 256], 124, 3, 124)]
    for arg in argv[1:]:
        entry, a, b, c = arg.split(':')
        a, b, c = int(a), int(b), int(c)
        timed = 0
        over = None
        for image, calls in cases:
            # In batches whose table fits beside the code and the arrays.
            for at in range(0, len(calls), 2500):
                batch = calls[at:at + 2500]
                for (_, _, n), t in zip(batch, run(obj, entry, image, batch, work, msx)):
                    k = 0 if n <= 131 else math.ceil((n - 131) / 124)
                    d = t - (a + b * n + c * k)
                    over = d if over is None else max(over, d)
                timed += len(batch)
        print('tilecut_stream_%s%s: %d calls, the dearest %d T-states %s a + b * N + c * k%s' %
              (entry, ' (MSX, M1 waits counted)' if msx else '', timed, abs(over),
               'OVER' if over > 0 else 'under',
               ': MISSED' if over > 0 else ''))
        failed |= over > 0
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
