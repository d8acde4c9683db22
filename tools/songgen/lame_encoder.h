// EncodeMp3: runs the `lame` command (a build-time tool only; nothing of it is linked) on a WAV.
#pragma once

#include <string>

namespace songgen {

struct Mp3Tags {
  std::string title;
  std::string artist;
};

// Constant 128 kbit/s so the shipped set has a predictable size. Returns false with the reason.
bool EncodeMp3(const std::string& wavPath, const std::string& mp3Path, const Mp3Tags& tags,
               std::string* error);

}  // namespace songgen
