#include "app/job_outputs.h"

#include <filesystem>
#include <system_error>

#include "app/db_file_names.h"
#include "app/messages.h"
#include "archive/archive.h"
#include "base/message_text.h"
#include "base/utf8_path.h"
#include "platform/file_names.h"

namespace travesa::app {
namespace {

namespace fs = std::filesystem;

// The same file under both names: the names are compared by what they lead
// to, so letter case, ".." and links do not hide it.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(base::Utf8Path(a), base::Utf8Path(b), error) && !error;
}

}  // namespace

std::vector<JobOutput> PlannedOutputs(const JobRequest& request, const std::string& extension) {
  switch (request.kind) {
    case JobKind::ImportLegacy: {
      const auto& selection = request.legacy_selection;
      if (selection.size() <= 1) {
        const std::string& source = selection.empty() ? request.legacy_file : selection.front();
        // A pattern left from a batch names no file: the source's own name goes in its folder.
        const std::string& output = request.output_file;
        if (output.empty()) return {{source, WithExtension(source, extension)}};
        return {{source, IsBatchPattern(output) ? BatchDbFile(output, source, extension) : output}};
      }
      // Without an output name, the files go to the folder of the legacy editor's file.
      const std::string& folder_of = request.output_file.empty() ? request.legacy_file : request.output_file;
      std::vector<JobOutput> outputs;
      for (auto i = selection.size(); i-- > 0;)
        outputs.push_back({selection[i], BatchDbFile(folder_of, selection[i], extension)});
      return outputs;
    }
    case JobKind::ImportMixit:
      return {{request.mixit_folder, request.output_file.empty()
                                         ? WithExtension(request.mixit_folder, extension)
                                         : request.output_file}};
    case JobKind::UpdateDatabase:
      return {{request.update_file, request.output_file.empty()
                                        ? WithExtension(request.update_file, extension)
                                        : request.output_file}};
  }
  return {};
}

std::optional<std::string> OutputRefusal(JobKind kind, const std::vector<JobOutput>& outputs) {
  using base::WithName;
  for (const auto& output : outputs) {
    // The names are UTF-8, which a narrow path on Windows would read in
    // the ANSI code page.
    const fs::path db_file = base::Utf8Path(output.db_file);
    std::error_code error;
    const fs::file_status status = fs::status(db_file, error);
    if (fs::is_directory(status)) return WithName(kOutputIsFolder, output.db_file);
    // A name the system refuses ("*", "con" on Windows) would fail only at
    // its working folder, named after it.
    if (!platform::IsValidFileName(db_file.filename())) return WithName(kOutputNameNotValid, output.db_file);
    if (!fs::exists(status)) continue;
    // Updating a file in place: the update's open says what is wrong with it.
    if (kind == JobKind::UpdateDatabase && SameFile(output.source, output.db_file)) continue;
    // Every source of the job counts: a batch must not write over a file it
    // has still to read.
    for (const auto& other : outputs)
      if (SameFile(other.source, output.db_file)) return WithName(kOutputIsSource, output.db_file);
    // A database file is one the archive opens, whatever its name.
    try {
      if (!archive::IsDatabaseFile(db_file)) return WithName(kOutputIsNoDatabase, output.db_file);
    } catch (const archive::FileInUse&) {
      return WithName(kOutputInUse, output.db_file);
    }
  }
  return std::nullopt;
}

std::vector<std::string> ReplacedFiles(JobKind kind, const std::vector<JobOutput>& outputs) {
  std::vector<std::string> replaced;
  for (const auto& output : outputs) {
    std::error_code error;
    if (!fs::exists(base::Utf8Path(output.db_file), error)) continue;
    if (kind == JobKind::UpdateDatabase && SameFile(output.source, output.db_file)) continue;
    replaced.push_back(output.db_file);
  }
  return replaced;
}

}  // namespace travesa::app
