-- Autoboot script for the examples in MAME. Once the example has had time
-- to draw its screen and show it (it needs a few frames; it is given 60),
-- writes the cells of the nametable it filled to dump.txt in the current
-- folder, one line per row in the form of tilecut's plain listing, saves
-- MAME's picture of the screen (the snapshot, into -snapshot_directory),
-- and ends MAME at once. (os.exit, because the emulator's own ways out
-- can crash while it tears down.)
local machines = {
    -- video: device, address space and address of the first cell; rows
    nes    = { video = ":ppu",      space = "videoram", base = 0x2000, rows = 30 },
    sg1000 = { video = ":tms9918a", space = "vram",     base = 0x3800, rows = 24 },
}
local wait = 60

local name = manager.machine.system.name
local m = machines[name]
if not m then
    io.stderr:write("mame.lua: no example layout for " .. name .. "\n")
    os.exit(2)
end
local frames = 0

local function dump()
    local vram = manager.machine.devices[m.video].spaces[m.space]
    local f = assert(io.open("dump.txt", "w"))
    for row = 0, m.rows - 1 do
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
    if frames == wait then
        dump()
        manager.machine.video:snapshot()
    elseif frames > wait then
        os.exit(0)
    end
end)
