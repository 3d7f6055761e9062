// Writes (or checks) tests/data/email_cases.tsv: candidate words and whether a script engine's
// RegExp accepts them with the address pattern. The C++ validation must give the same answers.
//   node tests/data/email-cases.mjs write   > tests/data/email_cases.tsv
//   node tests/data/email-cases.mjs check   < tests/data/email_cases.tsv
import { readFileSync } from 'node:fs';

const pattern = readFileSync(new URL('./email_pattern.txt', import.meta.url), 'utf8').replace(/\n$/, '');

const edgeCases = [
  'a@b.cd', 'A@B.CD', 'john.smith@example.com', 'John.Smith@Example.COM', '_x@example.com',
  '-x@example.com', '.x@example.com', 'x..y@example.com', 'x.@example.com', 'x@-example-.com',
  'x@example.c', 'x@example.c0m', 'x@example.com.', 'x@.example.com', 'x@example..com',
  'x@example', 'x@1.2.3.4', 'x@[1.2.3.4]', 'x@[1.2.3.com', 'x@example.4]', 'x@[256.1.1.1]',
  'x@[01.1.1.1]', 'x@[255.255.255.255]', 'x+tag@example.com', 'x@example.com\n', 'x@exa\nmple.com',
  '\u201cx@example.com\u201d', 'x@example.com-', 'é@example.com', 'x@exämple.com', 'x@example.cöm',
  'x@@example.com', 'x@y@example.com', '@example.com', 'x@', 'x.y', '', 'x@sub.domain.example.org',
  'x@a.b.c.d.e.f.g.h.ij', 'x@example.museum', 'x@123.example', '1@2.ab', 'x_y-z@a-b.c-d.ef',
  'x@example.com\r', 'x@example.com\u0000', 'x\u0000@example.com', 'x@example.co\u000bm',
  'mailto:x@example.com', 'x@example.com)', 'x@ex_ample.com', 'x@example.c_m', 'x@[1.2.3.]',
  'x@[1.2.3]', 'x@[1.2.3.4.5]', 'x@1.2.3.4]', 'x@a.1]', 'x@[1.2.3.ab', 'x@example.COM',
  'x@example.Com1', 'x@xn--bcher-kva.example', 'x@localhost.', 'xx@yy.z', 'x@y.zz', 'x@y.z1',
  '\u00a0x@example.com', 'x@example.com\u00a0', 'x@exam ple.com', 'x\t@example.com',
];

// A small fixed-seed generator, so the file is the same on every machine.
let seed = 0x2545F491;
function next() {
  seed ^= seed << 13; seed >>>= 0;
  seed ^= seed >>> 17;
  seed ^= seed << 5; seed >>>= 0;
  return seed;
}
const alphabet = 'aZ09_-.@[]\n+é';
const generated = [];
for (let i = 0; i < 3000; i++) {
  const length = 3 + (next() % 14);
  let word = '';
  for (let j = 0; j < length; j++) word += alphabet[next() % alphabet.length];
  generated.push(word);
}
// Shapes that sit near the pattern's boundaries, with parts drawn from small sets.
const locals = ['a', '_', '-', '.a', 'a.', 'a..b', 'A9', ''];
const domains = ['b.', 'b.c.', '-.', '.', 'b..', '[1.2.3.', '[255.0.10.', '[256.1.1.', '[1.2.', 'b-c.d.'];
const ends = ['cd', 'C', 'c1', '4]', '255]', '256]', '0]', '00]', 'Cd', 'cd.', 'cd\n', ''];
for (const l of locals) for (const d of domains) for (const e of ends) generated.push(`${l}@${d}${e}`);

const hex = (s) => Buffer.from(s, 'utf8').toString('hex');
const unhex = (h) => Buffer.from(h, 'hex').toString('utf8');
const accepts = (word) => new RegExp(pattern, 'g').test(word);

if (process.argv[2] === 'write') {
  const seen = new Set();
  for (const word of [...edgeCases, ...generated]) {
    if (seen.has(word)) continue;
    seen.add(word);
    process.stdout.write(`${hex(word)}\t${accepts(word) ? 1 : 0}\n`);
  }
} else if (process.argv[2] === 'check') {
  const lines = readFileSync(0, 'utf8').split('\n').filter((l) => l.length > 0);
  let wrong = 0;
  for (const line of lines) {
    const [h, expected] = line.split('\t');
    if ((accepts(unhex(h)) ? '1' : '0') !== expected) {
      wrong++;
      console.error(`disagrees: ${JSON.stringify(unhex(h))} expected ${expected}`);
    }
  }
  console.log(`${lines.length - wrong} passed, ${wrong} failed`);
  process.exit(wrong === 0 && lines.length > 0 ? 0 : 1);
} else {
  console.error('usage: email-cases.mjs write|check');
  process.exit(2);
}
