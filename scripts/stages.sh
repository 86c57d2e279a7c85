# Sourced by scripts/test.sh: runs the test command's stages, some of them in the
# background while others run, and prints every stage's time when the run ends
# (also when a stage fails, so a red run still shows where its time went).
#
#   stage NAME COMMAND...           run in the foreground; a failure ends the run
#   start_stage NAME COMMAND...     start in the background (output kept in a log)
#   start_idle_stage NAME COMMAND...
#                                   the same, taking only processor time the
#                                   rest of the run leaves
#   finish_stage NAME               wait for a background stage; print its output;
#                                   a failure ends the run
#   start_busy_processor            keep one processor busy until the run ends

stage_log_dir=$(mktemp -d)
stage_table=()
declare -A stage_pids=()
declare -A stage_starts=()

busy_processor_pid=

stage_seconds() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.0f", e - s }'; }

stage_record() {  # NAME SECONDS STATUS [NOTE]
  stage_table+=("$(printf '  %-44s %5s s  %s%s' "$1" "$2" "$3" "${4:+  ($4)}")")
}

print_stage_times() {
  local status=$?
  echo
  echo "Stage times (wall clock; background stages overlap the ones after them):"
  printf '%s\n' "${stage_table[@]}"
  echo "  $(printf '%-44s %5s s' 'whole run' "$(stage_seconds "$stage_run_start" "$EPOCHREALTIME")")"
  # Background stages still running when the run ends (a failure elsewhere) end with it.
  for name in "${!stage_pids[@]}"; do kill -- "-${stage_pids[$name]}" 2>/dev/null || true; done
  [ -n "$busy_processor_pid" ] && kill "$busy_processor_pid" 2>/dev/null
  rm -rf "$stage_log_dir"
  return "$status"
}
stage_run_start=$EPOCHREALTIME
trap print_stage_times EXIT

stage() {
  local name=$1 start=$EPOCHREALTIME
  shift
  echo "==> $name"
  if "$@"; then
    stage_record "$name" "$(stage_seconds "$start" "$EPOCHREALTIME")" ok
  else
    local status=$?
    stage_record "$name" "$(stage_seconds "$start" "$EPOCHREALTIME")" FAILED
    return "$status"
  fi
}

# Each background stage runs in a session of its own, so that a failed run can
# stop it with everything it started.
start_stage() {
  start_stage_yielding 0 "$@"
}

# The kernel schedules each session as one group beside the others whatever
# its processes' nice values, so `nice` alone left a background build half the
# processors while the browser and desktop tests played their recordings in
# real time; the group's own nice value is what makes it yield.
start_idle_stage() {
  start_stage_yielding 19 "$@"
}

start_stage_yielding() {  # NICENESS NAME COMMAND...
  local niceness=$1 name=$2
  shift 2
  echo "==> $name (in the background)"
  local file=$stage_log_dir/${name//[^A-Za-z0-9]/_}
  stage_starts[$name]=$EPOCHREALTIME
  setsid bash -c '
    niceness=$1 end=$2
    shift 2
    if [ "$niceness" -gt 0 ]; then
      echo "$niceness" >/proc/self/autogroup 2>/dev/null || true
      renice -n "$niceness" -p $$ >/dev/null
    fi
    "$@"
    status=$?
    echo "$EPOCHREALTIME" >"$end"
    exit "$status"' stage "$niceness" "$file.end" "$@" >"$file.log" 2>&1 &
  stage_pids[$name]=$!
}

finish_stage() {
  local name=$1 waited=$EPOCHREALTIME status=0
  local file=$stage_log_dir/${name//[^A-Za-z0-9]/_}
  wait "${stage_pids[$name]}" || status=$?
  unset "stage_pids[$name]"
  echo "==> $name (finished in the background)"
  cat "$file.log"
  local ended=$EPOCHREALTIME
  [ -s "$file.end" ] && ended=$(cat "$file.end")
  local note="in the background; the run waited $(stage_seconds "$waited" "$EPOCHREALTIME") s for it"
  if [ "$status" -ne 0 ]; then
    stage_record "$name" "$(stage_seconds "${stage_starts[$name]}" "$ended")" FAILED "$note"
    return "$status"
  fi
  stage_record "$name" "$(stage_seconds "${stage_starts[$name]}" "$ended")" ok "$note"
}

# One program that only spins, at normal priority, for the rest of the run: in
# a session of its own, as another program on the computer would be, it is
# given a whole processor whenever it asks.
start_busy_processor() {
  echo "==> one processor kept busy by another program until the run ends"
  setsid bash -c 'while :; do :; done' &
  busy_processor_pid=$!
}
