#!/usr/bin/env bash
# The built program under Xvfb against the stand-in device on 127.0.0.1:9333, driven by real
# X input: a knob drag and wheel notches, plain and with Alt held, reach the device as in-level
# commands, sideways scrolls do not, and the knob moves on screen (its cream line, 18 px below
# the knob's top).
# Usage: faders_xvfb.sh <kv3-manager> <kv3-device> <artifacts dir>
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

start_shown_manager "$@"
wait_for 100 grep -q '^rx .* state-request' "$work/device.log" \
  || fail "no state request reached the device"

# Screen position of a pixel of PicPanel's own space, inside its 2-pixel border.
screen_x() { echo $((left + 2 + $1)); }
screen_y() { echo $((top + 2 + $1)); }

shot="$artifacts/faders_xvfb.png"
# Knob 2 (IN3) stands at x 658 to 678. True when its cream line is at panel row $1.
cream_line_at() {
  import -display "$DISPLAY" -window root "$shot" 2>/dev/null || return 1
  local pixel
  pixel=$(convert "$shot" -format "%[pixel:p{$(screen_x 668),$(screen_y "$1")}]" info:)
  [ "$pixel" = "srgb(252,250,212)" ]
}

# The last level the device received for input channel 2.
last_level() {
  sed -n 's/^rx .* in-level ch=2 level=\(-\?[0-9]*\)$/\1/p' "$work/device.log" | tail -n1
}
level_is() { [ "$(last_level)" = "$1" ]; }

# The device's state puts every knob at 0 dB: knob Top 1803 twips, 120 px.
wait_for 100 cream_line_at 138 || fail "the knob is not at 0 dB after the state frame ($shot)"

# Drag knob 2 by its middle down to panel row 200 (3000 twips: step 142, -44.5 dB).
xdotool mousemove "$(screen_x 668)" "$(screen_y 139)"
xdotool mousedown 1
for y in 150 160 170 180 190 200; do
  sleep 0.05
  xdotool mousemove "$(screen_x 668)" "$(screen_y "$y")"
done
sleep 0.05
xdotool mouseup 1
wait_for 100 level_is -4450 || fail "the drag did not end at level -4450 (last: $(last_level))"
grep -c 'in-level ch=2' "$work/device.log" >"$work/drag_frames"
# Knob Top 3000 - 285 twips, 181 px: the cream line on row 199.
wait_for 50 cream_line_at 199 || fail "the knob did not follow the drag ($shot)"

# Six notches up from step 142 (the pointer still over the panel), then one down.
for _ in 1 2 3 4 5 6; do
  xdotool click 4
done
wait_for 100 level_is -4300 || fail "six notches up did not give -4300 (last: $(last_level))"
xdotool click 5
wait_for 100 level_is -4325 || fail "a notch down did not give -4325 (last: $(last_level))"
notches=$(( $(grep -c 'in-level ch=2' "$work/device.log") - $(cat "$work/drag_frames") ))
[ "$notches" = 7 ] || fail "seven notches sent $notches frames"
# Step 147: knob Top 2685.3 twips, 179 px.
wait_for 50 cream_line_at 197 || fail "the knob did not follow the wheel ($shot)"

# Sideways scrolls move nothing, with Alt held or not; a notch with Alt held steps the fader
# like a plain one. The sideways clicks go first, so the count of frames after the Alt notches
# shows that they sent none.
before_alt=$(grep -c 'in-level ch=2' "$work/device.log")
xdotool click 6
xdotool keydown alt click 7 keyup alt
xdotool keydown alt click 4 keyup alt
wait_for 100 level_is -4300 || fail "a notch up with Alt did not give -4300 (last: $(last_level))"
xdotool keydown alt click 4 keyup alt
wait_for 100 level_is -4275 || fail "a second notch with Alt did not give -4275 (last: $(last_level))"
alt_frames=$(( $(grep -c 'in-level ch=2' "$work/device.log") - before_alt ))
[ "$alt_frames" = 2 ] || fail "two sideways scrolls and two Alt notches sent $alt_frames frames"
# Step 149: knob Top 2675.1 twips, 178 px.
wait_for 50 cream_line_at 196 || fail "the knob did not follow the Alt notches ($shot)"
grep -q 'out-level\|in-level ch=[013-7]' "$work/device.log" && fail "another fader was sent"

kill -0 "$manager_pid" || fail "the panel exited"
echo "PASS: drag to -44.5 dB, seven plain and two Alt wheel notches reached the device;" \
  "sideways scrolls sent nothing; the knob followed"
