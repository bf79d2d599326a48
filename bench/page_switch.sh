#!/usr/bin/env bash
# Click to new page on the X server: the program's page bar (Network <-> Status) beside
# wpa_gui's tab widget (Current Status <-> Manage Networks), both on one Xvfb of their own
# (the first free display from :90), in the same run.
#
#   bench/page_switch.sh [rounds] [quiet ms]     (defaults: 9 rounds, 40 ms)
#
# Both programs are started once and stay up. Each round raises one program's window and
# lets bench_page_switch click its two tabs in turn (two switches), then the other's; the
# order alternates between rounds. A switch is timed from the click (press and release sent
# together through XTest) to the last XDamage event of the window before <quiet ms> pass
# without one; the quiet time lies below the program's own later redraws (the bar button's
# hover coming back some 60 ms after a click). Two switches of each program are made before
# the first round and not counted (first paints of a page). Ends with the medians and the
# ratio ours / wpa_gui. Builds the release preset's program when needed.
#
# BEFORE=<a skylet binary> measures that build too, in the same rounds (on a machine root of
# its own), so a change is seen before and after beside the same wpa_gui run.
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS="${1:-9}"
QUIET_MS="${2:-40}"

PRESET="${PRESET:-release}"
./scripts/setup.sh --bench
cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET" --target skylet bench_map_watch bench_page_switch >/dev/null
OURS="./build/$PRESET/app/skylet"
WATCH="./build/$PRESET/bench/bench_map_watch"
SWITCH="./build/$PRESET/bench/bench_page_switch"
PEER="$(command -v wpa_gui || echo /usr/sbin/wpa_gui)"

# Window-relative points on the two tabs of each (from the window as it first shows: ours
# on Network, wpa_gui on Current Status, so the first click of each goes to the other tab).
OURS_TABS=(175 45 85 45)    # Network, Status
PEER_TABS=(70 110 200 110)  # Current Status, Manage Networks

TMP="$(mktemp -d)"
XVFB_PID=""
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  # The programs end before their machine roots go: one still saving writes into a folder
  # being removed.
  for p in "${PIDS[@]}"; do
    for _ in $(seq 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$p" 2>/dev/null || true
  done
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$TMP"
}
trap cleanup EXIT

# A display of its own.
. bench/private_xvfb.sh

# start <label> <window name text> <command...>: waits for the window, keeps the pid.
start() {
  local label="$1" name="$2" out
  shift 2
  out="$("$WATCH" "$name" 30000 "$@" 2>>"$TMP/$label.log")" || { echo "$label: no window \"$name\" mapped" >&2; exit 1; }
  PIDS+=("${out#* }")
}
mkdir -p "$TMP/wpa"
windows_named() { xwininfo -root -children | awk -v n="\"$1" 'index($0, n) { print $1 }'; }
start ours "Adapter Utility" env -u SKYLET_SCREENSHOTS -u SKYLET_SCENARIO SKYLET_MACHINE="$TMP/machine" \
  SKYLET_DISPLAY=x11 "$OURS"
OURS_WIN="id:$(windows_named "Velmora Wireless 11n USB Adapter Utility" | head -1)"
start peer "wpa_gui" "$PEER" -p "$TMP/wpa"
WHO=(ours peer)
if [ -n "${BEFORE:-}" ]; then
  # Both builds' windows have one title: each is clicked by its window id.
  start before "Adapter Utility" env -u SKYLET_SCREENSHOTS -u SKYLET_SCENARIO SKYLET_MACHINE="$TMP/machine-before" \
    SKYLET_DISPLAY=x11 "$BEFORE"
  BEFORE_WIN="id:$(windows_named "Velmora Wireless 11n USB Adapter Utility" | grep -vx "${OURS_WIN#id:}" | head -1)"
  WHO=(ours peer before)
fi
sleep 3  # both past their start (ours: the first scan is in)

switches() {  # switches <label> <name text> <count> <tabs...>: prints one time (ms) a line
  local label="$1" name="$2" count="$3"
  shift 3
  "$SWITCH" "$name" "$count" "$QUIET_MS" "$@" 2>>"$TMP/$label.log" | awk '{ print $2 }'
}
target() {  # target <who>: the window and the two tab points bench_page_switch takes
  case "$1" in
    ours) echo "$OURS_WIN" "${OURS_TABS[@]}" ;;
    before) echo "$BEFORE_WIN" "${OURS_TABS[@]}" ;;
    peer) echo "wpa_gui" "${PEER_TABS[@]}" ;;
  esac
}
for who in "${WHO[@]}"; do
  read -r name tabs <<<"$(target "$who")"
  switches "$who" "$name" 2 $tabs >/dev/null
done

ROW="%-8s %5s %10s %10s\n"
printf "$ROW" program round switch1_ms switch2_ms
T_ours=() T_peer=() T_before=()
for r in $(seq "$ROUNDS"); do
  # The order turns round by one each round.
  n=${#WHO[@]}
  for k in $(seq 0 $((n - 1))); do
    who="${WHO[$(((r + k) % n))]}"
    read -r name tabs <<<"$(target "$who")"
    mapfile -t t < <(switches "$who" "$name" 2 $tabs)
    [ "${#t[@]}" -eq 2 ] || { echo "$who: a switch was not seen" >&2; cat "$TMP/$who.log" >&2; exit 1; }
    declare -n into="T_$who"
    into+=("${t[@]}")
    unset -n into
    label="$who"; [ "$who" = peer ] && label=wpa_gui
    printf "$ROW" "$label" "$r" "${t[0]}" "${t[1]}"
  done
done

median() { printf "%s\n" "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
pm="$(median "${T_peer[@]}")"
echo
for who in ours before; do
  declare -n got="T_$who"
  if [ "${#got[@]}" -gt 0 ]; then
    m="$(median "${got[@]}")"
    awk -v w="$who" -v o="$m" -v p="$pm" -v n="${#got[@]}" -v r="$ROUNDS" 'BEGIN {
      printf "click to new page on the X server, median of %d switches (%d rounds): %s %.2f ms, wpa_gui %.2f ms; ratio %.2f (target 1.0)\n", n, r, w, o, p, o / p
    }'
  fi
  unset -n got
done
