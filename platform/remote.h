// Remote: remote parameters. The game registers a default for every tunable value at start, asks
// the service once for fresh values, and reads everything through getters that fall back to the
// default (or the caller's fallback) whenever a value is missing or unreadable.
#pragma once

#include <map>
#include <optional>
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
  // `timeout`: seconds the start-up waits for the fetch before it reads start-up-only keys.
  struct Settings {
    std::vector<ParametersValue> defaultValues;
    std::string source;
    float timeout = 3;
    static constexpr auto Fields() {
      return std::make_tuple(ENGINE_JSON_FIELD(Settings, defaultValues), ENGINE_JSON_FIELD(Settings, source),
                             ENGINE_JSON_FIELD(Settings, timeout));
    }
  };

  // Two phases: until the fetch completes, the last document fetched from the same address in
  // an earlier start (kept in the data folder, as the phone service keeps it) over the defaults;
  // then the fetched values for the rest of the process. A fetch that fails (no network, server
  // error, not a JSON object) still completes, on that kept document or else the defaults.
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

  // The desktop service: where the one fetch goes. Empty `source`, or no `web`, means no server
  // (and no kept document either). `keptFile` holds the last activated document; empty: none.
  static void Configure(engine::WebRequests* web, std::string source, std::string keptFile = {});
  // Starts the service (Parameters::Update); a service that cannot start is logged and the
  // game runs on the defaults.
  static void Connect();
  // Activates a fetched document as the service would (public for the stand-in and tests);
  // false when it is no JSON object, which completes the fetch on the kept values.
  static bool Activate(std::string_view documentText, std::string_view origin);
  // Completes the fetch with the defaults only, saying why.
  static void ActivateDefaults(std::string_view reason);

  [[nodiscard]] static bool remoteLoaded() { return remoteLoaded_; }
  // A plain file path becomes a file:// URL of its absolute path; URLs pass unchanged.
  [[nodiscard]] static std::string NormaliseSource(const std::string& source);

 private:
  static inline bool remoteLoaded_ = false;
  using Values = std::map<std::string, std::string, std::less<>>;
  static std::optional<Values> ReadDocument(std::string_view text, std::string_view origin, std::string* why);
  static Values ReadKept();
  static void Keep(const Values& values);
  static void ActivateKept(std::string_view reason);

  static inline Values fetched_;
  static inline Values kept_;  // answers before the fetch completes and when it fails
  static inline std::string keptFile_;
  static inline engine::WebRequests* web_ = nullptr;
  static inline std::string source_;
  static inline int generation_ = 0;  // drops the answer of a fetch from an earlier start
};

}  // namespace vok::platform
