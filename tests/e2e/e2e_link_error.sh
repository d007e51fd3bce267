#!/usr/bin/env bash
# The built program under Xvfb with nothing listening on 127.0.0.1:9333: about a second after
# start the "Link Error" box comes. Dismissed by Return or by a close request, it goes and the
# panel stays, shown and taking input; only the panel's own close request ends the program,
# within a second and with status 0. Each way of dismissing gets a fresh run.
# Usage: e2e_link_error.sh <kv3-manager> <kv3-device> <artifacts dir>
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

manager=$1
artifacts=$3
mkdir -p "$artifacts"

# Without a window manager nothing gives the box the focus, so give it before the key.
dismiss_by_return() {
  timeout 10 xdotool windowfocus --sync "$box" key Return \
    || fail "could not give the box the focus and press Return"
}
dismiss_by_close_request() { request_close "$box"; }

box_gone() { ! is_viewable "$box"; }

# Knob 0 stands at panel x 532 to 552, y 165 to 202; a press on it selects it, which shows
# as the yellow frame of its left edge. Selecting sends nothing, so no device is needed.
knob_left=532
knob_x=542
knob_y=184
knob_is_selected() {
  import -display "$DISPLAY" -window root "$shot" 2>/dev/null || return 1
  local pixel
  pixel=$(convert "$shot" -format "%[pixel:p{$((left + 2 + knob_left)),$((top + 2 + knob_y))}]" info:)
  [ "$pixel" = "srgb(255,255,0)" ] || [ "$pixel" = yellow ]
}

press_answered_or_ended() { manager_ended || knob_is_selected; }

check_dismissal() {
  local way=$1
  shot="$artifacts/e2e_link_error_$way.png"
  begin_session
  start_xvfb
  # The leak checker has its own test; here the exit status is the program's.
  start_manager env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$manager"
  find_manager_window 20
  read_window_geometry
  if [ "$width" != 1026 ] || [ "$height" != 633 ]; then
    fail "the first window titled KV3 Manager is ${width}x${height}, not the panel"
  fi
  find_message_box 20

  "dismiss_by_$way"
  wait_for 100 box_gone || fail "the Link Error box stayed after it was dismissed by $way"

  # Had the box's going ended the program, it would have ended before this press arrives:
  # the panel's answer shows that its events go on after the box.
  xdotool mousemove "$((left + 2 + knob_x))" "$((top + 2 + knob_y))" click 1
  wait_for 100 press_answered_or_ended || true
  wait_for_exit 1 && fail "the program ended (status $status) when the box was dismissed by $way"
  knob_is_selected \
    || fail "the panel did not take a press on knob 0 after the box was dismissed by $way ($shot)"
  is_viewable "$window" || fail "the panel is no longer shown after the box was dismissed by $way"

  request_close "$window"
  wait_for_exit 10 || fail "the program did not end within 1 s of the panel's close request"
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  end_session
  echo "dismissed by $way: the panel stayed and took a press; its close request ended it"
}

check_dismissal return
check_dismissal close_request
echo "PASS: the Link Error box leaves the panel running, however it is dismissed"
