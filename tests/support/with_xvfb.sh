#!/usr/bin/env bash
# with_xvfb.sh COMMAND [ARGS...]: runs COMMAND with DISPLAY set to an Xvfb of
# its own, then stops that server and exits with COMMAND's status.
#
# The server picks a free display number itself (-displayfd), so any number
# of these can start at once, and it never resets (-noreset): by default an
# X server resets when its last client leaves, and a test that opens its next
# window at that moment finds no display. Key auto-repeat is off (-r), so a
# held key gives one key-down; 24-bit colour reads back exactly. Before the
# server starts and once it runs, check_test_tools.sh names any package the
# tests lack.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
screen=${DRAPE_XVFB_SCREEN:-640x480x24}

"$here/check_test_tools.sh" || exit 1

number_file=$(mktemp)
trap 'rm -f "$number_file"' EXIT
Xvfb -displayfd 3 -screen 0 "$screen" -r -noreset -nolisten tcp 3>"$number_file" 2>/dev/null &
server=$!

# A terminate signal that reaches Xvfb just as it goes to sleep waiting for
# clients is only acted on at its next wake-up, and with no clients left
# there is none: the signal is sent again until the server has gone, and
# after five seconds it is killed outright.
stop_server() {
  for _ in $(seq 1 50); do
    kill "$server" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$server" 2>/dev/null
  wait "$server" 2>/dev/null
}

for _ in $(seq 1 200); do
  grep -q . "$number_file" 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || { echo "with_xvfb: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
number=$(head -n 1 "$number_file")
[[ -n "$number" ]] || { echo "with_xvfb: Xvfb gave no display number" >&2; stop_server; exit 1; }

if ! "$here/check_test_tools.sh" ":$number"; then
  stop_server
  exit 1
fi

DISPLAY=":$number" "$@"
status=$?
stop_server
exit $status
