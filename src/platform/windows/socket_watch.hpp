#pragma once

#include <boost/asio/generic/stream_protocol.hpp>
#include <boost/system/error_code.hpp>

#include <winsock2.h>

namespace qm::platform {

using NativeSocket = SOCKET;
inline constexpr NativeSocket kBadSocket = INVALID_SOCKET;

// Waits for readiness without reading or writing: libcurl does the I/O itself. The build runs
// Asio on its select reactor, so a socket can be watched, let go and watched again.
using SocketWatch = boost::asio::generic::stream_protocol::socket;
inline constexpr auto kWaitRead = boost::asio::socket_base::wait_read;
inline constexpr auto kWaitWrite = boost::asio::socket_base::wait_write;

inline void assign_socket_watch(SocketWatch& watch, NativeSocket socket,
                                boost::system::error_code& ec) {
  // The protocol only names the socket's kind to Asio; readiness waits do not depend on it.
  watch.assign(boost::asio::generic::stream_protocol(AF_INET, IPPROTO_TCP), socket, ec);
}

// Never inherited by a program this one starts.
inline NativeSocket open_stream_socket(int family, int type, int protocol) {
  return ::WSASocketW(family, type, protocol, nullptr, 0,
                      WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

inline int close_native_socket(NativeSocket socket) {
  return ::closesocket(socket);
}

}  // namespace qm::platform
