#pragma once

#include <string>
#include <string_view>

namespace devserver::http {

// A log line made safe to write: control characters (line breaks, escape sequences, ...) and
// backslashes are written as escapes ("\n", "\x1b", "\\"), so nothing a peer sent can end a
// line early, forge another or steer a terminal.
std::string LogSafe(std::string_view line);

}  // namespace devserver::http
