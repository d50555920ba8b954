#!/usr/bin/env bash
# The installed Debian package as a learner meets it (run as root by .ci/run after installing it):
# - the menu entry, the icons and the metainfo are where desktops look for them;
# - started from a folder that is no program folder, the window comes up in the personal folder
#   it makes from the bundled one, and an example runs unattended there;
# - the installed files stay as they were installed.
#
#   tests/paket/installation_test.sh
set -euo pipefail
work="$(mktemp -d)"
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$work/woanders"
cd "$work/woanders"

fail() {
    echo "FEHLER: $*" >&2
    exit 1
}

[ "$(command -v lumor)" = /usr/bin/lumor ] || fail "lumor is not /usr/bin/lumor"
lumor --version | grep -q "^Lumor " || fail "no version"
for f in /usr/share/applications/de.lumor.Lumor.desktop \
    /usr/share/metainfo/de.lumor.Lumor.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/de.lumor.Lumor.svg \
    /usr/share/icons/hicolor/48x48/apps/de.lumor.Lumor.png \
    /usr/share/lumor/programmordner/modelle/modell1.txt \
    /usr/share/lumor/programmordner/programme/prog1.txt; do
    [ -f "$f" ] || fail "missing: $f"
done
grep -q "^Exec=lumor$" /usr/share/applications/de.lumor.Lumor.desktop || fail "menu entry"

# The window, as the menu starts it: no program, no program folder around it.
QT_QPA_PLATFORM=offscreen lumor >"$work/fenster.log" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
    [ -f "$HOME/Lumor/programme/prog1.txt" ] && break
    sleep 0.2
done
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the window ended: $(cat "$work/fenster.log")"
kill -TERM "$pid"
wait "$pid" 2>/dev/null || true
pid=""
[ -d "$HOME/Lumor/modelle" ] && [ -d "$HOME/Lumor/listen" ] || fail "no personal folder"
[ -z "$(ls -A)" ] || fail "files left in the current directory: $(ls -A)"

lumor programme/prog1.txt /p /s:1000 || fail "unattended run: status $?"
grep -q "bellt" "$HOME/Lumor/programme/prog1.txt.prot" || fail "no protocol"
dpkg --verify lumor || fail "installed files changed"
echo "installed lumor: window and unattended run in $(find "$HOME/Lumor" -type f | wc -l) files"
