#pragma once

#include "app/command_table.hpp"
#include "app/endpoints.hpp"

#include <boost/asio/io_context.hpp>

namespace qm::commands {

// The nine analytics-backend commands: each turns its arguments into one GET with a fixed path
// and fixed query keys, and answers with the backend's JSON reply as parsed.
void add_analytics_commands(app::CommandTable& table,
                            const boost::asio::io_context::executor_type& executor,
                            const app::Endpoints& endpoints);

}  // namespace qm::commands
