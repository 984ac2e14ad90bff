#!/bin/sh
# Regenerates engine/lowercase_table.inc, the simple lower-case mapping of Unicode 6.0.
exec sh "$(dirname "$0")/unicode_table.sh" gen_lowercase.js check_lowercase.js \
  engine/lowercase_table.inc
