# Shared by the scripts that run the real demo3: a private X server, bounded waits, and cleanup of
# every process they start. Source it; it sets `work` to a fresh directory removed on exit.

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/skips.sh"
work=$(mktemp -d)
started_pids=()

cleanup() {
  local pid
  for pid in "${started_pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${started_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# Starts Xvfb on a free display number and exports DISPLAY.
start_xvfb() {
  require_commands Xvfb xdotool
  local size=${1:-1024x768x24}
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  started_pids+=($!)
  local i
  for i in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/display")"
  unset WAYLAND_DISPLAY
}

# Runs demo3 from the run directory with SDL's disk audio driver; sets demo_pid.
start_demo() {
  local run_dir=$1
  shift
  (cd "$run_dir" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" ./demo3 "$@") \
    >"$work/stdout" 2>"$work/stderr" </dev/null &
  demo_pid=$!
  started_pids+=("$demo_pid")
}

# Prints the id of demo3's window once it is mapped.
wait_for_window() {
  local i window
  for i in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^demo3$' 2>/dev/null | head -n 1) || true
    if [ -n "$window" ]; then
      echo "$window"
      return 0
    fi
    kill -0 "$demo_pid" 2>/dev/null || fail "demo3 ended before its window showed: $(cat "$work/stdout")"
    sleep 0.1
  done
  fail "no demo3 window after 10 s"
}

# Once demo3's window has shown for a second, a key sent to it; then waits for demo3 to end (demo_status).
end_with_a_key() {
  wait_for_window >/dev/null
  sleep 1
  # Found again: SDL may make the window anew for its renderer just after showing it.
  xdotool key --window "$(wait_for_window)" space
  wait_for_exit 20
}

# Waits at most $1 seconds for demo3 to end; sets demo_status.
wait_for_exit() {
  local i
  for i in $(seq $(( $1 * 10 ))); do
    kill -0 "$demo_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$demo_pid" 2>/dev/null && fail "demo3 still running after $1 s; output: $(cat "$work/stdout")"
  demo_status=0
  wait "$demo_pid" || demo_status=$?
}

# The brightest grey level (0..1) of an image.
brightest() {
  convert "$1" -colorspace Gray -format '%[fx:maxima]' info:
}

# The sound system's start-up lines, from "Initializing: " to the one before "Soitan musiikkia!".
start_up_lines() {
  cat <<'LINES'
Initializing: Grumbling Ravens Underground Music Broadcast Lounge (G.R.U.M.B.L)
G.R.U.M.B.L loaded.
Backgroundplay inited.
Channels loaded.
Loading: G.R.U.M.B.L Music
LINES
}

# The lines from the loaded module to the show's start.
module_loaded_lines() {
  cat <<'LINES'
Mu6 loaded.
Setting refreshrate!
Soitan musiikkia!
ReadY!...
LINES
}

# Starts a private PulseAudio server (no sound card needed) with two null sinks, "demo3-test-sink"
# (module demo3_test_sink) and "demo3-other-sink"; sets pulse_server for PULSE_SERVER.
start_sound_server() {
  require_commands pulseaudio pactl
  mkdir -p "$work/pulse"
  HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" XDG_CONFIG_HOME="$work/pulse" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --realtime=no \
    --high-priority=no --log-target=stderr \
    -L "module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
    -L "module-null-sink sink_name=demo3_test_sink sink_properties=device.description=demo3-test-sink" \
    -L "module-null-sink sink_name=demo3_other_sink sink_properties=device.description=demo3-other-sink" \
    2>"$work/pulse.log" &
  started_pids+=($!)
  pulse_server="unix:$work/pulse/native"
  local i
  for i in $(seq 100); do
    pactl --server "$pulse_server" info >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "pulseaudio did not start: $(cat "$work/pulse.log")"
}

# Starts Weston with its socket named $1 in a private XDG_RUNTIME_DIR (exported), the other
# arguments its own (the backend), and waits for the socket.
start_weston() {
  local socket=$1 i
  shift
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  weston --socket="$socket" --idle-time=0 --no-config "$@" >"$work/weston.log" 2>&1 &
  started_pids+=($!)
  for i in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && return 0
    sleep 0.1
  done
  fail "weston did not start: $(cat "$work/weston.log")"
}

# Waits for demo3's stream on the private sound server and fails unless its properties name the
# program, its icon and its role, as desktop volume controls read them.
expect_described_stream() {
  local i property
  for i in $(seq 50); do
    pactl --server "$pulse_server" list sink-inputs >"$work/streams"
    grep -q 'media.role' "$work/streams" && break
    sleep 0.1
  done
  [ "$(grep -c '^Sink Input #' "$work/streams")" -eq 1 ] || fail "not one stream: $(cat "$work/streams")"
  for property in 'media.name = "music"' 'media.role = "game"' 'application.name = "demo3"' \
                  'application.icon_name = "demo3"'; do
    grep -qF "$property" "$work/streams" || fail "the stream has no $property: $(cat "$work/streams")"
  done
}
