# Writes the decoders' test cases as C (cases.c, on standard output) and
# the cells they must put out, one hex byte a line, in order, to the file
# named by -v expect=FILE:
#   awk -v expect=FILE -f cases.awk screen.c screenp.c
# screen.c and screenp.c are tilecut's packed and plain listings of the
# fixture screen. The other arrays are made here from a fixed seed, as
# runs (length, cell) written both packed and plain.

function hex(s,    i, v) {
    s = tolower(s)
    v = 0
    for (i = 3; i <= length(s); i++)
        v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
    return v
}

# A linear congruential generator, exact in awk's doubles, so that mawk
# and gawk draw the same arrays.
function rnd(n) {
    seed = (seed * 69069 + 1) % 4294967296
    return int(seed / 65536) % n
}

# The bytes of packed array a needed for its first c cells.
function used(a, c,    k, cells) {
    cells = 0
    for (k = 0; cells < c; k++)
        cells += int(pk[a, k] / 64) + 1
    return k
}

function add_case(a, c) {
    tc_arr[ncase] = a
    tc_count[ncase] = c
    ncase++
}

# Packed array a from nruns runs; kind 1: all runs of 1, 4: all of 4,
# 0: lengths and cells at random.
function make(a, nruns, kind,    k, len, cell, j) {
    npl[a] = 0
    for (k = 0; k < nruns; k++) {
        len = kind ? kind : rnd(4) + 1
        cell = rnd(64)
        pk[a, k] = (len - 1) * 64 + cell
        runstart[a, k] = npl[a]
        for (j = 0; j < len; j++)
            pl[a, npl[a]++] = cell
    }
    npk[a] = nruns
}

# A count that ends inside a run of array a, after its first cell.
function cut_inside(a,    k, len) {
    do {
        k = rnd(npk[a])
        len = int(pk[a, k] / 64) + 1
    } while (len < 2)
    return runstart[a, k] + 1 + rnd(len - 1)
}

function emit(name, a, n, packed,    k, line) {
    printf "static const unsigned char %s[] = {\n", name
    line = ""
    for (k = 0; k < n; k++) {
        line = line sprintf("0x%02x,", packed ? pk[a, k] : pl[a, k])
        if (k % 16 == 15 || k == n - 1) {
            print line
            line = ""
        }
    }
    print "};"
}

FNR == 1 { file++ }
/^0x/ {
    n = split($0, f, ",")
    for (i = 1; i <= n; i++) {
        if (f[i] == "")
            continue
        if (file == 1)
            pk[0, npk[0]++] = hex(f[i])
        else
            pl[0, npl[0]++] = hex(f[i])
    }
}

END {
    if (npl[0] != 960) {
        print "cases.awk: the screen has " npl[0] " cells, not 960" > "/dev/stderr"
        exit 1
    }
    seed = 2718
    # Array 0 is the screen; find a run of 4 in it to cut in the middle.
    cells = 0
    for (k = 0; k < npk[0]; k++) {
        len = int(pk[0, k] / 64) + 1
        if (len == 4 && cells > 100 && !cut)
            cut = cells + 2
        cells += len
    }
    if (cells != 960 || !cut) {
        print "cases.awk: the packed screen does not hold 960 cells" > "/dev/stderr"
        exit 1
    }
    # Counts of 0 to 3 never reach the loop for whole runs; 4 and 5 leave
    # it at once; the edges (-v edges) cross the decoder's blocks: by
    # default the Z80's 128-cell blocks, 131 to 134 and 259 to 261.
    if (edges == "")
        edges = "131 132 133 134 259 260 261"
    split("0 1 2 3 4 5 6 7 " cut " " edges " 959 960", sc, " ")
    for (i = 1; i in sc; i++)
        add_case(0, sc[i] + 0)

    make(1, 150, 1)
    make(2, 120, 4)
    for (a = 3; a <= 6; a++)
        make(a, 140 + rnd(80), 0)
    for (a = 1; a <= 6; a++) {
        add_case(a, npl[a])
        # Runs of 1 cannot be cut; stop one short of the end instead.
        add_case(a, a == 1 ? npl[a] - 1 : cut_inside(a))
        add_case(a, runstart[a, 1 + rnd(npk[a] - 1)])
    }

    print "/* Made by cases.awk. */"
    print "#include \"cases.h\""
    for (a = 1; a <= 6; a++) {
        emit("packed" a, a, npk[a], 1)
        emit("plain" a, a, npl[a], 0)
    }
    print "const struct tc cases[] = {"
    for (i = 0; i < ncase; i++) {
        a = tc_arr[i]
        if (a == 0)
            printf "    { screen, screenp, %du, %du },\n", tc_count[i], used(0, tc_count[i])
        else
            printf "    { packed%d, plain%d, %du, %du },\n", a, a, tc_count[i], used(a, tc_count[i])
        for (j = 0; j < tc_count[i]; j++)
            printf "%02x\n", pl[a, j] > expect
    }
    # Last, a long count (-v big; by default 33001, past the Z80's 32771),
    # from runs of 4 that the program writes into memory: byte j is
    # 0xc0 | (j & 0x3f). The count should end inside a run.
    printf "    { BIG_SRC, 0, %du, %du },\n", BIG_COUNT, int((BIG_COUNT + 3) / 4)
    for (j = 0; j < BIG_COUNT; j++)
        printf "%02x\n", int(j / 4) % 64 > expect
    print "};"
    printf "const unsigned char ncases = %d;\n", ncase + 1
}

BEGIN { BIG_COUNT = big == "" ? 33001 : big + 0 }
