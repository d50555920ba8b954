#!/usr/bin/env bash
# The lumor executable started outside a program folder, as from the desktop menu:
# - the first start makes ~/Lumor from the bundled folder beside the executable and says so once;
# - an example runs unattended from there, by its name relative to the program folder, and a
#   program in the current directory runs by its name there;
# - a learner's changed example survives the next starts, and a deleted one stays deleted;
# - help and version make no folder.
#
#   tests/app/persoenlicherordner_test.sh LUMOR_EXECUTABLE
set -euo pipefail
lumor="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p "$HOME" "$work/woanders"
cd "$work/woanders"

fail() {
    echo "FEHLER: $*" >&2
    exit 1
}

"$lumor" --version >/dev/null
"$lumor" --help >/dev/null
[ ! -e "$HOME/Lumor" ] || fail "help or version made the personal folder"

"$lumor" programme/prog1.txt /p 2>"$work/err" || fail "first start: status $?"
grep -q "$HOME/Lumor" "$work/err" || fail "first start: no notice: $(cat "$work/err")"
[ -d "$HOME/Lumor/modelle" ] && [ -d "$HOME/Lumor/listen" ] || fail "no program folder made"
grep -q "bellt" "$HOME/Lumor/programme/prog1.txt.prot" || fail "no protocol in the personal folder"
[ -z "$(ls -A "$work/woanders")" ] || fail "files left in the current directory: $(ls -A)"

printf 'zeige "meins"\n' >"$HOME/Lumor/programme/prog1.txt"
rm "$HOME/Lumor/programme/kette.txt"
printf 'merke "Ort" = "hier"\nzeige "Ort"\n' >hier.txt
"$lumor" hier.txt /p 2>"$work/err" || fail "second start: status $?"
[ ! -s "$work/err" ] || fail "second start: $(cat "$work/err")"
grep -q "hier" hier.txt.prot || fail "the program of the current directory did not run"
"$lumor" --check programme/prog1.txt || fail "check in the personal folder: status $?"
grep -q "meins" "$HOME/Lumor/programme/prog1.txt" || fail "the learner's example was overwritten"
[ ! -e "$HOME/Lumor/programme/kette.txt" ] || fail "a deleted example came back"
echo "personal folder: $(find "$HOME/Lumor" -type f | wc -l) files"
