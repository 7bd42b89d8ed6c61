#include "kit/window/single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace kit {

bool SingleInstance::Acquire(const std::string& name, std::string& error) {
  Release();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path[0] stays 0: the name lives in the abstract namespace, not in the file system.
  if (name.empty() || name.size() > sizeof(address.sun_path) - 1) {
    error = "bad lock name";
    return false;
  }
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("cannot make the lock socket: ") + std::strerror(errno);
    return false;
  }
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    const int code = errno;
    close(fd);
    error = code == EADDRINUSE ? "another copy of Yokero is already running"
                               : std::string("cannot take the lock: ") + std::strerror(code);
    return false;
  }
  fd_ = fd;
  return true;
}

void SingleInstance::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

std::string GameInstanceName() { return "yokero-" + std::to_string(getuid()); }

}  // namespace kit
