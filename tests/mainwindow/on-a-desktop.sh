#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a test program on an X desktop of its own: Xvfb, the openbox window
# manager, which stacks and minimises windows as a user's desktop does, and
# trayer's notification area, whose process id the tests get in TW_TRAY_PID
# so that they can take the tray away.
set -eu
n=$((400 + $$ % 500))
while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=
tray=
trap 'kill $tray $wm $xvfb 2>/dev/null || true' EXIT
tries=0
until [ -e "/tmp/.X11-unix/X$n" ]; do
    tries=$((tries + 1))
    [ $tries -lt 200 ] || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
export DISPLAY=":$n"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trayer --edge top --widthtype pixel --width 120 --heighttype pixel --height 24 >/dev/null 2>&1 &
tray=$!
export TW_TRAY_PID=$tray
QT_QPA_PLATFORM=xcb "$@"
