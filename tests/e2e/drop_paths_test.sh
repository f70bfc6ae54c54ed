#!/usr/bin/env bash
# Files dragged from a program beside the window, from every side, the way to the drop point
# crossing the right-hand panel, the buttons and the edit boxes: a drop over the picture area or
# on an edit box shows the picture (and leaves the edit box's text alone), a drop on a button is
# refused. The drag source reports the effect the window answered last, which is the cursor the
# user saw at the drop point.
source "$(dirname "$0")/e2e_lib.sh"

# Each row: NAME EXPECT START WAYPOINT... DROP, points as X,Y in the client area (636 × 450).
# EXPECT is "shown" (the picture changes, the cursor says copy) or "refused" (neither).
ROWS=(
    "from-right shown 716,225 150,150"
    "from-top-right shown 716,-60 150,150"
    "from-lower-right-over-the-buttons shown 716,530 560,417 460,417 300,428 150,150"
    "from-below-over-the-zoom-buttons shown 300,530 300,428 190,428 150,150"
    "from-right-over-the-size-boxes shown 716,340 560,340 473,340 473,378 150,150"
    "from-left shown -80,200 150,150"
    "on-the-caption-editor shown 716,50 490,50"
    "on-the-width-box shown 716,340 473,340"
    "on-a-zoom-button refused 716,530 300,428"
)

# A picture to start from: copying an empty box is refused.
convert -size 123x45 xc:teal "$WORK/start-picture.png"
start_app "$WORK/start-picture.png"
read -r ox oy < <(window_origin)

# The drag source says "done" as soon as it has sent the drop, before the window has asked it for
# the files; like a file manager it stays until the drop's outcome is seen, or the window would
# find nobody to hand it the dropped files.
SOURCE_PID=
end_source() {
    [ -n "$SOURCE_PID" ] || return 0
    kill "$SOURCE_PID" 2>/dev/null || true
    wait "$SOURCE_PID" 2>/dev/null || true
    SOURCE_PID=
    wait_for 10 sh -c '! xdotool search --onlyvisible --name "^drag source$"' || true
}
trap 'end_source; cleanup' EXIT

# Moves the pressed pointer from one client point to the next in steps of about 20 pixels, so
# both sides see the pointer travel as a real drag does.
travel() {
    local x0=$1 y0=$2 x1=$3 y1=$4
    local dx=$((x1 - x0)) dy=$((y1 - y0))
    local steps=$(((${dx#-} + ${dy#-}) / 20 + 1))
    for step in $(seq 1 "$steps"); do
        xdotool mousemove $((ox + x0 + dx * step / steps)) $((oy + y0 + dy * step / steps))
        sleep 0.03
    done
}

# The text of the edit box at a client point, through select-all and copy.
box_text() {
    click_in_window "$1" "$2"
    xclip -selection clipboard -i /dev/null
    xdotool key --clearmodifiers ctrl+a ctrl+c
    wait_for 5 sh -c '[ -n "$(xclip -selection clipboard -o 2>/dev/null)" ]' || true
    xclip -selection clipboard -o 2>/dev/null
}

copy_to_file "$WORK/start.png"
shown=$(picture_size "$WORK/start.png")
caption_before=$(box_text 490 50)
width_before=$(box_text 473 340)

row_number=0
for row in "${ROWS[@]}"; do
    read -r name expect points <<<"$row"
    row_number=$((row_number + 1))
    # Every row drops a picture of its own size, so each drop that is taken shows.
    file="$WORK/$name.png"
    convert -size "$((150 + row_number * 10))x$((120 + row_number * 7))" xc:orange "$file"
    dropped=$(picture_size "$file")

    read -r -a path <<<"${points//,/ }"
    sx=${path[0]} sy=${path[1]}
    "$QC_DRAG_SOURCE" "$file" $((ox + sx - 50)) $((oy + sy - 50)) >"$WORK/effects" &
    SOURCE_PID=$!
    wait_for 15 xdotool search --onlyvisible --name '^drag source$' || fail "$name: no drag source"

    xdotool mousemove $((ox + sx)) $((oy + sy)) mousedown 1
    for ((i = 2; i < ${#path[@]}; i += 2)); do
        travel "${path[i - 2]}" "${path[i - 1]}" "${path[i]}" "${path[i + 1]}"
    done
    xdotool mouseup 1
    wait_for 10 grep -qx done "$WORK/effects" || fail "$name: the drag did not end"

    # The source hears nothing from a target that never took the drag: its cursor stayed "no".
    cursor=$({ grep -vx done "$WORK/effects" || echo none; } | tail -n 1)
    if [ "$expect" = shown ]; then
        [ "$cursor" = copy ] || fail "$name: the cursor said '$cursor' at the drop point, not copy"
        deadline=$((SECONDS + 10))
        while :; do
            copy_to_file "$WORK/clip.png"
            [ "$(picture_size "$WORK/clip.png")" = "$dropped" ] && break
            [ "$SECONDS" -lt "$deadline" ] ||
                fail "$name: box is $(picture_size "$WORK/clip.png") after the drop, not $dropped"
        done
        shown=$dropped
    else
        [ "$cursor" != copy ] || fail "$name: the cursor said copy where nothing is taken"
        copy_to_file "$WORK/clip.png"
        [ "$(picture_size "$WORK/clip.png")" = "$shown" ] || fail "$name: the picture changed"
    fi
    echo "$name: $expect (cursor $cursor)"
    end_source
done

# Files dropped on the edit boxes went to the picture, not into their text.
[ "$(box_text 490 50)" = "$caption_before" ] || fail "the caption changed: $(box_text 490 50)"
[ "$(box_text 473 340)" = "$width_before" ] || fail "the width box changed: $(box_text 473 340)"
echo "every drop taken where it should be, the edit boxes' text untouched"
