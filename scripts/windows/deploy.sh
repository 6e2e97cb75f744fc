#!/usr/bin/env bash
# Completes a portable Windows folder (what `cmake --install` laid out) with
# the DLLs and Qt plugins its programs use, and only those: the plugins the
# program needs, then every DLL that the executables and plugins import,
# followed from import to import, found in Qt's and MinGW's folders. DLLs of
# Windows itself are left out.
# Usage: deploy.sh <folder>
set -euo pipefail
source "$(dirname "$0")/common.sh"
folder=$1

# The platform (qwindows), the native style, and printing's Windows backend;
# Qt looks for them in these subfolders beside the program.
for plugin in platforms/qwindows styles/qwindowsvistastyle printsupport/windowsprintersupport; do
  if [ -f "$qt_prefix/plugins/$plugin.dll" ]; then
    mkdir -p "$folder/$(dirname "$plugin")"
    cp "$qt_prefix/plugins/$plugin.dll" "$folder/$plugin.dll"
  fi
done

# Where the DLLs that are not Windows' own come from.
search=("$qt_prefix/bin" /usr/lib/gcc/$triple/*-posix "/usr/$triple/lib")

imports() {
  $triple-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'
}

find_dll() {
  local dir
  for dir in "${search[@]}"; do
    if [ -f "$dir/$1" ]; then echo "$dir/$1"; return; fi
  done
}

queue=()
while IFS= read -r -d '' f; do queue+=("$f"); done < <(find "$folder" \( -name '*.exe' -o -name '*.dll' \) -print0)
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  for dll in $(imports "$file"); do
    [ -f "$folder/$dll" ] && continue
    source_dll=$(find_dll "$dll")
    [ -n "$source_dll" ] || continue  # one of Windows' own
    cp "$source_dll" "$folder/$dll"
    queue+=("$folder/$dll")
  done
done
ls "$folder"/*.dll | xargs -n1 basename | tr '\n' ' '; echo
