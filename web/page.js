// The page: takes the user's files, hands them to the worker (the core) and shows what it
// answers. Nothing is stored and nothing is sent: the files stay in this page's memory.
'use strict';

const japanese = /^ja\b/i.test(navigator.language || '') ? 1 : 0;

// The page's own words; every message about a file comes from the core in the catalogue's.
const kTexts = {
  en: {
    privacy: 'Everything happens in this page: no file leaves this machine, nothing is stored.',
    convertTitle: 'Convert a CSV file',
    chooseCsv: 'CSV file (code page 932):',
    dropHint: 'or drop a CSV file here.',
    options: 'Options',
    fromUtf8: 'The CSV file is UTF-8 (converted to code page 932)',
    lfEnds: 'A lone LF ends a line too',
    convertAgain: 'Convert again',
    readTitle: 'Check and show an export file',
    chooseKvn: 'Export file (.kvn):',
    diffTitle: 'Compare two export files',
    firstExport: 'First export file:',
    secondExport: 'Second export file:',
    compare: 'Compare',
    reading: 'Reading the file: {0} of {1} bytes',
    converting: 'Converting {0} bytes…',
    checking: 'Checking the export…',
    converted: 'Converted {0}: {1} lines, {2} columns, record length {3}, {4} bytes written.',
    refused: 'Not converted: {0}',
    download: 'Download {0} ({1} bytes)',
    memory: 'The browser cannot hold this file in memory.',
    failed: 'The page failed: {0}',
    rowsShown: 'Records of {0}: {1} lines shown of {2}.',
    rowsAll: 'Records of {0}: {1} lines.',
    record: 'Record',
    chooseTwo: 'Choose two export files first.',
  },
  ja: {
    privacy: '処理はすべてこのページの中で行われます。ファイルがこのコンピューターの外に送られることはなく、何も保存されません。',
    convertTitle: 'CSV ファイルを変換',
    chooseCsv: 'CSV ファイル (コードページ 932):',
    dropHint: 'または CSV ファイルをここにドロップしてください。',
    options: 'オプション',
    fromUtf8: 'CSV ファイルは UTF-8 (コードページ 932 に変換)',
    lfEnds: 'LF だけでも行の終わりとする',
    convertAgain: 'もう一度変換',
    readTitle: '出力ファイルの検査と表示',
    chooseKvn: '出力ファイル (.kvn):',
    diffTitle: '2 つの出力ファイルを比較',
    firstExport: '1 つ目の出力ファイル:',
    secondExport: '2 つ目の出力ファイル:',
    compare: '比較',
    reading: 'ファイルを読み込んでいます: {1} バイト中 {0} バイト',
    converting: '{0} バイトを変換しています…',
    checking: '出力ファイルを検査しています…',
    converted: '{0} を変換しました: {1} 行、{2} 列、レコード長 {3}、{4} バイトを書き込みました。',
    refused: '変換しませんでした: {0}',
    download: '{0} をダウンロード ({1} バイト)',
    memory: 'ブラウザーのメモリーにこのファイルが収まりません。',
    failed: 'ページでエラーが発生しました: {0}',
    rowsShown: '{0} のレコード: {2} 行中 {1} 行を表示しています。',
    rowsAll: '{0} のレコード: {1} 行。',
    record: 'レコード',
    chooseTwo: '先に出力ファイルを 2 つ選んでください。',
  },
};
const texts = japanese ? kTexts.ja : kTexts.en;
document.documentElement.lang = japanese ? 'ja' : 'en';

function say(name, ...values) {
  return texts[name].replace(/\{(\d)\}/g, (_, i) => String(values[Number(i)]));
}

for (const element of document.querySelectorAll('[data-text]')) {
  element.textContent = say(element.dataset.text);
}

const $ = (id) => document.getElementById(id);
const worker = new Worker(URL.createObjectURL(
    new Blob([$('worker-source').textContent], {type: 'text/javascript'})));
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
  setStatus(say('reading', 0, file.size), true);
  worker.postMessage({op: 'convert', file: file, exportName: exportNameOf(file.name),
                      fromUtf8: $('from-utf8').checked, lfEnds: $('lf-ends').checked,
                      japanese: japanese});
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
  setStatus(say('converted', lastCsv.name, result.lines, result.columns, result.record_length,
                result.bytes), false);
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
  const verdict = cell('p', check.text !== undefined ? check.text : check.message,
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
  $('table-note').textContent = show.rows.length < show.row_count
      ? say('rowsShown', name, show.rows.length, show.row_count)
      : say('rowsAll', name, show.row_count);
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

worker.onmessage = (event) => {
  const answer = event.data;
  if (answer.op === 'progress') {
    setProgress(answer.done, answer.total);
    const phase = answer.phase;
    setStatus(phase === 'reading' ? say('reading', answer.done, answer.total)
              : say(phase, answer.total), true);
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
};

$('csv-file').addEventListener('change', (event) => {
  if (event.target.files.length > 0) convert(event.target.files[0]);
});
$('convert-again').addEventListener('click', () => {
  if (lastCsv) convert(lastCsv);
});
$('kvn-file').addEventListener('change', (event) => {
  const file = event.target.files[0];
  if (!file) return;
  setStatus(say('reading', 0, file.size), true);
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
