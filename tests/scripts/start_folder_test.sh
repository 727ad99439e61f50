#!/usr/bin/env bash
# Keyburn starts in any folder the system accepts, whatever the locale: named by
# --workdir, as the folder it is started in, and as the desktop entry's ~/Keyburn under
# a home folder with an accented letter. Folder names in Hungarian, German and with a
# character beyond the BMP, in UTF-8 and in Latin-2 bytes, under the C, C.UTF-8 and a
# Latin-2 (hu_HU.ISO-8859-2) locale. Each start runs the whole start-up in the real
# program (--startup-probe, offscreen) and must end normally; then every file it
# wrote is checked: the new workfile and its lock, in the folder named byte for byte,
# and nothing anywhere else; the files its owner's alone (0600), like a folder Keyburn
# made (0700), while a folder that was there keeps its mode.
#
#   tests/scripts/start_folder_test.sh <keyburn program>
set -uo pipefail
keyburn=$(realpath "${1:?usage: start_folder_test.sh <keyburn program>}")
# shellcheck source=tests/scripts/check_helpers.sh
source "$(dirname "$0")/check_helpers.sh"

# The Latin-2 locale, made without root (package locales has its sources).
mkdir "$work/locales"
localedef -c -i hu_HU -f ISO-8859-2 "$work/locales/hu_HU.ISO-8859-2" 2>"$work/localedef.log"
if [ ! -e "$work/locales/hu_HU.ISO-8859-2/LC_CTYPE" ]; then
  cat "$work/localedef.log" >&2
  echo "start folder test: cannot make the Latin-2 locale (is the package locales installed?)" >&2
  exit 1
fi
latin2=(env "LOCPATH=$work/locales" LANG=hu_HU.ISO-8859-2 LC_ALL=hu_HU.ISO-8859-2)
[ "$("${latin2[@]}" locale charmap 2>/dev/null)" = ISO-8859-2 ] ||
  { echo "start folder test: the Latin-2 locale does not load" >&2; exit 1; }

# Qt's own files (caches, the runtime folder) go here, not into the folders checked.
mkdir -m 700 "$work/xdg-runtime"
export XDG_RUNTIME_DIR="$work/xdg-runtime" XDG_CACHE_HOME="$work/xdg-cache" \
  XDG_CONFIG_HOME="$work/xdg-config" XDG_DATA_HOME="$work/xdg-data" QT_QPA_PLATFORM=offscreen

names=(
  $'M\xc5\xb1hely 1'                   # Műhely 1, UTF-8
  $'M\xfbhely 1'                       # Műhely 1, Latin-2
  $'Pr\xc3\xbcfstand Stra\xc3\x9fe'    # Prüfstand Straße, UTF-8
  $'Pr\xfcfstand Stra\xdfe'            # Prüfstand Straße, Latin-2
  $'Schl\xc3\xbcssel \xf0\x9f\x94\x91' # Schlüssel and a key (U+1F511), UTF-8
)
homes=($'j\xc3\xb3zsef' $'j\xf3zsef')  # józsef in UTF-8 and in Latin-2

# A start in an ASCII folder: the new workfile every start must make the same (its
# last record holds the time, so only the bytes before it are compared).
mkdir "$work/reference"
(cd "$work/reference" && "$keyburn" --simulate --startup-probe >/dev/null 2>&1) ||
  { echo "start folder test: keyburn does not start in an ASCII folder" >&2; exit 1; }
reference="$work/reference/Newfile.kbw"

# start <root> <what> <expected paths under root, one a line> <the folder's mode> <command...>
# Runs the command in <root>; then the paths under <root> must be exactly those given,
# and the folder with the new workfile must have the mode given.
start() {
  local root=$1 what=$2 expected=$3 folder_mode=$4
  shift 4
  local status
  (cd "$root" && "$@") >"$work/out" 2>"$work/err" </dev/null
  status=$?
  if [ "$status" -ne 0 ] || ! grep -q '^first run status text' "$work/out"; then
    fail "$what: status $status"
    cat "$work/out" "$work/err" >&2
    return
  fi
  local got
  got=$(cd "$root" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort)
  if [ "$got" != "$(LC_ALL=C sort <<<"$expected")" ]; then
    fail "$what: the files made are not the ones expected"
    echo "--- expected:" >&2; LC_ALL=C sort <<<"$expected" | od -c >&2
    echo "--- made:" >&2; od -c <<<"$got" >&2
    return
  fi
  local made
  made=$(find "$root" -name Newfile.kbw)
  if [ "$(stat -c %s "$made")" != 48 ] || ! cmp -s -n 40 "$made" "$reference"; then
    fail "$what: Newfile.kbw is not an empty workfile"
  fi
  if [ -n "$(find "$root" -type f ! -perm 600)" ] ||
     [ "$(stat -c %a "$(dirname "$made")")" != "$folder_mode" ]; then
    fail "$what: modes $(find "$root" -printf '%m ')(files 600, the folder $folder_mode)"
  fi
}

run=0
for locale in C C.UTF-8 latin2; do
  if [ "$locale" = latin2 ]; then
    with_locale=("${latin2[@]}")
  else
    with_locale=(env "LANG=$locale" "LC_ALL=$locale")
  fi
  for name in "${names[@]}"; do
    run=$((run + 1)); root="$work/run$run"; mkdir "$root"
    start "$root" "--workdir '$name' under $locale" \
      "$name"$'\n'"$name/Newfile.kbw"$'\n'"$name/Newfile.lck" 700 \
      "${with_locale[@]}" "$keyburn" --workdir "$root/$name" --simulate --startup-probe
  done
  for name in "${names[1]}" "${names[4]}"; do
    run=$((run + 1)); root="$work/run$run"; mkdir -p "$root/$name"
    start "$root/$name" "started in '$name' under $locale" \
      $'Newfile.kbw\nNewfile.lck' "$(stat -c %a "$root/$name")" \
      "${with_locale[@]}" "$keyburn" --simulate --startup-probe
  done
  for home in "${homes[@]}"; do
    run=$((run + 1)); root="$work/run$run"; mkdir -p "$root/$home"
    start "$root" "the desktop entry with the home folder '$home' under $locale" \
      "$home"$'\n'"$home/Keyburn"$'\n'"$home/Keyburn/Newfile.kbw"$'\n'"$home/Keyburn/Newfile.lck" \
      700 "${with_locale[@]}" "HOME=$root/$home" "$keyburn" "--workdir=~/Keyburn" --simulate \
      --startup-probe
  done
done

if [ "$failures" -gt 0 ]; then
  echo "start folder test: $failures of $run starts failed"
  exit 1
fi
echo "start folder test: $run starts in accented folders under C, C.UTF-8 and Latin-2"
