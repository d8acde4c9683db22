// EventManager: snapshots of the handler lists are raised, so a handler that changes the lists
// never invalidates the walk in progress, and a beat nobody changes the lists in copies nothing.
#include "core/event_manager.h"

#include <algorithm>

#include "core/entity.h"

namespace vok::application {

namespace {

// Joining handlers get an id from one counter shared by both lists, and raising an event walks
// entities first, then a snapshot of the matching list. Removal looks the id up before calling
// Write, so an unknown id never causes a list copy, even during a walk.
template <class List>
void RemoveEntry(List& list, EventManager::HandlerId id) {
  const auto& items = list.Items();
  const auto matches = [id](const auto& entry) { return entry.id == id; };
  if (std::any_of(items.begin(), items.end(), matches)) std::erase_if(list.Write(), matches);
}

}  // namespace

// Entities get only the index and time; length and bpm stay with the handlers, and strength is
// always 1.
Beat ToEntityBeat(const BeatRecord& record) {
  Beat beat;
  beat.index = record.index;
  beat.time = record.time;
  beat.strength = 1;
  return beat;
}

EventManager::HandlerId EventManager::add_beat(BeatHandler handler) {
  beat_.Write().push_back({nextId_, std::move(handler)});
  return nextId_++;
}

void EventManager::remove_beat(HandlerId id) {
  RemoveEntry(beat_, id);
}

EventManager::HandlerId EventManager::add_subBeat(SubBeatHandler handler) {
  subBeat_.Write().push_back({nextId_, std::move(handler)});
  return nextId_++;
}

void EventManager::remove_subBeat(HandlerId id) {
  RemoveEntry(subBeat_, id);
}

void EventManager::OnBeat(const BeatRecord& record) {
  ++beatsRaised_;
  const Beat beat = ToEntityBeat(record);
  const auto listeners = BeatListeners::Listeners();
  for (entities::Entity* entity : *listeners) entity->OnBeat(beat);
  // Read after the entities have run, so a handler that an entity adds in OnBeat already hears
  // this beat.
  const auto handlers = beat_.Read();
  for (const auto& entry : *handlers)
    if (entry.handler) entry.handler(record);
}

void EventManager::OnSubBeat(const BeatRecord& record, int count) {
  const Beat beat = ToEntityBeat(record);
  const auto listeners = BeatListeners::Listeners();
  for (entities::Entity* entity : *listeners) entity->OnSubBeat(beat, count);
  const auto handlers = subBeat_.Read();
  for (const auto& entry : *handlers)
    if (entry.handler) entry.handler(record, count);
}

// `nextId_` keeps counting, so an id kept from before the clear can never remove a newer handler.
void EventManager::Clear() {
  beat_.Write().clear();
  subBeat_.Write().clear();
}

void EventManager::ForgetEntities() {
  BeatListeners::Clear();
}

}  // namespace vok::application
