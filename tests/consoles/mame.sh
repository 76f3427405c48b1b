# Sourced by the scripts that run a cartridge in MAME. The caller has its
# scratch folder in $work.
#
#   headless_mame MAME MACHINE CARTRIDGE SCRIPT [OPTION...]
#
# runs MACHINE on CARTRIDGE headless and as fast as it goes, with the Lua
# SCRIPT, and OPTIONs, with everything MAME writes kept in $work/home (it
# writes to $HOME otherwise) and its chatter in mame.log, and returns its
# status. A cartridge that hangs is for the script to end; the timeout is
# for an emulator that hangs.
headless_mame() {
    mame_program=$1
    mame_machine=$2
    mame_cartridge=$3
    mame_script=$4
    shift 4
    mkdir -p "$work/home"
    HOME="$work/home" XDG_RUNTIME_DIR="$work/home" timeout 60 "$mame_program" "$mame_machine" \
        -cart "$mame_cartridge" -video none -sound none -nothrottle -noreadconfig \
        -homepath "$work/home" -cfg_directory "$work/home/cfg" -nvram_directory "$work/home/nvram" \
        "$@" -autoboot_script "$mame_script" >mame.log 2>&1
}
