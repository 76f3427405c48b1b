-- Autoboot script for the Z80 video chip cartridges of z80.sh in MAME.
-- A write tap on the CPU's I/O space records every out to the data port
-- $BE with its time in Z80 cycles (the emulated time at 3.579545 MHz),
-- since MAME takes VRAM writes at any speed and only this record shows
-- how far apart they came. Once the cartridge reports done (a byte set to
-- 1 in its RAM), it writes to dump.txt in the current folder:
--   used N            the packed bytes the decoder says it read
--   the name table's cells, one line a row as in tilecut's plain listing
--   flags 0x..        (two-byte tables) each different flags byte, in turn
--   past 0x..         the byte just past the name table
--   writes N          the outs to the data port
--   gap N             the least cycles between two of them
-- and ends MAME at once (os.exit, as mame.lua does).
local machines = {
    -- rows, pairs: the name table's rows of 32 entries, of 2 bytes or 1
    sg1000   = { cpu = ":z80",     video = ":tms9918a", space = "vram",     rows = 24, pairs = false },
    gamegear = { cpu = ":maincpu", video = ":sms_vdp",  space = "videoram", rows = 28, pairs = true },
}
local report = 0xC000
local base = 0x3800
local clock = 3579545
local limit = 300

-- The dump's lines of the name table, from name_table.lua beside this script.
local write_name_table = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "name_table.lua")

local name = manager.machine.system.name
local m = machines[name]
if not m then
    io.stderr:write("z80_vdp.lua: no test cartridge layout for " .. name .. "\n")
    os.exit(2)
end
local cpu = manager.machine.devices[m.cpu]
local ram = cpu.spaces["program"]

local writes, last, least = 0, nil, nil
-- The tap must stay referenced, or it goes with the garbage collector.
-- Both machines decode the low 8 bits of the port address only (MAME's
-- global mask for the space), whatever B holds during "out (c),a".
local tap = cpu.spaces["io"]:install_write_tap(0xBE, 0xBE, "tilecut data port", function(offset, data, mask)
    local now = manager.machine.time:as_double() * clock
    if last then
        local gap = math.floor(now - last + 0.5)
        if not least or gap < least then
            least = gap
        end
    end
    last = now
    writes = writes + 1
end)

local function dump()
    local vram = manager.machine.devices[m.video].spaces[m.space]
    local f = assert(io.open("dump.txt", "w"))
    write_name_table(f, ram, report, vram, base, m.pairs, m.rows)
    f:write(string.format("writes %d\n", writes))
    f:write(string.format("gap %d\n", least or -1))
    f:close()
end

local frames = 0
emu.register_frame_done(function()
    frames = frames + 1
    if ram:read_u8(report + 2) == 1 then
        dump()
        tap:remove()
        os.exit(0)
    elseif frames >= limit then
        io.stderr:write(string.format("z80_vdp.lua: %s did not report done in %d frames\n", name, limit))
        os.exit(1)
    end
end)
