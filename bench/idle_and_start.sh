#!/usr/bin/env bash
# Idle cost, start time and memory of the program beside wpa_gui (the Qt front end of
# wpa_supplicant) in the same run, on an Xvfb of its own (the first free display from :90).
#
#   bench/idle_and_start.sh [rounds] [idle seconds]     (defaults: 3 rounds, 60 s)
#
# Each round starts one program, then the other (the order alternates), and for each:
#   start  - milliseconds from exec to its main window mapped (bench_map_watch, event-driven);
#            for ours also without the adapter's one-second band probe (start - 1000 ms),
#            which the utility sleeps through by design while it prepares the adapter;
#   idle   - after a 10 s settle (SETTLE_S), CPU time (ms, the scheduler's nanosecond count summed over
#            /proc/<pid>/task/*/schedstat: the clock-tick counts of /proc/<pid>/stat are too
#            coarse for a program that idles at a few ms a minute) and wake-ups (voluntary + involuntary context switches summed
#            over /proc/<pid>/task/*) during the idle period, with the main window open;
#   rss    - resident memory (VmRSS, MB) at the end of the idle period.
# Ours is also started in the tray alone (-s; watched until its tray icon's window maps) for
# its idle cost and resident memory there. Each round also measures the floor: a bare thread
# that only waits on a 200 ms timer (bench_timer_floor), the period of the main window's sync
# timer, which the program keeps while its window is open by design; no program with that
# timer idles below it on this machine. Ours runs on a fresh machine root in a temporary
# folder; wpa_gui runs without a wpa_supplicant (its control-socket folder points into the
# temporary folder), which is how it idles on a machine whose supplicant is not running.
# Ends with the medians per measure and the ratios ours / wpa_gui. Builds the release
# preset's program when needed.
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS="${1:-3}"
IDLE_S="${2:-60}"
# Idle starts when the start is over. Opening the main window is more than its first paint:
# the site survey asks for a scan when it opens and again on its tab-rescan tick, and the
# service answers each after its scan time, so the list fills and repaints some 6 s after
# the window maps (the tray's start has its own first scans). A settle of 10 s leaves all of
# that out; a shorter one measures part of the start as idle.
SETTLE_S="${SETTLE_S:-10}"

# PRESET=debug measures the sanitizer build instead (slower; only an upper bound for ours).
PRESET="${PRESET:-release}"
./scripts/setup.sh --bench
cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET" --target skylet bench_map_watch bench_timer_floor >/dev/null
OURS="./build/$PRESET/app/skylet"
WATCH="./build/$PRESET/bench/bench_map_watch"
FLOOR="./build/$PRESET/bench/bench_timer_floor"
PEER="$(command -v wpa_gui || echo /usr/sbin/wpa_gui)"

TMP="$(mktemp -d)"
XVFB_PID=""
cleanup() {
  [ -f "$TMP/running" ] && kill "$(cat "$TMP/running")" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$TMP"
}
trap cleanup EXIT

# A display of its own.
. bench/private_xvfb.sh

cpu_ns_of() {  # time on a CPU of the live threads, in nanoseconds (the scheduler's own count)
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}
switches_of() {  # context switches summed over the live threads
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { print s + 0 }'
}
threads_of() { ls "/proc/$1/task" | wc -l; }

rss_mb_of() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

# run <label> <window name text> <command...>:
#   prints "<start ms> <cpu ms> <wakes/s> <threads> <rss MB>"
run() {
  local label="$1" name="$2"
  shift 2
  local out start pid t0 t1 c0 c1 threads rss
  out="$("$WATCH" "$name" 30000 "$@" 2>>"$TMP/$label.log")" || { echo "$label: no window \"$name\" mapped" >&2; return 1; }
  start="${out% *}"
  pid="${out#* }"
  echo "$pid" >"$TMP/running"
  sleep "$SETTLE_S"
  t0="$(cpu_ns_of "$pid")"; c0="$(switches_of "$pid")"
  sleep "$IDLE_S"
  t1="$(cpu_ns_of "$pid")"; c1="$(switches_of "$pid")"
  threads="$(threads_of "$pid")"
  rss="$(rss_mb_of "$pid")"
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$TMP/running"
  awk -v s="$start" -v t="$((t1 - t0))" -v c="$((c1 - c0))" -v i="$IDLE_S" -v n="$threads" -v r="$rss" \
    'BEGIN { printf "%.1f %.1f %.2f %d %.1f\n", s, t / 1e6, c / i, n, r }'
}

# Ours on a machine root of its own (removed before each start, so every start is a first one),
# started as the peer is: the watch execs the program itself, in the environment set here (an
# `env` in between would add an exec and a load of its own to the start).
run_ours() {
  (
    unset SKYLET_SCREENSHOTS SKYLET_SCENARIO
    export SKYLET_MACHINE="$TMP/machine" SKYLET_DISPLAY=x11
    run "$@"
  )
}

mkdir -p "$TMP/wpa"
ROW="%-8s %5s %10s %12s %12s %9s %8s %8s\n"
printf "$ROW" program round start_ms start-probe idle_cpu_ms wakes/s threads rss_MB
declare -a O_START O_CPU O_WAKE O_RSS P_START P_CPU P_WAKE P_RSS T_CPU T_WAKE T_RSS F_CPU
for r in $(seq "$ROUNDS"); do
  order=(ours peer tray floor)
  [ $((r % 2)) -eq 0 ] && order=(peer ours tray floor)
  for who in "${order[@]}"; do
    case "$who" in
      ours)
        rm -rf "$TMP/machine"
        read -r s c w n m < <(run_ours ours "Adapter Utility" "$OURS")
        O_START+=("$s"); O_CPU+=("$c"); O_WAKE+=("$w"); O_RSS+=("$m")
        printf "$ROW" ours "$r" "$s" "$(awk -v s="$s" 'BEGIN{print s-1000}')" "$c" "$w" "$n" "$m" ;;
      peer)
        read -r s c w n m < <(run peer "wpa_gui" "$PEER" -p "$TMP/wpa")
        P_START+=("$s"); P_CPU+=("$c"); P_WAKE+=("$w"); P_RSS+=("$m")
        printf "$ROW" wpa_gui "$r" "$s" "-" "$c" "$w" "$n" "$m" ;;
      tray)
        rm -rf "$TMP/machine"
        read -r s c w n m < <(run_ours tray "skylet-tray" "$OURS" -s)
        T_CPU+=("$c"); T_WAKE+=("$w"); T_RSS+=("$m")
        printf "$ROW" "ours -s" "$r" "$s" "-" "$c" "$w" "$n" "$m" ;;
      floor)
        read -r c w < <("$FLOOR" 200 "$IDLE_S")
        F_CPU+=("$c")
        printf "$ROW" "200ms" "$r" "-" "-" "$c" "$w" 1 "-" ;;
    esac
  done
done

median() { printf "%s\n" "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
os="$(median "${O_START[@]}")"; ps="$(median "${P_START[@]}")"
oc="$(median "${O_CPU[@]}")"; pc="$(median "${P_CPU[@]}")"
ow="$(median "${O_WAKE[@]}")"; pw="$(median "${P_WAKE[@]}")"
om="$(median "${O_RSS[@]}")"; pm="$(median "${P_RSS[@]}")"
tc="$(median "${T_CPU[@]}")"; tw="$(median "${T_WAKE[@]}")"; tm="$(median "${T_RSS[@]}")"
fc="$(median "${F_CPU[@]}")"
echo
echo "medians over $ROUNDS rounds (idle period ${IDLE_S} s):"
awk -v os="$os" -v ps="$ps" -v oc="$oc" -v pc="$pc" -v ow="$ow" -v pw="$pw" -v om="$om" -v pm="$pm" \
    -v tc="$tc" -v tw="$tw" -v tm="$tm" -v fc="$fc" 'BEGIN {
  printf "start to main window: ours %.0f ms (%.0f ms without the 1 s band probe), wpa_gui %.0f ms; ratio %.2f (%.2f without the probe; aim at most 0.4)\n", os, os - 1000, ps, os / ps, (os - 1000) / ps
  printf "idle CPU with the main window: ours %.1f ms, wpa_gui %.1f ms; ratio %s\n", oc, pc, (pc > 0 ? sprintf("%.2f", oc / pc) : "n/a")
  printf "idle wake-ups with the main window: ours %.2f/s, wpa_gui %.2f/s; ratio %s\n", ow, pw, (pw > 0 ? sprintf("%.2f", ow / pw) : "n/a")
  printf "resident memory: ours %.1f MB with the main window, %.1f MB in the tray; wpa_gui %.1f MB\n", om, tm, pm
  printf "in the tray alone: idle CPU %.1f ms, wake-ups %.2f/s; %s of wpa_gui (aim at most 1)\n", tc, tw, (pc > 0 ? sprintf("%.2f", tc / pc) : "n/a")
  printf "floor: a bare 200 ms timer alone %.1f ms (%s of wpa_gui); ours above it %.1f ms, %s of the floor (aim at most 1)\n", fc, (pc > 0 ? sprintf("%.2f", fc / pc) : "n/a"), oc - fc, (fc > 0 ? sprintf("%.2f", (oc - fc) / fc) : "n/a")
}'
