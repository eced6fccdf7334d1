#!/usr/bin/env bash
# Checks that every C++ file in the repository is laid out as .clang-format
# says, and names those that are not, with the command that lays them out.
# ./scripts/test.sh runs it first; it needs clang-format-14 (the test part of
# debian-packages.txt).
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
if ! command -v "$format" >/dev/null; then
  echo "check-format: $format is missing; scripts/install-deps.sh test installs it" >&2
  exit 1
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.inc')
unformatted=()
for file in "${files[@]}"; do
  if ! "$format" --dry-run --Werror "$file" >/dev/null 2>&1; then
    unformatted+=("$file")
  fi
done

if ((${#unformatted[@]} > 0)); then
  {
    echo "check-format: these files are not laid out as .clang-format says:"
    printf '  %s\n' "${unformatted[@]}"
    echo "Lay them out with:"
    echo "  $format -i ${unformatted[*]}"
  } >&2
  exit 1
fi
echo "check-format: ${#files[@]} C++ files laid out as .clang-format says"
