-- Autoboot script for check_vdc.pce in MAME's pce: waits for the
-- cartridge's report in the RAM's last page ($3F00 logically, $1F1F00 on
-- the CPU's bus), writes it to report.txt and ends MAME (os.exit, since
-- the emulator's own ways out can crash while it tears down).
local program = manager.machine.devices[":maincpu"].spaces["program"]
local frames = 0
emu.register_frame_done(function()
    frames = frames + 1
    local status = program:read_u8(0x1F1F00)
    if status ~= 0x50 and status ~= 0x46 and frames < 36000 then
        return
    end
    local text = {}
    for i = 1, 250 do
        local c = program:read_u8(0x1F1F00 + i)
        if c == 0 then break end
        text[#text + 1] = string.char(c)
    end
    local f = assert(io.open("report.txt", "w"))
    f:write(string.format("%s %s (frame %d)\n", status == 0x50 and "PASS" or "FAIL",
        (status ~= 0x50 and status ~= 0x46) and "no report" or table.concat(text), frames))
    f:close()
    os.exit(0)
end)
