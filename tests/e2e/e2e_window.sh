#!/usr/bin/env bash
# The built program under Xvfb against the stand-in device on 127.0.0.1:9333: the window
# appears at its size, centred and fixed, its WM_CLASS pairs it with the desktop entry, the
# link greets and asks for the state, the badge shows.
# Usage: e2e_window.sh <kv3-manager> <kv3-device> <artifacts dir> <desktop entry>
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

entry=$4
start_shown_manager "$@"
[ "$width" = 1026 ] && [ "$height" = 633 ] || fail "client area is ${width}x${height}, not 1026x633"

# Centred on the screen, which with no window manager is all available: half the free space
# on each side, rounded down.
root=$(xwininfo -root)
screen_width=$(sed -n 's/^ *Width: //p' <<<"$root")
screen_height=$(sed -n 's/^ *Height: //p' <<<"$root")
centre_left=$(((screen_width - width) / 2))
centre_top=$(((screen_height - height) / 2))
[ "$left" = "$centre_left" ] && [ "$top" = "$centre_top" ] \
  || fail "client area at $left,$top on a ${screen_width}x${screen_height} screen, not centred at $centre_left,$centre_top"

# Fixed size (minimum = maximum) and kept off the taskbar.
props=$(xprop -id "$window")
grep -q 'program specified minimum size: 1026 by 633' <<<"$props" || fail "no fixed minimum size"
grep -q 'program specified maximum size: 1026 by 633' <<<"$props" || fail "no fixed maximum size"
grep -Eq '_NET_WM_STATE_SKIP_TASKBAR|_NET_WM_WINDOW_TYPE_UTILITY' <<<"$props" \
  || fail "the window would get a taskbar entry"
# A launcher pairs the window with its entry by the class, WM_CLASS's second string.
wm_class=$(sed -n 's/^WM_CLASS(STRING) = ".*", "\(.*\)"$/\1/p' <<<"$props")
startup_wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] && [ "$wm_class" = "$startup_wm_class" ] \
  || fail "WM_CLASS class '${wm_class}' is not the entry's StartupWMClass '${startup_wm_class}'"
# Motif decorations: no minimise (0x20) and no maximise (0x40) button.
decorations=$(sed -n 's/^_MOTIF_WM_HINTS.* = \(0x[0-9a-f]*\), \(0x[0-9a-f]*\), \(0x[0-9a-f]*\).*/\3/p' <<<"$props")
[ -n "$decorations" ] && (( (decorations & 0x60) == 0 )) \
  || fail "the frame offers minimise or maximise (decorations ${decorations:-none})"

wait_for 100 grep -q '^rx .* greeting' "$work/device.log" || fail "no greeting reached the device"
wait_for 100 grep -q '^rx .* state-request' "$work/device.log" \
  || fail "no state request reached the device"

# The badge's left end, clear of the caption in front of it, a few pixels inside the panel's
# border. The state frame's redraw happens in the same event as the request, so wait for the
# picture rather than for a fixed time.
shot="$artifacts/e2e_window.png"
badge_x=$((left + 6))
badge_y=$((top + 13))
badge_is_green() {
  import -display "$DISPLAY" -window root "$shot" 2>/dev/null || return 1
  local pixel
  pixel=$(convert "$shot" -format "%[pixel:p{$badge_x,$badge_y}]" info:)
  [ "$pixel" = "srgb(0,255,0)" ] || [ "$pixel" = lime ]
}
wait_for 100 badge_is_green || fail "the link badge does not show (screenshot: $shot)"

kill -0 "$manager_pid" || fail "the panel exited"
echo "PASS: window ${width}x${height} centred, WM_CLASS $wm_class, greeting and state request received, badge shown"
