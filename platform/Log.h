// Log.h: the platform log, one diagnostic line at a time on the error output.
#pragma once

#include <string_view>

namespace platform {

// Writes "tarnwick: " + line + "\n" to the error output as one write, so lines from several
// threads never interleave; line breaks inside `line` are written as spaces. Diagnostic only:
// nothing may depend on what is logged. Any thread.
void logLine(std::string_view line);

}  // namespace platform
