# One case of a guard's test, sourced by the guard tests: the guard run over a small
# tree, and its answer judged. A guard that refuses a tree must name the file at fault.
# judge_guard NAME GUARD TREE FILE EXPECTED-STATUS: a wrong answer is printed and
# counted in failures.
judge_guard() {
  local name=$1 guard=$2 tree=$3 file=$4 expected=$5 out status
  out=$(bash "$guard" "$tree" 2>&1)
  status=$?
  if [ "$status" != "$expected" ]; then
    echo "FAIL $name: exit status $status, expected $expected"
    echo "$out"
    failures=$((failures + 1))
  elif [ "$expected" = 1 ] && ! grep -q -- "$file" <<<"$out"; then
    echo "FAIL $name: the report does not name $file"
    echo "$out"
    failures=$((failures + 1))
  fi
}
