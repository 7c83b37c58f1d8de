#pragma once

#include "services/realtime/Server.h"

#include <string>
#include <vector>

namespace services::realtime {

// Reads the server's settings from command-line arguments (without the program name):
//   --port N  --bind ADDRESS  --timeout-ms N  --save FILE  --config FILE
// A config file holds "key = value" lines with the same keys (port, bind, timeout-ms, save);
// '#' starts a comment. Later settings win, so options after --config override the file.
// Throws std::invalid_argument with a message naming the bad setting.
ServerOptions ParseServerOptions(const std::vector<std::string>& args);
void ApplyServerSetting(ServerOptions& options, const std::string& key, const std::string& value);
ServerOptions ReadServerConfigFile(const std::string& path, ServerOptions options);

}  // namespace services::realtime
