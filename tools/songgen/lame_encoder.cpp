// Starts lame without a shell, so titles and paths are passed as they are, never interpreted.
#include "tools/songgen/lame_encoder.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

// Runs one lame process on a finished WAV and waits for it to end, so after a true result the
// caller may delete the WAV.
extern char** environ;

namespace songgen {

bool EncodeMp3(const std::string& wavPath, const std::string& mp3Path, const Mp3Tags& tags,
               std::string* error) {
  std::vector<std::string> args = {"lame", "--quiet",  "--cbr", "-b",        "128",   "-q",   "2",
                                   "--tt", tags.title, "--ta",  tags.artist, wavPath, mp3Path};
  std::vector<char*> argv;
  // These pointers borrow the strings' storage, so args must stay unchanged until the spawn call
  // returns.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) != 0) {
    if (error) *error = "cannot start lame (is it installed?)";
    return false;
  }
  int status = 0;
  // A lame process killed by a signal counts as failed too.
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (error) *error = "lame failed on " + wavPath;
    return false;
  }
  return true;
}

}  // namespace songgen
