#!/usr/bin/env bash
# Yokero's test gate, in named stages (tools/gate/test_stages.sh). At the end, one line per step with its wall
# time and CPU time, so that a slower stage shows in every log.
#
#   ./test.sh                       every stage: what CI runs
#   ./test.sh quick                 the quick loop: the headless suites alone (unit, scenario, command line,
#                                   replay, reliability), built and run in build-test
#   ./test.sh STAGE...              the stages named, in the order given; each builds what it needs
#   ./test.sh STAGE... -- ARGS...   ARGS go to ctest in the ctest and quick stages (e.g. -- -R walk)
#   ./test.sh --help
#
# The stages:
#   source   formatting and the direction of the game's includes, before anything is built
#   build    everything in build-test: the game, yokero-sim, the tools, every test, the packaging
#   ctest    every test of build-test: unit, scenario, command line, replay, reliability, assets, the real
#            window under Xvfb, packaging
#   asan     the headless suites under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan)
#   tsan     the kit's tests and a game in a real window under ThreadSanitizer (build-tsan)
#   fuzz     every fuzz corpus replayed, then a short mutation run from a fixed seed (build-fuzz)
#   web      the game built for WebAssembly and played in a headless Chromium (build-web)
#
# The whole gate builds the asan, tsan, fuzz and web stages at the lowest priority while the ctest stage
# runs: its cases in a real window mostly wait on real time, and at that priority the builds take only
# what those cases leave, so they keep their margin (what is left unbuilt when the tests end is built
# then, at the normal priority). Then the browser, which also plays in real time, runs
# beside the sanitizer and fuzz runs. The steps that overlap say so in the closing table; their output
# follows the foreground's (and is kept in build-logs/).
set -uo pipefail
cd "$(dirname "$0")"
. tools/build/packages.sh
. tools/gate/test_stages.sh

all_stages=(source build ctest asan tsan fuzz web)
usage() { sed -n '2,27p' "$0" | sed 's/^# \{0,1\}//'; }

stages=()
ctest_args=()
while [ $# -gt 0 ]; do
  case $1 in
    -h | --help) usage; exit 0 ;;
    --) shift; ctest_args=("$@"); break ;;
    quick | source | build | ctest | asan | tsan | fuzz | web) stages+=("$1") ;;
    *) echo "test.sh: no stage '$1'" >&2; usage >&2; exit 2 ;;
  esac
  shift
done
whole=0
if [ ${#stages[@]} -eq 0 ]; then
  stages=("${all_stages[@]}")
  whole=1
fi

packages=($YOKERO_BUILD_PACKAGES $YOKERO_RUN_PACKAGES $YOKERO_TEST_PACKAGES)
case " ${stages[*]} " in *" web "*) packages+=($YOKERO_WEB_PACKAGES) ;; esac
yokero_install_packages "${packages[@]}" || exit 1

logs=build-logs
mkdir -p "$logs"
rm -f "$logs/failed_builds"
# Every step's output goes where the gate's does (fds 3 and 4), while its CPU time is read apart.
exec 3>&1 4>&2
seconds_since() { awk -v a="$(date +%s.%N)" -v b="$1" 'BEGIN { printf "%.0f", a - b }'; }
table=$logs/steps.tsv
: >"$table"
gate_start=$(date +%s.%N)
failed=0

# Runs one step, STAGE STEP, and adds its line to the table: when it started (seconds into the gate), its
# wall time, the CPU time of everything it ran, and how it ended.
step() {
  local stage=$1 kind=$2 note=${3:-}
  local fn=stage_${stage}_${kind} start cpu status=ok
  declare -F "$fn" >/dev/null || return 0
  start=$(date +%s.%N)
  cpu=$(
    (
      set -e
      if [ "$kind" = test ]; then "$fn" "${ctest_args[@]}"; else "$fn"; fi
    ) >&3 2>&4
    rc=$?
    # The builtin in this shell itself (a pipe would run it in a new one, which has no children yet).
    times > >(awk 'NR == 2 { gsub(/[ms]/, " "); print $1 * 60 + $2 + $3 * 60 + $4 }')
    exit $rc
  ) || status=FAILED
  printf '%s\t%s\t%s\t%s\t%.0f\t%s\t%s\n' "$stage" "$kind" "$(awk -v a="$start" -v b="$gate_start" \
    'BEGIN { printf "%.0f", a - b }')" "$(seconds_since "$start")" "${cpu:-0}" "$status" "$note" >>"$table"
  [ "$status" = ok ]
}

# The table's line for the tests of STAGE, whose build failed; the gate fails.
not_run() {
  failed=1
  printf '%s\ttest\t-\t-\t-\tnot run\tits build failed\n' "$1" >>"$table"
}

# A stage's build, then its tests; a failed build leaves its tests out.
stage() {
  if step "$1" build; then step "$1" test || failed=1; else not_run "$1"; fi
}

# Runs `step STAGE KIND NOTE` in the background with its output in build-logs/STAGE_KIND.log; the
# background job's pid goes to BACKGROUND_PID.
step_in_background() {
  (
    exec 3>&1 4>&2
    step "$@"
  ) >"$logs/$1_$2.log" 2>&1 &
  BACKGROUND_PID=$!
}

# Waits for a background step and shows its output, which would otherwise have been mixed with the
# foreground's.
finish_background() {
  local pid=$1 log=$2 status=0
  wait "$pid" || status=1
  echo "test.sh: --- ${log#"$logs"/} ---"
  cat "$log"
  return $status
}

# PID and every process under it, PID first.
process_tree() {
  echo "$1"
  local child
  for child in $(pgrep -P "$1"); do process_tree "$child"; done
}

# The whole gate: the stages in order, overlapped where one waits and another computes.
whole_gate() {
  stage source
  if ! step build build; then
    failed=1
    return
  fi
  # The later stages' builds, at the lowest priority, beside the ctest stage's real-time cases: they take
  # only what the tests leave. Whatever is not built when the tests end is stopped and built then at the
  # normal priority, since on a machine kept busy by other work the lowest priority gets next to nothing.
  : >"$logs/built"
  (
    renice -n 19 -p $BASHPID >/dev/null
    exec 3>&1 4>&2
    for s in asan tsan fuzz web; do
      if step "$s" build "beside ctest"; then echo "$s" >>"$logs/built"; else echo "$s" >>"$logs/failed_builds"; fi
    done
  ) >"$logs/background_builds.log" 2>&1 &
  local builds=$! s web=""
  step ctest test || failed=1
  # shellcheck disable=SC2046 # one pid a word
  kill -TERM $(process_tree "$builds") 2>/dev/null
  wait "$builds"
  echo "test.sh: --- background_builds.log ---"
  cat "$logs/background_builds.log"
  # What is built now, by the background or after it.
  local ready=()
  for s in asan tsan fuzz web; do
    if grep -qx "$s" "$logs/built" ||
      { ! grep -qx "$s" "$logs/failed_builds" 2>/dev/null && step "$s" build "after ctest"; }; then
      ready+=("$s")
    else
      not_run "$s"
    fi
  done
  # The browser plays the page in real time and mostly waits: its tests run beside the sanitizer and
  # fuzz runs, which compute.
  if [[ " ${ready[*]} " == *" web "* ]]; then
    step_in_background web test "beside asan, tsan, fuzz"
    web=$BACKGROUND_PID
  fi
  for s in "${ready[@]}"; do
    [ "$s" = web ] || step "$s" test || failed=1
  done
  if [ -n "$web" ]; then finish_background "$web" "$logs/web_test.log" || failed=1; fi
  return 0
}

main() {
  if [ $whole -eq 1 ]; then
    whole_gate
  else
    local s
    for s in "${stages[@]}"; do stage "$s"; done
  fi
  report
  return $failed
}

report() {
  total=$(seconds_since "$gate_start")
  echo
  echo "test.sh: the steps (seconds; 'at' is when each started, from the gate's start)"
  {
    printf 'stage\tstep\tat\twall\tcpu\tresult\tnote\n'
    sort -t$'\t' -k3,3n "$table"
  } | column -t -s$'\t'
  printf 'test.sh: %s in %s s of wall time\n' "$([ $failed -eq 0 ] && echo passed || echo FAILED)" "$total"
}

# By the time the stages run, bash has read this whole file: editing it does not upset a gate that runs.
main
exit $?
