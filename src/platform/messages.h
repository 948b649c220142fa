#pragma once
// The texts of the platform layer's errors; base::WithNames fills in their
// "%s", in order. Most come from the POSIX stand-ins for the host's window
// and messages, and name the file or call that failed.

namespace travesa::platform::messages {

// A program that could not be started: its name, the system's reason.
inline constexpr char kCannotStart[] = "No se puede iniciar %s: %s";

// The host's window and the local sockets its messages travel by.
inline constexpr char kHostWindowTaken[] = "Ya hay una ventana anfitriona con el número %s";
inline constexpr char kCannotRegisterHostWindowClass[] =
    "No se puede registrar la clase de la ventana anfitriona";
inline constexpr char kCannotCreateHostWindow[] = "No se puede crear la ventana anfitriona (error %s)";
// The folder, then (where there is one) the system's reason.
inline constexpr char kSessionFolderNotPrivate[] = "La carpeta de sesión no es privada: %s";
inline constexpr char kCannotCreateSessionFolder[] = "No se puede crear la carpeta de sesión %s: %s";
inline constexpr char kSocketNameTooLong[] = "Nombre de socket demasiado largo: %s";
inline constexpr char kCannotCreateSocket[] = "No se puede crear el socket %s: %s";
inline constexpr char kCannotListen[] = "No se puede escuchar en %s: %s";
// A system call that failed, with the system's reason.
inline constexpr char kWaitFailed[] = "waitpid: %s";
inline constexpr char kPollFailed[] = "poll: %s";

}  // namespace travesa::platform::messages
