// The catalogue: every text that a user of the programs reads, each in one place. The product's
// own texts are code page 932 bytes, written here beside their readable form (a test checks that
// the two agree); they are decoded only where they are shown. The command-line tools' own
// messages are English and Japanese; kvn's stand in job/kvn_texts.h.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user_language.h"

namespace csv2kvn {

/// One of the product's texts: its code page 932 bytes, and the same text readable, in UTF-8.
struct Cp932Text {
  std::string_view readable;
  std::string_view cp932;
};

/// `text`'s bytes with each "%d" in turn replaced by the next of `numbers` in decimal.
std::string Fill(const Cp932Text& text, std::initializer_list<long long> numbers);

/// A message of the command-line tools, in English and in Japanese.
struct ToolText {
  std::string_view en;
  Cp932Text ja;
};

/// `text` in `language`, in the encoding of the system's paths and messages (Cp932ToNative),
/// with each "%s" and "%d" in turn replaced by the next of `values`, which are in that encoding.
std::string Say(const ToolText& text, Language language,
                std::initializer_list<std::string_view> values = {});

namespace texts {

// The I/O failure's messages, chosen by its code: the system's codes 2 to 5, then the file
// layer's own 100, 101 and 106, and kIoError for every other code.
inline constexpr Cp932Text kFileNotFound{"ファイルが見つかりません",
                                         "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2"
                                         "\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1"};
inline constexpr Cp932Text kPathNotFound{
    "不正なファイル名です",
    "\x95\x73\x90\xb3\x82\xc8\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xc5\x82\xb7"};
inline constexpr Cp932Text kTooManyOpenFiles{
    "オープンしたファイルが多すぎます",
    "\x83\x49\x81\x5b\x83\x76\x83\x93\x82\xb5\x82\xbd\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x91"
    "\xbd\x82\xb7\x82\xac\x82\xdc\x82\xb7"};
inline constexpr Cp932Text kAccessDenied{
    "ファイルへのアクセスが拒否されました",
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xd6\x82\xcc\x83\x41\x83\x4e\x83\x5a\x83\x58\x82\xaa\x8b"
    "\x91\x94\xdb\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd"};
inline constexpr Cp932Text kReadPastEnd{
    "ファイルの末尾以降を読み込みました",
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x96\x96\x94\xf6\x88\xc8\x8d\x7e\x82\xf0\x93\xc7\x82"
    "\xdd\x8d\x9e\x82\xdd\x82\xdc\x82\xb5\x82\xbd"};
inline constexpr Cp932Text kDiskFull{
    "ディスクがいっぱいです",
    "\x83\x66\x83\x42\x83\x58\x83\x4e\x82\xaa\x82\xa2\x82\xc1\x82\xcf\x82\xa2\x82\xc5\x82\xb7"};
inline constexpr Cp932Text kNotANumber{"入力値が数値ではありません",
                                       "\x93\xfc\x97\xcd\x92\x6c\x82\xaa\x90\x94\x92\x6c\x82\xc5"
                                       "\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1"};

// The message of every other code; %d is the code.
inline constexpr Cp932Text kIoError{"I/O エラー (%d)", "I/O \x83\x47\x83\x89\x81\x5b (%d)"};

// Refusals of input beyond the data model.
inline constexpr Cp932Text kTooManyLines{
    "%d 行目で CSV ファイルの行数が上限の %d 行を超えました",
    "%d \x8d\x73\x96\xda\x82\xc5 CSV "
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x8d\x73\x90\x94\x82\xaa\x8f\xe3\x8c\xc0\x82\xcc %d "
    "\x8d\x73\x82\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb5\x82\xbd"};
inline constexpr Cp932Text kTooManyColumns{
    "%d 行目で列数が上限の %d 列を超えています",
    "%d \x8d\x73\x96\xda\x82\xc5\x97\xf1\x90\x94\x82\xaa\x8f\xe3\x8c\xc0\x82\xcc %d "
    "\x97\xf1\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7"};
inline constexpr Cp932Text kFieldTooWide{
    "%d 行目 %d 列目の値の長さ %d バイトが上限の %d バイトを超えています",
    "%d \x8d\x73\x96\xda %d \x97\xf1\x96\xda\x82\xcc\x92\x6c\x82\xcc\x92\xb7\x82\xb3 %d "
    "\x83\x6f\x83\x43\x83\x67\x82\xaa\x8f\xe3\x8c\xc0\x82\xcc %d "
    "\x83\x6f\x83\x43\x83\x67\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7"};
inline constexpr Cp932Text kLineTooLong{
    "%d 行目の長さが上限の %d バイトを超えています",
    "%d \x8d\x73\x96\xda\x82\xcc\x92\xb7\x82\xb3\x82\xaa\x8f\xe3\x8c\xc0\x82\xcc %d "
    "\x83\x6f\x83\x43\x83\x67\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7"};
inline constexpr Cp932Text kSourcePathTooLong{
    "CSV ファイルのパスの長さ %d バイトが上限の %d バイトを超えています",
    "CSV \x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x83\x70\x83\x58\x82\xcc\x92\xb7\x82\xb3 %d "
    "\x83\x6f\x83\x43\x83\x67\x82\xaa\x8f\xe3\x8c\xc0\x82\xcc %d "
    "\x83\x6f\x83\x43\x83\x67\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7"};
inline constexpr Cp932Text kExportPathTooLong{
    "出力ファイルのパスの長さ %d バイトが上限の %d バイトを超えています",
    "\x8f\x6f\x97\xcd\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x83\x70\x83\x58\x82\xcc\x92\xb7\x82"
    "\xb3 %d \x83\x6f\x83\x43\x83\x67\x82\xaa\x8f\xe3\x8c\xc0\x82\xcc %d "
    "\x83\x6f\x83\x43\x83\x67\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7"};

// The desktop program refuses to start when it cannot tell its own folder whole: the export file
// would land elsewhere. A folder too deep for the export path gets kExportPathTooLong.
inline constexpr Cp932Text kProgramPathUnreadable{
    "プログラムのパスを読み取れません",
    "\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\x82\xcc\x83\x70\x83\x58\x82\xf0\x93\xc7\x82"
    "\xdd\x8e\xe6\x82\xea\x82\xdc\x82\xb9\x82\xf1"};

// A file too large to be held in memory.
inline constexpr Cp932Text kOutOfMemory{
    "メモリが不足しています",
    "\x83\x81\x83\x82\x83\x8a\x82\xaa\x95\x73\x91\xab\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7"};

// A failure of no kind above (a fault of the program or of its libraries); %d is its code where
// it has one.
inline constexpr Cp932Text kUnexpectedFailure{
    "予期しないエラーが発生しました",
    "\x97\x5c\x8a\xfa\x82\xb5\x82\xc8\x82\xa2\x83\x47\x83\x89\x81\x5b\x82\xaa\x94\xad\x90"
    "\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd"};
inline constexpr Cp932Text kUnexpectedFailureCode{
    "予期しないエラーが発生しました (%d)",
    "\x97\x5c\x8a\xfa\x82\xb5\x82\xc8\x82\xa2\x83\x47\x83\x89\x81\x5b\x82\xaa\x94\xad\x90"
    "\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd (%d)"};

// The open dialog's filter: description|pattern|description|pattern.
inline constexpr Cp932Text kDialogFilter{
    "CSVﾌｧｲﾙ(*.csv)|*.csv|全てのﾌｧｲﾙ(*.*)|*.*",
    "CSV\xcc\xa7\xb2\xd9(*.csv)|*.csv|\x91\x53\x82\xc4\x82\xcc\xcc\xa7\xb2\xd9(*.*)|*.*"};

// The main window's font, as its stored form names it.
inline constexpr Cp932Text kFormFontName{
    "ＭＳ Ｐゴシック", "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e"};

/// Every code page 932 text above, for the test that checks them.
std::vector<Cp932Text> AllCp932Texts();

// The desktop program's reasons for ending at start-up (stderr).
inline constexpr std::string_view kNoDisplay =
    "cannot create the window: no display (DISPLAY is not set)";
inline constexpr std::string_view kWindowRefused = "cannot create the window";
inline constexpr std::string_view kTimerRefused = "cannot create the timer";
// The application title when the program file's name cannot be read.
inline constexpr std::string_view kFallbackTitle = "csv2kvn";

// The command-line tools' messages, in the user's language (UserLanguage).

// What failed, before the reason; %s is the path.
inline constexpr ToolText kCannotOpen{
    "cannot open '%s'",
    {"'%s' を開けません", "'%s' \x82\xf0\x8a\x4a\x82\xaf\x82\xdc\x82\xb9\x82\xf1"}};
inline constexpr ToolText kCannotRead{
    "cannot read '%s'",
    {"'%s' を読み込めません",
     "'%s' \x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1"}};
inline constexpr ToolText kCannotClose{
    "cannot close '%s'",
    {"'%s' を閉じられません",
     "'%s' \x82\xf0\x95\xc2\x82\xb6\x82\xe7\x82\xea\x82\xdc\x82\xb9\x82\xf1"}};
inline constexpr ToolText kCannotCreate{
    "cannot create '%s'",
    {"'%s' を作成できません",
     "'%s' \x82\xf0\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"}};
inline constexpr ToolText kCannotWrite{
    "cannot write '%s'",
    {"'%s' に書き込めません",
     "'%s' \x82\xc9\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1"}};
inline constexpr ToolText kCannotReplace{
    "cannot replace '%s'",
    {"'%s' を置き換えられません",
     "'%s' \x82\xf0\x92\x75\x82\xab\x8a\xb7\x82\xa6\x82\xe7\x82\xea\x82\xdc\x82\xb9\x82\xf1"}};
inline constexpr ToolText kCannotSync{
    "cannot flush '%s' to the disk",
    {"'%s' をディスクに書き込めません",
     "'%s' \x82\xf0\x83\x66\x83\x42\x83\x58\x83\x4e\x82\xc9\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc"
     "\x82\xb9\x82\xf1"}};
inline constexpr ToolText kCannotDelete{
    "cannot delete '%s'",
    {"'%s' を削除できません",
     "'%s' \x82\xf0\x8d\xed\x8f\x9c\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"}};

// The code of a failure, and the system's text for it.
inline constexpr ToolText kCode{"code", {"コード", "\x83\x52\x81\x5b\x83\x68"}};

// The reason a code gives, in the user's language.
inline constexpr ToolText kFileNotFoundReason{"file not found", kFileNotFound};
inline constexpr ToolText kPathNotFoundReason{"path not found", kPathNotFound};
inline constexpr ToolText kTooManyOpenFilesReason{"too many open files", kTooManyOpenFiles};
inline constexpr ToolText kAccessDeniedReason{"access denied", kAccessDenied};
inline constexpr ToolText kReadPastEndReason{"read past the end of the file", kReadPastEnd};
inline constexpr ToolText kDiskFullReason{"disk full", kDiskFull};
inline constexpr ToolText kNotANumberReason{"not a number", kNotANumber};
inline constexpr ToolText kIoErrorReason{"I/O error",
                                         {"I/O エラー", "I/O \x83\x47\x83\x89\x81\x5b"}};

// Refusals of input beyond the data model.
inline constexpr ToolText kTooManyLinesReason{"line %d: the CSV file has more than %d lines",
                                              kTooManyLines};
inline constexpr ToolText kTooManyColumnsReason{"line %d: more than %d columns", kTooManyColumns};
inline constexpr ToolText kFieldTooWideReason{
    "line %d, column %d: a value of %d bytes, more than %d", kFieldTooWide};
inline constexpr ToolText kLineTooLongReason{"line %d is longer than %d bytes", kLineTooLong};
inline constexpr ToolText kSourcePathTooLongReason{"the CSV file's path is %d bytes, more than %d",
                                                   kSourcePathTooLong};
inline constexpr ToolText kExportPathTooLongReason{
    "the export file's path is %d bytes, more than %d", kExportPathTooLong};
inline constexpr ToolText kOutOfMemoryReason{"out of memory", kOutOfMemory};
inline constexpr ToolText kUnexpectedFailureReason{"an unexpected error occurred",
                                                   kUnexpectedFailure};
inline constexpr ToolText kUnexpectedFailureCodeReason{"an unexpected error occurred (%d)",
                                                       kUnexpectedFailureCode};

// Added to a refusal of line 1 when the file's lines end in LF alone.
inline constexpr ToolText kLfOnlyHint{
    "; its lines end in LF alone, and lines end only at CR LF or a lone CR (try --line-ends=any)",
    {"。行末が LF だけです。行は CR LF か CR でだけ終わります (--line-ends=any を試してください)",
     "\x81\x42\x8d\x73\x96\x96\x82\xaa LF \x82\xbe\x82\xaf\x82\xc5\x82\xb7\x81\x42\x8d\x73\x82\xcd "
     "CR LF \x82\xa9 CR \x82\xc5\x82\xbe\x82\xaf\x8f\x49\x82\xed\x82\xe8\x82\xdc\x82\xb7 "
     "(--line-ends=any \x82\xf0\x8e\x8e\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2)"}};

// Warnings: the input is probably not what the user meant.
inline constexpr ToolText kWarning{"warning", {"警告", "\x8c\x78\x8d\x90"}};
// A failure after the new export was moved into place (its folder's sync).
inline constexpr ToolText kNotDurableWarning{
    "'%s' is the new export now, but it may not survive a power cut",
    {"'%s' は新しいエクスポートに置き換わりましたが、停電で失われることがあります",
     "'%s' \x82\xcd\x90\x56\x82\xb5\x82\xa2\x83\x47\x83\x4e\x83\x58\x83\x7c\x81\x5b\x83\x67\x82\xc9\x92"
     "\x75\x82\xab\x8a\xb7\x82\xed\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x82\xaa\x81\x41\x92\xe2\x93\x64\x82"
     "\xc5\x8e\xb8\x82\xed\x82\xea\x82\xe9\x82\xb1\x82\xc6\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7"}};
inline constexpr ToolText kLfOnlyWarning{
    "lines end only at CR LF or a lone CR; this file holds LF but no CR and converts as one line "
    "(--line-ends=any ends lines at LF too)",
    {"行は CR LF か CR でだけ終わります。このファイルには LF しかないため 1 行として変換されます "
     "(--line-ends=any で LF でも行が終わります)",
     "\x8d\x73\x82\xcd CR LF \x82\xa9 CR "
     "\x82\xc5\x82\xbe\x82\xaf\x8f\x49\x82\xed\x82\xe8\x82\xdc\x82\xb7\x81\x42\x82\xb1\x82\xcc\x83"
     "\x74\x83\x40\x83\x43\x83\x8b\x82\xc9\x82\xcd LF "
     "\x82\xb5\x82\xa9\x82\xc8\x82\xa2\x82\xbd\x82\xdf 1 "
     "\x8d\x73\x82\xc6\x82\xb5\x82\xc4\x95\xcf\x8a\xb7\x82\xb3\x82\xea\x82\xdc\x82\xb7 "
     "(--line-ends=any \x82\xc5 LF "
     "\x82\xc5\x82\xe0\x8d\x73\x82\xaa\x8f\x49\x82\xed\x82\xe8\x82\xdc\x82\xb7)"}};
inline constexpr ToolText kBomWarning{
    "the file starts with a UTF-8 byte order mark, which becomes part of the first heading "
    "(--input-encoding=utf-8 converts the file from UTF-8)",
    {"ファイルが UTF-8 の BOM で始まっています。BOM は最初の見出しの一部になります "
     "(--input-encoding=utf-8 で UTF-8 から変換します)",
     "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa UTF-8 \x82\xcc BOM "
     "\x82\xc5\x8e\x6e\x82\xdc\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42"
     "BOM "
     "\x82\xcd\x8d\xc5\x8f\x89\x82\xcc\x8c\xa9\x8f\x6f\x82\xb5\x82\xcc\x88\xea\x95\x94\x82\xc9\x82"
     "\xc8\x82\xe8\x82\xdc\x82\xb7 (--input-encoding=utf-8 \x82\xc5 UTF-8 "
     "\x82\xa9\x82\xe7\x95\xcf\x8a\xb7\x82\xb5\x82\xdc\x82\xb7)"}};
inline constexpr ToolText kUtf8Warning{
    "the file looks like UTF-8, not code page 932: lengths count UTF-8 bytes and the export is not "
    "readable as code page 932 (--input-encoding=utf-8 converts it)",
    {"このファイルは CP932 ではなく UTF-8 のようです。長さは UTF-8 のバイト数で数えられ、出力は "
     "CP932 として読めません (--input-encoding=utf-8 で変換します)",
     "\x82\xb1\x82\xcc\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcd CP932 "
     "\x82\xc5\x82\xcd\x82\xc8\x82\xad UTF-8 "
     "\x82\xcc\x82\xe6\x82\xa4\x82\xc5\x82\xb7\x81\x42\x92\xb7\x82\xb3\x82\xcd UTF-8 "
     "\x82\xcc\x83\x6f\x83\x43\x83\x67\x90\x94\x82\xc5\x90\x94\x82\xa6\x82\xe7\x82\xea\x81\x41\x8f"
     "\x6f\x97\xcd\x82\xcd CP932 \x82\xc6\x82\xb5\x82\xc4\x93\xc7\x82\xdf\x82\xdc\x82\xb9\x82\xf1 "
     "(--input-encoding=utf-8 \x82\xc5\x95\xcf\x8a\xb7\x82\xb5\x82\xdc\x82\xb7)"}};

// Input that --input-encoding=utf-8 cannot convert; nothing is written.
inline constexpr ToolText kUnmappable{
    "line %d, character %d: %s has no code page 932 form; nothing was written",
    {"%d 行目 %d 文字目: %s は CP932 にありません。何も書き込んでいません",
     "%d \x8d\x73\x96\xda %d \x95\xb6\x8e\x9a\x96\xda: %s \x82\xcd CP932 "
     "\x82\xc9\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42\x89\xbd\x82\xe0\x8f\x91\x82\xab\x8d"
     "\x9e\x82\xf1\x82\xc5\x82\xa2\x82\xdc\x82\xb9\x82\xf1"}};
inline constexpr ToolText kNotUtf8{
    "line %d, character %d: the byte %s is not UTF-8; nothing was written",
    {"%d 行目 %d 文字目: バイト %s は UTF-8 ではありません。何も書き込んでいません",
     "%d \x8d\x73\x96\xda %d \x95\xb6\x8e\x9a\x96\xda: \x83\x6f\x83\x43\x83\x67 %s \x82\xcd UTF-8 "
     "\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42\x89\xbd\x82\xe0\x8f\x91\x82"
     "\xab\x8d\x9e\x82\xf1\x82\xc5\x82\xa2\x82\xdc\x82\xb9\x82\xf1"}};

// Usage errors.
inline constexpr ToolText kUnknownOption{
    "unknown option '%s'",
    {"不明なオプション '%s'",
     "\x95\x73\x96\xbe\x82\xc8\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93 '%s'"}};
inline constexpr ToolText kMissingSource{
    "missing SOURCE.csv",
    {"SOURCE.csv がありません", "SOURCE.csv \x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1"}};
inline constexpr ToolText kTooManyOperands{
    "too many operands",
    {"オペランドが多すぎます",
     "\x83\x49\x83\x79\x83\x89\x83\x93\x83\x68\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xdc\x82\xb7"}};
inline constexpr ToolText kEmptyOperand{"an operand is empty",
                                        {"空のオペランドがあります",
                                         "\x8b\xf3\x82\xcc\x83\x49\x83\x79\x83\x89\x83\x93\x83\x68"
                                         "\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7"}};
inline constexpr ToolText kBadOptionValue{
    "invalid value for %s",
    {"%s の値が正しくありません",
     "%s "
     "\x82\xcc\x92\x6c\x82\xaa\x90\xb3\x82\xb5\x82\xad\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1"}};
inline constexpr ToolText kTryHelp{
    "Try 'csv2kvn-batch --help' for more information.",
    {"詳しくは 'csv2kvn-batch --help' を見てください。",
     "\x8f\xda\x82\xb5\x82\xad\x82\xcd 'csv2kvn-batch --help' "
     "\x82\xf0\x8c\xa9\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42"}};
inline constexpr ToolText kNoProgramFolder{
    "cannot tell where this program is; give EXPORT.kvn",
    {"このプログラムの場所が分かりません。EXPORT.kvn を指定してください",
     "\x82\xb1\x82\xcc\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\x82\xcc\x8f\xea\x8f\x8a\x82\xaa\x95"
     "\xaa\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42"
     "EXPORT.kvn \x82\xf0\x8e\x77\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2"}};
inline constexpr ToolText kSourceChanged{
    "the CSV file was changed or cut while it was read; nothing was written",
    {"CSV ファイルが読み込み中に変更されました。何も書き込んでいません",
     "CSV \x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x92\x86\x82\xc9"
     "\x95\xcf\x8d\x58\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd\x81\x42\x89\xbd\x82\xe0\x8f\x91\x82"
     "\xab"
     "\x8d\x9e\x82\xf1\x82\xc5\x82\xa2\x82\xdc\x82\xb9\x82\xf1"}};
inline constexpr ToolText kSameFile{
    "'%s' is the CSV file itself; nothing was written",
    {"'%s' は CSV ファイルそのものです。何も書き込んでいません",
     "'%s' \x82\xcd CSV "
     "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xbb\x82\xcc\x82\xe0\x82\xcc\x82\xc5\x82\xb7\x81\x42\x89"
     "\xbd\x82\xe0\x8f\x91\x82\xab\x8d\x9e\x82\xf1\x82\xc5\x82\xa2\x82\xdc\x82\xb9\x82\xf1"}};

// The summary of --verbose.
inline constexpr ToolText kSummary{
    "%s: %d lines, %d columns, record length %d, %d bytes written to %s",
    {"%s: %d 行、%d 列、レコード長 %d、%s に %d バイトを書き込みました",
     "%s: %d \x8d\x73\x81\x41%d \x97\xf1\x81\x41\x83\x8c\x83\x52\x81\x5b\x83\x68\x92\xb7 "
     "%d\x81\x41%s \x82\xc9 %d "
     "\x83\x6f\x83\x43\x83\x67\x82\xf0\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xdc\x82\xb5\x82\xbd"}};

// csv2kvn-batch's help.
inline constexpr std::string_view kBatchUsage =
    "usage: csv2kvn-batch [OPTION]... SOURCE.csv [EXPORT.kvn]\n"
    "\n"
    "Converts the CSV file SOURCE.csv (code page 932 text) into a fixed-width record file.\n"
    "EXPORT.kvn defaults to kelvane/temp.kvn in the folder of this program; its folder must\n"
    "exist. A failed conversion leaves an earlier export file as it was.\n"
    "SOURCE.csv '-' reads standard input: the title's stem is then empty unless --stem is\n"
    "given. EXPORT.kvn '-' writes standard output.\n"
    "\n"
    "Lines end at CR LF or a lone CR; 0x1A or the end of the file ends the input. Every\n"
    "length counts bytes. A file whose lines end in LF alone, or that looks like UTF-8, is\n"
    "converted as it is, with a warning on standard error.\n"
    "\n"
    "options:\n"
    "  --input-encoding=utf-8  read SOURCE.csv as UTF-8 (a byte order mark dropped) and\n"
    "                          convert it to code page 932 first; a character code page 932\n"
    "                          lacks refuses the conversion (default: cp932, bytes as they are)\n"
    "  --line-ends=any         a lone LF ends a line too (default: cr, CR LF or a lone CR)\n"
    "  --stem=NAME             the title record's stem (default: the source file's name\n"
    "                          less its last four bytes)\n"
    "  -v, --verbose           print a summary line on success\n"
    "  -h, --help              show this help and exit\n"
    "      --version           show the version and exit\n"
    "\n"
    "Messages are in Japanese under a Japanese locale, in English otherwise.\n"
    "exit status: 0 converted, 1 the conversion failed (message on stderr), 2 wrong usage\n";

}  // namespace texts
}  // namespace csv2kvn
