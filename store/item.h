// Item: one entry of the store catalogue (a ball, a plate or a song), its unlock rule and its
// state machine (locked, unlocked, selected), persisted as three keys per entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/io/json.h"

namespace vok::application {

class Controller;
struct StoreStructure;

struct Item {
  enum class State : std::int32_t { NONE = 0, NORMAL = 1, SELECTED = 2, LOCKED = 3 };
  enum class Action : std::int32_t {
    NONE = 0,
    RANDOM = 1,
    FACEBOOK = 2,
    INSTAGRAM = 3,
    TWITTER = 4,
    YOUTUBE = 5
  };
  enum class Category : std::int32_t { NONE = 0, SOCIAL = 1, CURRENCY = 2, FLAG = 3, VIDEO = 4, MISSION = 5 };
  enum class Type : std::int32_t { NONE = 0, BALL = 1, PLATE = 2, SONG = 3, RUBY = 4 };

  State state = State::NONE;
  Action action = Action::NONE;
  Category category = Category::NONE;
  Type type = Type::NONE;
  std::string name;  // reported to analytics
  int index = 0;     // songs: catalogue position; balls and plates: the picture number (2001 = random)
  int price = 0;     // gems (CURRENCY, FLAG, MISSION)
  int missions = 0;  // completed missions required (MISSION)
  int video = 0;     // rewarded videos still to watch (VIDEO)
  int ruby = 0;
  int update = 0;  // 1: a locked entry shows the "new" badge

  static constexpr auto Fields() {
    return std::make_tuple(
        ENGINE_JSON_FIELD(Item, state), ENGINE_JSON_FIELD(Item, action), ENGINE_JSON_FIELD(Item, category),
        ENGINE_JSON_FIELD(Item, type), ENGINE_JSON_FIELD(Item, name), ENGINE_JSON_FIELD(Item, index),
        ENGINE_JSON_FIELD(Item, price), ENGINE_JSON_FIELD(Item, missions), ENGINE_JSON_FIELD(Item, video),
        ENGINE_JSON_FIELD(Item, ruby), ENGINE_JSON_FIELD(Item, update));
  }

  // NORMAL or SELECTED; NONE entries are neither locked nor unlocked.
  [[nodiscard]] bool IsUnlocked() const { return state == State::NORMAL || state == State::SELECTED; }
  // "store.element.{type}.{index}.{field}".
  [[nodiscard]] std::string Key(std::string_view field) const;

  // Sets the state; SELECTED turns every other SELECTED entry of the same type in `catalogue`
  // into NORMAL (saved without flushing); then Save(recursive).
  void ChangeState(StoreStructure& catalogue, State newState, bool recursive);
  // The same through the controller's store; without one only this entry changes.
  void ChangeState(Controller* controller, State newState, bool recursive);
  // Restores saved progress: a stored state of 1 or more replaces state, missions and video;
  // otherwise all three keep what the catalogue gave. With `cheat` the state reads 1 (NORMAL).
  void Reset(bool cheat);
  // Reset with the build's cheat switch.
  void Reset();
  // Writes the three keys; flushes the storage to disk unless `recursive`.
  void Save(bool recursive) const;
};

}  // namespace vok::application
