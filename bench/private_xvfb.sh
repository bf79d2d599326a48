# Sourced by the bench scripts: starts an Xvfb on the first display from :90 that nobody else
# uses (no lock file and no socket), logs it to $TMP/xvfb.log, and exports DISPLAY; sets
# XVFB_PID for the caller's cleanup. Exits when no display is free.
XVFB_PID=""
for n in $(seq 90 199); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$TMP/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$n"
      break
    fi
    XVFB_PID=""
  fi
done
[ -n "${DISPLAY:-}" ] && [ -n "$XVFB_PID" ] || { echo "no free X display" >&2; exit 1; }
