-- Autoboot script for the cartridges of sg1000/isr.c (isr.sh): a C frame
-- interrupt handler streams the next cells of a screen each frame.
-- A read tap on $0038, the interrupt's entry, times each entry in Z80
-- T-states (the emulated time at 3.579545 MHz) with the stack pointer;
-- a write tap on the data port $BE times each out. The chip raises its
-- interrupt at most 36 T-states before the entry: the acknowledge takes
-- 13, after the instruction it waits for, 23 at the longest. So each out
-- of a frame is timed from 36 T-states before that frame's entry, and
-- must come within the vertical blank that follows the interrupt, 69
-- lines of 228 T-states (15,732), or it would fall in the picture. On
-- the Mark III the chip's line counter (port $7E) must also say the
-- blank (line $C0 or later) at each out. An entry less than a frame
-- after the one before is the handler entered again, as one that enables
-- interrupts while the chip still holds its line is. Once the cartridge
-- reports done (a byte set to 1 at $C002), the script writes to dump.txt
-- in the current folder:
--   used N            the packed bytes the stream says it read
--   the name table's cells, one line a row as in tilecut's plain listing
--   flags 0x..        (Mark III) each different flags byte, in turn
--   past 0x..         the byte just past the name table
-- and to timing.txt what it saw, and ends MAME: status 1 when an out fell
-- outside the blank or the handler was entered again.
local machines = {
    sg1000   = { cpu = ":z80",     video = ":tms9918a", space = "vram",     pairs = false },
    sg1000m3 = { cpu = ":maincpu", video = ":sms_vdp",  space = "videoram", pairs = true },
}
local report, base, rows = 0xC000, 0x3800, 24
local clock = 3579545
local frame = 262 * 228
local blank = 69 * 228
local before_entry = 13 + 23
local limit = 60

-- The dump's lines of the name table, from name_table.lua beside this script.
local write_name_table = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "name_table.lua")

local name = manager.machine.system.name
local m = machines[name]
if not m then
    io.stderr:write("isr.lua: no test cartridge layout for " .. name .. "\n")
    os.exit(2)
end
local cpu = manager.machine.devices[m.cpu]
local ram = cpu.spaces["program"]
local ports = cpu.spaces["io"]

local function now()
    return manager.machine.time:as_double() * clock
end

local entries, again, last_entry, raised = 0, {}, nil, nil
local sp_high, sp_low = nil, nil
local outs, outside, latest = 0, {}, 0
local lines_outside = {}

-- The taps must stay referenced, or they go with the garbage collector.
-- Both machines decode the low 8 bits of the port address only.
local taps = {
    ram:install_read_tap(0x0038, 0x0038, "isr entry", function(offset, data, mask)
        local t = now()
        local sp = cpu.state["SP"].value
        entries = entries + 1
        if last_entry and t - last_entry < frame - 228 then
            again[#again + 1] = string.format("%d T-states after the one before, SP $%04X", math.floor(t - last_entry + 0.5), sp)
        end
        last_entry = t
        raised = t - before_entry
        sp_high = math.max(sp_high or sp, sp)
        sp_low = math.min(sp_low or sp, sp)
    end),
    ports:install_write_tap(0xBE, 0xBE, "isr data", function(offset, data, mask)
        if not raised then return end  -- main's writes before the first interrupt
        local since = now() - raised
        outs = outs + 1
        latest = math.max(latest, since)
        if since > blank then
            outside[#outside + 1] = string.format("$%02X %d T-states after the interrupt", data, math.floor(since + 0.5))
        end
        if m.pairs then
            local line = ports:read_u8(0x7E)
            if line < 0xC0 then
                lines_outside[#lines_outside + 1] = string.format("$%02X on line %d", data, line)
            end
        end
    end),
}

local function finish()
    local vram = manager.machine.devices[m.video].spaces[m.space]
    local f = assert(io.open("dump.txt", "w"))
    write_name_table(f, ram, report, vram, base, m.pairs, rows)
    f:close()

    local t = assert(io.open("timing.txt", "w"))
    t:write(string.format("%d interrupts, SP $%04X to $%04X at entry; %d outs, the last %d T-states after its interrupt"
        .. " at the latest, %d before the end of the blank (%d)\n",
        entries, sp_low or 0, sp_high or 0, outs, math.floor(latest + 0.5), math.floor(blank - latest + 0.5), blank))
    t:close()
    local status = 0
    local function fault(what, list)
        io.stderr:write(string.format("isr.lua: %d %s, the first:\n", #list, what))
        for i = 1, math.min(#list, 5) do io.stderr:write("  " .. list[i] .. "\n") end
        status = 1
    end
    if #again > 0 then fault("entries of the handler less than a frame after the one before", again) end
    if #outside > 0 then fault("outs after the vertical blank", outside) end
    if #lines_outside > 0 then fault("outs on a line of the picture", lines_outside) end
    if outs == 0 then
        io.stderr:write("isr.lua: no out from the handler\n")
        status = 1
    end
    for _, tap in ipairs(taps) do tap:remove() end
    os.exit(status)
end

local frames = 0
emu.register_frame_done(function()
    frames = frames + 1
    if ram:read_u8(report + 2) == 1 or #again > 0 then
        finish()
    elseif frames >= limit then
        io.stderr:write(string.format("isr.lua: %s did not report done in %d frames (%d interrupts)\n", name, limit, entries))
        os.exit(1)
    end
end)
