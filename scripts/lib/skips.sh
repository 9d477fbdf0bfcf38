# Tests that cannot run on a machine say so as a skip, never as a pass: they print "SKIP: why" and end
# with 77, which ctest (SKIP_RETURN_CODE) and scripts/test.sh count as not run. Sourced by the scripts.

# require_commands COMMAND...: skips the script unless every command is found.
require_commands() {
  local missing=() command
  for command in "$@"; do
    command -v "$command" > /dev/null || missing+=("$command")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "SKIP: ${missing[*]} not found (scripts/install-deps.sh --test installs it)"
  exit 77
}

# What did not run goes, one line each, into the file $DEMO3_NOT_RUN when scripts/test.sh names one.
note_not_run() {
  if [ -n "${DEMO3_NOT_RUN:-}" ]; then echo "$*" >> "$DEMO3_NOT_RUN"; fi
}

# run_ctest BUILD_DIR ARGS...: ctest in BUILD_DIR with ARGS; each test it reports as not run (a skip,
# GTEST_SKIP included) is noted with the build it is of. Answers ctest's status.
run_ctest() {
  local build_dir=$1 log status=0
  shift
  log=$(mktemp)
  ctest --test-dir "$build_dir" "$@" | tee "$log" || status=$?
  # ctest ends its summary with "The following tests did not run:" and a line "N - name (Skipped)" each.
  while read -r line; do
    note_not_run "ctest in $build_dir: $line"
  done < <(sed -n '/^The following tests did not run:$/,/^$/s/^[[:space:]]*[0-9]* - //p' "$log")
  rm -f "$log"
  return $status
}

# run_step NAME COMMAND...: one step of the whole run; a status of 77 notes NAME as not run, any other
# failure is answered as it is.
run_step() {
  local name=$1 status=0
  shift
  "$@" || status=$?
  if [ $status -eq 77 ]; then
    note_not_run "$name"
    return 0
  fi
  return $status
}
