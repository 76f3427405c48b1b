-- The bench cartridge's marks, timed: each pair of writes to MARK ($3F80,
-- $1F1F80 on the bus) is one case, whose cycles go to marks.txt, a line
-- each, in order; the IRQ1 handler's writes of the status to $3F81 go to
-- irq.txt as "status cycles". Ends MAME once the display has had three
-- frames of IRQ1 after the cases (os.exit: its own ways out can crash).
-- The garbage collector off: with it running, MAME 0.251 crashes in the
-- taps of a run this long.
collectgarbage("stop")
local program = manager.machine.devices[":maincpu"].spaces["program"]
local clock = 21477270 / 3
local start, marks, irqs = nil, {}, {}
local function now()
    return manager.machine.time:as_double() * clock
end
local taps = {
    program:install_write_tap(0x1F1F80, 0x1F1F80, "mark", function(offset, data, mask)
        local t = now()
        if start then
            marks[#marks + 1] = t - start
            start = nil
        else
            start = t
        end
    end),
    program:install_write_tap(0x1F1F81, 0x1F1F81, "irq", function(offset, data, mask)
        irqs[#irqs + 1] = string.format("%d %.2f", data, now())
    end),
}
local frames = 0
emu.register_frame_done(function()
    frames = frames + 1
    if #irqs < 8 and frames < 20000 then
        return
    end
    local f = assert(io.open("marks.txt", "w"))
    for _, c in ipairs(marks) do f:write(string.format("%.2f\n", c)) end
    f:close()
    f = assert(io.open("irq.txt", "w"))
    f:write(table.concat(irqs, "\n") .. "\n")
    f:close()
    os.exit(0)
end)
