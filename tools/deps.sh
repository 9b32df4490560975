#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the asset tools need.
# Sourced by tools/play and tools/test; safe to run again (it only installs
# what is missing). Uses sudo when not root.
fizz_packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libtweeny-dev libvorbis-dev fonts-dejavu-core espeak-ng
  desktop-file-utils appstream
)

fizz_install_deps() { fizz_install_packages "${fizz_packages[@]}"; }

fizz_install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "fizzworks: installing missing packages: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

# The browser build's tools, installed only by `tools/test web`: emcc, the
# JS parser its optimiser needs, headless Chromium for the web test,
# dpkg-dev to unpack Box2D's source package, and fontTools to cut the
# page's fonts down to the characters the game writes.
fizz_web_packages=(emscripten node-acorn chromium python3 dpkg-dev python3-fonttools)

fizz_install_web_deps() { fizz_install_packages "${fizz_web_packages[@]}"; }

# Box2D's source (the web build compiles it with emcc) from Debian's source
# package, into build/box2d-src. Adds a deb-src entry mirroring the first
# Debian entry when there is none.
fizz_fetch_box2d_source() {
  local dest=build/box2d-src
  [ -f "$dest/box2d-2.4.1/include/box2d/box2d.h" ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    local from=/etc/apt/sources.list.d/debian.sources
    if [ ! -f "$from" ]; then
      echo "fizzworks: no $from to make a deb-src entry from; add one for Box2D's source" >&2
      return 1
    fi
    echo "fizzworks: adding a deb-src entry (Box2D's source for the web build)" >&2
    awk 'BEGIN{RS="";ORS="\n\n"} NR==1{sub(/^Types:[^\n]*/,"Types: deb-src"); print}' "$from" |
      "${sudo[@]}" tee /etc/apt/sources.list.d/fizzworks-deb-src.sources >/dev/null || return 1
    "${sudo[@]}" apt-get update -qq || return 1
  fi
  mkdir -p "$dest"
  (cd "$dest" && apt-get source -qq box2d) || return 1
  [ -f "$dest/box2d-2.4.1/include/box2d/box2d.h" ] || { echo "fizzworks: Box2D's source is not 2.4.1" >&2; return 1; }
}
