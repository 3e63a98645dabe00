#!/bin/sh
# The game's command line as a player meets it: --help and --version answer and exit 0 without
# starting the game; a wrong option prints the usage on stderr and exits 2.
game="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }
out=$("$game" --help) || fail "--help exited $?"
echo "$out" | grep -q '^Usage: elementaria' || fail "--help printed no usage"
out=$("$game" --version) || fail "--version exited $?"
echo "$out" | grep -Eq '^elementaria [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version printed: $out"
for bad in --bogus "--frames ten" --data-dir; do
    # shellcheck disable=SC2086
    err=$("$game" $bad 2>&1 >/dev/null)
    rc=$?
    [ "$rc" -eq 2 ] || fail "$bad exited $rc, not 2"
    echo "$err" | grep -q '^Usage: elementaria' || fail "$bad printed no usage on stderr"
done
echo "command line: ok"
