# Shared by the scripts of scripts/windows: where the caches live and how the
# Debian sources are had. Sourced, not run.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache=${FABLOTIN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fablotin-windows}
triple=x86_64-w64-mingw32
qt_prefix=$cache/qt
hunspell_prefix=$cache/hunspell
mkdir -p "$cache"

# Whether a part was built into its prefix already (its stamp is written last).
built_once() {
  local prefix=$1 what=$2
  [ -f "$prefix/.fablotin-built" ] || return 1
  echo "$what: already built in $prefix"
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Debian 12's source packages, in a list of their own so the machine's own
# sources stay as they are.
enable_deb_src() {
  local list=/etc/apt/sources.list.d/fablotin-deb-src.sources
  [ -f "$list" ] && return 0
  as_root tee "$list" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  as_root apt-get update -qq
}

# Unpacks Debian's source of a package into $cache/src once; prints its folder.
debian_source() {
  local package=$1 dir
  mkdir -p "$cache/src"
  dir=$(find "$cache/src" -maxdepth 1 -type d -name "$package-*" | head -n1)
  if [ -z "$dir" ]; then
    enable_deb_src
    (cd "$cache/src" && apt-get source -qq "$package" >&2)
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "$package-*" | head -n1)
  fi
  echo "$dir"
}
