#!/bin/sh
# Regenerates codec/letters_table.inc from the Unicode 6.0 data package at a pinned version.
#
# Installs the package into a temporary directory, so the repository gets no node_modules or
# lock file, and replaces the table only once the generator and the check have both succeeded.
set -eu

pkg=@unicode/unicode-6.0.0
version=2.0.7

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out="$root/codec/letters_table.inc"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

npm install --prefix "$tmp" --no-save --no-package-lock --no-audit --no-fund \
  --ignore-scripts "$pkg@$version" >"$tmp/npm.log" 2>&1 || {
  cat "$tmp/npm.log" >&2
  exit 1
}
node "$here/gen_letters.js" "$tmp/node_modules/$pkg" "$version" >"$tmp/table.inc"
node "$here/check_letters.js" "$tmp/table.inc"
cp "$tmp/table.inc" "$out.new"
mv "$out.new" "$out"
echo "wrote $out"
