# Writes the streams' test schedules as C (on standard output) and what the
# decoders must put out over them, one hex byte a line, in order:
#   awk -v expect=FILE -v expect2=FILE2 -f streams.awk screen.c screenp.c
# FILE gets the cells, FILE2 the cell and high pairs that tilecut_stream_io2
# writes. Two streams take turns, A on the screen and B on an array of
# random runs made here; a schedule gives the counts of each one's calls
# (repeated as needed, the last call cut to what is left), and streams.c
# runs them in the same order as this script does.

function hex(s,    i, v) {
    s = tolower(s)
    v = 0
    for (i = 3; i <= length(s); i++)
        v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
    return v
}

# The generator of cases.awk, exact in awk's doubles.
function rnd(n) {
    seed = (seed * 69069 + 1) % 4294967296
    return int(seed / 65536) % n
}

function emit(name, arr, n,    k, line) {
    printf "const unsigned char %s[] = {\n", name
    line = ""
    for (k = 0; k < n; k++) {
        line = line sprintf("0x%02x,", arr[k])
        if (k % 16 == 15 || k == n - 1) {
            print line
            line = ""
        }
    }
    print "};"
}

# pattern NAME LIST: counts, space-separated.
function pattern(name, list,    n, f, k, line) {
    n = split(list, f, " ")
    printf "static const unsigned int %s[] = {", name
    for (k = 1; k <= n; k++)
        printf "%s%du", (k > 1 ? ", " : " "), f[k]
    print " };"
    npat[name] = n
    for (k = 1; k <= n; k++)
        pat[name, k - 1] = f[k] + 0
}

function add_sched(a, b) {
    sa[nsched] = a
    sb[nsched] = b
    nsched++
}

# The cells of schedule i in the order they go out; the high byte of
# schedule i is 0x10 + i.
function run(i,    da, db, ia, ib, n, k) {
    da = db = ia = ib = 0
    while (da < ncell[0] || db < ncell[1]) {
        if (da < ncell[0]) {
            n = pat[sa[i], ia++ % npat[sa[i]]]
            if (n > ncell[0] - da)
                n = ncell[0] - da
            for (k = 0; k < n; k++)
                out(plain[0, da + k], i)
            da += n
        }
        if (db < ncell[1]) {
            n = pat[sb[i], ib++ % npat[sb[i]]]
            if (n > ncell[1] - db)
                n = ncell[1] - db
            for (k = 0; k < n; k++)
                out(plain[1, db + k], i)
            db += n
        }
    }
}

function out(cell, i) {
    printf "%02x\n", cell > expect
    printf "%02x\n%02x\n", cell, 16 + i > expect2
}

FNR == 1 { file++ }
/^0x/ && file == 2 {
    n = split($0, f, ",")
    for (i = 1; i <= n; i++)
        if (f[i] != "")
            plain[0, ncell[0]++] = hex(f[i])
}

END {
    seed = 31415
    nsched = 0
    # Array B: random runs, lengths 1 to 4.
    nb = 0
    for (k = 0; k < 150; k++) {
        len = rnd(4) + 1
        cell = rnd(64)
        bp[k] = (len - 1) * 64 + cell
        for (j = 0; j < len; j++) {
            bc[nb] = cell
            plain[1, nb++] = cell
        }
    }
    ncell[1] = nb
    print "/* Made by streams.awk. */"
    print "#include \"streams.h\""
    emit("packedb", bp, 150)
    emit("plainb", bc, nb)
    printf "const unsigned int cells_b = %du;\n", nb
    pattern("p1", "1")
    pattern("p3", "3")
    pattern("p4", "4")
    pattern("p32", "32")
    pattern("p100", "100")
    pattern("p128", "128")
    pattern("p255", "255")
    pattern("p256", "256")
    list = ""
    for (k = 0; k < 40; k++)
        list = list " " (rnd(5) == 0 ? 0 : rnd(40))
    pattern("prand", list)
    list = ""
    for (k = 0; k < 17; k++)
        list = list " " rnd(9)
    pattern("prand2", list)
    pattern("pall", "65535")
    # Either side of the counts the assembly streams decode in one go
    # (4 to 131) and in pieces (132 up, and 256 up), and of 4.
    pattern("pedge", "131 132 3 127 4 260 2 128 5")
    add_sched("p1", "p1")
    add_sched("p3", "p4")
    add_sched("p4", "p3")
    add_sched("p32", "p32")
    add_sched("p100", "p128")
    add_sched("p128", "p100")
    add_sched("p255", "p256")
    add_sched("p256", "p255")
    add_sched("prand", "prand2")
    add_sched("pall", "pall")
    add_sched("pedge", "pedge")
    print "const struct sched scheds[] = {"
    for (i = 0; i < nsched; i++) {
        printf "    { %s, %d, %s, %d },\n", sa[i], npat[sa[i]], sb[i], npat[sb[i]]
        run(i)
    }
    print "};"
    printf "const unsigned char nscheds = %d;\n", nsched
}
