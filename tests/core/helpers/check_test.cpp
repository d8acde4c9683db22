// A broken promise stops a debug build and only logs in a release build.
#include "core/check.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace {

TEST(Check, AKeptPromiseSaysSo) {
  EXPECT_TRUE(vok::Check(true, "never shown"));
}

TEST(Check, ABrokenPromiseStopsADebugBuildAndOnlyLogsInRelease) {
#ifdef NDEBUG
  EXPECT_FALSE(vok::Check(false, "the flow is set"));
#else
  // The death is matched on standard error, where the game's log goes.
  EXPECT_DEATH(
      {
        spdlog::set_default_logger(spdlog::stderr_logger_st("check"));
        vok::Check(false, "the flow is set");
      },
      "Programmer error at .*check_test.cpp:[0-9]+: the flow is set");
#endif
}

}  // namespace
