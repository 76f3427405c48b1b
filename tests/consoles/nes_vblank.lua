-- Autoboot script for the NES cartridge that draws with the picture on
-- (nes/stream_main.c). A write tap on the CPU's $2006-$2007 records the
-- scanline of every write to the PPU's address and data ports, and one on
-- $4014 the scanline at which each NMI starts the sprite DMA. Once the
-- cartridge reports done (a byte set to 1 at $0302), the script writes
-- the report and the nametable to dump.txt (as mame.lua does) and the
-- timing to timing.txt, and ends MAME: status 1 when a port write fell
-- outside vertical blank, or the DMA did not start on the first line of
-- vertical blank (the numbering below would then be wrong). The timing
-- also gives, in CPU cycles before the end of vertical blank (the start of
-- line 261), the least there were at the second write of the PPU's
-- address in a frame (what the stream call after it had) and at a write
-- to $2007 (the margin left).
--
-- MAME's NES screen numbers the 262 lines of an NTSC frame from the first
-- visible one: 0-239 the picture, 240 idle, 241-260 vertical blank (the
-- NMI comes at the start of 241), 261 the line before the picture.
local first_vblank, last_vblank = 241, 260
local report, nametable = 0x0300, 0x2000
local limit = 400

local space = manager.machine.devices[":maincpu"].spaces["program"]
local screen = manager.machine.screens[":screen"]

-- The line the beam is on. MAME 0.251's Lua has no screen:vpos(), so it
-- is worked out from the time to the start of line 0 (seconds, as
-- frame_period and scan_period are): 262 lines a frame.
local lines = math.floor(screen.frame_period / screen.scan_period + 0.5)
local function vpos()
    local elapsed = screen.frame_period - screen:time_until_pos(0, 0)
    return math.floor(elapsed / screen.scan_period + 1e-6) % lines
end
local function cycles_left() -- CPU cycles to the start of line 261
    -- (a line is 341 PPU dots, 3 to a CPU cycle)
    return screen:time_until_pos(last_vblank + 1, 0) / screen.scan_period * 341 / 3
end
local frames = 0
local writes, outside, earliest, latest = 0, {}, 999, -1
local after_address, margin = 1e9, 1e9
local dma = {}

-- Installed at the end of the first frame, once the cartridge's handlers
-- are in place (taps installed before are gone by then); they must stay
-- referenced, or they are collected and removed.
local function install_taps()
    ports_tap = space:install_write_tap(0x2006, 0x2007, "ppu_ports", function(offset, data)
        local line = vpos()
        writes = writes + 1
        if line < earliest then earliest = line end
        if line > latest then latest = line end
        if line < first_vblank or line > last_vblank then
            outside[#outside + 1] = string.format("$%04X <- $%02X at line %d", offset, data, line)
        else
            local left = cycles_left()
            if offset == 0x2007 then
                if left < margin then margin = left end
            elseif left < after_address then
                after_address = left
            end
        end
    end)
    dma_tap = space:install_write_tap(0x4014, 0x4014, "oam_dma", function()
        local line = vpos()
        dma[line] = (dma[line] or 0) + 1
    end)
end

local function finish()
    local vram = manager.machine.devices[":ppu"].spaces["videoram"]
    local f = assert(io.open("dump.txt", "w"))
    f:write(string.format("used %d\n", space:read_u8(report) + 256 * space:read_u8(report + 1)))
    for row = 0, 29 do
        local line = {}
        for col = 0, 31 do
            line[#line + 1] = string.format("0x%02x,", vram:read_u8(nametable + 32 * row + col))
        end
        f:write(table.concat(line), "\n")
    end
    f:close()

    local status = 0
    local t = assert(io.open("timing.txt", "w"))
    t:write(string.format("%d writes to $2006-$2007 in %d frames, lines %d to %d of %d\n", writes, frames, earliest, latest, lines))
    t:write(string.format("cycles before the end of vertical blank: at least %d after a write to $2006, %d after one to $2007\n",
        math.floor(after_address), math.floor(margin)))
    for line, n in pairs(dma) do
        t:write(string.format("sprite DMA started at line %d %d times\n", line, n))
        if line ~= first_vblank then status = 1 end
    end
    t:close()
    if status ~= 0 then
        io.stderr:write("nes_vblank.lua: the sprite DMA did not start at line " .. first_vblank .. "\n")
    end
    if #outside > 0 then
        io.stderr:write(string.format("nes_vblank.lua: %d writes to the PPU's ports outside vertical blank (lines %d-%d), the first:\n",
            #outside, first_vblank, last_vblank))
        for i = 1, math.min(#outside, 5) do io.stderr:write("  " .. outside[i] .. "\n") end
        status = 1
    end
    os.exit(status)
end

emu.register_frame_done(function()
    frames = frames + 1
    if frames == 1 then
        install_taps()
    end
    if space:read_u8(report + 2) == 1 then
        finish()
    elseif frames >= limit then
        io.stderr:write(string.format("nes_vblank.lua: the cartridge did not report done in %d frames\n", limit))
        os.exit(1)
    end
end)
