#!/usr/bin/env bash
# Runs every benchmark and prints each figure beside its baseline and their ratio; writes the same table
# to bench/README.md. Run it on an otherwise idle machine:
#
#   bench/run.sh [BUILD_DIR]      (default: build-bench, configured and built here)
#
# Installs what it needs first: the build and test packages of tools/build/packages.sh (Xvfb, xdotool,
# openbox) and the benchmarks' own (libxtst-dev, for the input-lag bench's key sender). The page's figures
# (8) need the web packages as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
. "$root/tools/build/packages.sh"
yokero_install_packages $YOKERO_BUILD_PACKAGES $YOKERO_RUN_PACKAGES $YOKERO_TEST_PACKAGES $YOKERO_BENCH_PACKAGES
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYOKERO_TESTS=OFF -DYOKERO_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
bin=$build/bench
yokero=$build/bin/yokero
sim=$build/bin/yokero-sim
assets=$root/assets
win_script=$root/tests/replays/win.script

. "$root/tests/support/window_lib.sh"
start_xvfb
work=$E2E_TMP
report=$work/report.md
hz=$(getconf CLK_TCK)

row() { printf '| %s | %s | %s | %s | %s |\n' "$@" | tee -a "$report"; }
# A row that cannot be measured fails the run: its line says why, and bench/README.md is left as it was.
unmeasured=()
not_measured() {
  row "$1" "not measured" "$2" "-" "-"
  unmeasured+=("$1: $2")
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
peak_kb() { awk '/VmHWM/ { print $2 }' "/proc/$1/status"; }

# Milliseconds from launch until the process's window is visible.
window_ms() {
  local start end
  start=$(date +%s%N)
  start_program "$work/out" "$work/err" "$@"
  until xdotool search --onlyvisible --pid "$E2E_PID" >/dev/null 2>&1; do sleep 0.002; done
  end=$(date +%s%N)
  kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true; forget_pid "$E2E_PID"
  echo $(((end - start) / 1000000))
}

# CPU ms per frame and peak resident kB of a program left running for 10 s after a 2 s start, with
# Space then a held arrow sent to it. Prints "cpu_ms_per_frame peak_kb".
run_cost() {
  local dir=$1 t0 t1
  shift
  (cd "$dir" && exec "$@") >"$work/out" 2>"$work/err" &
  E2E_PID=$!
  E2E_PIDS+=("$E2E_PID")
  wait_window "$E2E_PID" >/dev/null
  sleep 1
  xdotool keydown space; sleep 0.06; xdotool keyup space
  sleep 1
  xdotool keydown Down
  t0=$(cpu_ticks "$E2E_PID")
  sleep 10
  t1=$(cpu_ticks "$E2E_PID")
  xdotool keyup Down
  echo "$(awk -v d=$((t1 - t0)) -v hz="$hz" 'BEGIN { printf "%.3f", d * 1000 / hz / 600 }') $(peak_kb "$E2E_PID")"
  kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true; forget_pid "$E2E_PID"
}

# The game and the bare window, three runs each with ARGS: the medians of their CPU ms per frame in g and
# b, of their peak resident kB in gm and bm.
cost_beside_bare() {
  local game=() bare=() i
  for i in 1 2 3; do
    game+=("$(run_cost "$assets" "$yokero" "$@")")
    bare+=("$(run_cost "$work" "$bin/bare_window" "$@")")
  done
  g=$(printf '%s\n' "${game[@]}" | cut -d' ' -f1 | median)
  b=$(printf '%s\n' "${bare[@]}" | cut -d' ' -f1 | median)
  gm=$(printf '%s\n' "${game[@]}" | cut -d' ' -f2 | median)
  bm=$(printf '%s\n' "${bare[@]}" | cut -d' ' -f2 | median)
}

# An assets folder whose five music files are each SECONDS long.
long_assets() {
  local dir=$work/assets-$1 i
  rm -rf "$dir"; cp -r "$assets" "$dir"
  "$bin/make_long_music" "$work/long.ogg" "$1"
  for i in "" 2 3 4 5; do cp "$work/long.ogg" "$dir/音楽/bgm$i.ogg"; done
  echo "$dir"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
: >"$report"
echo "| figure | Yokero | baseline | ratio | target |" | tee -a "$report"
echo "|---|---|---|---|---|" | tee -a "$report"

# 1. Frame cost in the real window.
cost_beside_bare
row "1. CPU per frame, real window (ms)" "$g" "$b (bare SDL2)" "$(ratio "$g" "$b")" "≤ 1.3"

# 2. Start-up: window shown, and loading every asset headless, with short and with ten-minute music.
gw=$(for i in 1 2 3 4 5; do (cd "$assets" && window_ms "$yokero"); done | median)
bw=$(for i in 1 2 3 4 5; do window_ms "$bin/bare_window"; done | median)
row "2a. window shown after launch (ms, median of 5)" "$gw" "$bw (bare SDL2)" "+$((gw - bw)) ms" "≤ +100 ms"
long10=$(long_assets 600)
gwl=$(for i in 1 2 3 4 5; do (cd "$long10" && window_ms "$yokero"); done | median)
row "2b. window shown, music files 10 min each (ms)" "$gwl" "$gw (short music)" "$(ratio "$gwl" "$gw")" "within 10 %"
ls=$("$bin/load_bench" "$assets" 9)
ll=$("$bin/load_bench" "$long10" 9)
row "2c. loading all 57 assets, headless (ms)" "$ls" "100 (target)" "$(ratio "$ls" 100)" "< 100 ms"
row "2d. loading, music files 10 min each (ms)" "$ll" "$ls (short music)" "$(ratio "$ll" "$ls")" "within 10 %"

# 3. Memory.
row "3a. peak resident memory, real window (MB)" "$((gm / 1024))" "$((bm / 1024)) (bare SDL2)" "$(ratio "$gm" "$bm")" "≤ 1.5"
if [ -x "$sim" ] && [ -f "$win_script" ]; then
  /usr/bin/time -f %M -o "$work/rss" "$sim" "$win_script" --assets "$assets" >/dev/null 2>&1 || true
  row "3b. yokero-sim, full stage (MB)" "$(($(cat "$work/rss") / 1024))" "40 (target)" "-" "< 40 MB"
  for n in 1000 100000; do
    { cat "$win_script"; echo "$n -"; } | grep -v '^close' >"$work/ending-$n.script"
    /usr/bin/time -f %M -o "$work/rss-$n" "$sim" "$work/ending-$n.script" --assets "$assets" >/dev/null 2>&1 || true
  done
  row "3c. yokero-sim, ending tick 100,000 vs 1,000 (MB)" "$(($(cat "$work/rss-100000") / 1024))" \
    "$(($(cat "$work/rss-1000") / 1024))" "+$((($(cat "$work/rss-100000") - $(cat "$work/rss-1000")) / 1024)) MB" "flat (≤ 1 MB)"

  # 4. Headless speed over a whole stage, drawing every frame, and with drawing skipped.
  mkdir -p "$work/frames"
  drawn=$(for i in 1 2 3; do s=$(date +%s%N); "$sim" "$win_script" --assets "$assets" --frames "$work/frames" --every 100000 >/dev/null 2>&1 || true; echo $((($(date +%s%N) - s) / 1000000)); done | median)
  plain=$(for i in 1 2 3; do s=$(date +%s%N); "$sim" "$win_script" --assets "$assets" >/dev/null 2>&1 || true; echo $((($(date +%s%N) - s) / 1000000)); done | median)
  row "4a. full stage headless, every frame drawn (ms)" "$drawn" "2000 (target)" "$(ratio "$drawn" 2000)" "< 2 s"
  row "4b. full stage headless, drawing skipped (ms)" "$plain" "300 (target)" "$(ratio "$plain" 300)" "< 0.3 s"
  # A seek to the stage's last frame: every line before it played quietly, that one frame drawn and written.
  last=$(($(awk '$1 ~ /^[0-9]+$/ { n += $1 } END { print n }' "$win_script") - 1))
  mkdir -p "$work/seek"
  seek=$(for i in 1 2 3; do s=$(date +%s%N); "$sim" "$win_script" --assets "$assets" --start "${last}f" --frames "$work/seek" >/dev/null 2>&1 || true; echo $((($(date +%s%N) - s) / 1000000)); done | median)
  row "4c. seek to the full stage's last frame, headless (ms)" "$seek" "$plain (4b, drawing skipped)" "$(ratio "$seek" "$plain")" "≈ 4b"

  # 12. Watching: a seek back to any frame of the whole stage starts the game again and plays quietly to it,
  # its pictures and sounds kept: no more than a whole stage quietly without the loading, and a little.
  read -r seekmax seekmedian < <("$bin/seek_bench" seek "$assets" "$win_script" 2>/dev/null)
  aim=$(awk -v p="$plain" -v l="$ls" 'BEGIN { printf "%d", p - l + 20 }')
  row "12a. seek back to any frame of the full stage, the longest (ms)" "$seekmax (median $seekmedian)" \
    "$aim (4b − 2c + 20 ms)" "$(ratio "$seekmax" "$aim")" "≤ 1"
  # Memory while a 72-hour recording (the win, then the Ending screen's frames to 72 hours) is sought back
  # and forth 20 times, up to 100,000 frames in, beside a one-minute one (the win's first 3,600 frames).
  { grep -v '^close' "$win_script"; echo "$((72 * 3600 * 60 - 5623)) -"; } >"$work/72h.script"
  awk '/^[0-9]+ / { if (n + $1 > 3600) { print 3600 - n " " $2; exit } n += $1 } { print }' "$win_script" >"$work/1min.script"
  read -r long72 _ < <("$bin/seek_bench" memory "$assets" "$work/72h.script" 20 2>/dev/null)
  read -r short1 _ < <("$bin/seek_bench" memory "$assets" "$work/1min.script" 20 2>/dev/null)
  row "12b. watching with 20 seeks: 72 hours vs 1 minute (MB)" "$((long72 / 1024))" "$((short1 / 1024)) (1 min)" \
    "+$(((long72 - short1) / 1024)) MB" "within 5 MB"
  # x8 in the real window: every 8th frame drawn and shown, the screen kept at 60 frames a second.
  read -r fps mean8 worst8 wrong8 shown8 < <("$bin/seek_bench" speed "$assets" "$win_script" 2>/dev/null)
  row "12c. watching at x8 in the window: frames shown a second (interval ms)" \
    "$fps (mean $mean8, max $worst8; $shown8 shown, $wrong8 not every 8th)" "60" "$(ratio "$fps" 60)" "60 ± 1, 0 not every 8th"
else
  not_measured "3b-4. yokero-sim figures" "yokero-sim or tests/replays/win.script missing"
fi

# 5. Pacing of the kit's window backend.
read -r mean sd worst sleepworst sleeplate < <("$bin/pacing_bench" 3000 2>/dev/null)
read -r bmean bsd bworst < <("$bin/bare_window" 3000 2>/dev/null)
row "5. frame interval over 3,000 frames (ms)" "mean $mean, sd $sd, max $worst" "mean $bmean, sd $bsd, max $bworst (bare SDL2)" "sd $(ratio "$sd" "$bsd")" "±0.05, sd < 0.5, max < 20"
row "5b. a plain 15 ms sleep here: worst overshoot (ms)" "$sleepworst ($sleeplate % over 1 ms)" "1 (the pacer's spin)" "$(ratio "$sleepworst" 1)" "-"

# 6. Sound latency with the disk driver.
"$bin/make_long_music" "$work/tone.ogg" 2
read -r lat latmax latfile < <(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/disk.raw" "$bin/latency_bench" "$work/tone.ogg" "$work/disk.raw" 20 2>/dev/null)
row "6. PlaySoundClip to first sample out of the mixer (ms)" "median $lat, max $latmax (in the file after $latfile)" "25 (target)" "$(ratio "$lat" 25)" "≤ 25 ms"

# 7. Growth: frame cost by pictures drawn, load time by total music length.
"$bin/frame_bench" "$assets" >"$work/frame" 2>/dev/null
kit=$(awk '/^frame work/ { print $4 }' "$work/frame"); bareus=$(awk '/^bare clear/ { print $5 }' "$work/frame")
row "7a. one frame's kit work, headless (µs)" "$kit" "$bareus (bare clear + convert)" "$(ratio "$kit" "$bareus")" "< 1000 µs, ≤ 3 ×"
p1=$(awk '/^pictures 1 / { print $3 }' "$work/frame")
for n in 10 50 200; do
  pn=$(awk -v n="$n" '$1 == "pictures" && $2 == n { print $3 }' "$work/frame")
  row "7b. frame with $n pictures (µs)" "$pn" "$p1 (1 picture)" "$(ratio "$pn" "$p1")" "linear"
done
l1=$("$bin/load_bench" "$(long_assets 12)" 5)
for minutes in 10 60; do
  lm=$("$bin/load_bench" "$(long_assets $((minutes * 12)))" 5)
  row "7c. loading with $minutes min of music (ms)" "$lm" "$l1 (1 min)" "$(ratio "$lm" "$l1")" "flat or linear, small"
done

# 8. The page (tools/build/web.sh): load to the first frame, here and over a throttled line, with the bytes
# before it; the game's work per tick beside yokero-sim's (figure 4a over the frames of its script),
# showing a frame, ticks a second (also with the processor throttled), and what a browser downloads.
if [ -n "${drawn:-}" ]; then
  frames=$(awk '$1 ~ /^[0-9]+$/ { n += $1 } END { print n }' "$win_script")
  native_us=$(awk -v ms="$drawn" -v n="$frames" 'BEGIN { printf "%.1f", ms * 1000 / n }')
fi
if ! "$root/tools/build/web.sh" bench "${native_us:-}" 2>"$work/web.log" | tee -a "$report"; then
  not_measured "8. the page" "tools/build/web.sh bench failed (see its log)"
  cat "$work/web.log" >&2
fi

# 9. Frame cost scaled up, on a 1920 x 1080 screen with a window manager (which fullscreen needs on some
# desktops): the window at 2 x, and fullscreen, where the frame is drawn at 2 x with bars.
first_display=$E2E_XVFB_PID
E2E_PIDS+=("$first_display")
start_xvfb 1920x1080
start_openbox
for mode in "--scale 2" "--fullscreen"; do
  cost_beside_bare $mode
  row "9. CPU per frame, 1920 x 1080 screen, $mode (ms)" "$g" "$b (bare SDL2, $mode)" "$(ratio "$g" "$b")" "≤ 1.3"
done
E2E_PIDS+=("$E2E_XVFB_PID")
start_xvfb

# 10. Input lag: key sent to the end of the present of the frame whose tick read it, the pacer waiting
# before the present (the old order) beside waiting before the key read (the new), in one run.
if [ -x "$bin/input_lag_bench" ]; then
  read -r om o95 nm n95 on nn < <(SDL_AUDIODRIVER=dummy "$bin/input_lag_bench" "$assets" 240 2>/dev/null)
  row "10. input lag, key sent to its frame shown (ms, $nn presses)" "median $nm, 95 % $n95" \
    "median $om, 95 % $o95 (old order, $on presses)" "-$(awk -v a="$om" -v b="$nm" 'BEGIN { printf "%.1f", a - b }') ms" \
    "median ≥ 10 ms less"
else
  not_measured "10. input lag" "input_lag_bench not built (libxtst-dev missing)"
fi

# 11. The sound engine. The audio callback over a whole stage in the real window (SDL's dummy driver,
# 1024-frame buffers), timed from outside by callback_timer (LD_PRELOAD) while the route of the e2e case
# jingle_close plays the stage to the goal; then again with every core kept busy by another process.
cc "$root/tests/e2e/send_close.c" -lX11 -o "$work/send_close"
printf '#!/bin/sh\nexport CALLBACK_TIMES="%s"\nexport LD_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD:}%s"\nexec "%s" "$@"\n' \
  "$work/callbacks" "$bin/libcallback_timer.so" "$yokero" >"$work/timed_yokero"
chmod +x "$work/timed_yokero"
# Three whole stages; each figure is the median of the three, the worst of the three beside the maxima. A
# stage that does not run (its log is printed) leaves the row unmeasured.
stage_callbacks() {
  local row=$1 i
  : >"$work/callback_runs"
  for i in 1 2 3; do
    rm -f "$work/callbacks"
    E2E_YOKERO="$work/timed_yokero" E2E_SIM="$sim" E2E_SEND_CLOSE="$work/send_close" E2E_ASSETS="$assets" \
      E2E_REPLAYS="$root/tests/replays" bash "$root/tests/e2e/game_window_test.sh" jingle_close \
      >"$work/stage.log" 2>&1 || { cat "$work/stage.log" >&2; continue; }
    cat "$work/callbacks" >>"$work/callback_runs" 2>/dev/null || true
  done
  if [ ! -s "$work/callback_runs" ]; then
    not_measured "$row" "the stage did not run (its log is above)"
    return
  fi
  col() { cut -d' ' -f"$1" "$work/callback_runs" | median; }
  worst() { cut -d' ' -f"$1" "$work/callback_runs" | sort -g | tail -n 1; }
  local wall cpu
  wall="wall: median $(col 2), p99 $(col 3), max $(col 4) (worst $(worst 4))"
  cpu="its thread's CPU: median $(col 5), p99 $(col 6), max $(col 7) (worst $(worst 7))"
  row "$row" "$wall; $cpu; $(col 1) calls a stage" "2000 (target for the max)" "-" "max < 2 ms"
}
stage_callbacks "11a. audio callback over a whole stage (µs)"
busy=()
for _ in $(seq "$(nproc)"); do
  (while :; do :; done) &
  busy+=("$!")
  E2E_PIDS+=("$!")
done
stage_callbacks "11b. the same, every core busy with another process (µs)"
kill "${busy[@]}"
for p in "${busy[@]}"; do
  wait "$p" 2>/dev/null || true
  forget_pid "$p"
done
# Peak memory while the mixer plays a music file through twice, as fast as it can.
"$bin/make_long_music" "$work/m1.ogg" 60
"$bin/make_long_music" "$work/m60.ogg" 3600
read -r k1 _ _ < <("$bin/stream_memory_bench" "$work/m1.ogg")
read -r k60 _ s60 < <("$bin/stream_memory_bench" "$work/m60.ogg")
row "11c. peak memory, music played through twice: 60 min vs 1 min (MB)" "$((k60 / 1024)) (in $s60 s)" \
  "$((k1 / 1024)) (1 min)" "+$(((k60 - k1) / 1024)) MB" "within 5 MB"
# The clicks: the music stops in the recorded win.
"$sim" "$win_script" --assets "$assets" --trace "$work/win.jsonl" --wav "$work/win.wav" >/dev/null 2>&1 || true
clicks=$("$bin/click_bench" "$work/win.jsonl" "$work/win.wav")
worst=$(awk 'BEGIN { m = 0 } $2 > m { m = $2 } END { print m }' <<<"$clicks")
fades=$(awk '{ printf "%s%s", s, $3; s = ", " }' <<<"$clicks")
row "11d. music stops in the recorded win: largest one-sample jump (% of full scale), silent after (ms)" \
  "$worst %; $fades ms" "13.85 %; 0, 0, 0 ms (before the fade)" "-" "silent after 4–6 ms"
# Peak memory of yokero-sim writing the sound of an hour of play against a minute of it: --wav streams.
for minutes in 1 60; do
  printf '1 -\n1 space\n%d -\n' $((minutes * 3600)) >"$work/wav-$minutes.script"
  /usr/bin/time -f %M -o "$work/wav-rss-$minutes" "$sim" "$work/wav-$minutes.script" --assets "$assets" \
    --wav /dev/null >/dev/null 2>&1 || true
done
row "11e. yokero-sim --wav, an hour of play vs a minute (MB)" "$(($(cat "$work/wav-rss-60") / 1024))" \
  "$(($(cat "$work/wav-rss-1") / 1024)) (1 min)" "+$((($(cat "$work/wav-rss-60") - $(cat "$work/wav-rss-1")) / 1024)) MB" \
  "flat (≤ 1 MB)"

if [ ${#unmeasured[@]} -gt 0 ]; then
  printf 'not measured: %s\n' "${unmeasured[@]}" >&2
  echo "bench/README.md is left as it was: every row must be measured" >&2
  exit 1
fi
{
  echo "# Benchmarks"
  echo
  echo "Measured by \`bench/run.sh\` on $(date -u +%Y-%m-%d), $(nproc) cores, $(uname -m), under Xvfb;"
  echo "load average before the run: $load_before (1, 5, 15 min)."
  echo "Medians of several runs; each ratio is taken within one run of the script."
  echo
  cat "$report"
  cat "$root/bench/notes.md"
} >"$root/bench/README.md"
echo "written to bench/README.md"
