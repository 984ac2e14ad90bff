#!/bin/sh
# Regenerates one table from the Unicode 6.0 data package at a pinned version:
#   unicode_table.sh GENERATOR CHECK OUTPUT
# GENERATOR and CHECK are node scripts beside this one; OUTPUT is relative to the top of the
# repository. The package goes into a temporary directory, so the repository gets no
# node_modules or lock file, and OUTPUT is replaced only once the generator and the check
# have both succeeded.
set -eu

pkg=@unicode/unicode-6.0.0
version=2.0.7

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
generator=$1
check=$2
out="$root/$3"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

npm install --prefix "$tmp" --no-save --no-package-lock --no-audit --no-fund \
  --ignore-scripts "$pkg@$version" >"$tmp/npm.log" 2>&1 || {
  cat "$tmp/npm.log" >&2
  exit 1
}
node "$here/$generator" "$tmp/node_modules/$pkg" "$version" >"$tmp/table.inc"
node "$here/$check" "$tmp/table.inc"
cp "$tmp/table.inc" "$out.new"
mv "$out.new" "$out"
echo "wrote $out"
