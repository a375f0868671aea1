// The page: takes the user's files, hands them to the worker (the core) and shows what it
// answers. Nothing is stored and nothing is sent: the files stay in this page's memory.
'use strict';

const japanese = /^ja\b/i.test(navigator.language || '') ? 1 : 0;
document.documentElement.lang = japanese ? 'ja' : 'en';

// The page's own words, from the catalogue through the worker (kvn_page_texts); every message
// about a file is the tools' own, from the core.
let texts = {};

// A catalogue text with %1 to %9 filled in and each choice {N:one|other} made by whether the
// Nth value is 1, as the tools fill theirs.
function say(name, ...values) {
  return (texts[name] || '')
      .replace(
          /\{(\d):([^|}]*)\|([^}]*)\}/g,
          (_, i, one, other) => (String(values[i - 1]) === '1' ? one : other))
      .replace(/%(\d)/g, (_, i) => String(values[i - 1]));
}

function labelPage(answer) {
  texts = answer.texts;
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = say(element.dataset.text);
  }
}

const $ = (id) => document.getElementById(id);
const workerUrl =
    URL.createObjectURL(new Blob([$('worker-source').textContent], {type: 'text/javascript'}));
// The memory a worker may keep after a job: a WebAssembly memory never shrinks, so a worker
// that grew beyond it for a large file is replaced by a fresh one.
const kKeptMemory = 256 << 20;
let worker = startWorker();
let downloadUrl = null;
let lastCsv = null;

function setStatus(text, busy) {
  $('status-text').textContent = text;
  $('progress').hidden = !busy;
}

function setProgress(done, total) {
  const bar = $('progress');
  if (total > 0 && done > 0) {
    bar.max = total;
    bar.value = done;
  } else {
    bar.removeAttribute('value');
  }
}

function addMessage(text, kind) {
  const item = document.createElement('li');
  item.className = kind;
  item.textContent = text;
  $('messages').append(item);
}

// The name of the download: the file's name less its extension, and ".kvn".
function exportNameOf(name) {
  const stem = name.replace(/\.[^.]*$/, '');
  return (stem || name) + '.kvn';
}

function convert(file) {
  lastCsv = file;
  $('convert-again').disabled = true;
  $('messages').replaceChildren();
  $('download-line').hidden = true;
  if (downloadUrl) URL.revokeObjectURL(downloadUrl);
  downloadUrl = null;
  setProgress(0, 0);
  setStatus(say('reading', file.name, 0, file.size), true);
  worker.postMessage({
    op: 'convert',
    file: file,
    exportName: exportNameOf(file.name),
    fromUtf8: $('from-utf8').checked,
    lfEnds: $('lf-ends').checked,
    japanese: japanese
  });
}

function showConverted(answer) {
  $('convert-again').disabled = false;
  const result = answer.result;
  if (!result.ok) {
    setStatus(say('refused', lastCsv.name), false);
    addMessage(result.message, 'refusal');
    return;
  }
  for (const warning of result.warnings) addMessage(warning, 'warning');
  setStatus(
      say('summary', lastCsv.name, result.lines, result.columns, result.record_length, result.bytes,
          answer.exportName),
      false);
  downloadUrl = URL.createObjectURL(new Blob([answer.bytes], {type: 'application/octet-stream'}));
  const link = $('download');
  link.href = downloadUrl;
  link.download = answer.exportName;
  link.textContent = say('download', answer.exportName, answer.bytes.length);
  $('download-line').hidden = false;
  showExport(answer.exportName, answer);
}

function cell(tag, text, className) {
  const element = document.createElement(tag);
  element.textContent = text;
  if (className) element.className = className;
  return element;
}

// The check's verdict, the header's fields and the records as a table whose cells hold the
// export's bytes as they stand, padding included.
function showExport(name, answer) {
  const check = answer.check;
  const verdict = cell(
      'p', check.text !== undefined ? check.text : check.message,
      check.ok ? 'verdict-ok' : 'verdict-fault');
  verdict.id = 'verdict';
  $('check').replaceChildren(verdict);
  const show = answer.show;
  const table = $('table');
  table.replaceChildren();
  if (!show.ok) {
    $('header-fields').textContent = show.message;
    $('table-note').textContent = '';
    return;
  }
  $('header-fields').textContent = show.header.trimEnd();
  $('table-note').textContent = show.rows.length < show.row_count ?
      say('rowsShown', name, show.rows.length, show.row_count) :
      say('rowsAll', name, show.row_count);
  if (show.problem) $('table-note').textContent += ' ' + show.problem;
  const head = document.createElement('thead');
  const headRow = document.createElement('tr');
  headRow.append(cell('th', '#', 'number'));
  const heading = show.heading || show.widths.map(() => '');
  heading.forEach((text) => {
    const th = cell('th', text);
    th.scope = 'col';
    headRow.append(th);
  });
  head.append(headRow);
  const body = document.createElement('tbody');
  for (const row of show.rows) {
    const tr = document.createElement('tr');
    const number = cell('th', String(row.number), 'number');
    number.scope = 'row';
    number.title = say('record');
    tr.append(number);
    for (const text of row.cells) tr.append(cell('td', text));
    body.append(tr);
  }
  table.append(head, body);
}

function startWorker() {
  const started = new Worker(workerUrl);
  started.onmessage = answered;
  // A worker that cannot start has given the page no words: the browser's own then stand alone.
  started.onerror = (event) =>
      setStatus(texts.failed ? say('failed', event.message) : event.message, false);
  return started;
}

function answered(event) {
  const answer = event.data;
  if (answer.memory > kKeptMemory) {
    worker.terminate();
    worker = startWorker();
  }
  if (answer.op === 'progress') {
    setProgress(answer.done, answer.total);
    setStatus(
        say(answer.phase, answer.name, answer.phase === 'reading' ? answer.done : answer.total,
            answer.total),
        true);
  } else if (answer.op === 'texts') {
    labelPage(answer);
  } else if (answer.op === 'converted') {
    showConverted(answer);
  } else if (answer.op === 'read') {
    setStatus('', false);
    showExport(answer.name, answer);
  } else if (answer.op === 'diff') {
    setStatus('', false);
    $('diff').textContent = answer.result.text.trimEnd();
  } else {
    $('convert-again').disabled = lastCsv === null;
    setStatus(answer.reason === 'memory' ? say('memory') : say('failed', answer.detail), false);
  }
}

worker.postMessage({op: 'texts', japanese: japanese});

$('csv-file').addEventListener('change', (event) => {
  if (event.target.files.length > 0) convert(event.target.files[0]);
});
$('convert-again').addEventListener('click', () => {
  if (lastCsv) convert(lastCsv);
});
$('kvn-file').addEventListener('change', (event) => {
  const file = event.target.files[0];
  if (!file) return;
  setStatus(say('reading', file.name, 0, file.size), true);
  worker.postMessage({op: 'read', file: file, japanese: japanese});
});
$('compare').addEventListener('click', () => {
  const a = $('kvn-a').files[0];
  const b = $('kvn-b').files[0];
  if (!a || !b) {
    $('diff').textContent = say('chooseTwo');
    return;
  }
  worker.postMessage({op: 'diff', a: a, b: b, japanese: japanese});
});

const zone = $('drop-zone');
zone.addEventListener('dragover', (event) => {
  event.preventDefault();
  zone.classList.add('over');
});
zone.addEventListener('dragleave', () => zone.classList.remove('over'));
zone.addEventListener('drop', (event) => {
  event.preventDefault();
  zone.classList.remove('over');
  const file = event.dataTransfer.files[0];
  if (file) convert(file);
});
// A file dropped beside the zone is not opened by the browser in place of the page.
window.addEventListener('dragover', (event) => event.preventDefault());
window.addEventListener('drop', (event) => event.preventDefault());
