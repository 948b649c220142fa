// travesa-cli pack FOLDER FILE, unpack FILE FOLDER, list FILE, verify FILE:
// database files handled exactly as the workspace handles them. Errors go
// to stderr in the archive's words; any failed file gives exit code 1.

#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>

#include "archive/db_archive.h"
#include "archive/file_attributes.h"
#include "archive/message_format.h"
#include "cli/command_registry.h"
#include "cli/terminal_ui.h"
#include "base/cp1252.h"

namespace {

namespace fs = std::filesystem;
using travesa::archive::DbArchive;

struct ArchiveCommandOptions {
  std::string first, second;
  std::string on_error = "abort";
};

// One command run: the terminal dialogs, a configured archive, and a count
// of the files that failed (the error dialog has already shown them).
struct ArchiveSession {
  travesa::cli::TerminalUi ui;
  DbArchive archive;
  int failed_files = 0;

  explicit ArchiveSession(const std::string& on_error)
      : ui(travesa::cli::ParseErrorAnswer(on_error)), archive(ui) {
    travesa::archive::ConfigureForDatabaseFiles(archive);
    archive.OnError = [this](const std::exception&, const travesa::archive::FileEntry&,
                             travesa::archive::ErrorAction&) { ++failed_files; };
  }
};

std::string Absolute(const std::string& path) { return fs::absolute(path).lexically_normal().string(); }

// Runs a command body; a failure is printed once and turns into exit code 1.
int Run(ArchiveSession& session, const std::function<void()>& body) {
  try {
    body();
  } catch (const travesa::archive::EAbort&) {
    return 1;  // the error was shown by the dialog
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return session.failed_files == 0 ? 0 : 1;
}

void RequireArchiveFile(const ArchiveSession& session, const std::string& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) {
    throw std::runtime_error(travesa::archive::FormatMessage(
        session.archive.Messages().CannotOpenFile, {file}));
  }
}

int Pack(const ArchiveCommandOptions& options) {
  ArchiveSession session(options.on_error);
  const std::string folder = Absolute(options.first);
  const std::string file = Absolute(options.second);
  return Run(session, [&] {
    if (!fs::is_directory(folder)) throw std::runtime_error("No existe la carpeta " + folder);
    if (fs::exists(file)) throw std::runtime_error("El archivo " + file + " ya existe");
    travesa::cli::ProgressPrinter progress("Empacando");
    session.archive.OnFileProgress = progress.Handler();
    session.archive.SetFileName(file);
    try {
      session.archive.Open();
      if (!session.archive.AddDirectory(folder)) throw std::runtime_error("No se pudieron agregar todos los archivos de " + folder);
      session.archive.Close();
    } catch (...) {
      progress.Finish();
      session.archive.OnFileProgress = nullptr;
      session.archive.DeleteArchive();  // no half-packed database file is left behind
      throw;
    }
    if (session.failed_files > 0) session.archive.DeleteArchive();
  });
}

int Unpack(const ArchiveCommandOptions& options) {
  ArchiveSession session(options.on_error);
  const std::string file = Absolute(options.first);
  return Run(session, [&] {
    RequireArchiveFile(session, file);
    travesa::cli::ProgressPrinter progress("Desempacando");
    session.archive.OnFileProgress = progress.Handler();
    session.archive.SetFileName(file);
    session.archive.SetExtractPath(Absolute(options.second));
    session.archive.Open();
    if (!session.archive.IsEmpty()) session.archive.ExtractFiles();
    session.archive.Close();
  });
}

std::string AttributeLetters(std::int32_t attr) {
  std::string letters;
  if ((attr & travesa::archive::kAttrReadOnly) != 0) letters += 'R';
  if ((attr & 0x02) != 0) letters += 'H';
  if ((attr & 0x04) != 0) letters += 'S';
  if ((attr & travesa::archive::kAttrArchive) != 0) letters += 'A';
  return letters.empty() ? "-" : letters;
}

int List(const ArchiveCommandOptions& options) {
  ArchiveSession session(options.on_error);
  const std::string file = Absolute(options.first);
  return Run(session, [&] {
    RequireArchiveFile(session, file);
    session.archive.SetFileName(file);
    session.archive.Open();
    for (const auto& entry : session.archive.ListFiles()) {
      std::cout << std::left << std::setw(32) << travesa::base::Cp1252ToUtf8(entry.Name) << std::right
                << std::setw(12) << entry.Size << "  " << std::setw(19) << travesa::archive::FormatDate(entry.Date)
                << "  " << AttributeLetters(entry.Attr) << '\n';
    }
    const auto& outer = session.archive.OuterHeader();
    const auto& inner = session.archive.Header();
    std::cout << inner.ArchiveInfo.FileCount << " archivos, " << std::fixed << std::setprecision(0)
              << inner.ArchiveInfo.Size << " bytes; archivo de base de datos: " << outer.ArchiveInfo.Size
              << " bytes en " << outer.ArchiveInfo.CompressedSize << " bytes comprimidos, bloques de "
              << outer.BlockSize << '\n';
    session.archive.Close();
  });
}

int Verify(const ArchiveCommandOptions& options) {
  ArchiveSession session(options.on_error);
  const std::string file = Absolute(options.first);
  return Run(session, [&] {
    RequireArchiveFile(session, file);
    travesa::cli::ProgressPrinter progress("Verificando");
    session.archive.OnFileProgress = progress.Handler();
    session.archive.SetFileName(file);
    session.archive.Open();  // unpacking the inner archive checks every outer block
    session.archive.VerifyFiles();
    session.archive.Close();
    progress.Finish();
    if (session.failed_files == 0) std::cout << "Archivo correcto: " << file << '\n';
  });
}

void AddCommand(CLI::App& app, travesa::cli::CommandResult& result, const char* name, const char* description,
                const char* first, const char* second, int (*action)(const ArchiveCommandOptions&)) {
  auto options = std::make_shared<ArchiveCommandOptions>();
  CLI::App* command = app.add_subcommand(name, description);
  command->add_option(first, options->first)->required();
  if (second != nullptr) command->add_option(second, options->second)->required();
  command->add_option("--on-error", options->on_error, "Answer to the error dialog (default abort)")
      ->check(CLI::IsMember({"continue", "abort"}));
  command->callback([&result, options, action] { result.exit_code = action(*options); });
}

const travesa::cli::CommandRegistration registration{[](CLI::App& app, travesa::cli::CommandResult& result) {
  AddCommand(app, result, "pack", "Pack the files of FOLDER into a new database file FILE", "FOLDER", "FILE", Pack);
  AddCommand(app, result, "unpack", "Unpack the database file FILE into FOLDER", "FILE", "FOLDER", Unpack);
  AddCommand(app, result, "list", "List the files inside the database file FILE", "FILE", nullptr, List);
  AddCommand(app, result, "verify", "Check every block checksum of the database file FILE", "FILE", nullptr, Verify);
}};

}  // namespace
