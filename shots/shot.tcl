# A cartridge's picture in openMSX (-script): at 20 seconds of the
# machine's time, long after the MSX example has drawn its box and
# stopped its star, the picture goes to shot.png in the current folder,
# then openMSX ends. Unthrottled, openMSX runs far faster than the
# machine but draws few of the frames, so the last second runs at the
# machine's own speed, every frame drawn.
set throttle off
after time 19 {
    set throttle on
    set maxframeskip 0
}
after time 20 {
    screenshot -raw [file join [pwd] shot.png]
    exit
}
