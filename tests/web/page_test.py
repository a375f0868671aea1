#!/usr/bin/python3
"""The page in headless Chromium, driven by Selenium: a CSV chosen gives the download that
csv2kvn-batch writes for it, byte for byte, up to the largest export the model allows; a
refused file shows the batch tool's message; an export opened shows kvn check's verdict and its
records as a table; two exports compared show kvn diff's report; the page asks the network for
nothing but its own file, and the browser logs no error (a Content-Security-Policy refusal
among them).

    page_test.py INDEX_HTML BATCH KVN SCRATCH_FOLDER
"""
import functools
import http.server
import json
import os
import pathlib
import shutil
import subprocess
import sys
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

INDEX, BATCH, KVN, SCRATCH = (pathlib.Path(p).resolve() for p in sys.argv[1:5])
DATA = pathlib.Path(__file__).resolve().parent.parent / 'data'
failures = []


def fail(text):
    print('FAIL: ' + text, file=sys.stderr)
    failures.append(text)


def expect(name, got, wanted):
    if got != wanted:
        fail(f'{name}: {got!r}, expected {wanted!r}')


def run(program, args, cwd, japanese=False):
    env = {k: v for k, v in os.environ.items() if k not in ('LANG', 'LC_MESSAGES')}
    env['LC_ALL'] = 'ja_JP.UTF-8' if japanese else 'C.UTF-8'
    return subprocess.run([str(program), *args], cwd=cwd, env=env, capture_output=True,
                          timeout=60)


def batch_message(result):
    return '\n'.join(line.removeprefix('csv2kvn-batch: ')
                     for line in result.stderr.decode().splitlines() if line)


def serve(folder):
    """A static server of `folder` on a free port of the loopback, as a user might start one."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass
    handler = functools.partial(Quiet, directory=str(folder))
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(downloads, profile, language):
    options = webdriver.ChromeOptions()
    for flag in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--disable-dev-shm-usage', f'--user-data-dir={profile}',
                 f'--lang={language}'):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')  # Chromium refuses root without it
    options.add_experimental_option('prefs', {
        'download.default_directory': str(downloads),
        'download.prompt_for_download': False,
        'intl.accept_languages': language,
    })
    options.set_capability('goog:loggingPrefs', {'performance': 'ALL', 'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
    driver.execute_cdp_cmd('Page.setDownloadBehavior',
                           {'behavior': 'allow', 'downloadPath': str(downloads)})
    return driver


def wait(driver, condition, what, seconds=60):
    try:
        return WebDriverWait(driver, seconds).until(lambda d: condition(d))
    except Exception:
        fail(f'{what}: not within {seconds} s; status: ' +
             driver.find_element(By.ID, 'status').text)
        return None


def choose(driver, input_id, path):
    driver.find_element(By.ID, input_id).send_keys(str(path))


def text_of(driver, element_id):
    return driver.find_element(By.ID, element_id).text


def downloaded(folder, name, seconds=60):
    target = folder / name
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if target.exists() and not list(folder.glob('*.crdownload')):
            return target.read_bytes()
        time.sleep(0.1)
    return None


def convert_and_download(driver, downloads, csv, options=()):
    """Converts `csv` in the page and downloads the export: its bytes, or None."""
    for box, wanted in (('from-utf8', 'utf-8' in options), ('lf-ends', 'any' in options)):
        element = driver.find_element(By.ID, box)
        if element.is_selected() != wanted:
            element.click()
    before = driver.find_element(By.ID, 'status-text').text
    choose(driver, 'csv-file', csv)
    stem = csv.name.rsplit('.', 1)[0]
    link = wait(driver, lambda d: d.find_element(By.ID, 'download').is_displayed()
                and d.find_element(By.ID, 'download').get_attribute('download') == stem + '.kvn'
                and d.find_element(By.ID, 'status-text').text != before and
                d.find_element(By.ID, 'download'), f'the download of {csv.name}')
    if not link:
        return None
    link.click()
    return downloaded(downloads, stem + '.kvn')


def requests_beyond(driver, page_url):
    """Every URL of a network or a file that the browser asked for, but the page's own file.
    (The browser's own chrome:// pages and the page's blob: and data: URLs reach neither.)"""
    urls = []
    for entry in driver.get_log('performance'):
        message = json.loads(entry['message'])['message']
        if message['method'] in ('Network.requestWillBeSent', 'Network.webSocketCreated'):
            url = message['params'].get('request', message['params']).get('url', '')
            if url != page_url and not url.startswith(('chrome:', 'blob:', 'data:', 'about:')):
                urls.append(url)
    return urls


def browser_errors(driver):
    return [entry['message'] for entry in driver.get_log('browser')
            if entry['level'] == 'SEVERE' and 'favicon.ico' not in entry['message']]


def cases_folder():
    folder = SCRATCH / 'cases'
    folder.mkdir()
    shutil.copy(DATA / 'fruit.csv', folder / 'fruit.csv')
    (folder / 'mixed.csv').write_bytes(
        b'Name,Qty,Note\r\n\x82\xa0\x82\xa2,12,"a,b"\r\n\x95\x5c,-3,\r\nx,007,"q""q"\r\n')
    (folder / 'lf.csv').write_bytes(b'a,b\n1,2\n3,4\n')
    (folder / 'utf8.csv').write_bytes('名前,数\nりんご,3\n'.encode())
    (folder / 'wide.csv').write_bytes(b'a,' + b'x' * 128 + b'\r\n')
    row = b','.join(b'%03d' % c + b'v' * 120 for c in range(10)) + b'\r\n'
    (folder / 'big.csv').write_bytes(row * 32000)
    return folder


def expected_export(folder, csv, options=()):
    flags = (['--input-encoding=utf-8'] if 'utf-8' in options else []) + \
            (['--line-ends=any'] if 'any' in options else [])
    target = SCRATCH / ('expected-' + csv.name + '.kvn')
    result = run(BATCH, [*flags, csv.name, str(target)], folder)
    return target.read_bytes() if result.returncode == 0 else None


def verbose_summary(folder, csv, options):
    """The last line of csv2kvn-batch --verbose, run on `csv` into its download's name."""
    alone = SCRATCH / ('verbose-' + csv.name)
    alone.mkdir()
    shutil.copy(csv, alone / csv.name)
    flags = (['--input-encoding=utf-8'] if 'utf-8' in options else []) + \
            (['--line-ends=any'] if 'any' in options else [])
    result = run(BATCH, ['--verbose', *flags, csv.name, csv.name.rsplit('.', 1)[0] + '.kvn'], alone)
    return batch_message(result).splitlines()[-1]


def test_page(driver, page_url, folder, downloads):
    driver.get(page_url)
    # The first control the keyboard reaches is the CSV file's input.
    ActionChains(driver).send_keys(Keys.TAB).perform()
    expect('the first control reached by Tab', driver.switch_to.active_element.get_attribute('id'),
           'csv-file')
    # Conversions, each downloaded and compared with the batch tool's export.
    for name, options in (('fruit.csv', ()), ('mixed.csv', ()), ('lf.csv', ('any',)),
                          ('utf8.csv', ('utf-8', 'any'))):
        csv = folder / name
        got = convert_and_download(driver, downloads, csv, options)
        wanted = expected_export(folder, csv, options)
        if got is None:
            fail(f'{name}: no download')
        elif got != wanted:
            fail(f'{name}: the download differs from the batch tool\'s export')
        # What it did, in the words of csv2kvn-batch --verbose.
        expect(f'{name}: the summary', text_of(driver, 'status-text'),
               verbose_summary(folder, csv, options))
    # A large file: the page tells how far the reading got, then that it converts, then what it
    # did; the worker's messages come in that order.
    driver.execute_script('window.seen = []; const shown = window.setStatus;'
                          'window.setStatus = (text, busy) => {'
                          '  seen.push(text); shown(text, busy); };')
    big = folder / 'big.csv'
    size = big.stat().st_size
    got = convert_and_download(driver, downloads, big)
    if got != expected_export(folder, big):
        fail('big.csv: the download differs from the batch tool\'s export or is missing')
    seen = driver.execute_script('return window.seen')
    read = [int(t.split(': ')[1].split(' of ')[0])
            for t in seen if t.startswith('reading big.csv: ')]
    partial = [done for done in read if 0 < done < size]
    if not partial:
        fail(f'big.csv: no status told how far the reading got: {seen}')
    expect('big.csv: the conversion told', f'converting big.csv ({size} bytes)' in seen, True)
    expect('big.csv: the last status', seen[-1:], [verbose_summary(folder, big, ())])
    # The warning of a file whose lines end in LF alone, as the batch tool words it.
    convert_and_download(driver, downloads, folder / 'lf.csv')
    warned = run(BATCH, ['lf.csv', str(SCRATCH / 'lf-warned.kvn')], folder)
    expect('the LF warning',
           [e.text for e in driver.find_elements(By.CSS_SELECTOR, '#messages li')],
           batch_message(warned).splitlines())
    # A refusal: its message, and no download offered.
    choose(driver, 'csv-file', folder / 'wide.csv')
    refusal = wait(driver, lambda d: d.find_elements(By.CSS_SELECTOR, '#messages li.refusal'),
                   'the refusal of wide.csv')
    refused = run(BATCH, ['wide.csv', str(SCRATCH / 'refused.kvn')], folder)
    if refusal:
        expect('the refusal', refusal[0].text, batch_message(refused))
        expect('a download after a refusal', driver.find_element(By.ID, 'download').is_displayed(),
               False)
    # An export opened: kvn check's verdict and the table of its records.
    choose(driver, 'kvn-file', DATA / 'fruit.kvn')
    verdict = wait(driver, lambda d: d.find_elements(By.ID, 'verdict') and
                   d.find_element(By.ID, 'verdict').text.startswith('fruit.kvn'),
                   'the verdict on fruit.kvn')
    if verdict:
        expect('the verdict', text_of(driver, 'verdict'),
               run(KVN, ['check', 'fruit.kvn'], DATA).stdout.decode().strip())
        heading = [e.get_attribute('textContent')
                   for e in driver.find_elements(By.CSS_SELECTOR, '#table thead th')]
        rows = [[e.get_attribute('textContent')
                 for e in row.find_elements(By.CSS_SELECTOR, 'th, td')]
                for row in driver.find_elements(By.CSS_SELECTOR, '#table tbody tr')]
        expect('the heading', heading, ['#', 'Name ', 'Qty'])
        expect('the rows', rows, [['6', 'apple', ' 12']])
    # A damaged export: the fault with its offset, as kvn check gives it.
    damaged = bytearray((DATA / 'fruit.kvn').read_bytes())
    damaged[200] ^= 0xFF
    (SCRATCH / 'damaged.kvn').write_bytes(damaged)
    choose(driver, 'kvn-file', SCRATCH / 'damaged.kvn')
    if wait(driver, lambda d: d.find_elements(By.ID, 'verdict') and
            d.find_element(By.ID, 'verdict').text.startswith('damaged.kvn'), 'the damaged verdict'):
        expect('the fault', text_of(driver, 'verdict'),
               run(KVN, ['check', 'damaged.kvn'], SCRATCH).stdout.decode().strip())
        # Its table is shown, and below it what kvn show tells of the damage.
        told = run(KVN, ['show', 'damaged.kvn'], SCRATCH).stderr.decode().strip()
        note = text_of(driver, 'table-note')
        expect('the damage under the table', note.endswith(told.removeprefix('kvn: ')), True)
    # Two exports compared, as kvn diff compares them.
    shutil.copy(DATA / 'fruit.kvn', SCRATCH / 'fruit.kvn')
    choose(driver, 'kvn-a', SCRATCH / 'fruit.kvn')
    choose(driver, 'kvn-b', SCRATCH / 'damaged.kvn')
    driver.find_element(By.ID, 'compare').click()
    if wait(driver, lambda d: d.find_element(By.ID, 'diff').text, 'the comparison'):
        expect('the comparison', text_of(driver, 'diff'),
               run(KVN, ['diff', 'fruit.kvn', 'damaged.kvn'], SCRATCH).stdout.decode().strip())
    # The policy forbids every connection and every script but the page's own, eval above all;
    # nothing was stored.
    policy = driver.find_element(By.CSS_SELECTOR, 'meta[http-equiv="Content-Security-Policy"]')
    directives = [d.split() for d in policy.get_attribute('content').split(';')]
    directives = {d[0]: d[1:] for d in directives if d}
    expect('default-src', directives.get('default-src'), ["'none'"])
    expect('connect-src', directives.get('connect-src'), ["'none'"])
    scripts = directives.get('script-src', [])
    expect('script-src', [s for s in scripts if not s.startswith("'sha256-")],
           ["'wasm-unsafe-eval'"])
    expect('what the page stored', driver.execute_script(
        'return [localStorage.length, sessionStorage.length, document.cookie]'), [0, 0, ''])
    # Every input has its label.
    for element in driver.find_elements(By.CSS_SELECTOR, 'input, button'):
        label = driver.find_elements(By.CSS_SELECTOR, f'label[for="{element.get_attribute("id")}"]')
        if element.tag_name == 'input' and not label:
            fail(f'input {element.get_attribute("id")} has no label')


def test_largest(driver, page_url, folder, downloads):
    """The largest export the model allows, made in the browser's memory as the tool makes it."""
    driver.get(page_url)
    alone = SCRATCH / 'largest'
    alone.mkdir()
    csv = alone / 'largest.csv'
    csv.write_bytes((b','.join([b'w' * 127] * 100) + b'\r\n') * 32000)
    got = convert_and_download(driver, downloads, csv)
    wanted = expected_export(alone, csv)
    expect('the largest export: the download is the batch tool\'s', got == wanted, True)
    shutil.rmtree(alone)
    (downloads / 'largest.kvn').unlink(missing_ok=True)
    (SCRATCH / 'expected-largest.csv.kvn').unlink(missing_ok=True)


def test_japanese(driver, page_url, folder, downloads):
    driver.get(page_url)
    wait(driver, lambda d: text_of(d, 'privacy'), 'the page\'s words')
    expect('the page\'s language',
           driver.find_element(By.TAG_NAME, 'html').get_attribute('lang'), 'ja')
    catalogue = (DATA.parent.parent / 'src' / 'job' / 'messages.txt').read_text()
    entry = catalogue.split('kWebPrivacy\n', 1)[1].split('\n')
    privacy = entry[1].strip().removeprefix('ja "')[:-1]
    expect('the line on privacy', text_of(driver, 'privacy'), privacy)
    choose(driver, 'csv-file', folder / 'wide.csv')
    refusal = wait(driver, lambda d: d.find_elements(By.CSS_SELECTOR, '#messages li.refusal'),
                   'the Japanese refusal')
    if refusal:
        wanted = batch_message(run(BATCH, ['wide.csv', str(SCRATCH / 'r.kvn')], folder, True))
        expect('the Japanese refusal', refusal[0].text, wanted)


def main():
    folder = cases_folder()
    site = SCRATCH / 'site'
    site.mkdir()
    shutil.copy(INDEX, site / 'index.html')
    server = serve(site)
    page_url = f'http://127.0.0.1:{server.server_address[1]}/index.html'
    for language, test in (('en-US', test_page), ('ja', test_japanese)):
        downloads = SCRATCH / f'downloads-{language}'
        downloads.mkdir()
        driver = browser(downloads, SCRATCH / f'profile-{language}', language)
        try:
            test(driver, page_url, folder, downloads)
            if language == 'en-US':
                test_largest(driver, page_url, folder, downloads)
            beyond = requests_beyond(driver, page_url)
            if beyond:
                fail(f'{language}: the page asked the network for {beyond}')
            errors = browser_errors(driver)
            if errors:
                fail(f'{language}: the browser logged errors: {errors}')
            if language == 'en-US':
                # Opened as a file, not served: the worker starts and converts too.
                driver.get(site.as_uri() + '/index.html')
                (downloads / 'fruit.kvn').unlink(missing_ok=True)
                got = convert_and_download(driver, downloads, folder / 'fruit.csv')
                if got != expected_export(folder, folder / 'fruit.csv'):
                    fail('opened as a file: the download differs or is missing')
                errors = browser_errors(driver)
                if errors:
                    fail(f'opened as a file: the browser logged errors: {errors}')
        finally:
            driver.quit()
    server.shutdown()
    print(f'{len(failures)} failure(s)' if failures else 'the page: ok')
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
