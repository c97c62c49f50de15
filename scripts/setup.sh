#!/bin/sh
# Installs what building and testing zant needs, from Debian's packages.
# As root it runs apt-get; otherwise it prints the exact packages to install.
set -e
packages="cmake make g++ pkg-config dpkg-dev libncurses-dev libgtest-dev googletest tmux python3 clang-tidy clang libclang-rt-14-dev binkd"
missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "installing:$missing"
    DEBIAN_FRONTEND=noninteractive apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
  else
    echo "zant needs these Debian packages; as root run:" >&2
    echo "  apt-get install$missing" >&2
    exit 1
  fi
fi
