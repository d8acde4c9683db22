// Remote: remote parameters. The game registers a default for every tunable value at start, asks
// the service once for fresh values, and reads everything through getters that fall back to the
// default (or the caller's fallback) whenever a value is missing or unreadable.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/io/json.h"

namespace engine {
class WebRequests;
}

namespace vok::platform {

class Remote {
 public:
  struct ParametersValue {
    std::string key;
    std::string value;
    static constexpr auto Fields() {
      return std::make_tuple(ENGINE_JSON_FIELD(ParametersValue, key),
                             ENGINE_JSON_FIELD(ParametersValue, value));
    }
  };
  // `source` is the desktop service's address: a file:// or http(s):// URL, or a file path.
  struct Settings {
    std::vector<ParametersValue> defaultValues;
    std::string source;
    static constexpr auto Fields() {
      return std::make_tuple(ENGINE_JSON_FIELD(Settings, defaultValues), ENGINE_JSON_FIELD(Settings, source));
    }
  };

  // Two phases: defaults only until the fetch completes, then the fetched values for the rest
  // of the process. A fetch that fails (no address, no network, server error, not a JSON
  // object) still completes: the fetched values are then the defaults themselves.
  class Parameters {
   public:
    static void Default();
    // A key may be registered once; a second registration is logged and ignored.
    static void Default(const std::string& key, const std::string& value);
    static void Default(const std::string& key, int value);
    // Hands the defaults to the service and starts the one fetch (never blocks: the answer is
    // activated inside a later WebRequests::Poll on the main thread).
    static void Update();

    // Before loading: the registered default's text, else `fallback`. After: the service's
    // text, or `fallback` when that text is empty.
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view fallback);
    // `fallback` when the key is missing or its text is no whole number within 32 bits.
    [[nodiscard]] static int GetInt(std::string_view key, int fallback);
    [[nodiscard]] static double GetDouble(std::string_view key, double fallback);
    [[nodiscard]] static float GetFloat(std::string_view key, float fallback);

    [[nodiscard]] static const std::map<std::string, std::string, std::less<>>& parameters() {
      return parameters_;
    }

   private:
    friend class Remote;
    // The text a getter reads, or null when the key has none in the current phase.
    static const std::string* Lookup(std::string_view key);
    static inline std::map<std::string, std::string, std::less<>> parameters_;
  };

  // The desktop service: where the one fetch goes. Empty `source`, or no `web`, means no server.
  static void Configure(engine::WebRequests* web, std::string source);
  // Starts the service (Parameters::Update); a service that cannot start is logged and the
  // game runs on the defaults.
  static void Connect();
  // Activates a fetched document as the service would (public for the stand-in and tests).
  static void Activate(std::string_view documentText, std::string_view origin);
  // Completes the fetch with the defaults only, saying why.
  static void ActivateDefaults(std::string_view reason);

  [[nodiscard]] static bool remoteLoaded() { return remoteLoaded_; }
  // A plain file path becomes a file:// URL of its absolute path; URLs pass unchanged.
  [[nodiscard]] static std::string NormaliseSource(const std::string& source);

 private:
  static inline bool remoteLoaded_ = false;
  static inline std::map<std::string, std::string, std::less<>> fetched_;
  static inline engine::WebRequests* web_ = nullptr;
  static inline std::string source_;
  static inline int generation_ = 0;  // drops the answer of a fetch from an earlier start
};

}  // namespace vok::platform
