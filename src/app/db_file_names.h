#pragma once
// The names a job derives for its database files: the extension rule of the
// window's editors, the batch pattern "folder/*.QRW" and the names made from
// it. Names are plain text here; nothing touches the file system.

#include <optional>
#include <string>

namespace travesa::app {

inline constexpr char kQuorelExtension[] = ".QRW";
inline constexpr char kVardelExtension[] = ".QRV";

// The filters of the output dialog: "*.qrw", "*.qrv", then "*.*".
inline constexpr int kQuorelFilter = 1;
inline constexpr int kVardelFilter = 2;

// The extension a filter of the output dialog chooses; "*.*" chooses none,
// keeping the current one.
std::optional<std::string> ExtensionForFilter(int filter_index);

// The database extension (".QRW" or ".QRV") that the extension of name's
// last part is, apart from letter case; nullopt for any other.
std::optional<std::string> DbExtensionOf(const std::string& name);

// Replaces the extension of the last name part (from its last dot) or
// appends one: "/d/A.yaq" gives "/d/A.QRW", "/d/MIXIT/" gives "/d/MIXIT/.QRW".
// An extension that already matches apart from letter case stays as written,
// so "granja.qrw" keeps naming the same file on a case-sensitive system.
std::string WithExtension(const std::string& name, const std::string& extension);

// The output editor's text after choosing several legacy files in one folder.
std::string BatchPattern(const std::string& chosen_file, const std::string& extension);

// Whether name is a batch pattern ("folder/*.QRW"), which names no file.
bool IsBatchPattern(const std::string& name);

// The output of one source of a batch: the folder of the output editor's
// name, the source's name part, the extension.
std::string BatchDbFile(const std::string& output_name, const std::string& source,
                        const std::string& extension);

}  // namespace travesa::app
