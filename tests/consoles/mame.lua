-- Autoboot script for the test cartridges in MAME. It waits for the
-- cartridge to report that it is done (a byte set to 1 in its RAM), then
-- writes the report and the cells of video memory the cartridge filled
-- (32 x 30, or the machine's rows) to dump.txt in the current folder, one
-- line per row in the form of tilecut's plain listing, and ends MAME at
-- once. (os.exit, because the emulator's own ways out can crash while it
-- tears down.)
local machines = {
    -- cpu, report: the CPU, and the address of used (2 bytes, low first)
    --              then done in its memory
    -- video:       device, address space and address of the first cell
    nes    = { cpu = ":maincpu", report = 0x0300, video = ":ppu",      space = "videoram", base = 0x2000 },
    -- rows:        the name table's, where it has fewer than 30
    sg1000 = { cpu = ":z80",     report = 0xC000, video = ":tms9918a", space = "vram",     base = 0x3800, rows = 24 },
}
local limit = 300

local name = manager.machine.system.name
local m = machines[name]
if not m then
    io.stderr:write("mame.lua: no test cartridge layout for " .. name .. "\n")
    os.exit(2)
end
local ram = manager.machine.devices[m.cpu].spaces["program"]
local frames = 0

local function dump()
    local vram = manager.machine.devices[m.video].spaces[m.space]
    local f = assert(io.open("dump.txt", "w"))
    f:write(string.format("used %d\n", ram:read_u8(m.report) + 256 * ram:read_u8(m.report + 1)))
    for row = 0, (m.rows or 30) - 1 do
        local line = {}
        for col = 0, 31 do
            line[#line + 1] = string.format("0x%02x,", vram:read_u8(m.base + 32 * row + col))
        end
        f:write(table.concat(line), "\n")
    end
    f:close()
end

emu.register_frame_done(function()
    frames = frames + 1
    if ram:read_u8(m.report + 2) == 1 then
        dump()
        os.exit(0)
    elseif frames >= limit then
        io.stderr:write(string.format("mame.lua: %s did not report done in %d frames\n", name, limit))
        os.exit(1)
    end
end)
