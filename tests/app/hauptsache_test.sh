#!/usr/bin/env bash
# The lumor executable from the outside, without a display:
# - a full program path runs unattended (it is no option, and no window is tried);
# - without a program and without a reachable display it says what it needs (status 2) instead of
#   aborting in the platform plugin;
# - an endless program run with /p and no cycle limit keeps a flat memory use, and SIGTERM ends
#   it with the protocol and its end line written (status 128 + 15).
#
# - an NXT program runs unattended with and without a robot.
#
#   tests/app/hauptsache_test.sh LUMOR_EXECUTABLE SOURCE_FOLDER
set -euo pipefail
lumor="$1"
source_folder="$2"
work="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=""
cp -r "$source_folder/programmordner" "$work/pf"
export XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# Freed memory that AddressSanitizer holds back would look like growth; keep its quarantine small.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=1"
cd "$work/pf"

fail() {
    echo "FEHLER: $*" >&2
    exit 1
}

"$lumor" "$PWD/programme/prog1.txt" /p || fail "full path: status $?"
grep -q "bellt" programme/prog1.txt.prot || fail "full path: no protocol"

for display in "" ":97"; do
    status=0
    DISPLAY="$display" "$lumor" >"$work/out" 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "no display '$display': status $status"
    grep -q "lumor PROGRAMM" "$work/out" || fail "no display '$display': no usage"
done

cat >programme/endlos.txt <<'PROGRAM'
&& aus+
markiere oben
merke "Hund" = "bellt"
zeige "Hund"
springe oben
PROGRAM
"$lumor" programme/endlos.txt /p &
pid=$!
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$pid/status"; }
sleep 2
before=$(rss)
sleep 4
after=$(rss)
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
echo "memory: ${before} kB after 2 s, ${after} kB after 6 s; status $status"
[ "$status" -eq 143 ] || fail "SIGTERM: status $status"
[ $((after - before)) -lt 16384 ] || fail "memory grew from ${before} kB to ${after} kB"
tail -n 1 programme/endlos.txt.prot | grep -q " Zyklen (" || fail "no end line"
lines=$(wc -l <programme/endlos.txt.prot)
[ "$lines" -gt 1000 ] || fail "only $lines protocol lines"
echo "protocol: $lines lines"

# An NXT program runs unattended too, on the port of the settings. Without a robot it says so
# once and runs to its end; with the fake brick behind a pseudo-terminal pair the movements reach
# the brick.
mkdir -p "$XDG_CONFIG_HOME/lumor"
printf 'comportname=/nonexistent/nxt\r\n' >"$XDG_CONFIG_HOME/lumor/lumor.init"
printf ':: nxt\r\nvorwaerts\r\nschaue "blick"\r\nzeige "blick"\r\n' >programme/nxtlauf.txt
"$lumor" programme/nxtlauf.txt /p 2>"$work/err" || fail "NXT without robot: status $?"
[ "$(grep -c "Kein NXT-Roboter verbunden" "$work/err")" -eq 1 ] || fail "NXT: no single notice"
grep -q "3 Zyklen" programme/nxtlauf.txt.prot || fail "NXT: the run did not end"
fake_brick="$(dirname "$lumor")/nxtattrappe"
if command -v socat >/dev/null && [ -x "$fake_brick" ]; then
    socat pty,raw,echo=0,link="$work/nxt" pty,raw,echo=0,link="$work/brick" &
    socat_pid=$!
    for _ in $(seq 100); do [ -e "$work/brick" ] && break; sleep 0.05; done
    "$fake_brick" "$work/brick" --log "$work/telegrams" &
    brick_pid=$!
    sleep 0.3
    printf 'comportname=%s\r\n' "$work/nxt" >"$XDG_CONFIG_HOME/lumor/lumor.init"
    "$lumor" programme/nxtlauf.txt /p 2>"$work/err" || fail "NXT with the fake brick: status $?"

    kill "$brick_pid" "$socat_pid"
    grep -q "00 04 ff 32 03 02 00 20 0f 00 00 00" "$work/telegrams" || fail "NXT: no forward"
    ! grep -q "Kein NXT-Roboter" "$work/err" || fail "NXT: robot not found"
fi
echo "NXT: unattended runs with and without the fake brick"
