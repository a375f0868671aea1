// The page's worker: the core (createKvnCore, before this text) runs here, so that a long
// conversion leaves the page free. Messages from the page: {op: "convert", file, fromUtf8,
// lfEnds, japanese}, {op: "read", file, japanese}, {op: "diff", a, b, japanese}, {op: "texts",
// japanese}. Answers:
// {op: "progress", phase, done, total}, {op: "converted", ...}, {op: "read", ...},
// {op: "diff", ...}, {op: "texts", texts}, {op: "failed", reason, detail}, each with the
// memory the core holds now.
'use strict';

// The factory gives the module at once (its code is compiled in the call), ready when its
// promise `ready` resolves.
const corePromise = createKvnCore().ready;
const kMaxRows = 2000;  // rows of a table sent to the page; the rest are counted
const kChunkProgress = 8 << 20;
// A 32-bit WebAssembly memory holds less than 4 GiB, the file and its export included.
const kMaxFileBytes = 2 ** 32 - 1;

// Calls fn with each string as UTF-8 in the module's memory.
function withStrings(core, strings, fn) {
  const pointers = strings.map((text) => {
    const size = core.lengthBytesUTF8(text) + 1;
    const pointer = core._malloc(size);
    core.stringToUTF8(text, pointer, size);
    return pointer;
  });
  try {
    return fn(...pointers);
  } finally {
    pointers.forEach((pointer) => core._free(pointer));
  }
}

// The file's bytes into a file of the core's memory named `name`, telling how far it got.
async function load(core, file, name, phase) {
  const total = file.size;
  if (total > kMaxFileBytes) return false;
  const target = withStrings(core, [name], (n) => core._kvn_allot(n, total));
  if (!target && total > 0) return false;
  const reader = file.stream().getReader();
  let done = 0;
  let told = 0;
  for (;;) {
    const chunk = await reader.read();
    if (chunk.done) break;
    const bytes = chunk.value.subarray(0, Math.max(0, total - done));
    core.HEAPU8.set(bytes, target + done);
    done += bytes.length;
    if (done - told >= kChunkProgress) {
      told = done;
      postMessage({op: 'progress', phase: phase, name: name, done: done, total: total});
    }
  }
  return done === total;
}

function fileBytes(core, name) {
  return withStrings(core, [name], (n) => {
    const pointer = core._kvn_file_data(n);
    const size = core._kvn_file_size(n) >>> 0;
    return core.HEAPU8.slice(pointer, pointer + size);
  });
}

function call(core, fn, strings, ...numbers) {
  return JSON.parse(withStrings(core, strings, (...p) => core.UTF8ToString(fn(...p, ...numbers))));
}

function readExport(core, name, japanese) {
  return {
    check: call(core, core._kvn_check, [name], japanese),
    show: call(core, core._kvn_show, [name], kMaxRows, japanese),
  };
}

async function convert(core, message) {
  const source = message.file.name;
  const exportName = message.exportName;
  if (!(await load(core, message.file, source, 'reading'))) {
    return {op: 'failed', reason: 'memory'};
  }
  postMessage(
      {op: 'progress', phase: 'converting', name: source, done: 0, total: message.file.size});
  const result = call(
      core, core._kvn_convert, [source, exportName], message.fromUtf8 ? 1 : 0,
      message.lfEnds ? 1 : 0, message.japanese);
  // A source named as its export (a.kvn gives a.kvn) has been replaced by it already.
  if (source !== exportName) withStrings(core, [source], (n) => core._kvn_forget(n));
  const answer = {op: 'converted', result: result, exportName: exportName};
  if (result.ok) {
    postMessage(
        {op: 'progress', phase: 'checking', name: exportName, done: 0, total: result.bytes});
    Object.assign(answer, readExport(core, exportName, message.japanese));
    answer.bytes = fileBytes(core, exportName);
    withStrings(core, [exportName], (n) => core._kvn_forget(n));
  }
  return answer;
}

async function read(core, message) {
  const name = message.file.name;
  if (!(await load(core, message.file, name, 'reading'))) return {op: 'failed', reason: 'memory'};
  postMessage({op: 'progress', phase: 'checking', name: name, done: 0, total: message.file.size});
  const answer = Object.assign({op: 'read', name: name}, readExport(core, name, message.japanese));
  withStrings(core, [name], (n) => core._kvn_forget(n));
  return answer;
}

async function diff(core, message) {
  // Two files of one name are told apart by where they stand.
  const a = message.a.name;
  const b = message.b.name === a ? message.b.name + ' (2)' : message.b.name;
  if (!(await load(core, message.a, a, 'reading')) ||
      !(await load(core, message.b, b, 'reading'))) {
    return {op: 'failed', reason: 'memory'};
  }
  const result = call(core, core._kvn_diff, [a, b], message.japanese);
  withStrings(core, [a], (n) => core._kvn_forget(n));
  withStrings(core, [b], (n) => core._kvn_forget(n));
  return {op: 'diff', result: result};
}

async function pageTexts(core, message) {
  return {
    op: 'texts',
    texts: JSON.parse(core.UTF8ToString(core._kvn_page_texts(message.japanese)))
  };
}

const operations = {
  convert: convert,
  read: read,
  diff: diff,
  texts: pageTexts
};

async function handle(event) {
  let answer;
  try {
    const core = await corePromise;
    answer = await operations[event.data.op](core, event.data);
    answer.memory = core.HEAPU8.length;
  } catch (error) {
    answer = {op: 'failed', reason: 'error', detail: String(error), memory: Infinity};
  }
  postMessage(answer, answer.bytes ? [answer.bytes.buffer] : []);
}

// One job at a time, in the order asked: a job that waits for its file's bytes must not let
// another one in among the core's files.
let queue = Promise.resolve();
onmessage = (event) => {
  queue = queue.then(() => handle(event));
};
