// The JSON lines the executable prints for tools (steps, the interface tree): to a sink a test
// sets, else to standard output, flushed at once so a tool reading a pipe sees each line as
// it happens.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace vok::app {

using LineSink = std::function<void(const std::string&)>;

inline void WriteOutputLine(const LineSink& sink, const std::string& line) {
  if (sink) {
    sink(line);
    return;
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace vok::app
