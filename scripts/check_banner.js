// Checks the title banner's shape: line widths, leading and trailing blanks, and glyphs.
//
// Usage: node check_banner.js [BANNER]   (default: engine/banner.inc)
// Prints the banner and "ok", or every failed check and exits 1.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const file = process.argv[2] || path.join(__dirname, '..', 'engine', 'banner.inc');

// Per line: width, leading blanks, trailing blanks.
const kShape = [
  [79, 1, 3], [79, 0, 1], [79, 0, 0], [79, 0, 0],
  [62, 1, 1], [62, 0, 0], [62, 0, 0], [62, 0, 0], [62, 6, 53],
];
const kGlyphs = new Set([...'_|-.,\' ']);

const failures = [];
const fail = (message) => failures.push(message);

const source = fs.readFileSync(file, 'utf8');
if (!source.endsWith('\n')) fail('the file does not end with a line feed');
const banner = [];
source.replace(/\n$/, '').split('\n').forEach((line, i) => {
  if (banner.length === 0 && line.startsWith('// ')) return;
  // A literal with nothing that needs an escape: no quote, no backslash.
  const m = /^"([^"\\]*)",$/.exec(line);
  if (m) {
    banner.push(m[1]);
  } else {
    fail(`file line ${i + 1} is not a string literal followed by a comma: ${JSON.stringify(line)}`);
  }
});
if (banner.length !== kShape.length) {
  fail(`${banner.length} banner lines, want ${kShape.length}`);
}

banner.forEach((text, i) => {
  if (i >= kShape.length) return;
  const [width, leading, trailing] = kShape[i];
  const n = i + 1;
  if (text.length !== width) fail(`line ${n}: width ${text.length}, want ${width}`);
  const lead = text.length - text.trimStart().length;
  const trail = text.length - text.trimEnd().length;
  if (lead !== leading) fail(`line ${n}: ${lead} leading blanks, want ${leading}`);
  if (trail !== trailing) fail(`line ${n}: ${trail} trailing blanks, want ${trailing}`);
  for (const c of text) {
    if (!kGlyphs.has(c)) fail(`line ${n}: glyph ${JSON.stringify(c)} is not allowed`);
  }
});
if (banner.length === kShape.length) {
  const last = banner[8].replace(/ /g, '');
  if (last.length !== 3) fail(`line 9 holds ${last.length} non-blank characters, want 3`);
}

if (failures.length > 0) {
  for (const f of failures) process.stderr.write(`${file}: ${f}\n`);
  process.exit(1);
}
for (const text of banner) console.log(`|${text}|`);
console.log(`${file}: ${banner.length} lines, shape ok`);
