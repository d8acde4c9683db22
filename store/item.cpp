// Item state changes and persistence on Storage.
#include "store/item.h"

#include <fmt/format.h>

#include "core/controller.h"
#include "core/storage.h"
#include "platform/settings.h"
#include "store/controller_store.h"
#include "store/store_structure.h"

namespace vok::application {

// Song 7's state is stored under "store.element.3.7.state". Type and index alone identify an
// entry, so renumbering either loses its progress.
std::string Item::Key(std::string_view field) const {
  return fmt::format("store.element.{0}.{1}.{2}", static_cast<int>(type), index, field);
}

void Item::ChangeState(StoreStructure& catalogue, State newState, bool recursive) {
  state = newState;
  if (newState == State::SELECTED) {
    // The nested calls pass NORMAL, so they never reach this loop again. They also pass recursive
    // as true, leaving one flush to the outer Save when its own recursive is false.
    catalogue.ForEach([&](Item& other) {
      if (&other != this && other.type == type && other.state == State::SELECTED)
        other.ChangeState(catalogue, State::NORMAL, true);
    });
  }
  Save(recursive);
}

void Item::ChangeState(Controller* controller, State newState, bool recursive) {
  entities::ControllerStore* store = controller ? controller->controllers.store : nullptr;
  if (store) {
    ChangeState(store->structure, newState, recursive);
    return;
  }
  state = newState;
  Save(recursive);
}

void Item::Reset(bool cheat) {
  // The cheat replaces only the state; missions and video are still read from storage.
  const int storedState = cheat ? static_cast<int>(State::NORMAL) : Storage::GetInt(Key("state"));
  if (storedState < 1) return;
  state = static_cast<State>(storedState);
  missions = Storage::GetInt(Key("missions"));
  video = Storage::GetInt(Key("video"));
}

void Item::Reset() {
  Reset(Settings::IsCheat());
}

void Item::Save(bool recursive) const {
  Storage::SetInt(Key("state"), static_cast<int>(state));
  Storage::SetInt(Key("missions"), missions);
  Storage::SetInt(Key("video"), video);
  // A recursive save skips the flush, so its caller must flush afterwards.
  if (!recursive) Storage::Save();
}

}  // namespace vok::application
