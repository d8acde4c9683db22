// EventManager: copies of the handler lists are raised, so a handler that changes the lists
// never invalidates the walk in progress.
#include "gameplay/event_manager.h"

#include <algorithm>

#include "core/entity.h"

namespace vok::application {

// Passes each beat and sub-beat first to the subscribed entities, converted to a Beat of strength
// 1, and then to the registered handlers as the original record. Handlers are kept in two lists
// and removed by the id their add call returned. Clear empties those lists only; entity
// subscriptions live in BeatListeners and are dropped by ForgetEntities.
Beat ToEntityBeat(const BeatRecord& record) {
  Beat beat;
  beat.index = record.index;
  beat.time = record.time;
  beat.strength = 1;
  return beat;
}

EventManager::HandlerId EventManager::add_beat(BeatHandler handler) {
  beat_.push_back({nextId_, std::move(handler)});
  // Both lists draw on this one counter, so a beat handler and a sub-beat handler never get the
  // same id.
  return nextId_++;
}

void EventManager::remove_beat(HandlerId id) {
  std::erase_if(beat_, [id](const auto& entry) { return entry.id == id; });
}

EventManager::HandlerId EventManager::add_subBeat(SubBeatHandler handler) {
  subBeat_.push_back({nextId_, std::move(handler)});
  return nextId_++;
}

void EventManager::remove_subBeat(HandlerId id) {
  std::erase_if(subBeat_, [id](const auto& entry) { return entry.id == id; });
}

void EventManager::OnBeat(const BeatRecord& record) {
  // Counted before anyone is told, and for full beats only; OnSubBeat leaves it alone.
  ++beatsRaised_;
  const Beat beat = ToEntityBeat(record);
  for (entities::Entity* entity : BeatListeners::Listeners()) entity->OnBeat(beat);
  // Copied after the entities have run, so a handler added from an entity's OnBeat still hears
  // this beat. One removed by another handler during the walk is still called this time.
  const auto handlers = beat_;
  for (const auto& entry : handlers)
    if (entry.handler) entry.handler(record);
}

void EventManager::OnSubBeat(const BeatRecord& record, int count) {
  const Beat beat = ToEntityBeat(record);
  for (entities::Entity* entity : BeatListeners::Listeners()) entity->OnSubBeat(beat, count);
  const auto handlers = subBeat_;
  for (const auto& entry : handlers)
    if (entry.handler) entry.handler(record, count);
}

void EventManager::Clear() {
  beat_.clear();
  subBeat_.clear();
}

void EventManager::ForgetEntities() {
  for (entities::Entity* entity : BeatListeners::Listeners()) BeatListeners::Unsubscribe(entity);
}

}  // namespace vok::application
