#pragma once

#include <boost/asio/awaitable.hpp>

#include "peers/fault.hpp"
#include "peers/request.hpp"
#include "peers/tls_stream.hpp"

namespace qm::peers {

// GCC 12 destroys temporaries twice when they are built inside a co_await expression, so
// these coroutines take references to objects their callers name.

// Writes a normal answer; yields whether the connection may serve another request.
boost::asio::awaitable<bool> write_response(TlsStream& stream, const HttpRequest& request,
                                            const Response& response);

// Acts out a scripted fault in place of the answer; yields whether the connection may serve
// another request. Faults that need the real answer (latency) are not handled here.
boost::asio::awaitable<bool> act_out_fault(TlsStream& stream, const HttpRequest& request,
                                           const Fault& fault, const std::string& normal_body);

}  // namespace qm::peers
