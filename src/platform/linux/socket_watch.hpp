#pragma once

#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/system/error_code.hpp>

#include <sys/socket.h>
#include <unistd.h>

namespace qm::platform {

using NativeSocket = int;
inline constexpr NativeSocket kBadSocket = -1;

// Waits for readiness without reading or writing: libcurl does the I/O itself.
using SocketWatch = boost::asio::posix::stream_descriptor;
inline constexpr auto kWaitRead = boost::asio::posix::descriptor_base::wait_read;
inline constexpr auto kWaitWrite = boost::asio::posix::descriptor_base::wait_write;

inline void assign_socket_watch(SocketWatch& watch, NativeSocket socket,
                                boost::system::error_code& ec) {
  watch.assign(socket, ec);
}

// Never inherited by a program this one starts.
inline NativeSocket open_stream_socket(int family, int type, int protocol) {
  const int fd = ::socket(family, type | SOCK_CLOEXEC, protocol);
  return fd < 0 ? kBadSocket : fd;
}

inline int close_native_socket(NativeSocket socket) {
  return ::close(socket);
}

}  // namespace qm::platform
