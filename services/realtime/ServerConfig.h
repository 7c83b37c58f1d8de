#pragma once

#include "services/realtime/Server.h"

#include <string>
#include <vector>

namespace services::realtime {

// Reads the server's settings from command-line arguments (without the program name); the
// options are listed by ServerUsage. A config file holds "key = value" lines with the same keys;
// '#' starts a comment. Later settings win, so options after --config override the file.
// Throws std::invalid_argument with a message naming the bad, unknown or incomplete option.
ServerOptions ParseServerOptions(const std::vector<std::string>& args);
// The --help text: every option with its default.
const char* ServerUsage();
// True when the arguments ask for the help text (--help or -h anywhere).
bool WantsHelp(const std::vector<std::string>& args);
void ApplyServerSetting(ServerOptions& options, const std::string& key, const std::string& value);
ServerOptions ReadServerConfigFile(const std::string& path, ServerOptions options);

}  // namespace services::realtime
