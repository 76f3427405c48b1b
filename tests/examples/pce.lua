-- Autoboot script for the PC Engine example in MAME's pce. MAME 0.251's
-- Lua shows no VDC video memory, so every write to the VDC is taken from
-- taps on its ports (the CPU's bus at $1FE000-$1FE3FF, the port the
-- address & 3; st0-st2 write the io space) and fed to a model of the VDC's
-- register select, write address and data latch, which builds its video
-- memory. The taps go in as the script loads, before the example's first
-- write (installed a frame later they miss its set-up).
--
-- Writes to the current folder, at frame 60:
--   bat.txt     the model's BAT, 32 lines of 32 words (%04X)
--   report.txt  lines "ok ..." or "FAILED: ...": every data write to a
--               register the model knows; the star's x written anew at
--               every frame with the display on; the box's writes inside
--               the vertical blank, the cycles from the IRQ1's status read
--               to each BAT write, the most of them ("box: N cycles")
-- and the snapshots snap/mid.png (3 frames with the display on: the box
-- half drawn) and snap/shot.png; then ends MAME (os.exit, since its own
-- ways out can crash while it tears down).
local cpu = manager.machine.devices[":maincpu"]
local clock = 21477270 / 3      -- the HuC6280 at its high speed
local wait, mid_at = 60, 3
local SAT = 0x7F00

local vram, regs = {}, {}
local select, latch, mawr = 0, 0, 0
local unknown, writes = 0, 0
local frames, on_frames, moved, last_x = 0, 0, 0, nil
local status_at, box_most, outside = nil, 0, 0
local taps = {}

local function now()
    return manager.machine.time:as_double() * clock
end

-- The vertical blank in cycles: the frame's 263 lines of 455 cycles less
-- the VDW + 1 the display shows. IRQ1 comes at its start.
local function blank()
    return (263 - ((regs[0x0D] or 0) & 0x1FF) - 1) * 455
end

-- A write to the VDC's port 0-3.
local function vdc_write(port, data)
    writes = writes + 1
    if port == 0 then
        select = data & 0x1F
    elseif port == 2 then
        latch = data
    elseif port == 3 then
        local word = latch | data << 8
        if select == 0 then
            mawr = word
        elseif select == 2 then
            vram[mawr] = word
            if mawr < 0x400 and regs[5] and regs[5] & 0x80 ~= 0 and status_at then
                local t = now() - status_at
                box_most = math.max(box_most, t)
                if t > blank() then outside = outside + 1 end
            end
            mawr = (mawr + 1) & 0xFFFF  -- the example keeps CR's step at 1
        elseif select == 5 or select == 7 or select == 8 or (select >= 9 and select <= 0x0F) or select == 0x13 then
            regs[select] = word
        else
            unknown = unknown + 1
        end
    else
        unknown = unknown + 1
    end
end

local function install()
    local program = cpu.spaces["program"]
    local io = cpu.spaces["io"]
    taps[#taps + 1] = program:install_write_tap(0x1FE000, 0x1FE3FF, "vdc", function(offset, data, mask)
        vdc_write(offset & 3, data)
    end)
    taps[#taps + 1] = io:install_write_tap(0, 3, "st", function(offset, data, mask)
        vdc_write(offset & 3, data)
    end)
    taps[#taps + 1] = program:install_read_tap(0x1FE000, 0x1FE000, "status", function(offset, data, mask)
        status_at = now()
    end)
end

install()
emu.register_frame_done(function()
    frames = frames + 1
    if regs[5] and regs[5] & 0x80 ~= 0 and frames < wait then
        on_frames = on_frames + 1
        local x = vram[SAT + 1]
        if x ~= last_x then moved = moved + 1 end
        last_x = x
        if on_frames == mid_at then
            manager.machine.video:snapshot()
            os.rename("snap/shot.png", "snap/mid.png")
        end
    end
    if frames < wait then
        return
    end
    local f = assert(io.open("bat.txt", "w"))
    for row = 0, 31 do
        local line = {}
        for col = 0, 31 do
            line[#line + 1] = string.format("%04X", vram[32 * row + col] or 0)
        end
        f:write(table.concat(line, " ") .. "\n")
    end
    f:close()
    f = assert(io.open("report.txt", "w"))
    local function rule(ok, text)
        f:write((ok and "ok " or "FAILED: ") .. text .. "\n")
    end
    rule(writes > 0 and unknown == 0, string.format("%d writes to the VDC, %d the model does not know", writes, unknown))
    rule(regs[0x0D] ~= nil and regs[0x09] ~= nil, "the model saw the display's size set (VDW, MWR)")
    rule(on_frames > mid_at and moved == on_frames, string.format("the star moved on %d of the %d frames with the display on",
        moved, on_frames))
    rule(outside == 0, string.format("%d writes to the BAT with the display on came after the vertical blank's %d cycles",
        outside, blank()))
    f:write(string.format("box: %d cycles\n", math.floor(box_most + 0.5)))
    f:close()
    manager.machine.video:snapshot()
    os.exit(0)
end)
