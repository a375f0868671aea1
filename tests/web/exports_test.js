// The page's core under node against csv2kvn-batch: for each case, a CSV file converted by both
// gives the same export byte for byte, or the same refusal in the same words, with the same
// warnings, in English and in Japanese; and the core's check and diff of each export agree
// with kvn's.
//   node exports_test.js CORE.js BATCH KVN SCRATCH_FOLDER
'use strict';

const fs = require('fs');
const path = require('path');
const {spawnSync} = require('child_process');

const [corePath, batch, kvn, scratch] = process.argv.slice(2).map((p) => path.resolve(p));
const createKvnCore = require(path.resolve(corePath));
const fixtures = path.join(__dirname, '..', 'data');

// A fixed generator, so that every run makes the same files.
function generator(seed) {
  let state = seed;
  return (n) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state % n;
  };
}

const kPieces = [
  'a',        'Z',        '0',    '42',     '-7',   '3.5', ' ',        '"',  ',',   '\x82\xa0',
  '\x95\x5c', '\x83\x7c', '\xb1', 'x\r\ny', '\x1a', '\t',  '\x81\x60', '+1', '007', '\xea\xa4'
];

// A CSV of `lines` lines of up to `columns` fields made of random pieces, quoted where needed.
function randomCsv(seed, lines, columns) {
  const next = generator(seed);
  let text = '';
  for (let l = 0; l < lines; l++) {
    const fields = [];
    const count = 1 + next(columns);
    for (let c = 0; c < count; c++) {
      let value = '';
      const pieces = next(5);
      for (let p = 0; p < pieces; p++) value += kPieces[next(kPieces.length)];
      if (/[",\r\n]/.test(value) || next(4) === 0) value = '"' + value.replace(/"/g, '""') + '"';
      fields.push(value);
    }
    text += fields.join(',') + '\r\n';
  }
  return Buffer.from(text, 'latin1');
}

const latin1 = (text) => Buffer.from(text, 'latin1');
const utf8 = (text) => Buffer.from(text, 'utf8');
const wide = (columns, width) => Array.from({length: columns}, () => 'w'.repeat(width)).join(',');

// The largest export the model allows: its most lines, each of its most columns at their widest.
function largest() {
  const line = Buffer.from(wide(100, 127) + '\r\n', 'latin1');
  const content = Buffer.alloc(line.length * 32000);
  for (let i = 0; i < 32000; i++) line.copy(content, i * line.length);
  return content;
}

// name, file name, content, options ('utf-8', 'any').
const cases = [
  ['fixture', 'fruit.csv', fs.readFileSync(path.join(fixtures, 'fruit.csv'))],
  ['empty file', 'empty.csv', Buffer.alloc(0)],
  ['heading only', 'heading.csv', latin1('Name,Qty\r\n')],
  ['numbers align right', 'numbers.csv', latin1('n,m\r\n1,-22\r\n333,4.5\r\n+6,007\r\n')],
  ['quotes and commas', 'quoted.csv', latin1('"a,b","c""d"\r\n"x\r\ny",z\r\n')],
  [
    'double-byte with 0x5C and 0x7C trails', 'sjis.csv',
    latin1('\x95\x5c,\x83\x7c\r\n\x82\xa0,\xb1\r\n')
  ],
  ['ragged rows', 'ragged.csv', latin1('a,b,c\r\n1\r\n1,2,3,4\r\n\r\n')],
  ['lone CR ends lines', 'cr.csv', latin1('a,b\r1,2\r')],
  ['no line end at the end', 'open.csv', latin1('a,b\r\n1,2')],
  ['end-of-file mark', 'eof.csv', latin1('a,b\r\n1,2\r\n\x1a')],
  ['LF only, warned', 'lf.csv', latin1('a,b\n1,2\n')],
  ['LF only with --line-ends=any', 'lf-any.csv', latin1('a,b\n1,2\r\n3,4\n'), ['any']],
  ['UTF-8, warned', 'utf8.csv', utf8('名前,数\r\nりんご,3\r\n')],
  ['byte order mark, warned', 'bom.csv', utf8('\ufeffName,Qty\r\napple,1\r\n')],
  [
    'UTF-8 with --input-encoding=utf-8', 'from-utf8.csv', utf8('\ufeff名前,〜\r\nりんご,−3\r\n'),
    ['utf-8']
  ],
  ['both opt-ins', 'both.csv', utf8('名前,数\nりんご,3\n'), ['utf-8', 'any']],
  ['widest columns', 'widest.csv', latin1(wide(100, 127) + '\r\n' + wide(100, 1) + '\r\n')],
  ['the largest export', 'largest.csv', largest],
  [
    'many lines', 'many.csv',
    latin1(Array.from({length: 32000}, (_, i) => `${i},v${i % 7}`).join('\r\n') + '\r\n')
  ],
  ['random small', 'random1.csv', randomCsv(1, 40, 6)],
  ['random wide', 'random2.csv', randomCsv(2, 300, 30)],
  ['random long', 'random3.csv', randomCsv(3, 3000, 4)],
  ['Japanese file name', '果物.csv', fs.readFileSync(path.join(fixtures, 'fruit.csv'))],
  ['name beyond code page 932', 'x😀y.csv', latin1('a\r\n')],
  ['name without .csv', 'data.txt', latin1('a\r\n')],
  // Refusals.
  [
    'value too wide', 'wide.csv',
    latin1(
        'a,' +
        'x'.repeat(128) + '\r\n')
  ],
  ['too many columns', 'columns.csv', latin1(Array(101).fill('c').join(',') + '\r\n')],
  ['line too long', 'long.csv', latin1('x'.repeat(13001) + '\r\n')],
  ['line too long, LF only: hint', 'long-lf.csv', latin1(('a,b\n').repeat(4000))],
  ['too many lines', 'lines.csv', latin1('a\r\n'.repeat(32001))],
  ['not UTF-8 with --input-encoding=utf-8', 'bad-utf8.csv', latin1('a,\xff\r\n'), ['utf-8']],
  ['beyond code page 932 with --input-encoding=utf-8', 'beyond.csv', utf8('a,😀\r\n'), ['utf-8']],
];

let failures = 0;
function fail(text) {
  console.error('FAIL: ' + text);
  failures++;
}

function inMemory(core, strings, fn) {
  const pointers = strings.map((text) => {
    const size = Buffer.byteLength(text) + 1;
    const pointer = core._malloc(size);
    core.stringToUTF8(text, pointer, size);
    return pointer;
  });
  try {
    return fn(...pointers);
  } finally {
    pointers.forEach((p) => core._free(p));
  }
}

function put(core, name, bytes) {
  const target = inMemory(core, [name], (n) => core._kvn_allot(n, bytes.length));
  core.HEAPU8.set(bytes, target);
}

function take(core, name) {
  return inMemory(core, [name], (n) => {
    const pointer = core._kvn_file_data(n);
    return pointer ?
        Buffer.from(core.HEAPU8.slice(pointer, pointer + (core._kvn_file_size(n) >>> 0))) :
        null;
  });
}

const json = (core, fn, strings, ...numbers) =>
    JSON.parse(inMemory(core, strings, (...p) => core.UTF8ToString(fn(...p, ...numbers))));

function run(program, args, cwd, language) {
  const env = Object.assign({}, process.env, {LC_ALL: language === 1 ? 'ja_JP.UTF-8' : 'C.UTF-8'});
  delete env.LANG;
  delete env.LC_MESSAGES;
  return spawnSync(program, args, {cwd: cwd, env: env, encoding: 'buffer'});
}

// What the batch tool said on stderr, less its name, one message a line.
function told(result) {
  return result.stderr.toString('utf8').split('\n').filter((l) => l).map(
      (l) => l.replace(/^csv2kvn-batch: /, ''));
}

function exportNameOf(name) {
  return (name.replace(/\.[^.]*$/, '') || name) + '.kvn';
}

// The page's table decodes every code of code page 932 as the browsers' own Shift_JIS decoder
// (Windows' code page 932 table) does: an export of a file with one code a line, shown, gives
// each code's character. Where that decoder knows no character (0x80, 0xA0, 0xFD to 0xFF),
// the page has Windows' U+0080 and U+F8F0 to U+F8F3; where a lead byte begins no character, it
// is U+FFFD and the byte after it is read on its own, as everywhere the tools show code page 932
// text.
function decoding(core) {
  const codes = [];
  for (let byte = 0x80; byte <= 0xff; byte++) {
    if (!((byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc))) codes.push([byte]);
  }
  for (let lead = 0x81; lead <= 0xfc; lead++) {
    if (lead > 0x9f && lead < 0xe0) continue;
    for (let trail = 0x40; trail <= 0xfc; trail++)
      if (trail !== 0x7f) codes.push([lead, trail]);
  }
  const csv = Buffer.concat(
      [Buffer.from('code\r\n'), ...codes.map((c) => Buffer.from([...c, 0x0d, 0x0a]))]);
  put(core, 'codes.csv', csv);
  const converted = json(core, core._kvn_convert, ['codes.csv', 'codes.kvn'], 0, 0, 0);
  if (!converted.ok) return fail(`decoding: the codes were not converted: ${converted.message}`);
  const shown = json(core, core._kvn_show, ['codes.kvn'], codes.length, 0);
  const browser = new TextDecoder('shift_jis');
  const own = {0x80: '\u0080', 0xa0: '\uf8f0', 0xfd: '\uf8f1', 0xfe: '\uf8f2', 0xff: '\uf8f3'};
  const isLead = (byte) => (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
  const single = (byte) =>
      (isLead(byte) ? '\ufffd' : own[byte] || browser.decode(Buffer.from([byte])));
  const character = (code) => {
    if (code.length === 1) return single(code[0]);
    const read = browser.decode(Buffer.from(code));
    return read.includes('\ufffd') ? '\ufffd' + single(code[1]) : read;
  };
  let wrong = 0;
  codes.forEach((code, i) => {
    // A control byte is shown as ".".
    const wanted = character(code).replace(/[\u0000-\u001f\u007f]/g, '.');
    const got = shown.rows[i].cells[0].replace(/ +$/, '');
    if (got !== wanted && wrong++ < 10) {
      fail(`decoding: ${Buffer.from(code).toString('hex')} shows ${JSON.stringify(got)}, expected ${
          JSON.stringify(wanted)}`);
    }
  });
  if (wrong > 10) fail(`decoding: ${wrong} codes in all`);
  console.log(`decoding of ${codes.length} codes: ${wrong === 0 ? 'ok' : 'wrong'}`);
}

// A file that the core's memory cannot hold is refused where it is put in (the page then says
// so), and the core goes on converting.
function memory(core) {
  const room = inMemory(core, ['huge.csv'], (n) => core._kvn_allot(n, 0xfffffff0));
  if (room !== 0) fail('memory: the core took a file larger than its memory can hold');
  put(core, 'fruit.csv', fs.readFileSync(path.join(fixtures, 'fruit.csv')));
  const answer = json(core, core._kvn_convert, ['fruit.csv', 'fruit.kvn'], 0, 0, 0);
  const made = take(core, 'fruit.kvn');
  if (!answer.ok || Buffer.compare(made, fs.readFileSync(path.join(fixtures, 'fruit.kvn'))) !== 0) {
    fail(`memory: after the refusal the core converts no more: ${JSON.stringify(answer)}`);
  }
  console.log('memory: ok');
}

createKvnCore().ready.then((core) => {
  let previous = null;  // the export of the case before, which each export is compared with
  for (const [title, name, made, options = []] of cases) {
    const content = typeof made === 'function' ? made() : made;
    const folder = fs.mkdtempSync(path.join(scratch, 'case-'));
    fs.writeFileSync(path.join(folder, name), content);
    const flags = [];
    if (options.includes('utf-8')) flags.push('--input-encoding=utf-8');
    if (options.includes('any')) flags.push('--line-ends=any');
    const exportName = exportNameOf(name);
    for (const language of [0, 1]) {
      const expected = path.join(folder, `expected-${language}.kvn`);
      const batchRun = run(batch, [...flags, name, expected], folder, language);
      put(core, name, content);
      const answer = json(
          core, core._kvn_convert, [name, exportName], options.includes('utf-8') ? 1 : 0,
          options.includes('any') ? 1 : 0, language);
      inMemory(core, [name], (n) => core._kvn_forget(n));
      const said = told(batchRun);
      if (batchRun.status === 0) {
        if (!answer.ok) {
          fail(`${title}: the page refused what the batch tool converted: ${answer.message}`);
          continue;
        }
        const made = take(core, exportName);
        const wanted = fs.readFileSync(expected);
        if (!made || Buffer.compare(made, wanted) !== 0) {
          fs.writeFileSync(path.join(folder, 'page.kvn'), made || Buffer.alloc(0));
          const diff = run(kvn, ['diff', expected, path.join(folder, 'page.kvn')], folder, 0);
          fail(`${title}: the export differs from the batch tool's: ${diff.stdout}`);
        }
        if (JSON.stringify(answer.warnings) !== JSON.stringify(said)) {
          fail(`${title}: warnings ${JSON.stringify(answer.warnings)}, the batch tool's ${
              JSON.stringify(said)}`);
        }
        // The core's check, show and diff of the batch tool's export say what kvn says; the diff
        // is with the export of the case before.
        fs.copyFileSync(expected, path.join(folder, exportName));
        const check = json(core, core._kvn_check, [exportName], language);
        const kvnCheck = run(kvn, ['check', exportName], folder, language);
        if (check.text !== kvnCheck.stdout.toString('utf8') || !check.ok) {
          fail(`${title}: check said ${JSON.stringify(check)}, kvn ${kvnCheck.stdout}`);
        }
        if (wanted.length < (8 << 20)) {
          const show = json(core, core._kvn_show, [exportName], 10, language);
          const kvnShow = run(kvn, ['show', exportName], folder, language).stdout.toString('utf8');
          if (!show.ok || !kvnShow.startsWith(show.header)) {
            fail(`${title}: show's header ${JSON.stringify(show.header)}, kvn's ${
                JSON.stringify(kvnShow)}`);
          }
        }
        if (previous && wanted.length < (8 << 20)) {
          fs.writeFileSync(path.join(folder, 'previous.kvn'), previous);
          put(core, 'previous.kvn', previous);
          const diff = json(core, core._kvn_diff, ['previous.kvn', exportName], language);
          const kvnDiff = run(kvn, ['diff', 'previous.kvn', exportName], folder, language);
          if (diff.text !== kvnDiff.stdout.toString('utf8')) {
            fail(`${title}: diff said ${JSON.stringify(diff.text)}, kvn ${
                JSON.stringify(kvnDiff.stdout.toString('utf8'))}`);
          }
          inMemory(core, ['previous.kvn'], (n) => core._kvn_forget(n));
        }
        if (language === 1) previous = wanted;
      } else {
        const message = said.join('\n');
        if (answer.ok)
          fail(`${title}: the page converted what the batch tool refused: ${message}`);
        else if (answer.message !== message) {
          fail(`${title}: refused as ${JSON.stringify(answer.message)}, the batch tool: ${
              JSON.stringify(message)}`);
        }
        if (take(core, exportName)) fail(`${title}: a refusal left an export`);
      }
      inMemory(core, [exportName], (n) => core._kvn_forget(n));
    }
    console.log(`${title}: ok`);
  }
  decoding(core);
  memory(core);
  if (failures > 0) {
    console.error(`${failures} failure(s)`);
    process.exit(1);
  }
});
