#!/bin/sh
# Runs a test program inside a private X server (xvfb-run -a), with a 1024 x 768
# screen whose framebuffer Xvfb keeps in a file the tests can read
# (KORVANE_XVFB_FBDIR). Without xvfb-run the program runs without a display and its
# tests skip themselves, saying why.
if ! command -v xvfb-run >/dev/null 2>&1; then
  KORVANE_NO_XVFB=1 DISPLAY= WAYLAND_DISPLAY= exec "$@"
fi
fbdir=$(mktemp -d "${TMPDIR:-/tmp}/korvane-xvfb-XXXXXX") || exit 1
trap 'rm -rf "$fbdir"' EXIT INT TERM
KORVANE_XVFB_FBDIR="$fbdir" WAYLAND_DISPLAY= xvfb-run -a -s "-screen 0 1024x768x24 -fbdir $fbdir" "$@"
