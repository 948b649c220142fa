#pragma once
// The base layer, below every other: small helpers the layers share instead
// of keeping copies. It offers
//   - Windows-1252 text to and from UTF-8 (cp1252.h);
//   - little-endian numbers as the stored formats hold them (little_endian.h);
//   - ASCII-only case folding and comparison (ascii.h), and texts cut to a
//     stored field's width (text_cut.h);
//   - today's date on the user's calendar (local_date.h);
//   - reading a whole file, and writing one durably (whole_file.h);
//   - a private scratch folder removed with its contents (temp_folder.h),
//     and the user's temporary folder (unique_folder.h);
//   - files with positioned reads and writes, their size, read-only mark
//     and time, and replacing one file by another (file.h);
//   - file names from and to UTF-8 text (utf8_path.h), and environment
//     variables as UTF-8 (environment.h);
//   - message texts filled in from their "%s" patterns (message_text.h);
//   - a stop at a point a test names, for the tests that interrupt a job
//     (stop_for_tests.h).
// What differs between systems is in posix/ and win32/, of which the build
// takes one; win32/ adds win32_calls.h for the Win32 calls of the layers.

#include "base/ascii.h"
#include "base/cp1252.h"
#include "base/environment.h"
#include "base/file.h"
#include "base/little_endian.h"
#include "base/local_date.h"
#include "base/message_text.h"
#include "base/stop_for_tests.h"
#include "base/temp_folder.h"
#include "base/text_cut.h"
#include "base/unique_folder.h"
#include "base/utf8_path.h"
#include "base/whole_file.h"
