# Shared by the scripts that drive demo3's sound setup dialog in a real terminal under tmux. Source
# it after lib/realtime.sh; it runs demo3 in panes and reads what they show.

# Each pane gets a server of its own, so that one closing down cannot race the next one starting.
panes=0
tmux_() { tmux -L "demo3-test-$$-$panes" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; cleanup' EXIT

# Runs `demo3 x` from directory $1 (with the environment changes of `env` arguments $2...) in a fresh
# pane of pane_size columns x lines (100x30 unless set). demo3's pid, its exit status and the
# terminal settings after it land in $work; the pane stays open (a pane whose process has ended may
# lose its last output).
run_in_pane() {
  local dir=$1
  shift
  rm -f "$work/pid" "$work/status" "$work/stty"
  cat > "$work/launch.sh" <<LAUNCH
cd '$dir'
env $* sh -c 'echo \$\$ > "\$0"; exec "\$1" x 2>"\$2"' '$work/pid' '$run_dir/demo3' '$work/stderr'
echo \$? > '$work/status'
stty -a > '$work/stty'
exec sleep 600
LAUNCH
  tmux_ kill-server 2>/dev/null || true
  panes=$((panes + 1))
  local size=${pane_size:-100x30}
  TERM=xterm tmux_ new-session -d -x "${size%x*}" -y "${size#*x}" "bash '$work/launch.sh'"
}

pane() { tmux_ display-message -p "$1"; }

wait_for_pane() {
  local i
  for i in $(seq 100); do
    tmux_ capture-pane -p | grep -q -- "$1" && return 0
    sleep 0.1
  done
  fail "the pane never showed \"$1\": $(tmux_ capture-pane -p)"
}

# Prints demo3's exit status once it has ended and the terminal settings were read.
wait_for_status() {
  local i
  for i in $(seq 100); do
    [ -s "$work/stty" ] && { cat "$work/status"; return 0; }
    sleep 0.1
  done
  fail "demo3 did not end; pane: $(tmux_ capture-pane -p)"
}

# What demo3 left on the terminal, lines the pane wrapped joined again, without the blank lines below it.
pane_text() { tmux_ capture-pane -p -J | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

expect_terminal_given_back() {
  [ "$(pane '#{alternate_on}')" = "0" ] || fail "the dialog's screen was not left"
  [ "$(pane '#{cursor_flag}')" = "1" ] || fail "the cursor was left hidden"
  grep -qw -- '-icanon' "$work/stty" && fail "the terminal was left in cbreak mode: $(cat "$work/stty")"
  grep -qw -- '-echo' "$work/stty" && fail "the terminal was left without echo: $(cat "$work/stty")"
  return 0
}
