#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests: "start STATE" makes one in a new
# temporary folder (owned by an unprivileged user when run as root), listening only on
# 127.0.0.1 and a socket in that folder on a free port, with a password login, and
# writes STATE (KEY=VALUE lines the tests read); "stop STATE" stops it and removes it;
# "halt STATE" and "resume STATE" stop and restart it in place (a server going away).
# When no server can be started, STATE gets ERROR=<why> and the script still exits 0,
# so the tests report the reason and skip.
set -uo pipefail

cmd=${1:?start or stop}
state=${2:?state file}

find_bindir() {
  local d
  d=$(pg_config --bindir 2>/dev/null)
  if [ -n "$d" ] && [ -x "$d/initdb" ]; then echo "$d"; return; fi
  for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [ -x "$d/initdb" ]; then echo "$d"; return; fi
  done
  d=$(command -v initdb 2>/dev/null) && dirname "$d"
}

# Runs a server program as the cluster's owner.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$owner" -- "$@"
  else
    "$@"
  fi
}

fail() {
  echo "ERROR=$*" >"$state"
  echo "pg_cluster: $*" >&2
  [ -n "${dir:-}" ] && rm -rf "$dir"
  exit 0
}

case "$cmd" in
  start)
    [ -f "$state" ] && "$0" stop "$state"
    bindir=$(find_bindir) || true
    [ -n "${bindir:-}" ] || fail "no PostgreSQL server programs (initdb) installed"
    owner=$(id -un)
    if [ "$(id -u)" -eq 0 ]; then
      owner=postgres
      id "$owner" >/dev/null 2>&1 || fail "running as root and no unprivileged 'postgres' account to run the server"
    fi
    dir=$(mktemp -d /tmp/korvane-pg.XXXXXX) || fail "cannot make a temporary folder"
    chmod 700 "$dir"
    [ "$(id -u)" -eq 0 ] && chown "$owner" "$dir"
    password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    printf '%s\n' "$password" >"$dir/pw"
    [ "$(id -u)" -eq 0 ] && chown "$owner" "$dir/pw"
    as_owner "$bindir/initdb" -D "$dir/data" -U korvane --pwfile="$dir/pw" -A scram-sha-256 -E UTF8 \
      --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
      as_owner "$bindir/initdb" -D "$dir/data" -U korvane --pwfile="$dir/pw" -A scram-sha-256 -E UTF8 \
        --locale=C >"$dir/initdb.log" 2>&1 || fail "initdb failed: $(tail -3 "$dir/initdb.log" | tr '\n' ' ')"
    rm -f "$dir/pw"
    started=""
    for attempt in 1 2 3 4 5 6 7 8; do
      port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' 2>/dev/null ||
        echo $((20000 + RANDOM % 30000)))
      if as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir -c fsync=off -c max_connections=60" \
        start >/dev/null 2>&1; then
        started=1
        break
      fi
    done
    [ -n "$started" ] || fail "the server did not start: $(tail -3 "$dir/server.log" 2>/dev/null | tr '\n' ' ')"
    PGPASSWORD=$password "$bindir/createdb" -h 127.0.0.1 -p "$port" -U korvane korvane >"$dir/createdb.log" 2>&1 || {
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1
      fail "createdb failed: $(tail -2 "$dir/createdb.log" | tr '\n' ' ')"
    }
    {
      echo "DIR=$dir"
      echo "BINDIR=$bindir"
      echo "HOST=127.0.0.1"
      echo "PORT=$port"
      echo "USER=korvane"
      echo "PASSWORD=$password"
      echo "OWNER=$owner"
    } >"$state"
    chmod 600 "$state"
    ;;
  halt | resume)
    # Stops the server keeping its folder, or starts it again on the same port.
    dir=$(sed -n 's/^DIR=//p' "$state")
    bindir=$(sed -n 's/^BINDIR=//p' "$state")
    owner=$(sed -n 's/^OWNER=//p' "$state")
    port=$(sed -n 's/^PORT=//p' "$state")
    if [ "$cmd" = halt ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    else
      as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir -c fsync=off -c max_connections=60" \
        start >/dev/null
    fi
    ;;
  stop)
    [ -f "$state" ] || exit 0
    dir=$(sed -n 's/^DIR=//p' "$state")
    bindir=$(sed -n 's/^BINDIR=//p' "$state")
    owner=$(sed -n 's/^OWNER=//p' "$state")
    if [ -n "$dir" ] && [ -d "$dir/data" ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    case "$dir" in /tmp/korvane-pg.*) rm -rf "$dir" ;; esac
    rm -f "$state"
    ;;
  *) echo "usage: $0 start|stop|halt|resume STATE" >&2; exit 2 ;;
esac
