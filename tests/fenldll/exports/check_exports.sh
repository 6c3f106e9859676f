#!/bin/sh
# Checks that the shared library exports every function callers link against by name.
# Usage: check_exports.sh <library> <file listing one function name per line>
set -eu
lib="$1"
names="$2"
symbols=$(nm -D -C --defined-only "$lib")
missing=0
while read -r name; do
  case "$name" in ''|'#'*) continue ;; esac
  if ! printf '%s\n' "$symbols" | grep -q " $name("; then
    echo "not exported: $name"
    missing=1
  fi
done < "$names"
[ "$missing" -eq 0 ] && echo "all exported"
exit "$missing"
