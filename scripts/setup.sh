#!/usr/bin/env bash
# Installs the Debian packages that packages.txt lists for the given uses
# (run, test, look), then configures the build folder.
# Usage: scripts/setup.sh [run] [test] [look]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
uses=("$@")
[ ${#uses[@]} -gt 0 ] || uses=(run)

wanted=()
while read -r name tag _; do
  case "$name" in ''|'#'*) continue ;; esac
  if [ -z "${tag:-}" ] || [[ " ${uses[*]} " == *" $tag "* ]]; then
    wanted+=("$name")
  fi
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
