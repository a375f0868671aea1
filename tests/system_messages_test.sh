#!/usr/bin/env bash
# The system's own error text follows the user's LC_MESSAGES where the C library has it
# translated (Debian's libc-l10n); the rest of the message follows the user's language. The
# Japanese locale is built into a scratch folder (LOCPATH), so the test needs no system locale.
#   system_messages_test.sh BATCH
set -u
batch=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ -f /usr/share/locale/ja/LC_MESSAGES/libc.mo ] || { echo "no Japanese C library messages"; exit 77; }
localedef -i ja_JP -f UTF-8 "$work/ja_JP.UTF-8" 2>/dev/null || { echo "no localedef"; exit 77; }
unset LC_ALL LC_MESSAGES LANGUAGE

LOCPATH=$work LANG=ja_JP.UTF-8 "$batch" "$work/none.csv" "$work/x.kvn" 2>"$work/err"
grep -qF "'$work/none.csv' を開けません: ファイルが見つかりません (コード 2: そのようなファイルやディレクトリはありません)" \
  "$work/err" || fail "Japanese: $(cat "$work/err")"
# English messages under another language keep the system's English text.
LOCPATH=$work LANG=C.UTF-8 "$batch" "$work/none.csv" "$work/x.kvn" 2>"$work/err"
grep -qF "file not found (code 2: No such file or directory)" "$work/err" ||
  fail "English: $(cat "$work/err")"
# A language the system lacks: its English text.
LOCPATH=$work LANG=ja_JP.EUC-JP "$batch" "$work/none.csv" "$work/x.kvn" 2>"$work/err"
grep -qF "(コード 2: No such file or directory)" "$work/err" || fail "missing locale: $(cat "$work/err")"
[ "$failures" -eq 0 ] && echo "system messages tests passed"
exit $((failures > 0))
