#pragma once

// The sockets libcurl transfers on, opened and closed for it and watched for readiness on the
// Asio runtime: a descriptor on POSIX systems, a socket handle on Windows.
#if defined(_WIN32)
#include "platform/windows/socket_watch.hpp"
#else
#include "platform/linux/socket_watch.hpp"
#endif
