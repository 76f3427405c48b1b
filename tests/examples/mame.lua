-- Autoboot script for the examples in MAME. Once the example has had time
-- to draw its screen and show it (it needs a few frames; it is given 60),
-- writes the cells of the nametable it filled to dump.txt in the current
-- folder, one line per row in the form of tilecut's plain listing, saves
-- MAME's picture of the screen (the snapshot, into -snapshot_directory),
-- and ends MAME at once. (os.exit, because the emulator's own ways out
-- can crash while it tears down.)
local machines = {
    -- video: device, address space and address of the first cell; rows
    -- attr: the NES's attribute table, to attr.txt as 2 rows of 32
    nes    = { video = ":ppu",      space = "videoram", base = 0x2000, rows = 30, attr = 0x23C0 },
    sg1000 = { video = ":tms9918a", space = "vram",     base = 0x3800, rows = 24 },
    -- size: bytes a cell (the Master System's cell, then its flags byte)
    sg1000m3 = { video = ":sms_vdp", space = "videoram", base = 0x3800, rows = 24, size = 2 },
    -- the Game Gear's: the 18 rows its window shows, from row 3
    gamegear = { video = ":sms_vdp", space = "videoram", base = 0x3800 + 2 * 32 * 3, rows = 18, size = 2 },
}
local wait = 60

local name = manager.machine.system.name
local m = machines[name]
if not m then
    io.stderr:write("mame.lua: no example layout for " .. name .. "\n")
    os.exit(2)
end
local frames = 0

-- The SG-1000 example draws with the display on, so every access to the
-- video chip from the CPU's I/O space is timed (in Z80 T-states, the
-- emulated time at 3.579545 MHz: MAME takes a write at any speed, and
-- only this record shows how far apart they came), and the registers
-- and the chip's address latch are followed, to report.txt at the dump:
-- each write to the data port with the display on at least 29 T-states
-- after the access before; the status (read by the frame interrupt)
-- never read between an address and the writes after it; the star's X
-- (video memory $3B01) new at every frame with the display on; how long
-- after a status read the chip is last accessed, and an address last
-- set. With the display on for 4 frames (half the box drawn),
-- snap/mid.png.
if name == "sg1000" then
    local clock, pace, mid_at = 3579545, 29, 4
    local cpu = manager.machine.devices[":z80"]
    local vram = manager.machine.devices[m.video].spaces[m.space]
    local regs, latch, first = {}, false, 0
    local last, since_status, stale = nil, nil, false
    local on_writes, least, fast = 0, nil, 0
    local reads, bad_reads, latest, address = 0, 0, 0, 0
    local on_frames, moved, x = 0, 0, nil
    local function now()
        return manager.machine.time:as_double() * clock
    end
    -- Any access: the chip's first-byte flag resets but for a control
    -- write, which is the first byte or completes the pair.
    local function access(t)
        last = t
        if since_status then
            latest = math.max(latest, t - since_status)
        end
    end
    local ports = cpu.spaces["io"]
    local taps = {
        ports:install_write_tap(0xBE, 0xBE, "example data", function(offset, data, mask)
            local t = now()
            if last and regs[1] and regs[1] & 0x40 ~= 0 then
                on_writes = on_writes + 1
                local gap = math.floor(t - last + 0.5)
                if not least or gap < least then least = gap end
                if gap < pace then fast = fast + 1 end
            end
            if stale then bad_reads = bad_reads + 1; stale = false end
            latch = false
            access(t)
        end),
        ports:install_write_tap(0xBF, 0xBF, "example control", function(offset, data, mask)
            if latch then
                if data & 0x80 ~= 0 then
                    regs[data & 7] = first
                else
                    stale = false   -- a new address
                    if since_status then
                        address = math.max(address, now() - since_status)
                    end
                end
            else
                first = data
            end
            latch = not latch
            access(now())
        end),
        ports:install_read_tap(0xBF, 0xBF, "example status", function(offset, data, mask)
            reads = reads + 1
            stale = true
            latch = false
            since_status = now()
            access(since_status)
        end),
    }
    -- Whichever of this and the callback below runs first in a frame,
    -- the report follows the dump at frame wait.
    emu.register_frame_done(function()
        if regs[1] and regs[1] & 0x40 ~= 0 and frames < wait then
            on_frames = on_frames + 1
            local nx = vram:read_u8(0x3B01)
            if nx ~= x then moved = moved + 1 end
            x = nx
            if on_frames == mid_at then
                manager.machine.video:snapshot()
                os.rename("snap/shot.png", "snap/mid.png")
            end
        end
        if frames == wait then
            local f = assert(io.open("report.txt", "w"))
            local function rule(ok, text)
                f:write((ok and "ok " or "FAILED: ") .. text .. "\n")
            end
            rule(on_writes > 0 and fast == 0, string.format("every data-port write with the display on came at least %d T-states"
                .. " after the chip's access before (%d writes, %d closer; the least gap %d)", pace, on_writes, fast, least or -1))
            rule(reads > 0 and bad_reads == 0, string.format("no data-port write between a status read and a new address"
                .. " (%d status reads, %d such writes)", reads, bad_reads))
            rule(on_frames > mid_at and moved == on_frames, string.format("the star moved on %d of the %d frames with the display on",
                moved, on_frames))
            rule(latest < 59736, string.format("the chip's last access of a frame came %d T-states after the status read"
                .. " (its last address %d); a frame is 59736", math.floor(latest + 0.5), math.floor(address + 0.5)))
            f:close()
            for _, tap in ipairs(taps) do tap:remove() end
        end
    end)
end

-- The NES example draws with the picture on, in its NMI. Write taps on
-- the CPU's $2005-$2007 time each write to the PPU's scroll, address
-- and data ports by the scanline it falls on, once rendering is on
-- ($2001 written with bit 3 or 4 set); one on $4014 the line each sprite
-- DMA starts on,
-- and the sprite 0's X it copies. To report.txt at the dump: every such
-- write in vertical blank (lines 241-260 as MAME's NES screen numbers
-- them, the NMI coming at the start of 241); each DMA on line 241 (or
-- the numbering is wrong); sprite 0's X new at every DMA. After each
-- frame that wrote to the nametable, the line it ends on and the
-- nametable's 1024 bytes (the cells and the attribute table) as a line
-- of frames.txt, for run.sh to check
-- that each 16 x 16 area showed its cells in their own palette; after
-- the second (two thirds of the box), snap/mid.png.
if name == "nes" then
    local first_vblank, last_vblank, mid_at = 241, 260, 2
    local vram = manager.machine.devices[m.video].spaces[m.space]
    local states = assert(io.open("frames.txt", "w"))
    local space = manager.machine.devices[":maincpu"].spaces["program"]
    local screen = manager.machine.screens[":screen"]
    -- MAME 0.251's Lua has no screen:vpos(): the line is worked out from
    -- the time to the start of line 0, 262 lines a frame.
    local lines = math.floor(screen.frame_period / screen.scan_period + 0.5)
    local function vpos()
        local elapsed = screen.frame_period - screen:time_until_pos(0, 0)
        return math.floor(elapsed / screen.scan_period + 1e-6) % lines
    end
    local on, writes, outside, earliest, latest = false, 0, {}, 999, -1
    -- The CPU's cycles from a write in vertical blank to its end (line
    -- 261), a line being 341 / 3 of them: the least of them, the
    -- tightest frame's margin.
    local least_left = nil
    local piece, pieces = 0, 0
    local dmas, dma_off, moves, x = 0, {}, 0, nil
    local own_frames, taps = 0, nil
    local function install_taps()
        taps = {
            space:install_write_tap(0x2001, 0x2001, "example mask", function(offset, data)
                if data & 0x18 ~= 0 then on = true end
            end),
            space:install_write_tap(0x2005, 0x2007, "example ports", function(offset, data)
                if not on then return end
                local line = vpos()
                writes = writes + 1
                if offset == 0x2007 then piece = piece + 1 end
                earliest = math.min(earliest, line)
                latest = math.max(latest, line)
                if line < first_vblank or line > last_vblank then
                    outside[#outside + 1] = string.format("$%04X <- $%02X at line %d", offset, data, line)
                else
                    local left = screen:time_until_pos(last_vblank + 1, 0) / screen.scan_period * 341 / 3
                    if not least_left or left < least_left then least_left = left end
                end
            end),
            space:install_write_tap(0x4014, 0x4014, "example sprite DMA", function(offset, data)
                local line = vpos()
                dmas = dmas + 1
                if line ~= first_vblank then dma_off[#dma_off + 1] = line end
                local nx = space:read_u8(256 * data + 3)
                if x and nx ~= x then moves = moves + 1 end
                x = nx
            end),
        }
    end
    emu.register_frame_done(function()
        own_frames = own_frames + 1
        if own_frames == 1 then
            install_taps()
        elseif own_frames < wait then
            if piece > 0 then
                pieces = pieces + 1
                local bytes = {}
                for i = 0, 1023 do
                    bytes[#bytes + 1] = string.format("%02x", vram:read_u8(0x2000 + i))
                end
                states:write(string.format("%d ", vpos()), table.concat(bytes), "\n")
                if pieces == mid_at then
                    manager.machine.video:snapshot()
                    os.rename("snap/shot.png", "snap/mid.png")
                end
            end
            piece = 0
        elseif own_frames == wait then
            states:close()
            local f = assert(io.open("report.txt", "w"))
            local function rule(ok, text)
                f:write((ok and "ok " or "FAILED: ") .. text .. "\n")
            end
            rule(writes > 0 and #outside == 0, string.format("every write to $2005-$2007 with the picture on fell in vertical"
                .. " blank, lines %d-%d (%d writes, %d outside%s; lines %d to %d), the box in %d frames' pieces,"
                .. " the last write of the tightest frame %d cycles before line %d",
                first_vblank, last_vblank, writes, #outside, outside[1] and (", the first " .. outside[1]) or "",
                earliest, latest, pieces, math.floor(least_left or -1), last_vblank + 1))
            rule(dmas > 0 and #dma_off == 0, string.format("each sprite DMA started on line %d (%d DMAs, %d elsewhere%s)",
                first_vblank, dmas, #dma_off, dma_off[1] and (", the first on line " .. dma_off[1]) or ""))
            rule(pieces > mid_at and dmas > 1 and moves == dmas - 1, string.format("the sprite moved at %d of the %d DMAs after the first",
                moves, dmas - 1))
            f:close()
            for _, tap in ipairs(taps) do tap:remove() end
        end
    end)
end

-- The Master System example, in the Mark III (the same video chip, in
-- mode 4, and no BIOS): write taps on the CPU's I/O space follow the
-- chip's registers (its display bit, register 1's bit 6) and read the
-- chip's V counter (port $7E: lines 0-191 the picture, $C0 and up the
-- vertical blank) at every write to the data port. To report.txt at the
-- dump: every data-port write with the display off or in the vertical
-- blank; the star's X (video memory $3F80) new at every frame interrupt
-- (status read) with the display on; and flags.txt, each cell's flags
-- byte, as dump.txt has the cells. After the third frame that drew a
-- piece of the box, snap/mid.png.
-- The Game Gear example has the same chip, ports and checks.
if name == "sg1000m3" or name == "gamegear" then
    local mid_at = 3
    local ports = manager.machine.devices[":maincpu"].spaces["io"]
    local vram = manager.machine.devices[m.video].spaces[m.space]
    local regs, latch, first = {}, false, 0
    local off, on, outside, earliest, latest = 0, 0, {}, 999, -1
    local piece, pieces, interrupts, on_frames, moves, x = 0, 0, 0, 0, 0, nil
    local taps = {
        ports:install_write_tap(0xBE, 0xBE, "example data", function(offset, data)
            latch = false
            if not (regs[1] and regs[1] & 0x40 ~= 0) then
                off = off + 1
                return
            end
            local line = ports:read_u8(0x7E)
            on = on + 1
            piece = piece + 1
            earliest = math.min(earliest, line)
            latest = math.max(latest, line)
            if line < 0xC0 then
                outside[#outside + 1] = string.format("$%02X on line %d", data, line)
            end
        end),
        ports:install_write_tap(0xBF, 0xBF, "example control", function(offset, data)
            if latch and data & 0xC0 == 0x80 then
                regs[data & 0x0F] = first
            end
            first = data
            latch = not latch
        end),
        ports:install_read_tap(0xBF, 0xBF, "example status", function()
            latch = false
            if regs[1] and regs[1] & 0x40 ~= 0 then
                interrupts = interrupts + 1
            end
        end),
    }
    emu.register_frame_done(function()
        if frames >= wait then
            return
        end
        if piece > 1 then       -- more than the star's X
            pieces = pieces + 1
            if pieces == mid_at then
                manager.machine.video:snapshot()
                os.rename("snap/shot.png", "snap/mid.png")
            end
        end
        piece = 0
        if interrupts > 0 then
            on_frames = on_frames + 1
            local nx = vram:read_u8(0x3F80)
            if x and nx ~= x then moves = moves + 1 end
            x = nx
        end
        if frames == wait - 1 then
            local f = assert(io.open("report.txt", "w"))
            local function rule(ok, text)
                f:write((ok and "ok " or "FAILED: ") .. text .. "\n")
            end
            rule(on > 0 and #outside == 0, string.format("every write to the data port came with the display off (%d writes)"
                .. " or in the vertical blank, V counter $C0 on (%d writes, on lines $%02X to $%02X, the box in %d frames'"
                .. " pieces; %d in the picture%s)", off, on, earliest, latest, pieces, #outside,
                outside[1] and (", the first " .. outside[1]) or ""))
            rule(pieces > mid_at and on_frames > mid_at and moves == on_frames - 1, string.format(
                "the star moved on %d of the %d frames after the first frame interrupt (%d interrupts)",
                moves, on_frames - 1, interrupts))
            f:close()
            f = assert(io.open("flags.txt", "w"))
            for row = 0, m.rows - 1 do
                local line = {}
                for col = 0, 31 do
                    line[#line + 1] = string.format("0x%02x,", vram:read_u8(m.base + 2 * (32 * row + col) + 1))
                end
                f:write(table.concat(line), "\n")
            end
            f:close()
            for _, tap in ipairs(taps) do tap:remove() end
        end
    end)
end

local function dump()
    local vram = manager.machine.devices[m.video].spaces[m.space]
    local f = assert(io.open("dump.txt", "w"))
    for row = 0, m.rows - 1 do
        local line = {}
        for col = 0, 31 do
            line[#line + 1] = string.format("0x%02x,", vram:read_u8(m.base + (m.size or 1) * (32 * row + col)))
        end
        f:write(table.concat(line), "\n")
    end
    f:close()
    if m.attr then
        f = assert(io.open("attr.txt", "w"))
        for row = 0, 1 do
            local line = {}
            for col = 0, 31 do
                line[#line + 1] = string.format("0x%02x,", vram:read_u8(m.attr + 32 * row + col))
            end
            f:write(table.concat(line), "\n")
        end
        f:close()
    end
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
