-- A cartridge's picture in MAME, headless (-autoboot_script): at the end
-- of the 60th frame, as the example tests take theirs, MAME's snapshot of
-- the screen goes to -snapshot_directory under -snapname, then MAME ends.
-- (os.exit, because the emulator's own ways out can crash while it tears
-- down.)
local frames = 0
emu.register_frame_done(function()
    frames = frames + 1
    if frames == 60 then
        manager.machine.video:snapshot()
    elseif frames > 60 then
        os.exit(0)
    end
end)
