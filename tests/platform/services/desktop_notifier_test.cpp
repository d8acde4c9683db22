// The desktop's notification service over a real D-Bus session bus: each test starts its own
// dbus-daemon on a private socket and a small service owning org.freedesktop.Notifications that
// records the calls (and, told to, holds its answer back as a hung notifier would).
#include "platform/desktop_notifier.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

// Tests the desktop notifier end to end over D-Bus, with a private daemon for each fixture test so
// that the user's own session bus is left alone. RecordingService claims the notification name on
// that bus, and its worker thread stores the incoming calls and answers them or stays silent. The
// notifier works in the background, so a test queues reminders, waits until it is idle and then
// compares its shown and failed counts with the recorded calls or the log. The last test needs no
// daemon and covers addresses that lead nowhere.
extern char** environ;

namespace vok::platform {
namespace {

using namespace std::chrono_literals;

// A session bus of the test's own, ended by its process id when the test ends.
class PrivateBus {
 public:
  explicit PrivateBus(const std::string& folder) {
    const std::string socket = folder + "/bus";
    address_ = "unix:path=" + socket;
    const std::string listen = "--address=" + address_;
    // The spawn call takes pointers to non-const characters but does not write to them. The list
    // has to end with a null pointer, and --nofork keeps the daemon under the process id that is
    // returned here.
    std::vector<char*> argv{const_cast<char*>("dbus-daemon"),  const_cast<char*>("--session"),
                            const_cast<char*>("--nofork"),     const_cast<char*>("--nopidfile"),
                            const_cast<char*>(listen.c_str()), nullptr};
    if (posix_spawnp(&pid_, "dbus-daemon", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    // The daemon creates its socket some time after the spawn, so this polls for up to 500 * 10 ms
    // = 5 seconds.
    for (int i = 0; i < 500 && pid_ > 0 && !std::filesystem::exists(socket); ++i)
      std::this_thread::sleep_for(10ms);
    ready_ = pid_ > 0 && std::filesystem::exists(socket);
  }
  ~PrivateBus() {
    // Essential for a failed start: kill with -1 would signal every process this user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Collects the ended child so that no zombie process stays behind.
    waitpid(pid_, nullptr, 0);
  }
  [[nodiscard]] bool ready() const { return ready_; }
  [[nodiscard]] const std::string& address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
  bool ready_ = false;
};

// Owns org.freedesktop.Notifications on the bus and records every Notify call.
class RecordingService {
 public:
  struct Call {
    std::string app, summary, body;
    int expire = 0;
  };

  RecordingService(const std::string& address, bool answer) : answer_(answer) {
    DBusError error;
    dbus_error_init(&error);
    // A private connection is not shared with other users of the same address in this process, so
    // the service and the notifier meet only through the bus.
    connection_ = dbus_connection_open_private(address.c_str(), &error);
    // Registering has to come first, because the bus accepts no name request from an unregistered
    // connection. Without queueing, a name that is already taken is a failure and not a wait.
    if (connection_ && dbus_bus_register(connection_, &error) &&
        dbus_bus_request_name(connection_, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                              &error) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
      owned_ = true;
    dbus_error_free(&error);
    if (owned_) worker_ = std::thread([this] { Serve(); });
  }
  ~RecordingService() {
    // The worker uses the connection, so it is stopped and joined before the connection is closed.
    // A private connection must be closed before its last reference is dropped.
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    if (connection_) {
      dbus_connection_close(connection_);
      dbus_connection_unref(connection_);
    }
  }
  [[nodiscard]] bool owned() const { return owned_; }
  // Returns a copy made under the lock, so the caller can read it while the worker goes on
  // recording.
  [[nodiscard]] std::vector<Call> calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
  }
  // Waits until `n` calls arrived (or a generous bound passed).
  bool WaitForCalls(std::size_t n) const {
    for (int i = 0; i < 1000; ++i) {
      if (calls().size() >= n) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

 private:
  void Serve() {
    while (!stop_) {
      // Blocks for at most 20 ms, which bounds how long the destructor waits for the worker to see
      // the stop flag.
      dbus_connection_read_write(connection_, 20);
      while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        if (dbus_message_is_method_call(message, "org.freedesktop.Notifications", "Notify")) Record(message);
        // Popping a message passes its reference to the caller, so it is released here whether or
        // not it was a Notify call.
        dbus_message_unref(message);
      }
    }
  }
  // Walks the arguments strictly in the order of the Notify signature, so a skipped step would
  // shift all the fields after it.
  void Record(DBusMessage* message) {
    Call call;
    DBusMessageIter args;
    dbus_message_iter_init(message, &args);
    auto text = [&args] {
      const char* value = "";
      if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING)
        dbus_message_iter_get_basic(&args, &value);
      // Advances even when the type did not match, so one odd argument reads as empty text without
      // displacing the rest.
      dbus_message_iter_next(&args);
      return std::string(value);
    };
    call.app = text();
    dbus_message_iter_next(&args);  // replaces_id
    text();                         // icon
    call.summary = text();
    call.body = text();
    dbus_message_iter_next(&args);  // actions
    dbus_message_iter_next(&args);  // hints
    if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_INT32) {
      dbus_int32_t expire = 0;
      dbus_message_iter_get_basic(&args, &expire);
      call.expire = expire;
    }
    {
      // The lock covers just the push, so a test reading the calls is not held up while the reply
      // is sent.
      const std::lock_guard lock(mutex_);
      calls_.push_back(call);
    }
    if (!answer_) return;  // a hung notifier: the call is never answered
    DBusMessage* reply = dbus_message_new_method_return(message);
    // Taken after the push, so the first reply carries 1 and the second 2; a notification id must
    // not be 0.
    const dbus_uint32_t id = static_cast<dbus_uint32_t>(calls_.size());
    dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    dbus_connection_send(connection_, reply, nullptr);
    dbus_connection_flush(connection_);
    dbus_message_unref(reply);
  }

  bool answer_;
  DBusConnection* connection_ = nullptr;
  bool owned_ = false;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::thread worker_;
};

class DesktopNotifications : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in the set-up also skips the test body, so a machine without the daemon reports a
    // skip and not a failure.
    if (!bus.ready()) GTEST_SKIP() << "dbus-daemon could not be started here";
  }
  testsupport::TempDir dir{"dbus"};
  // Declared after the folder because it puts its socket there, and destroyed before it, so the
  // daemon ends while the folder still exists.
  PrivateBus bus{dir.path()};
};

TEST_F(DesktopNotifications, EachReminderReachesTheServiceInOrderWithItsTitleAndText) {
  RecordingService service(bus.address(), true);
  ASSERT_TRUE(service.owned());
  DesktopNotifier notifier({.appName = "Quiffle", .busAddress = bus.address(), .timeout = 5000ms});
  notifier.Notify("Quiffle !Go !Go !!!", "You got gift now!");
  notifier.Notify("Quiffle !Go !Go !!!", "Come back to Quiffle & enjoy \"the\" fun time! \xc3\xa9");
  // Delivery runs in the background, so the counts and the recorded calls are final only after
  // this wait.
  ASSERT_TRUE(notifier.WaitIdle(10s));
  EXPECT_EQ(notifier.shown(), 2);
  const auto calls = service.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].app, "Quiffle");
  EXPECT_EQ(calls[0].summary, "Quiffle !Go !Go !!!");
  EXPECT_EQ(calls[0].body, "You got gift now!");
  EXPECT_EQ(calls[1].body, "Come back to Quiffle & enjoy \"the\" fun time! \xc3\xa9") << "sent as it stands";
  EXPECT_EQ(calls[0].expire, -1) << "the service's own display time";
}

TEST_F(DesktopNotifications, AServiceThatNeverAnswersHoldsNoCallerAndIsGivenUpAfterTheTimeout) {
  RecordingService service(bus.address(), false);
  ASSERT_TRUE(service.owned());
  testsupport::LogCapture log;
  DesktopNotifier notifier({.appName = "Quiffle", .busAddress = bus.address(), .timeout = 300ms});
  notifier.Notify("t", "first");
  // Notify has returned while the service still sits on the call: the frame was not held.
  ASSERT_TRUE(service.WaitForCalls(1));
  EXPECT_EQ(notifier.shown() + notifier.failed(), 0) << "still waiting for the answer";
  notifier.Notify("t", "second");
  ASSERT_TRUE(notifier.WaitIdle(10s));
  // The second reminder is tried after the first has timed out and runs into its own 300 ms limit,
  // so both count as failed.
  EXPECT_EQ(notifier.failed(), 2);
  EXPECT_TRUE(log.Contains("did not take the reminder"));
}

TEST_F(DesktopNotifications, ABusWithNobodyOwningTheNameIsLoggedAndTheNextTryWorks) {
  testsupport::LogCapture log;
  DesktopNotifier notifier({.appName = "Quiffle", .busAddress = bus.address(), .timeout = 2000ms});
  notifier.Notify("t", "nobody listens");
  ASSERT_TRUE(notifier.WaitIdle(10s));
  EXPECT_EQ(notifier.failed(), 1);
  EXPECT_TRUE(log.Contains("did not take the reminder"));
  // The service appears while the same notifier lives on, so the next reminder shows that one
  // failure does not disable it.
  RecordingService service(bus.address(), true);
  ASSERT_TRUE(service.owned());
  notifier.Notify("t", "now someone does");
  ASSERT_TRUE(notifier.WaitIdle(10s));
  EXPECT_EQ(notifier.shown(), 1);
}

TEST(DesktopNotifier, WithoutASessionBusEachReminderIsALogLine) {
  testsupport::TempDir dir("nobus");
  struct Case {
    const char* name;
    std::string address;
    const char* logged;
  };
  const Case cases[] = {
      {"nothing listens on the address", "unix:path=" + (dir / "no-such-bus"), "cannot be reached"},
      {"an address that is not one", "not an address", "cannot be reached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::LogCapture log;
    DesktopNotifier notifier({.appName = "Quiffle", .busAddress = c.address, .timeout = 1000ms});
    notifier.Notify("t", "b");
    ASSERT_TRUE(notifier.WaitIdle(10s));
    EXPECT_EQ(notifier.failed(), 1);
    EXPECT_TRUE(log.Contains(c.logged));
  }
  // No address given and none in the environment: the desktop has no session bus.
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Copied because the pointer from getenv may no longer be valid once the environment is changed.
  const std::string keep = saved ? saved : "";
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  {
    testsupport::LogCapture log;
    // With no address in the options, the notifier looks to the environment, where the variable
    // has just been removed.
    DesktopNotifier notifier({});
    notifier.Notify("t", "b");
    ASSERT_TRUE(notifier.WaitIdle(10s));
    EXPECT_EQ(notifier.failed(), 1);
    EXPECT_TRUE(log.Contains("no session bus"));
  }
  // Restored only if it was set before, so a variable that was missing stays missing instead of
  // becoming empty.
  if (saved) setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
}

}  // namespace
}  // namespace vok::platform
