#include "platform/local_socket_address.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "base/message_text.h"
#include "platform/errors.h"
#include "platform/messages.h"

namespace travesa::platform {

sockaddr_un LocalSocketAddress(const std::filesystem::path& socket) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& path = socket.native();
  if (path.size() >= sizeof address.sun_path) throw Error(base::WithName(messages::kSocketNameTooLong, path));
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

int ConnectLocalSocket(const std::filesystem::path& socket) {
  const sockaddr_un address = LocalSocketAddress(socket);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace travesa::platform
