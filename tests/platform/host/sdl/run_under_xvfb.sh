#!/bin/sh
# Runs a test program inside a private X server with a 1024 x 768 screen whose
# framebuffer Xvfb keeps in a file the tests can read (KORVANE_XVFB_FBDIR). Without
# Xvfb the program runs without a display and its tests skip themselves, saying why.
#
# The server is started here rather than through xvfb-run, because:
# - it picks a free display number itself (-displayfd), so servers started at the
#   same moment (parallel tests, other users of the machine) never race for one;
# - it never resets (-noreset): a reset whenever the last client leaves would refuse
#   the connections the next test opens a moment later, and drop the selections and
#   settings the tests own;
# - only clients holding its cookie may connect.
if ! command -v Xvfb >/dev/null 2>&1 || ! command -v xauth >/dev/null 2>&1; then
  KORVANE_NO_XVFB=1 DISPLAY= WAYLAND_DISPLAY= exec "$@"
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/korvane-xvfb-XXXXXX") || exit 1
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The server accepts any cookie listed in its file, whatever display it names; the
# clients' file names the display once it is known.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: >"$dir/server-auth" && : >"$dir/auth" || exit 1
xauth -q -f "$dir/server-auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie" || exit 1
mkfifo "$dir/ready" || exit 1
Xvfb -displayfd 3 -noreset -nolisten tcp -auth "$dir/server-auth" -screen 0 1024x768x24 -fbdir "$dir" \
  3>"$dir/ready" >"$dir/server.log" 2>&1 &
server=$!
# The server writes its display number once it accepts connections; the pipe ends
# empty when it failed to start.
read -r number <"$dir/ready"
if [ -z "$number" ]; then
  echo "run_under_xvfb: Xvfb did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
xauth -q -f "$dir/auth" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie" || exit 1

DISPLAY=":$number" XAUTHORITY="$dir/auth" KORVANE_XVFB_FBDIR="$dir" WAYLAND_DISPLAY= "$@"
