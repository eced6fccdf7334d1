#!/usr/bin/env bash
# Installs whatever Debian package of debian-packages.txt is missing.
#
#   scripts/install-deps.sh [PART...]     (default: build)
#   scripts/install-deps.sh --check PART...
#
# PART is a part of the list: build (to build and run), test (what only
# the tests need besides) or web (the web build's compiler). --check
# installs nothing: it exits 0 when every package of those parts is
# installed, 1 otherwise.
# Installing needs root, or sudo when run by another user.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
list=$here/debian-packages.txt

check_only=
if [[ ${1:-} == --check ]]; then
  check_only=1
  shift
fi
(($# > 0)) || set -- build

# The packages of the parts asked for, in the list's order.
packages=$(awk -v parts=" $* " '
  { sub(/#.*/, ""); gsub(/^[ \t]+|[ \t]+$/, "") }
  $0 == "" { next }
  /^\[[a-z]+\]$/ { part = substr($0, 2, length($0) - 2); seen[part] = 1; next }
  part == "" { print "debian-packages.txt: " $0 " comes before any [part]" > "/dev/stderr"; exit 2 }
  index(parts, " " part " ") { print }
  END {
    n = split(parts, asked, " ")
    for (i = 1; i <= n; i++) if (!(asked[i] in seen)) {
      print "debian-packages.txt has no part [" asked[i] "]" > "/dev/stderr"; exit 2
    }
  }' "$list")
mapfile -t wanted <<<"$packages"

# What the installed packages provide besides themselves: a machine whose
# node comes from another packager may have npm inside its nodejs package.
provided=$(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' 2>/dev/null |
  awk -F'|' '$1 ~ /^ii/ { print $2 }' | tr ',' '\n' | sed -e 's/(.*)//' -e 's/^ *//' -e 's/ *$//')

missing=()
for package in "${wanted[@]}"; do
  [[ -n $package ]] || continue
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] && continue
  grep -qxF -- "$package" <<<"$provided" && continue
  missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
[[ -n $check_only ]] && exit 1

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps.sh: installing ${missing[*]} needs root: run it as root (there is no sudo)" >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
# env, since sudo passes on no variable set before it.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
