// kvn's texts: its messages in English and in Japanese (chosen by UserLanguage, put together in
// job/kvn_report.cc), its words that scripts read, and its help, which is English only.
#pragma once

#include <string_view>
#include <vector>

#include "job/texts.h"

namespace csv2kvn::texts {

// Usage errors of kvn (the tool's name and the command before them, the hint after).
inline constexpr ToolText kKvnUnknownCommand{
    "unknown command '%s'",
    {"不明なコマンド '%s'", "\x95\x73\x96\xbe\x82\xc8\x83\x52\x83\x7d\x83\x93\x83\x68 '%s'"}};
// The first string is the English text; the braces hold the Japanese twice, as readable text and
// as code page 932 bytes. A change of wording has to be made in all three.
inline constexpr ToolText kKvnMissingCommand{
    "missing command",
    {"コマンドがありません",
     "\x83\x52\x83\x7d\x83\x93\x83\x68\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1"}};
// The % slots carry no position numbers, so English and Japanese take their arguments in the same
// order, here and in the texts below. A translation that swapped two slots would print the wrong
// values.
inline constexpr ToolText kKvnMissingValue{
    "option '%s' needs a value",
    {"オプション '%s' には値が必要です",
     "\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93 '%s' "
     "\x82\xc9\x82\xcd\x92\x6c\x82\xaa\x95\x4b\x97\x76\x82\xc5\x82\xb7"}};
// The slot takes a phrase naming the missing operands. With a single slot the two languages may
// place it freely, last in English and first in Japanese.
inline constexpr ToolText kKvnExpectedOperands{
    "expected %s",
    {"%s を指定してください",
     "%s \x82\xf0\x8e\x77\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2"}};
// The code page 932 string is broken after \x81\x41 where an A or a 1 follows. A hex escape takes
// every hex digit behind it, so \x41 joined to "A-" would be read as \x41A; keep these breaks when
// editing.
inline constexpr ToolText kKvnBadRange{
    "invalid record range '%s' (expected A-B, A-, -B or A, counting from 1)",
    {"レコードの範囲 '%s' が正しくありません (A-B、A-、-B または A の形で、1 から数えます)",
     "\x83\x8c\x83\x52\x81\x5b\x83\x68\x82\xcc\x94\xcd\x88\xcd '%s' "
     "\x82\xaa\x90\xb3\x82\xb5\x82\xad\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1 (A-B\x81\x41"
     "A-\x81\x41-B \x82\xdc\x82\xbd\x82\xcd A \x82\xcc\x8c\x60\x82\xc5\x81\x41"
     "1 \x82\xa9\x82\xe7\x90\x94\x82\xa6\x82\xdc\x82\xb7)"}};
// The accepted names are written out in each of the three strings, so a new encoding has to be
// added here as well as in the csv help.
inline constexpr ToolText kKvnBadEncoding{
    "unknown output encoding '%s' (expected cp932 or utf-8)",
    {"不明な出力エンコーディング '%s' (cp932 か utf-8 を指定してください)",
     "\x95\x73\x96\xbe\x82\xc8\x8f\x6f\x97\xcd\x83\x47\x83\x93\x83\x52\x81\x5b\x83\x66\x83\x42\x83"
     "\x93\x83\x4f '%s' (cp932 \x82\xa9 utf-8 "
     "\x82\xf0\x8e\x77\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2)"}};
inline constexpr ToolText kKvnTryHelp{
    "Try '%s --help' for more information.",
    {"詳しくは '%s --help' を見てください。",
     "\x8f\xda\x82\xb5\x82\xad\x82\xcd '%s --help' "
     "\x82\xf0\x8c\xa9\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42"}};

// A file that show, csv or diff cannot read as an export file.
inline constexpr ToolText kKvnNotAnExport{
    "'%s' is not an export file: it ends at byte %d, inside %s ('kvn check' tells more)",
    {"'%s' は出力ファイルではありません: バイト位置 %d で %s の途中で終わっています (詳しくは 'kvn "
     "check' で調べられます)",
     "'%s' "
     "\x82\xcd\x8f\x6f\x97\xcd\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82"
     "\xdc\x82\xb9\x82\xf1: \x83\x6f\x83\x43\x83\x67\x88\xca\x92\x75 %d \x82\xc5 %s "
     "\x82\xcc\x93\x72\x92\x86\x82\xc5\x8f\x49\x82\xed\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7 "
     "(\x8f\xda\x82\xb5\x82\xad\x82\xcd 'kvn check' "
     "\x82\xc5\x92\xb2\x82\xd7\x82\xe7\x82\xea\x82\xdc\x82\xb7)"}};
// Takes a record number where kKvnNotAnExport takes a phrase. A file that stops at byte 500 in
// record 3 gives its name, 500 and 3.
inline constexpr ToolText kKvnEndsInside{
    "'%s' ends at byte %d, inside record %d ('kvn check' tells more)",
    {"'%s' はバイト位置 %d でレコード %d の途中で終わっています (詳しくは 'kvn check' "
     "で調べられます)",
     "'%s' \x82\xcd\x83\x6f\x83\x43\x83\x67\x88\xca\x92\x75 %d "
     "\x82\xc5\x83\x8c\x83\x52\x81\x5b\x83\x68 %d "
     "\x82\xcc\x93\x72\x92\x86\x82\xc5\x8f\x49\x82\xed\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7 "
     "(\x8f\xda\x82\xb5\x82\xad\x82\xcd 'kvn check' "
     "\x82\xc5\x92\xb2\x82\xd7\x82\xe7\x82\xea\x82\xdc\x82\xb7)"}};
// A phrase for an "inside %s" slot, such as the one in kKvnNotAnExport. It brings its own English
// article because that sentence supplies none.
inline constexpr ToolText kKvnTheHeader{"the header",
                                        {"ヘッダー", "\x83\x77\x83\x62\x83\x5f\x81\x5b"}};
// The counterpart of kKvnTheHeader for a record. It has to be formatted with its number first; the
// result can then fill a %s slot.
inline constexpr ToolText kKvnRecordN{"record %d",
                                      {"レコード %d", "\x83\x8c\x83\x52\x81\x5b\x83\x68 %d"}};

// The records by their role.
inline constexpr ToolText kKvnRoleTitle{"title", {"タイトル", "\x83\x5e\x83\x43\x83\x67\x83\x8b"}};
// The role of record 2, whose list of widths gives the columns their limits.
inline constexpr ToolText kKvnRoleFormat{"format", {"書式", "\x8f\x91\x8e\xae"}};
inline constexpr ToolText kKvnRoleSeparator{"separator", {"区切り", "\x8b\xe6\x90\xd8\x82\xe8"}};
inline constexpr ToolText kKvnRoleHeading{"heading", {"見出し", "\x8c\xa9\x8f\x6f\x82\xb5"}};
inline constexpr ToolText kKvnRoleBody{"body", {"データ", "\x83\x66\x81\x5b\x83\x5e"}};
// Has to come last: separate texts below cover one that stands too early, one absent from the
// expected end, and bytes after it.
inline constexpr ToolText kKvnRoleClosing{"closing", {"終端", "\x8f\x49\x92\x5b"}};
inline constexpr ToolText kKvnRoleUnknown{"unknown", {"不明", "\x95\x73\x96\xbe"}};

// check: where the inconsistency is, then what it is.
inline constexpr ToolText kKvnAtHeaderByte{
    "header byte %d",
    {"ヘッダーのバイト位置 %d",
     "\x83\x77\x83\x62\x83\x5f\x81\x5b\x82\xcc\x83\x6f\x83\x43\x83\x67\x88\xca\x92\x75 %d"}};
// Like kKvnAtHeaderByte, a place for the leading "%s:" of the texts below. Records count from 1,
// but byte offsets from 0.
inline constexpr ToolText kKvnAtRecord{"record %d (%s) at byte %d",
                                       {"レコード %d (%s、バイト位置 %d)",
                                        "\x83\x8c\x83\x52\x81\x5b\x83\x68 %d "
                                        "(%s\x81\x41\x83\x6f\x83\x43\x83\x67\x88\xca\x92\x75 %d)"}};
// The two bytes that WriteFrame puts at out[0] and out[1], before the body. Both slots are %s, so
// the bytes must be made into text first.
inline constexpr ToolText kKvnKindAndFlag{
    "kind %s, flag %s",
    {"種別 %s、フラグ %s", "\x8e\xed\x95\xca %s\x81\x41\x83\x74\x83\x89\x83\x4f %s"}};
// Starts with a space so that it can be set directly after another phrase, and leaves no gap where
// an empty string takes its place.
inline constexpr ToolText kKvnARoleRecord{
    " (a %s record)", {" (%sレコード)", " (%s\x83\x8c\x83\x52\x81\x5b\x83\x68)"}};
// Gives the hex value too, since a bare space could not be seen in a message. BuildHeader fills
// the header's two blank areas with this byte.
inline constexpr ToolText kKvnSpaceByte{"a space (0x20)",
                                        {"空白 (0x20)", "\x8b\xf3\x94\x92 (0x20)"}};
inline constexpr ToolText kKvnADigit{"a digit", {"数字", "\x90\x94\x8e\x9a"}};
// A suffix for the last slot of kKvnFrameByte and kKvnTrailer. A wrong length makes the reader
// look for the tail in the wrong place: with 40 in the header and bodies of 42 bytes, the body's
// last two bytes are taken for the tail's first two.
inline constexpr ToolText kKvnRecordLengthHint{
    " (does the header's record length match the records?)",
    {" (ヘッダーのレコード長はレコードと合っていますか?)",
     " ("
     "\x83\x77\x83\x62\x83\x5f\x81\x5b\x82\xcc\x83\x8c\x83\x52\x81\x5b\x83\x68\x92\xb7\x82\xcd\x83"
     "\x8c\x83\x52\x81\x5b\x83\x68\x82\xc6\x8d\x87\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x82\xa9?"
     ")"}};
// The general form for one wrong byte or field: the place, what was expected and what was found,
// each a finished phrase.
inline constexpr ToolText kKvnExpectedFound{
    "%s: expected %s, found %s",
    {"%s: %s のはずが %s です", "%s: %s \x82\xcc\x82\xcd\x82\xb8\x82\xaa %s \x82\xc5\x82\xb7"}};
// Separate from kKvnHeaderCut, as an empty file has no position inside the header to point at. The
// slot takes the header's size, 146.
inline constexpr ToolText kKvnEmptyFile{
    "the file is empty; an export file begins with a header of %d bytes",
    {"ファイルが空です。出力ファイルは %d バイトのヘッダーで始まります",
     "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8b\xf3\x82\xc5\x82\xb7\x81\x42\x8f\x6f\x97\xcd\x83"
     "\x74\x83\x40\x83\x43\x83\x8b\x82\xcd %d "
     "\x83\x6f\x83\x43\x83\x67\x82\xcc\x83\x77\x83\x62\x83\x5f\x81\x5b\x82\xc5\x8e\x6e\x82\xdc\x82"
     "\xe8\x82\xdc\x82\xb7"}};
// The first number is the file's size, which is also the offset of the first absent byte: a file
// of 100 bytes holds bytes 0 to 99 and gives 100 and 146.
inline constexpr ToolText kKvnHeaderCut{
    "the file ends at byte %d, inside the header of %d bytes",
    {"ファイルがバイト位置 %d で %d バイトのヘッダーの途中で終わっています",
     "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x83\x6f\x83\x43\x83\x67\x88\xca\x92\x75 %d \x82\xc5 "
     "%d "
     "\x83\x6f\x83\x43\x83\x67\x82\xcc\x83\x77\x83\x62\x83\x5f\x81\x5b\x82\xcc\x93\x72\x92\x86\x82"
     "\xc5\x8f\x49\x82\xed\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7"}};
// BuildHeader stores the length low byte first, so the first of the two bytes decides whether it
// is odd: 0x29 0x00 is 41.
inline constexpr ToolText kKvnOddRecordLength{
    "%s: the record length %d is odd; record lengths are even",
    {"%s: レコード長 %d が奇数です。レコード長は偶数です",
     "%s: \x83\x8c\x83\x52\x81\x5b\x83\x68\x92\xb7 %d "
     "\x82\xaa\x8a\xef\x90\x94\x82\xc5\x82\xb7\x81\x42\x83\x8c\x83\x52\x81\x5b\x83\x68\x92\xb7\x82"
     "\xcd\x8b\xf4\x90\x94\x82\xc5\x82\xb7"}};
// The header keeps this count in one byte, so values up to 255 can turn up when it is read. The
// limit is the last argument, not part of the text.
inline constexpr ToolText kKvnFieldCountRange{
    "%s: the field count %d is above %d",
    {"%s: フィールド数 %d が %d を超えています",
     "%s: \x83\x74\x83\x42\x81\x5b\x83\x8b\x83\x68\x90\x94 %d \x82\xaa %d "
     "\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7"}};
inline constexpr ToolText kKvnRecordCountRange{"%s: the record count %d is below %d",
                                               {"%s: レコード数 %d が %d 未満です",
                                                "%s: \x83\x8c\x83\x52\x81\x5b\x83\x68\x90\x94 %d "
                                                "\x82\xaa %d \x96\xa2\x96\x9e\x82\xc5\x82\xb7"}};
// BuildHeader writes one record_count at two offsets, so its own headers hold equal numbers. The
// second count is the earlier argument: 12 and 10 mean that the second is 12 and the first 10.
inline constexpr ToolText kKvnRecordCountsDiffer{
    "%s: the second record count, %d, differs from the first, %d",
    {"%s: 2 つ目のレコード数 %d が 1 つ目の %d と違います",
     "%s: 2 \x82\xc2\x96\xda\x82\xcc\x83\x8c\x83\x52\x81\x5b\x83\x68\x90\x94 %d \x82\xaa 1 "
     "\x82\xc2\x96\xda\x82\xcc %d \x82\xc6\x88\xe1\x82\xa2\x82\xdc\x82\xb7"}};
// For a cut exactly between two records, so the record named is whole; kKvnRecordCut is for a file
// that stops within one. The last number follows from the header, not from the file's size.
inline constexpr ToolText kKvnFileEndsEarly{
    "the file ends at byte %d after record %d; the header's record count calls for %d records",
    {"ファイルがバイト位置 %d でレコード %d の後に終わっています。ヘッダーのレコード数では %d "
     "レコードあるはずです",
     "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x83\x6f\x83\x43\x83\x67\x88\xca\x92\x75 %d "
     "\x82\xc5\x83\x8c\x83\x52\x81\x5b\x83\x68 %d "
     "\x82\xcc\x8c\xe3\x82\xc9\x8f\x49\x82\xed\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42\x83"
     "\x77\x83\x62\x83\x5f\x81\x5b\x82\xcc\x83\x8c\x83\x52\x81\x5b\x83\x68\x90\x94\x82\xc5\x82\xcd "
     "%d \x83\x8c\x83\x52\x81\x5b\x83\x68\x82\xa0\x82\xe9\x82\xcd\x82\xb8\x82\xc5\x82\xb7"}};
// The last two numbers are the bytes present and the bytes of a whole record. Where records take
// 50 bytes and the file ends 20 bytes into record 3, they are 20 and 50.
inline constexpr ToolText kKvnRecordCut{
    "the file ends at byte %d, inside record %d (%s): %d of its %d bytes",
    {"ファイルがバイト位置 %d でレコード %d (%s) の途中で終わっています: %d / %d バイト",
     "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x83\x6f\x83\x43\x83\x67\x88\xca\x92\x75 %d "
     "\x82\xc5\x83\x8c\x83\x52\x81\x5b\x83\x68 %d (%s) "
     "\x82\xcc\x93\x72\x92\x86\x82\xc5\x8f\x49\x82\xed\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7: %d "
     "/ %d \x83\x6f\x83\x43\x83\x67"}};
// The header's count is too high for the file: the closing record comes before that many records
// have been read. The arguments are its number, its offset and the expected number of records.
inline constexpr ToolText kKvnClosingEarly{
    "record %d at byte %d is the closing record, but the header's record count calls for %d "
    "records",
    {"レコード %d (バイト位置 %d) が終端レコードですが、ヘッダーのレコード数では %d "
     "レコードあるはずです",
     "\x83\x8c\x83\x52\x81\x5b\x83\x68 %d (\x83\x6f\x83\x43\x83\x67\x88\xca\x92\x75 %d) "
     "\x82\xaa\x8f\x49\x92\x5b\x83\x8c\x83\x52\x81\x5b\x83\x68\x82\xc5\x82\xb7\x82\xaa\x81\x41\x83"
     "\x77\x83\x62\x83\x5f\x81\x5b\x82\xcc\x83\x8c\x83\x52\x81\x5b\x83\x68\x90\x94\x82\xc5\x82\xcd "
     "%d \x83\x8c\x83\x52\x81\x5b\x83\x68\x82\xa0\x82\xe9\x82\xcd\x82\xb8\x82\xc5\x82\xb7"}};
// The opposite of kKvnClosingEarly: the count runs out at a record that is not the closing one.
// The second slot says what stands there instead.
inline constexpr ToolText kKvnClosingMissing{
    "%s: expected the closing record, where the header's record count ends the file; found %s: the "
    "file holds more records than the header says",
    {"%s: ヘッダーのレコード数ではここが終端レコードのはずが %s "
     "です。ファイルにはヘッダーが示すより多くのレコードがあります",
     "%s: "
     "\x83\x77\x83\x62\x83\x5f\x81\x5b\x82\xcc\x83\x8c\x83\x52\x81\x5b\x83\x68\x90\x94\x82\xc5\x82"
     "\xcd\x82\xb1\x82\xb1\x82\xaa\x8f\x49\x92\x5b\x83\x8c\x83\x52\x81\x5b\x83\x68\x82\xcc\x82\xcd"
     "\x82\xb8\x82\xaa %s "
     "\x82\xc5\x82\xb7\x81\x42\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xc9\x82\xcd\x83\x77\x83\x62\x83"
     "\x5f\x81\x5b\x82\xaa\x8e\xa6\x82\xb7\x82\xe6\x82\xe8\x91\xbd\x82\xad\x82\xcc\x83\x8c\x83\x52"
     "\x81\x5b\x83\x68\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7"}};
inline constexpr ToolText kKvnWidthTooWide{
    "%s: a width of %d is above %d",
    {"%s: 幅 %d が %d を超えています",
     "%s: \x95\x9d %d \x82\xaa %d \x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7"}};
// The number of widths found in the list comes before the header's field count.
inline constexpr ToolText kKvnWidthCount{
    "%s: the width list has %d widths; the header's field count is %d",
    {"%s: 幅の一覧に幅が %d 個あります。ヘッダーのフィールド数は %d です",
     "%s: \x95\x9d\x82\xcc\x88\xea\x97\x97\x82\xc9\x95\x9d\x82\xaa %d "
     "\x8c\xc2\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42\x83\x77\x83\x62\x83\x5f\x81\x5b\x82\xcc\x83"
     "\x74\x83\x42\x81\x5b\x83\x8b\x83\x68\x90\x94\x82\xcd %d \x82\xc5\x82\xb7"}};
// For a list that yields an exact record length, which can be tested for equality with the
// header's. Where only a lower bound is known, kKvnWidthPastLength applies.
inline constexpr ToolText kKvnWidthSum{
    "%s: the listed widths make a record length of %d; the header's record length is %d",
    {"%s: 一覧の幅からはレコード長が %d になります。ヘッダーのレコード長は %d です",
     "%s: "
     "\x88\xea\x97\x97\x82\xcc\x95\x9d\x82\xa9\x82\xe7\x82\xcd\x83\x8c\x83\x52\x81\x5b\x83\x68\x92"
     "\xb7\x82\xaa %d "
     "\x82\xc9\x82\xc8\x82\xe8\x82\xdc\x82\xb7\x81\x42\x83\x77\x83\x62\x83\x5f\x81\x5b\x82\xcc\x83"
     "\x8c\x83\x52\x81\x5b\x83\x68\x92\xb7\x82\xcd %d \x82\xc5\x82\xb7"}};
// The sum here is a lower bound, which is enough to refute the header: listed widths of 30 and 20
// come to at least 50, past a record length of 40 whatever other widths there may be.
inline constexpr ToolText kKvnWidthPastLength{
    "%s: the listed widths come to %d at least, past the header's record length %d",
    {"%s: 一覧の幅だけで少なくとも %d になり、ヘッダーのレコード長 %d を超えています",
     "%s: "
     "\x88\xea\x97\x97\x82\xcc\x95\x9d\x82\xbe\x82\xaf\x82\xc5\x8f\xad\x82\xc8\x82\xad\x82\xc6\x82"
     "\xe0 %d "
     "\x82\xc9\x82\xc8\x82\xe8\x81\x41\x83\x77\x83\x62\x83\x5f\x81\x5b\x82\xcc\x83\x8c\x83\x52\x81"
     "\x5b\x83\x68\x92\xb7 %d \x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7"}};
// Tests two header fields against each other. The text states both halves of the rule, so it
// serves a zero field count with lines as well as a nonzero one without.
inline constexpr ToolText kKvnFieldCountForLines{
    "%s: the field count %d does not fit the record count %d: an export of no lines has field "
    "count 0, one with lines at least 1",
    {"%s: フィールド数 %d がレコード数 %d と合いません。行のないエクスポートのフィールド数は "
     "0、行のあるものでは 1 以上です",
     "%s: \x83\x74\x83\x42\x81\x5b\x83\x8b\x83\x68\x90\x94 %d "
     "\x82\xaa\x83\x8c\x83\x52\x81\x5b\x83\x68\x90\x94 %d "
     "\x82\xc6\x8d\x87\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81\x42\x8d\x73\x82\xcc\x82\xc8\x82\xa2\x83"
     "\x47\x83\x4e\x83\x58\x83\x7c\x81\x5b\x83\x67\x82\xcc\x83\x74\x83\x42\x81\x5b\x83\x8b\x83\x68"
     "\x90\x94\x82\xcd 0\x81\x41\x8d\x73\x82\xcc\x82\xa0\x82\xe9\x82\xe0\x82\xcc\x82\xc5\x82\xcd 1 "
     "\x88\xc8\x8f\xe3\x82\xc5\x82\xb7"}};
// The second number is derived, not read: the file's size less the header, shared out among the
// records, gives one record with its frame, and the frame's head and tail come off that.
inline constexpr ToolText kKvnRecordLengthBySize{
    "%s: the record length %d does not fit the records, which the file's size and record count "
    "make %d long",
    {"%s: レコード長 %d がレコードと合いません。ファイルの大きさとレコード数からは %d です",
     "%s: \x83\x8c\x83\x52\x81\x5b\x83\x68\x92\xb7 %d "
     "\x82\xaa\x83\x8c\x83\x52\x81\x5b\x83\x68\x82\xc6\x8d\x87\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81"
     "\x42\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x91\xe5\x82\xab\x82\xb3\x82\xc6\x83\x8c\x83\x52"
     "\x81\x5b\x83\x68\x90\x94\x82\xa9\x82\xe7\x82\xcd %d \x82\xc5\x82\xb7"}};
// The byte is tail[0] in WriteFrame. The last slot has no space before it, so it takes
// kKvnRecordLengthHint, which brings its own, or an empty string.
inline constexpr ToolText kKvnFrameByte{"%s: expected 0x00 after the body, found %s%s",
                                        {"%s: 本体の後は 0x00 のはずが %s です%s",
                                         "%s: \x96\x7b\x91\xcc\x82\xcc\x8c\xe3\x82\xcd 0x00 "
                                         "\x82\xcc\x82\xcd\x82\xb8\x82\xaa %s \x82\xc5\x82\xb7%s"}};
// The trailer is tail[1] in WriteFrame and depends on the record's type, so the expected value is
// a slot here, where kKvnFrameByte has 0x00 in its text.
inline constexpr ToolText kKvnTrailer{
    "%s: expected the trailer byte %s, found %s%s",
    {"%s: トレーラー バイト %s のはずが %s です%s",
     "%s: \x83\x67\x83\x8c\x81\x5b\x83\x89\x81\x5b \x83\x6f\x83\x43\x83\x67 %s "
     "\x82\xcc\x82\xcd\x82\xb8\x82\xaa %s \x82\xc5\x82\xb7%s"}};
// These are the bytes behind tail[1], which WriteFrame's memset leaves at zero. Unlike the two
// texts before it, this one has no slot for the length hint.
inline constexpr ToolText kKvnTailFill{
    "%s: expected 0x00 in the fill after the trailer, found %s",
    {"%s: トレーラーの後の埋め草は 0x00 のはずが %s です",
     "%s: "
     "\x83\x67\x83\x8c\x81\x5b\x83\x89\x81\x5b\x82\xcc\x8c\xe3\x82\xcc\x96\x84\x82\xdf\x91\x90\x82"
     "\xcd 0x00 \x82\xcc\x82\xcd\x82\xb8\x82\xaa %s \x82\xc5\x82\xb7"}};
// The number is also the offset of the first surplus byte: if the closing record ends with byte
// 999, the file should end at byte 1000.
inline constexpr ToolText kKvnTrailingBytes{
    "bytes after the closing record: the file should end at byte %d",
    {"終端レコードの後にもバイトがあります。ファイルはバイト位置 %d で終わるはずです",
     "\x8f\x49\x92\x5b\x83\x8c\x83\x52\x81\x5b\x83\x68\x82\xcc\x8c\xe3\x82\xc9\x82\xe0\x83\x6f\x83"
     "\x43\x83\x67\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42\x83\x74\x83\x40\x83\x43\x83\x8b"
     "\x82\xcd\x83\x6f\x83\x43\x83\x67\x88\xca\x92\x75 %d "
     "\x82\xc5\x8f\x49\x82\xed\x82\xe9\x82\xcd\x82\xb8\x82\xc5\x82\xb7"}};

// show: the header's fields, each label 15 columns wide.
inline constexpr ToolText kKvnShowFile{
    "file           %s", {"ファイル       %s", "\x83\x74\x83\x40\x83\x43\x83\x8b       %s"}};
// The second number is the larger one, because a record in the file also has the frame that
// WriteFrame puts around the body, kFrameHeadSize bytes before it and kFrameTailSize after.
inline constexpr ToolText kKvnShowRecordLength{
    "record length  %d (records of %d bytes)",
    {"レコード長     %d (1 レコード %d バイト)",
     "\x83\x8c\x83\x52\x81\x5b\x83\x68\x92\xb7     %d (1 \x83\x8c\x83\x52\x81\x5b\x83\x68 %d "
     "\x83\x6f\x83\x43\x83\x67)"}};
// The padding counts screen columns, not characters: six Japanese characters of two columns each
// and 3 spaces make 15, as do 11 letters and spaces and 4 more spaces in English. In code page 932
// the label also has 15 bytes, in UTF-8 it has 21.
inline constexpr ToolText kKvnShowFieldCount{
    "field count    %d",
    {"フィールド数   %d", "\x83\x74\x83\x42\x81\x5b\x83\x8b\x83\x68\x90\x94   %d"}};
inline constexpr ToolText kKvnShowRecordCount{"record count   %d (%d records after the header)",
                                              {"レコード数     %d (ヘッダーの後に %d レコード)",
                                               "\x83\x8c\x83\x52\x81\x5b\x83\x68\x90\x94     %d "
                                               "(\x83\x77\x83\x62\x83\x5f\x81\x5b\x82\xcc\x8c\xe3"
                                               "\x82\xc9 %d \x83\x8c\x83\x52\x81\x5b\x83\x68)"}};
inline constexpr ToolText kKvnShowTitle{
    "title          %s", {"タイトル       %s", "\x83\x5e\x83\x43\x83\x67\x83\x8b       %s"}};
// The widths arrive as one joined string, since their number varies from file to file.
inline constexpr ToolText kKvnShowWidths{
    "column widths  %s", {"列の幅         %s", "\x97\xf1\x82\xcc\x95\x9d         %s"}};
// The leading space sets it off from the width list before it. Where the format record lists 3 of
// 5 columns, the arguments are 3 and 5.
inline constexpr ToolText kKvnShowGuessed{
    " (the format record lists %d of %d; the others are guessed)",
    {" (書式レコードにあるのは %d 列分 (全 %d 列) で、残りは推定です)",
     " (\x8f\x91\x8e\xae\x83\x8c\x83\x52\x81\x5b\x83\x68\x82\xc9\x82\xa0\x82\xe9\x82\xcc\x82\xcd "
     "%d \x97\xf1\x95\xaa (\x91\x53 %d \x97\xf1) "
     "\x82\xc5\x81\x41\x8e\x63\x82\xe8\x82\xcd\x90\x84\x92\xe8\x82\xc5\x82\xb7)"}};

// csv: a value that cannot come back whole, and notes on what converting the CSV again gives.
inline constexpr ToolText kKvnCsvCarriageReturn{
    "the value holds a CR, which ends a CSV line",
    {"値に CSV の行を終える CR があります",
     "\x92\x6c\x82\xc9 CSV \x82\xcc\x8d\x73\x82\xf0\x8f\x49\x82\xa6\x82\xe9 CR "
     "\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7"}};
// A reason for the last slot of kKvnCsvUnwritable, hence no capital and no full stop.
// InputTransform::Apply also cuts its input after the first 0x1A, so the rest of such a value
// would be lost.
inline constexpr ToolText kKvnCsvEndOfInput{
    "the value holds the byte 0x1A, which ends a CSV file",
    {"値に CSV ファイルを終えるバイト 0x1A があります",
     "\x92\x6c\x82\xc9 CSV "
     "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8f\x49\x82\xa6\x82\xe9\x83\x6f\x83\x43\x83\x67 "
     "0x1A \x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7"}};
// Quotes within a field are not doubled, so one before a comma can be taken for the closing quote.
// The values ,a and a",b fall under this; a,b does not, as enclosing quotes keep it whole.
inline constexpr ToolText kKvnCsvQuoting{
    "the value holds a comma and begins with one or holds a double quote before one, so no quoting "
    "makes the converter cut it whole",
    {"値にコンマがあり、コンマで始まるかコンマの前に二重引用符があるため、どう引用しても変換で値全"
     "体を切り出せません",
     "\x92\x6c\x82\xc9\x83\x52\x83\x93\x83\x7d\x82\xaa\x82\xa0\x82\xe8\x81\x41\x83\x52\x83\x93\x83"
     "\x7d\x82\xc5\x8e\x6e\x82\xdc\x82\xe9\x82\xa9\x83\x52\x83\x93\x83\x7d\x82\xcc\x91\x4f\x82\xc9"
     "\x93\xf1\x8f\x64\x88\xf8\x97\x70\x95\x84\x82\xaa\x82\xa0\x82\xe9\x82\xbd\x82\xdf\x81\x41\x82"
     "\xc7\x82\xa4\x88\xf8\x97\x70\x82\xb5\x82\xc4\x82\xe0\x95\xcf\x8a\xb7\x82\xc5\x92\x6c\x91\x53"
     "\x91\xcc\x82\xf0\x90\xd8\x82\xe8\x8f\x6f\x82\xb9\x82\xdc\x82\xb9\x82\xf1"}};
inline constexpr ToolText kKvnCsvUnwritable{
    "'%s': record %d (line %d), column %d: %s; written as it is",
    {"'%s': レコード %d (%d 行目) %d 列目: %s。そのまま書き出しました",
     "'%s': \x83\x8c\x83\x52\x81\x5b\x83\x68 %d (%d \x8d\x73\x96\xda) %d \x97\xf1\x96\xda: "
     "%s\x81\x42\x82\xbb\x82\xcc\x82\xdc\x82\xdc\x8f\x91\x82\xab\x8f\x6f\x82\xb5\x82\xdc\x82\xb5"
     "\x82\xbd"}};
// The count that a new conversion would give comes first, the export's own second: 4, then 5,
// where a field is lost.
inline constexpr ToolText kKvnCsvFieldCountDrift{
    "'%s': note: converting this CSV again gives a field count of %d, not %d (spaces that ended a "
    "value, the source's quotes and cut values do not come back)",
    {"'%s': 注意: この CSV を再び変換するとフィールド数は %d になり、%d になりません "
     "(値の末尾の空白、元の引用符、切り詰められた値は戻りません)",
     "'%s': \x92\x8d\x88\xd3: \x82\xb1\x82\xcc CSV "
     "\x82\xf0\x8d\xc4\x82\xd1\x95\xcf\x8a\xb7\x82\xb7\x82\xe9\x82\xc6\x83\x74\x83\x42\x81\x5b\x83"
     "\x8b\x83\x68\x90\x94\x82\xcd %d \x82\xc9\x82\xc8\x82\xe8\x81\x41%d "
     "\x82\xc9\x82\xc8\x82\xe8\x82\xdc\x82\xb9\x82\xf1 "
     "(\x92\x6c\x82\xcc\x96\x96\x94\xf6\x82\xcc\x8b\xf3\x94\x92\x81\x41\x8c\xb3\x82\xcc\x88\xf8\x97"
     "\x70\x95\x84\x81\x41\x90\xd8\x82\xe8\x8b\x6c\x82\xdf\x82\xe7\x82\xea\x82\xbd\x92\x6c\x82\xcd"
     "\x96\xdf\x82\xe8\x82\xdc\x82\xb9\x82\xf1)"}};
// The column number stands before the two widths, new before old: column 2 measured as 8 where the
// export has 10 gives 2, 8, 10.
inline constexpr ToolText kKvnCsvWidthDrift{
    "'%s': note: converting this CSV again gives column %d a width of %d, not %d (spaces that "
    "ended a value, the source's quotes and cut values do not come back)",
    {"'%s': 注意: この CSV を再び変換すると %d 列目の幅は %d になり、%d になりません "
     "(値の末尾の空白、元の引用符、切り詰められた値は戻りません)",
     "'%s': \x92\x8d\x88\xd3: \x82\xb1\x82\xcc CSV "
     "\x82\xf0\x8d\xc4\x82\xd1\x95\xcf\x8a\xb7\x82\xb7\x82\xe9\x82\xc6 %d "
     "\x97\xf1\x96\xda\x82\xcc\x95\x9d\x82\xcd %d \x82\xc9\x82\xc8\x82\xe8\x81\x41%d "
     "\x82\xc9\x82\xc8\x82\xe8\x82\xdc\x82\xb9\x82\xf1 "
     "(\x92\x6c\x82\xcc\x96\x96\x94\xf6\x82\xcc\x8b\xf3\x94\x92\x81\x41\x8c\xb3\x82\xcc\x88\xf8\x97"
     "\x70\x95\x84\x81\x41\x90\xd8\x82\xe8\x8b\x6c\x82\xdf\x82\xe7\x82\xea\x82\xbd\x92\x6c\x82\xcd"
     "\x96\xdf\x82\xe8\x82\xdc\x82\xb9\x82\xf1)"}};
// Says what kKvnShowGuessed says, but as a whole message with the file's name, since no width list
// stands before it.
inline constexpr ToolText kKvnCsvGuessedWidths{
    "'%s': note: the format record lists %d of %d widths; the others are guessed",
    {"'%s': 注意: 書式レコードにある幅は %d 列分 (全 %d 列) で、残りは推定です",
     "'%s': \x92\x8d\x88\xd3: "
     "\x8f\x91\x8e\xae\x83\x8c\x83\x52\x81\x5b\x83\x68\x82\xc9\x82\xa0\x82\xe9\x95\x9d\x82\xcd %d "
     "\x97\xf1\x95\xaa (\x91\x53 %d \x97\xf1) "
     "\x82\xc5\x81\x41\x8e\x63\x82\xe8\x82\xcd\x90\x84\x92\xe8\x82\xc5\x82\xb7"}};

// diff: the first difference, then both values, each after its file's name.
inline constexpr ToolText kKvnDiffEmpty{"(empty)", {"(空)", "(\x8b\xf3)"}};
inline constexpr ToolText kKvnDiffRecordLine{
    "record %d (line %d)",
    {"レコード %d (%d 行目)", "\x83\x8c\x83\x52\x81\x5b\x83\x68 %d (%d \x8d\x73\x96\xda)"}};
inline constexpr ToolText kKvnDiffColumn{"column %d", {"%d 列目", "%d \x97\xf1\x96\xda"}};
// The name is text from the file, so it must go in as an argument: a % in it would be read as a
// slot if it were made part of the format.
inline constexpr ToolText kKvnDiffNamedColumn{"column %d \"%s\"",
                                              {"%d 列目 \"%s\"", "%d \x97\xf1\x96\xda \"%s\""}};
inline constexpr ToolText kKvnDiffTitle{
    "record 1 (title) differs:",
    {"レコード 1 (タイトル) が違います:",
     "\x83\x8c\x83\x52\x81\x5b\x83\x68 1 (\x83\x5e\x83\x43\x83\x67\x83\x8b) "
     "\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7:"}};
inline constexpr ToolText kKvnDiffCell{
    "%s, %s differs:",
    {"%s、%s が違います:", "%s\x81\x41%s \x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7:"}};
// For cells whose values agree once trimmed but whose bytes do not. PlaceVectorCell puts the
// number 12 in a cell of width 5 after 3 spaces (5 - 2); another writer may put the spaces behind
// it.
inline constexpr ToolText kKvnDiffPadding{
    "%s, %s differs in its padding:",
    {"%s、%s は埋め方が違います:",
     "%s\x81\x41%s \x82\xcd\x96\x84\x82\xdf\x95\xfb\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7:"}};
// Gives an offset because records of different kinds share no columns to name. What each file
// holds there follows the colon, and kKvnDiffARecord has the wording for it.
inline constexpr ToolText kKvnDiffRecordKind{
    "%s at byte %d is of another kind:",
    {"%s (バイト位置 %d) は種類が違います:",
     "%s (\x83\x6f\x83\x43\x83\x67\x88\xca\x92\x75 %d) "
     "\x82\xcd\x8e\xed\x97\xde\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7:"}};
// Has no leading space or parentheses, unlike kKvnARoleRecord, because it stands as a value of its
// own.
inline constexpr ToolText kKvnDiffARecord{"a %s record",
                                          {"%sレコード", "%s\x83\x8c\x83\x52\x81\x5b\x83\x68"}};
inline constexpr ToolText kKvnDiffRecordBytes{
    "%s differs at byte %d:",
    {"%s はバイト位置 %d が違います:",
     "%s \x82\xcd\x83\x6f\x83\x43\x83\x67\x88\xca\x92\x75 %d "
     "\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7:"}};
// The shorter file's name and last record come first, then the longer file's name, record number
// and role. If A stops after record 7, the numbers are 7 and 8.
inline constexpr ToolText kKvnDiffEndsAfter{
    "%s ends after record %d; %s has record %d, a %s record",
    {"%s はレコード %d の後で終わっています。%s にはレコード %d (%sレコード) があります",
     "%s \x82\xcd\x83\x8c\x83\x52\x81\x5b\x83\x68 %d "
     "\x82\xcc\x8c\xe3\x82\xc5\x8f\x49\x82\xed\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42%s "
     "\x82\xc9\x82\xcd\x83\x8c\x83\x52\x81\x5b\x83\x68 %d (%s\x83\x8c\x83\x52\x81\x5b\x83\x68) "
     "\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7"}};
// Takes the same five arguments in the same order as kKvnDiffEndsAfter, but the first number is
// the record that is cut, not the last whole one.
inline constexpr ToolText kKvnDiffEndsInside{
    "%s ends inside record %d; %s has record %d, a %s record",
    {"%s はレコード %d の途中で終わっています。%s にはレコード %d (%sレコード) があります",
     "%s \x82\xcd\x83\x8c\x83\x52\x81\x5b\x83\x68 %d "
     "\x82\xcc\x93\x72\x92\x86\x82\xc5\x8f\x49\x82\xed\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
     "\x42%s \x82\xc9\x82\xcd\x83\x8c\x83\x52\x81\x5b\x83\x68 %d "
     "(%s\x83\x8c\x83\x52\x81\x5b\x83\x68) \x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7"}};
// The slot takes one of the field names below, which therefore have no article of their own.
inline constexpr ToolText kKvnDiffHeaderField{
    "the header's %s differs:",
    {"ヘッダーの%sが違います:",
     "\x83\x77\x83\x62\x83\x5f\x81\x5b\x82\xcc%s\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7:"}};
inline constexpr ToolText kKvnDiffRecordLength{
    "record length", {"レコード長", "\x83\x8c\x83\x52\x81\x5b\x83\x68\x92\xb7"}};
inline constexpr ToolText kKvnDiffFieldCount{
    "field count", {"フィールド数", "\x83\x74\x83\x42\x81\x5b\x83\x8b\x83\x68\x90\x94"}};
inline constexpr ToolText kKvnDiffRecordCount{
    "record count", {"レコード数", "\x83\x8c\x83\x52\x81\x5b\x83\x68\x90\x94"}};
// Needs its own name because it can differ while the first count agrees. BuildHeader writes the
// same number twice, so one of the two files then holds unequal counts.
inline constexpr ToolText kKvnDiffSecondRecordCount{
    "second record count",
    {"2 つ目のレコード数", "2 \x82\xc2\x96\xda\x82\xcc\x83\x8c\x83\x52\x81\x5b\x83\x68\x90\x94"}};
inline constexpr ToolText kKvnDiffWidth{
    "record 2 (format): the width of column %d differs:",
    {"レコード 2 (書式): %d 列目の幅が違います:",
     "\x83\x8c\x83\x52\x81\x5b\x83\x68 2 (\x8f\x91\x8e\xae): %d "
     "\x97\xf1\x96\xda\x82\xcc\x95\x9d\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7:"}};
// For header bytes outside the named fields, such as the blanks and flags that BuildHeader sets.
// Offsets run from 0 to 145.
inline constexpr ToolText kKvnDiffHeaderByte{
    "header byte %d differs:",
    {"ヘッダーのバイト位置 %d が違います:",
     "\x83\x77\x83\x62\x83\x5f\x81\x5b\x82\xcc\x83\x6f\x83\x43\x83\x67\x88\xca\x92\x75 %d "
     "\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7:"}};

// Words that scripts read, the same in every language: "FILE: ok" from check, "identical" from
// diff; and the label of the record numbers in show's table.
inline constexpr std::string_view kKvnOk = "ok";
// A plain string_view, not a ToolText, as there is no language to choose: scripts can compare the
// output with this word under any locale, and would break if it changed.
inline constexpr std::string_view kKvnIdentical = "identical";
inline constexpr std::string_view kKvnRecordNumberLabel = "#";

// kvn's help, for `kvn --help` and `kvn COMMAND --help`.
inline constexpr std::string_view kKvnProgramHelp =
    "usage: kvn COMMAND [OPTION]... FILE...\n"
    "\n"
    "Reads export files (.kvn, as csv2kvn writes them) back.\n"
    "\n"
    "commands:\n"
    "  check FILE...  check the structure of each FILE: 'ok', or its first inconsistency\n"
    "  show FILE      the header's fields, then the records as a table\n"
    "  csv FILE       the heading and body records as CSV again\n"
    "  diff A B       'identical', or the first difference between A and B\n"
    "\n"
    "'-' as FILE reads standard input; '--' ends the options. 'kvn COMMAND --help' tells more\n"
    "of each command.\n"
    "\n"
    "options:\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Messages are in Japanese under a Japanese locale, in English otherwise; 'ok' and\n"
    "'identical' stay as they are. This help is in English only.\n"
    "exit status: as each command's help says; 2 is wrong usage\n";

// Every line carries its own \n, the last one included, so the text needs nothing added when
// printed. Status 1 stands for the whole run: one unsound file among several is enough.
inline constexpr std::string_view kKvnCheckHelp =
    "usage: kvn check FILE...\n"
    "\n"
    "Checks the structure of each export file: the 146-byte header and its fields, the record\n"
    "length, field count and record count against the file, the kind, flag, trailer and fill\n"
    "bytes of every record, the separator records, the format record's widths against the\n"
    "record length, and the closing record. Prints 'FILE: ok' for a sound file, else its first\n"
    "inconsistency with its byte offset (from 0), its record (the title record is record 1)\n"
    "and what was expected there. Files made by any writer of the format are read alike.\n"
    "\n"
    "options:\n"
    "  -h, --help  show this help and exit\n"
    "\n"
    "exit status: 0 every file is sound, 1 otherwise, 2 wrong usage\n";

// By these numbers 6-8 asks for the first three body records, 6- for everything from the first
// body record on, -4 for what comes up to the heading, and 6 for that record alone. Records 1 to 3
// add no rows, as the table holds only heading and body records.
inline constexpr std::string_view kKvnShowHelp =
    "usage: kvn show [--records A-B] FILE\n"
    "\n"
    "Shows the header's fields, then the heading and body records as a table: the heading\n"
    "record as the table's header, one column per column of the format record, each record's\n"
    "number first. Text is converted from code page 932 for the terminal (UTF-8 or the\n"
    "locale's encoding; on Windows a pipe gets the bytes as they are); control bytes are shown\n"
    "as '.'. On a terminal the table goes through $PAGER (less when PAGER is not set).\n"
    "\n"
    "options:\n"
    "  --records A-B  only records A to B, by their numbers in the file (the title record is\n"
    "                 1, the heading record 4, the first body record 6); also A-, -B or A\n"
    "  -h, --help     show this help and exit\n"
    "\n"
    "exit status: 0 shown, 1 the file cannot be read as an export file, 2 wrong usage\n";

// The losses listed here are those that kKvnCsvUnwritable, the two drift notes and
// kKvnCsvGuessedWidths report one by one, so the help and those texts have to change together.
// Status 0 means written, with or without such notes.
inline constexpr std::string_view kKvnCsvHelp =
    "usage: kvn csv [--output-encoding=ENCODING] FILE\n"
    "\n"
    "Writes the heading and body records as CSV to standard output: each cell trimmed of its\n"
    "padding (the spaces in front of a number, the spaces after text), empty cells at the end\n"
    "of a line left out, a field quoted where it holds a comma or a double quote (nothing in it\n"
    "doubled, as the converter undoubles nothing), every line ended with CR LF. A line ends in\n"
    "commas where the widths or the field count show that the converter measured commas that\n"
    "ended a line, and no line shows it otherwise.\n"
    "\n"
    "What does not come back: spaces that ended a value (or began a number), the enclosing\n"
    "double quotes of the source, values that the converter cut to their column's width, and\n"
    "the widths that a format record cut short does not list (they are guessed, and said so).\n"
    "For exports whose values have no spaces at their ends and no double quotes, converting\n"
    "the CSV again gives the same export byte for byte, when the CSV file has the name of the\n"
    "original (the title comes from it) and its format record lists every width. A value that cannot be written so that the converter\n"
    "cuts it back whole (one holding CR or 0x1A, or a comma with a comma first or a double\n"
    "quote before a comma) is reported on stderr with its record and column, and written as it\n"
    "is; so is a CSV whose columns the converter would measure otherwise.\n"
    "\n"
    "options:\n"
    "  --output-encoding=ENCODING  cp932 (the default: the bytes as they are) or utf-8\n"
    "  -h, --help                  show this help and exit\n"
    "\n"
    "exit status: 0 written, 1 the file cannot be read as an export file, 2 wrong usage\n";

// Status 1 is taken by "they differ", so a file that cannot be read gives 2 here, where show and
// csv give 1. Records are compared ahead of the header and the format record's widths, so a
// difference in those two is named only when every record agrees.
inline constexpr std::string_view kKvnDiffHelp =
    "usage: kvn diff A B\n"
    "\n"
    "Compares two export files record by record. Prints 'identical', or their first\n"
    "difference: a cell by its record, its CSV line and its column's name in the heading, with\n"
    "both values; a record of another kind; a file that ends first; and where every record\n"
    "agrees, a field or byte of the header or the format record.\n"
    "\n"
    "options:\n"
    "  -h, --help  show this help and exit\n"
    "\n"
    "exit status: 0 identical, 1 they differ, 2 wrong usage or a file that cannot be read\n";

/// The help of `command` ("" for the program).
std::string_view KvnHelpOf(std::string_view command);

/// Every code page 932 text above, for AllCp932Texts.
std::vector<Cp932Text> KvnCp932Texts();

}  // namespace csv2kvn::texts
