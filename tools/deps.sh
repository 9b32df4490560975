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

fizz_install_deps() {
  local missing=()
  for p in "${fizz_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "fizzworks: installing missing packages: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}
