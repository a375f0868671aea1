// The catalogue: every text that a user of the programs reads, each in one place. The product's
// own texts are code page 932 bytes, written here beside their readable form (a test checks that
// the two agree); they are decoded only where they are shown. The command-line tools' own
// messages are English.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace csv2kvn {

/// One of the product's texts: its code page 932 bytes, and the same text readable, in UTF-8.
struct Cp932Text {
  std::string_view readable;
  std::string_view cp932;
};

/// `text`'s bytes with each "%d" in turn replaced by the next of `numbers` in decimal.
std::string Fill(const Cp932Text& text, std::initializer_list<long long> numbers);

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

// csv2kvn-batch.
inline constexpr std::string_view kBatchUsage =
    "usage: csv2kvn-batch SOURCE.csv [EXPORT.kvn]\n"
    "\n"
    "Converts the CSV file SOURCE.csv (code page 932 text) into a fixed-width record file.\n"
    "EXPORT.kvn defaults to kelvane/temp.kvn in the folder of this program; its folder must\n"
    "exist. A failed conversion leaves an earlier export file as it was.\n"
    "\n"
    "options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "exit status: 0 converted, 1 the conversion failed (message on stderr), 2 wrong usage\n";
inline constexpr std::string_view kBatchUnknownOption = "unknown option";
inline constexpr std::string_view kBatchTooManyOperands = "too many arguments";
inline constexpr std::string_view kBatchNoProgramFolder =
    "cannot tell where this program is; give EXPORT.kvn";
inline constexpr std::string_view kBatchOutOfMemory = "out of memory";

}  // namespace texts
}  // namespace csv2kvn
