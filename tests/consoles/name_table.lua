-- name_table.lua - loaded by the Z80 video chip scripts (z80_vdp.lua,
-- isr.lua) from beside them: a function that writes to the open file f
-- what a cartridge left, as tilecut's listings show it:
--   used N            the packed bytes the cartridge says it read (the
--                     16-bit word at report in ram)
--   the name table's cells at base in vram, one line a row of 32
--   flags 0x..        (pairs: entries of 2 bytes) each different flags
--                     byte, in turn
--   past 0x..         the byte just past the table
return function(f, ram, report, vram, base, pairs, rows)
    local size = pairs and 2 or 1
    f:write(string.format("used %d\n", ram:read_u8(report) + 256 * ram:read_u8(report + 1)))
    local flags, seen = {}, {}
    for row = 0, rows - 1 do
        local line = {}
        for col = 0, 31 do
            local at = base + size * (32 * row + col)
            line[#line + 1] = string.format("0x%02x,", vram:read_u8(at))
            if pairs then
                local fl = string.format("0x%02x", vram:read_u8(at + 1))
                if not seen[fl] then
                    seen[fl] = true
                    flags[#flags + 1] = fl
                end
            end
        end
        f:write(table.concat(line), "\n")
    end
    if pairs then
        f:write("flags ", table.concat(flags, " "), "\n")
    end
    f:write(string.format("past 0x%02x\n", vram:read_u8(base + size * 32 * rows)))
end
