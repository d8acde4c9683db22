// JSON records: parse text without exceptions reaching the caller, and fill plain structs by
// field name. A record lists its fields once in a static Fields(); missing keys leave the
// default, unknown keys are ignored, and a value of the wrong type keeps the default and is logged.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// Outside JSON (downloads, remote values, files a player can edit) is refused above these before it
// is parsed: the serialiser recurses once per level, so a deep document would overflow the stack.
inline constexpr int kJsonMaxDepth = 64;
inline constexpr std::size_t kJsonMaxBytes = 4 * 1024 * 1024;

// The parsed value, or nothing with the parser's reason (position included) in `error`. A text
// longer than kJsonMaxBytes or nested deeper than kJsonMaxDepth is refused the same way.
[[nodiscard]] std::optional<Json> ParseJson(std::string_view text, std::string* error);

template <class Record, class Member>
struct JsonField {
  const char* key;
  Member Record::*member;
};

template <class Record, class Member>
constexpr JsonField<Record, Member> Field(const char* key, Member Record::*member) {
  return {key, member};
}

// The usual case, where the JSON key is the member's own name.
#define ENGINE_JSON_FIELD(Type, name) ::engine::Field(#name, &Type::name)

// A record type:
//   struct SongInfo {
//     int ID = 0;
//     std::string Name;
//     static constexpr auto Fields() {
//       return std::make_tuple(ENGINE_JSON_FIELD(SongInfo, ID), ENGINE_JSON_FIELD(SongInfo, Name));
//     }
//   };
// Member types: bool, integers, enums (as their number), float, double, std::string, records,
// std::vector and std::map<std::string, ...> of those, std::optional of those, and Json (raw).
template <class T>
concept JsonRecord = requires {
  T::Fields();
};

// Fills records and collects what it had to skip. A JSON null counts as a missing key.
// An integer member takes a whole number (3 or 3.0) within its range; a float member takes any
// number. An element of the wrong type inside a list keeps its place with a default value, so
// positions (catalogue order) stay true.
class JsonReader {
 public:
  // `source` names where the JSON came from in log lines ("Json/structure.songs").
  explicit JsonReader(std::string source = {}) : source_(std::move(source)) {}

  template <JsonRecord T>
  void Read(const Json& value, T& record) {
    std::string path;
    ReadValue(value, record, path);
  }

  // One line per skipped value: "data[2].bpm: expected a number, found string".
  [[nodiscard]] const std::vector<std::string>& issues() const { return issues_; }

 private:
  template <class T>
  void ReadValue(const Json& value, T& out, std::string& path);
  template <JsonRecord T>
  void ReadFields(const Json& object, T& record, std::string& path);
  void Report(const std::string& path, const Json& value, const char* expected);

  std::string source_;
  std::vector<std::string> issues_;
};

// A record from a parsed value; a value that is not an object gives the default record (reported).
template <JsonRecord T>
[[nodiscard]] T ReadRecord(const Json& value, std::string_view source = {},
                           std::vector<std::string>* issues = nullptr) {
  JsonReader reader{std::string(source)};
  T record{};
  reader.Read(value, record);
  if (issues) *issues = reader.issues();
  return record;
}

// Parses `text` and fills `out` (reset to its default first). False with a reason in `error` only
// when the text is not JSON or not an object; skipped fields alone do not fail.
template <JsonRecord T>
bool ReadRecord(std::string_view text, T* out, std::string* error, std::string_view source = {},
                std::vector<std::string>* issues = nullptr) {
  *out = T{};
  std::optional<Json> parsed = ParseJson(text, error);
  if (!parsed) return false;
  if (!parsed->is_object()) {
    if (error) *error = std::string("expected a JSON object, found ") + parsed->type_name();
    return false;
  }
  *out = ReadRecord<T>(*parsed, source, issues);
  return true;
}

// ---- implementation ----

namespace json_detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A whole number that fits T, from either JSON number kind.
template <std::integral T>
bool ToInteger(const Json& value, T& out) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(v);
    return true;
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (std::cmp_less(v, std::numeric_limits<T>::min()) || std::cmp_greater(v, std::numeric_limits<T>::max()))
      return false;
    out = static_cast<T>(v);
    return true;
  }
  if (value.is_number_float()) {
    const double v = value.get<double>();
    if (!std::isfinite(v) || v != std::trunc(v)) return false;
    if (v < static_cast<double>(std::numeric_limits<T>::min()) ||
        v > static_cast<double>(std::numeric_limits<T>::max()))
      return false;
    out = static_cast<T>(v);
    return true;
  }
  return false;
}
}  // namespace json_detail

template <JsonRecord T>
void JsonReader::ReadFields(const Json& object, T& record, std::string& path) {
  std::apply(
      [&](const auto&... field) {
        auto one = [&](const auto& f) {
          const auto found = object.find(f.key);
          if (found == object.end() || found->is_null()) return;
          const std::size_t mark = path.size();
          if (!path.empty()) path += '.';
          path += f.key;
          ReadValue(*found, record.*(f.member), path);
          path.resize(mark);
        };
        (one(field), ...);
      },
      T::Fields());
}

template <class T>
void JsonReader::ReadValue(const Json& value, T& out, std::string& path) {
  using namespace json_detail;
  if constexpr (std::is_same_v<T, Json>) {
    out = value;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (value.is_boolean())
      out = value.get<bool>();
    else
      Report(path, value, "true or false");
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> number{};
    if (ToInteger(value, number))
      out = static_cast<T>(number);
    else
      Report(path, value, "a whole number");
  } else if constexpr (std::is_integral_v<T>) {
    if (!ToInteger(value, out)) Report(path, value, "a whole number in range");
  } else if constexpr (std::is_floating_point_v<T>) {
    if (value.is_number())
      out = value.get<T>();
    else
      Report(path, value, "a number");
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (value.is_string())
      out = value.get_ref<const std::string&>();
    else
      Report(path, value, "a string");
  } else if constexpr (IsOptional<T>::value) {
    typename T::value_type inner{};
    const std::size_t before = issues_.size();
    ReadValue(value, inner, path);
    if (issues_.size() == before) out = std::move(inner);
  } else if constexpr (IsVector<T>::value) {
    if (!value.is_array()) {
      Report(path, value, "a list");
      return;
    }
    out.clear();
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      const std::size_t mark = path.size();
      path += '[' + std::to_string(i) + ']';
      ReadValue(value[i], out.emplace_back(), path);
      path.resize(mark);
    }
  } else if constexpr (IsStringMap<T>::value) {
    if (!value.is_object()) {
      Report(path, value, "an object");
      return;
    }
    out.clear();
    for (const auto& [key, element] : value.items()) {
      const std::size_t mark = path.size();
      if (!path.empty()) path += '.';
      path += key;
      ReadValue(element, out[key], path);
      path.resize(mark);
    }
  } else if constexpr (JsonRecord<T>) {
    if (value.is_object())
      ReadFields(value, out, path);
    else
      Report(path, value, "an object");
  } else {
    static_assert(sizeof(T) == 0, "this member type cannot be read from JSON");
  }
}

}  // namespace engine
