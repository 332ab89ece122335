#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs drive_program.py against PROGRAM on a private session bus with its own accessibility
# bus and a virtual display, as a screen reader would meet the program. The buses start on the
# display, so that the accessibility registry can press keys and click there as a user would.
# Debian's own python3, where python3-pyatspi installs.
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  trap "kill $launcher 2>/dev/null || true" EXIT
  /usr/bin/python3 "$1" "$2"
' run "$here/drive_program.py" "$program"
