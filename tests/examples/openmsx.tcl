# Script for the MSX example in openMSX (-script), run in the example's
# folder on its example.rom. The video chip is modelled with its access
# slots (too_fast_vram_access real): a write to video memory that comes
# before the chip can take it is dropped, as on the chip, and reported to
# the callback below. From the cartridge's first instruction on, the script
# follows the chip's address from the writes to its control port, and
# writes to the current folder:
#   title.txt.dump  the name table as the program is about to write a
#                   769th cell to it, the title written, one line a row
#                   as in tilecut's plain listing
#   dump.txt        the name table at the end
#   mid.png         the picture at the first frame's end after the
#                   program has written 3 rows of the box, 72 cells
#   shot.png        the picture at the end, once the star has stopped
#   report.txt      "ok ..." for each rule kept, a line saying what
#                   failed otherwise
# then ends openMSX. The end: the box written and the star's X (sprite
# attribute byte $1B01) the same for 10 frames. Unthrottled, openMSX
# draws few of the frames it runs, so the emulation runs at its own speed
# only where a picture is taken: from the title's end to the mid picture,
# and for the last frames.
set name_table 0x1800
set title_cells 768
set box_cells 144
set box_row 24
set star_x 0x1B01
set limit 3000                  ;# frames, start-up included

set too_fast_vram_access real
set VDP.too_fast_vram_access_callback on_too_fast
set throttle off
set maxframeskip 0

set started 0                   ;# the cartridge has begun
set latch ""                    ;# the control port's first byte, if one
set addr 0                      ;# the chip's address
set writes 0                    ;# to the data port since the start
set too_fast 0
set table_writes 0              ;# cells to the name table since the start
set frames 0
set moved 0                     ;# frames the star moved on, once the title was on
set moves 0                     ;# those of them while the box was drawn
set still 0                     ;# frames the star stayed, the box being drawn
set last_x -1
set quiet 0                     ;# frames the star has stayed since the box
set mid_done 0
set box_done 0

proc on_too_fast {} {
    if {$::started} {
        incr ::too_fast
    }
}

# The init address in the cartridge's header ("AB", then it).
set rom [open example.rom rb]
binary scan [read $rom 4] a2su magic init
close $rom
if {$magic ne "AB"} {
    puts stderr "openmsx.tcl: example.rom has no cartridge header"
    exit 2
}
# The cartridge is in slot 1 (-cart), the BIOS's ROM in slot 0, $4000 on too.
debug set_bp $init {[pc_in_slot 1]} {set ::started 1}

proc on_control {value} {
    if {$::latch eq ""} {
        set ::latch $value
        return
    }
    if {($value & 0xC0) == 0x40 || ($value & 0xC0) == 0x00} {
        set ::addr [expr {(($value & 0x3F) << 8) | $::latch}]
    }
    set ::latch ""
}
debug set_watchpoint write_io 0x99 {} {on_control $::wp_last_value}
# Reading the status register resets the latch.
debug set_watchpoint read_io 0x99 {} {set ::latch ""}

proc dump {file} {
    set cells [debug read_block VRAM $::name_table $::title_cells]
    binary scan $cells cu* bytes
    set f [open $file w]
    for {set row 0} {$row < $::title_cells / 32} {incr row} {
        set line ""
        foreach b [lrange $bytes [expr {32 * $row}] [expr {32 * $row + 31}]] {
            append line [format "0x%02x," $b]
        }
        puts $f $line
    }
    close $f
}

proc on_data {value} {
    set ::latch ""
    if {$::started} {
        incr ::writes
        if {$::addr >= $::name_table && $::addr < $::name_table + $::title_cells} {
            # The box's first cell, about to be written: the title is done.
            if {$::table_writes == $::title_cells} {
                dump title.txt.dump
                set ::throttle on
            }
            incr ::table_writes
        }
    }
    set ::addr [expr {($::addr + 1) & 0x3FFF}]
}
debug set_watchpoint write_io 0x98 {} {on_data $::wp_last_value}
debug set_watchpoint read_io 0x98 {} {set ::addr [expr {($::addr + 1) & 0x3FFF}]}

proc finish {} {
    dump dump.txt
    screenshot -raw [file join [pwd] shot.png]
    set f [open report.txt w]
    if {$::too_fast == 0} {
        puts $f "ok no write came too fast for the video chip ($::writes writes to port 0x98)"
    } else {
        puts $f "$::too_fast accesses to video memory came too fast for the chip, which dropped them ($::writes writes to port 0x98)"
    }
    if {$::moves > 0 && $::still == 0} {
        puts $f "ok the star moved on each of the $::moves frames the box was drawn on ($::moved frames in all)"
    } else {
        puts $f "the star stayed on $::still of the frames the box was drawn on, and moved on $::moves"
    }
    close $f
    exit 0
}

proc on_frame {} {
    incr ::frames
    if {$::frames > $::limit} {
        puts stderr "openmsx.tcl: the program did not finish in $::limit frames ($::table_writes cells to the name table)"
        exit 1
    }
    set box [expr {$::table_writes - $::title_cells}]
    binary scan [debug read_block VRAM $::star_x 1] cu x
    if {$box >= 0 && $x != $::last_x} {
        incr ::moved
    }
    # The frames from the box's first cell to its last.
    if {$box > 0 && !$::box_done} {
        if {$x != $::last_x} {
            incr ::moves
        } else {
            incr ::still
        }
        set ::box_done [expr {$box >= $::box_cells}]
    }
    if {!$::mid_done && $box >= 3 * $::box_row} {
        screenshot -raw [file join [pwd] mid.png]
        set ::mid_done 1
        set ::throttle off
    }
    if {$box >= $::box_cells && $x == $::last_x} {
        incr ::quiet
        if {$::quiet == 8} {
            set ::throttle on
        }
        if {$::quiet == 10} {
            finish
            return
        }
    } else {
        set ::quiet 0
    }
    set ::last_x $x
    after frame on_frame
}
after frame on_frame
