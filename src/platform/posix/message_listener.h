#pragma once
// The receiving end of local window messages (see local_message.h): listens
// on a socket file, accepts the peers of this same user only and hands out
// each complete 12-byte message. Non-blocking; the caller watches `fd()` and
// the peers' descriptors in its own event loop and calls the two handlers.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/local_message.h"

namespace travesa::platform {

class MessageListener {
 public:
  // Listens on `socket`, replacing a stale socket file that nobody serves.
  // nullptr when a live listener already serves it; raises platform::Error
  // on other failures.
  static std::unique_ptr<MessageListener> Listen(const std::filesystem::path& socket);

  ~MessageListener();
  MessageListener(const MessageListener&) = delete;
  MessageListener& operator=(const MessageListener&) = delete;

  int fd() const { return listen_fd_; }
  const std::filesystem::path& socket() const { return socket_; }

  // Accepts a waiting peer; gives its descriptor to watch, or nullopt when
  // none waited or the peer belongs to another user (it is dropped).
  std::optional<int> AcceptPeer();

  // Reads what a peer sent. Gives the message once all 12 bytes are in; the
  // peer is then closed and forgotten, as is a peer that hung up early.
  // `finished` tells the caller to stop watching the descriptor.
  std::optional<WindowMessage> ReadPeer(int peer_fd, bool& finished);

  // The peers accepted whose message is not complete yet.
  std::vector<int> peers() const;

 private:
  MessageListener(int fd, std::filesystem::path socket);
  void ClosePeer(int peer_fd);

  int listen_fd_;
  std::filesystem::path socket_;
  std::map<int, std::string> pending_;  // bytes received so far, per peer
};

// Waits for one message, at most timeout_ms milliseconds (-1: no limit);
// for tools and tests without an event loop. nullopt when none came.
std::optional<WindowMessage> WaitForMessage(MessageListener& listener, int timeout_ms);

}  // namespace travesa::platform
