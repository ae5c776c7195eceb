#!/usr/bin/env bash
# The installed package as another project sees it: install the build tree into a
# temporary prefix, build examples/app against it with find_package(Korvane), run the
# application and the installed programs with nothing of the build tree in reach, and
# check what they did to a copy of the sample database.
# usage: install_test.sh BUILD_DIR APP_SOURCE_DIR [CMAKE_GENERATOR [CXX_COMPILER]]
set -u
build=$1 app_src=$2 generator=${3:-} cxx=${4:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
prefix=$dir/prefix
passed=0 failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
ok() { passed=$((passed + 1)); }
finish() { echo "$passed passed, $failed failed"; [ "$failed" -eq 0 ]; exit $?; }

# Nothing may point back into the build tree.
unset KORVANE_CLASS_REGISTRY KORVANE_PACKAGE LD_LIBRARY_PATH
export KORVANE_HOST=headless

if ! cmake --install "$build" --prefix "$prefix" > "$dir/install.log" 2>&1; then
  fail "cmake --install"; cat "$dir/install.log"; finish
fi
ok

# Only public headers are installed, and they are complete: every header one of them
# includes by quotes is installed too (package headers at include/korvane/, platform
# headers below include/korvane/platform/).
inc=$prefix/include/korvane
missing=""
while IFS= read -r h; do
  while IFS= read -r name; do
    [ -f "$inc/$name" ] || [ -f "$inc/platform/$name" ] || missing+="$h: $name"$'\n'
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$h")
done < <(find "$inc" -name '*.h')
private=$(cd "$inc" && ls data/DAODataPrivate.h platform/ui/controls/window_internal.h design 2>/dev/null)
if [ -n "$missing" ] || [ -n "$private" ] || [ ! -f "$inc/data/DAOData.h" ]; then
  fail "installed headers: missing includes:"$'\n'"$missing""private headers installed: $private"
else
  ok
fi

# The registration of the installed tree names the installed engine.
lib=$(dirname "$(find "$prefix" -name libkorvane_rtl.so | head -1)")
reg=$lib/korvane-classes.reg
if [ "$(grep -c "^{[-0-9A-F]*} $lib/libkorvane_daoengine.so$" "$reg" 2>/dev/null)" != "2" ]; then
  fail "installed class registration does not name $lib/libkorvane_daoengine.so"; cat "$reg"
else
  ok
fi

# The example project, configured and built against the prefix only.
config=(-S "$app_src" -B "$dir/app" -DCMAKE_PREFIX_PATH="$prefix")
[ -n "$generator" ] && config+=(-G "$generator")
[ -n "$cxx" ] && config+=(-DCMAKE_CXX_COMPILER="$cxx")
command -v ccache > /dev/null && config+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if ! { cmake "${config[@]}" && cmake --build "$dir/app"; } > "$dir/app.log" 2>&1; then
  fail "building examples/app against the installed package"; cat "$dir/app.log"; finish
fi
ok
app=$dir/app/korvane-albums

# Run on a copy of the installed sample: the album's tracks follow the navigator, a
# new title typed into the form is saved by the navigator's Update button.
mkdir "$dir/sample"
cp "$prefix"/share/korvane/examples/chinook/{albums.kfm,chinook.db} "$dir/sample/"
cat > "$dir/albums.script" <<'SCRIPT'
expect EditTitle.Text = 'For Those About To Rock We Salute You'
expect LabelTracks.Caption = 'Tracks: 10, 40:00'
expect DAOTracks.Active = True
click DAOAlbums 75 12
click DAOAlbums 75 12
expect EditTitle.Text = 'Restless and Wild'
expect LabelTracks.Caption = 'Tracks: 3, 14:18'
click EditTitle 400 10
key EditTitle End
type EditTitle " (Remastered)"
click DAOAlbums 195 12
quit
SCRIPT
(cd / && timeout 60 "$app" --script="$dir/albums.script" "$dir/sample/albums.kfm") > "$dir/out.txt" 2> "$dir/err.txt"
status=$?
if [ "$status" -ne 0 ]; then
  fail "korvane-albums exit status $status"; cat "$dir/out.txt" "$dir/err.txt"
elif [ "$(cat "$dir/out.txt")" != "Restless and Wild (Remastered) by Accept (Tracks: 3, 14:18)" ]; then
  fail "korvane-albums printed: $(cat "$dir/out.txt")"
else
  ok
fi
titles=$(sqlite3 "$dir/sample/chinook.db" "SELECT AlbumId || ':' || Title FROM Album WHERE AlbumId <= 4 ORDER BY AlbumId")
expected="1:For Those About To Rock We Salute You
2:Balls to the Wall
3:Restless and Wild (Remastered)
4:Let There Be Rock"
if [ "$titles" != "$expected" ]; then fail "album titles after the edit:"$'\n'"$titles"; else ok; fi

# The installed sample itself is left alone.
if [ "$(sqlite3 "$prefix/share/korvane/examples/chinook/chinook.db" "SELECT Title FROM Album WHERE AlbumId = 3")" != "Restless and Wild" ]; then
  fail "the installed sample database was changed"
else
  ok
fi

# A form that is not there: a clear message naming it, no other output.
(cd "$dir" && "$app" "$dir/missing.kfm") > "$dir/out.txt" 2> "$dir/err.txt"
status=$?
if [ "$status" -eq 0 ] || ! grep -q "missing.kfm" "$dir/err.txt" || [ -s "$dir/out.txt" ]; then
  fail "a missing form: status $status, error '$(cat "$dir/err.txt")'"
else
  ok
fi

# The installed programs find the package and the engine beside their libraries.
printf "expect EditFirstName.Text = 'Lu'#237's'\nquit\n" > "$dir/customers.script"
cp "$prefix/share/korvane/examples/chinook/customers.kfm" "$dir/sample/"
if ! (cd / && timeout 60 "$prefix/bin/korvane-run" --script="$dir/customers.script" "$dir/sample/customers.kfm") > "$dir/out.txt" 2>&1; then
  fail "installed korvane-run"; cat "$dir/out.txt"
else
  ok
fi
if ! (cd / && timeout 60 "$prefix/bin/daoprobe" --screenshot="$dir/probe.png") > "$dir/out.txt" 2>&1 || [ ! -s "$dir/probe.png" ]; then
  fail "installed daoprobe"; cat "$dir/out.txt"
else
  ok
fi
finish
