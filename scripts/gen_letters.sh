#!/bin/sh
# Regenerates codec/letters_table.inc, the letters and numbers of Unicode 6.0.
exec sh "$(dirname "$0")/unicode_table.sh" gen_letters.js check_letters.js codec/letters_table.inc
