#!/usr/bin/env bash
# Installs the Debian packages that packages.txt lists for the given uses
# (run, test, look, windows), then configures the build folder.
# Usage: scripts/setup.sh [run] [test] [look] [windows]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
uses=("$@")
[ ${#uses[@]} -gt 0 ] || uses=(run)

wanted=()
while read -r name tags; do
  case "$name" in ''|'#'*) continue ;; esac
  # Untagged packages are for every use; a tagged one for any of its tags.
  take=yes
  if [ -n "${tags:-}" ]; then
    take=no
    for tag in $tags; do
      if [[ " ${uses[*]} " == *" $tag "* ]]; then take=yes; fi
    done
  fi
  if [ "$take" = yes ]; then wanted+=("$name"); fi
done < "$top/packages.txt"

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
