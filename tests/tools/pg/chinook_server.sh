# Sourced by the form tests that run over the test PostgreSQL server: loads the sample's
# Chinook data into a new database there and sets what the caller needs. Expects
# state (the server's state file), chinook (the Chinook SQL script), db (the sample
# database file), name and dir (a scratch folder); sets host, port, user, psql, server
# (the database), connect (connect text without password) and PGPASSWORD, and drops the
# database when the caller exits. Exits 77 (skipped) with the reason when there is no server.
if [ ! -f "$state" ]; then echo "SKIPPED: no test server (state file $state missing)"; exit 77; fi
if grep -q '^ERROR=' "$state"; then echo "SKIPPED: $(sed -n 's/^ERROR=//p' "$state")"; exit 77; fi
host=$(sed -n 's/^HOST=//p' "$state") port=$(sed -n 's/^PORT=//p' "$state")
user=$(sed -n 's/^USER=//p' "$state") bindir=$(sed -n 's/^BINDIR=//p' "$state")
# The password reaches psql (and forms that take no login) through libpq's environment.
PGPASSWORD=$(sed -n 's/^PASSWORD=//p' "$state")
export PGPASSWORD
psql="$bindir/psql"
[ -x "$psql" ] || psql=psql
server="chinook_${name}_$$"
drop_server() {
  PGPASSWORD=$(sed -n 's/^PASSWORD=//p' "$state") \
    "$psql" -q -h "$host" -p "$port" -U "$user" -d postgres -c "DROP DATABASE IF EXISTS $server" >/dev/null 2>&1
  rm -rf "$dir"
}
trap drop_server EXIT
"$psql" -q -h "$host" -p "$port" -U "$user" -d postgres -c "CREATE DATABASE $server" || { echo "FAIL: createdb"; exit 1; }
python3 "$(dirname "${BASH_SOURCE[0]}")/chinook_to_postgres.py" "$chinook" "$db" > "$dir/chinook.sql" &&
  "$psql" -q -v ON_ERROR_STOP=1 -h "$host" -p "$port" -U "$user" -d "$server" -f "$dir/chinook.sql" > "$dir/load.txt" 2>&1 ||
  { echo "FAIL: loading Chinook"; cat "$dir/load.txt"; exit 1; }
connect="ODBC;DRIVER=PostgreSQL;SERVER=$host;PORT=$port;DATABASE=$server;UID=$user"
# Adds the connect line after each data control's DatabaseName (the one change a form needs).
on_server() {  # FORM > OUT
  sed "s|^\( *\)DatabaseName = 'chinook.db'|&\n\1Connect = '$connect'|" "$1"
}
