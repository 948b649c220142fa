// travesa-cli pack FOLDER FILE, unpack FILE FOLDER, list FILE, verify FILE:
// database files handled exactly as the workspace handles them. Errors go
// to stderr in the words every reader of a database file uses; any failed
// file gives exit code 1.

#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/archive_threads.h"
#include "app/failed_file_question.h"
#include "archive/archive.h"
#include "base/cp1252.h"
#include "base/message_text.h"
#include "base/utf8_path.h"
#include "cli/command_registry.h"
#include "cli/messages.h"
#include "cli/terminal_ui.h"
#include "workspace/packing.h"
#include "workspace/pending_output.h"

namespace {

namespace fs = std::filesystem;
using travesa::archive::DatabaseFile;

struct ArchiveCommandOptions {
  std::string first, second;
  std::string on_error = "abort";
};

// One command run: the terminal answering the error question, which also
// counts the files that failed (it has already shown them), and the
// threads the user set.
struct ArchiveSession {
  travesa::cli::TerminalUi ui;
  travesa::app::FailedFileQuestion question;
  unsigned threads = travesa::app::ArchiveThreadsSetting();

  explicit ArchiveSession(const std::string& on_error)
      : ui(travesa::cli::ParseErrorAnswer(on_error)), question(ui, travesa::app::ErrorBox::kNotShown) {}

  travesa::archive::RunCallbacks Callbacks(travesa::archive::ProgressCallback on_progress = {}) {
    travesa::archive::RunCallbacks callbacks = question.Callbacks(std::move(on_progress));
    callbacks.threads = threads;
    return callbacks;
  }
  int FailedFiles() const { return question.FailedFiles(); }
};

fs::path Absolute(const std::string& path) {
  return fs::absolute(travesa::base::Utf8Path(path)).lexically_normal();
}

std::string Text(const fs::path& path) { return travesa::base::PathUtf8(path); }

// Runs a command body; a failure is printed once and turns into exit code 1.
int Run(ArchiveSession& session, const std::function<void()>& body) {
  try {
    body();
  } catch (const travesa::archive::Aborted&) {
    return 1;  // the error question has shown it
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return session.FailedFiles() == 0 ? 0 : 1;
}

int Pack(const ArchiveCommandOptions& options) {
  ArchiveSession session(options.on_error);
  const fs::path folder = Absolute(options.first);
  const fs::path file = Absolute(options.second);
  return Run(session, [&] {
    if (!fs::is_directory(folder))
      throw std::runtime_error(travesa::base::WithName(travesa::cli::messages::kNoSuchFolder, Text(folder)));
    if (fs::exists(file))
      throw std::runtime_error(travesa::base::WithName(travesa::cli::messages::kFileExists, Text(file)));
    travesa::cli::ProgressPrinter progress("Empacando");
    // Made as the archive's writer makes the folders above its file.
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    // Written beside its name and put in place whole, as a job's database
    // file: a pack that fails, leaves a file out or is interrupted leaves
    // nothing under the name.
    travesa::workspace::PendingOutput pending(file);
    if (!DatabaseFile::Pack(folder, pending.Path(), session.Callbacks(progress.Handler())))
      throw std::runtime_error(
          travesa::base::WithName(travesa::cli::messages::kNotAllFilesAdded, Text(folder)));
    if (session.FailedFiles() == 0) pending.PutInPlace({}, [] {});
  });
}

int Unpack(const ArchiveCommandOptions& options) {
  ArchiveSession session(options.on_error);
  const fs::path file = Absolute(options.first);
  return Run(session, [&] {
    travesa::cli::ProgressPrinter progress("Desempacando");
    travesa::workspace::UnpackDatabaseFile(file, Absolute(options.second),
                                           session.Callbacks(progress.Handler()));
    progress.Finish();
    if (const std::string left_out = session.question.LeftOutText(); !left_out.empty())
      std::cerr << left_out << '\n';
  });
}

std::string AttributeLetters(std::int32_t attr) {
  std::string letters;
  if ((attr & travesa::archive::kAttrReadOnly) != 0) letters += 'R';
  if ((attr & travesa::archive::kAttrHidden) != 0) letters += 'H';
  if ((attr & travesa::archive::kAttrSystem) != 0) letters += 'S';
  if ((attr & travesa::archive::kAttrArchive) != 0) letters += 'A';
  return letters.empty() ? "-" : letters;
}

struct Totals {
  std::int64_t size = 0;
  std::int64_t compressed = 0;
};

Totals TotalsOf(const std::vector<travesa::archive::FileEntry>& entries) {
  Totals totals;
  for (const auto& entry : entries) {
    totals.size += entry.Size;
    totals.compressed += entry.CompressedSize;
  }
  return totals;
}

// The totals are what the entries hold; a header that counts otherwise is
// said to, since no sound writer makes one.
int List(const ArchiveCommandOptions& options) {
  ArchiveSession session(options.on_error);
  const fs::path file = Absolute(options.first);
  return Run(session, [&] {
    travesa::workspace::ReadDatabaseFile(file, session.Callbacks(), [&](DatabaseFile& database) {
      const auto entries = database.List();
      const auto outer_entries = database.OuterEntries();
      for (const auto& entry : entries) {
        std::cout << std::left << std::setw(32) << travesa::base::Cp1252ToUtf8(entry.Name) << std::right
                  << std::setw(12) << entry.Size << "  " << std::setw(19)
                  << travesa::app::StoredDateText(entry.Date) << "  " << AttributeLetters(entry.Attr) << '\n';
      }
      const Totals files = TotalsOf(entries);
      const Totals outer = TotalsOf(outer_entries);
      std::cout << entries.size() << " archivos, " << files.size
                << " bytes; archivo de base de datos: " << outer.size << " bytes en " << outer.compressed
                << " bytes comprimidos, bloques de " << database.OuterHeader().BlockSize << '\n';
      if (!travesa::archive::HeaderCounts(database.InnerHeader(), entries) ||
          !travesa::archive::HeaderCounts(database.OuterHeader(), outer_entries))
        std::cout << travesa::base::WithName(travesa::cli::messages::kHeaderTotalsDiffer, Text(file)) << '\n';
    });
  });
}

int Verify(const ArchiveCommandOptions& options) {
  ArchiveSession session(options.on_error);
  const fs::path file = Absolute(options.first);
  return Run(session, [&] {
    travesa::cli::ProgressPrinter progress("Verificando");
    // Unpacking checks every outer block.
    travesa::workspace::ReadDatabaseFile(file, session.Callbacks(progress.Handler()),
                                         [](DatabaseFile& database) { database.Verify(); });
    progress.Finish();
    if (session.FailedFiles() == 0)
      std::cout << travesa::base::WithName(travesa::cli::messages::kFileSound, Text(file)) << '\n';
  });
}

void AddCommand(CLI::App& app, travesa::cli::CommandResult& result, const char* name, const char* description,
                const char* first, const char* second, int (*action)(const ArchiveCommandOptions&)) {
  auto options = std::make_shared<ArchiveCommandOptions>();
  CLI::App* command = app.add_subcommand(name, description);
  command->add_option(first, options->first)->required();
  if (second != nullptr) command->add_option(second, options->second)->required();
  command->add_option("--on-error", options->on_error, travesa::cli::messages::kOnErrorHelp)
      ->type_name(travesa::cli::messages::kAnswerType)
      ->check(CLI::IsMember({"continue", "abort"}));
  command->callback([&result, options, action] { result.exit_code = action(*options); });
}

const travesa::cli::CommandRegistration registration{[](CLI::App& app, travesa::cli::CommandResult& result) {
  AddCommand(app, result, "pack",
             "Empaqueta los archivos de la carpeta FOLDER en una base de datos nueva FILE", "FOLDER", "FILE",
             Pack);
  AddCommand(app, result, "unpack", "Desempaqueta la base de datos FILE en la carpeta FOLDER", "FILE",
             "FOLDER", Unpack);
  AddCommand(app, result, "list", "Lista los archivos de la base de datos FILE", "FILE", nullptr, List);
  AddCommand(app, result, "verify", "Comprueba cada bloque y cada suma de control de la base de datos FILE",
             "FILE", nullptr, Verify);
}};

}  // namespace
