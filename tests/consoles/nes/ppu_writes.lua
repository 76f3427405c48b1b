-- Autoboot script for the NES cartridge nes/ppu_splits.c: a write tap on
-- the PPU's $2006-$2007 records the cells written to $2007, a pass from
-- each second write to $2006 (the address set) on, and a read tap counts
-- reads of $2007, which would move the PPU's address on. Once the
-- cartridge reports done (a byte set to 1 at $0302), the script writes
-- the report (used) and the passes, one line each of the cells in hex, to
-- writes.txt, and ends MAME: status 1 when $2007 was read.
local report = 0x0300
local limit = 600
local space = manager.machine.devices[":maincpu"].spaces["program"]
local frames = 0
local passes, current, latch, reads = {}, nil, 0, 0

local function install_taps()
    -- kept referenced, or they are collected and removed
    write_tap = space:install_write_tap(0x2006, 0x2007, "ppu_ports", function(offset, data)
        if offset == 0x2006 then
            latch = latch + 1
            if latch % 2 == 0 then
                current = {}
                passes[#passes + 1] = current
            end
        elseif current then
            current[#current + 1] = string.format("%02x", data)
        end
    end)
    read_tap = space:install_read_tap(0x2007, 0x2007, "ppu_data_read", function()
        reads = reads + 1
    end)
end

emu.register_frame_done(function()
    frames = frames + 1
    if frames == 1 then
        install_taps()
    end
    if space:read_u8(report + 2) == 1 then
        local f = assert(io.open("writes.txt", "w"))
        f:write(string.format("used %d\n", space:read_u8(report) + 256 * space:read_u8(report + 1)))
        for _, p in ipairs(passes) do
            f:write(table.concat(p), "\n")
        end
        f:close()
        if reads > 0 then
            io.stderr:write(string.format("ppu_writes.lua: %d reads of $2007\n", reads))
            os.exit(1)
        end
        os.exit(0)
    elseif frames >= limit then
        io.stderr:write(string.format("ppu_writes.lua: the cartridge did not report done in %d frames\n", limit))
        os.exit(1)
    end
end)
