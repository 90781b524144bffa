# Sourced by CI's scripts (.ci/run, tools/windows/ci.sh): runs the parts of
# CI one after another, each named and timed. The first part that fails ends
# the run with the line "CI failed in: NAME".
#   part NAME COMMAND...    runs COMMAND as the part NAME
#   part_times              one line per part run so far, with its time
xl_part_times=()
xl_minutes() { echo "$(($1 / 60)) min $(($1 % 60)) s"; }
part() {
  local name=$1 t0 rc=0 took
  shift
  t0=$(date +%s)
  echo "==== $name"
  "$@" || rc=$?
  took=$(($(date +%s) - t0))
  xl_part_times+=("$name: $(xl_minutes $took)")
  if [ $rc -ne 0 ]; then
    echo "CI failed in: $name (exit status $rc after $(xl_minutes $took))" >&2
    exit $rc
  fi
}
part_times() { printf '  %s\n' "${xl_part_times[@]}"; }
