// Index rules; 2001 is the store's "random" entry for balls and plates.
#include "gameplay/environment_indexes.h"

#include "core/controller.h"
#include "store/controller_store.h"
#include "store/store_queries.h"

namespace vok::application::entities {

namespace {
// Reads the current ball, plate and song from the store and resolves them to the indexes used in
// play. The select fields hold the selection, while ball and plate hold the outcome, which may be
// a fresh random draw on each call. Environment::UpdateIndexes passes the controller's store to
// the pointer overload, which hands its structure to the main one.
constexpr int kRandomEntry = 2001;
constexpr int kDefaultPlate = 2002;
}  // namespace

void UpdateIndexes(Environment::Index& index, const StoreStructure& catalogue) {
  index.selectBall = store::GetCurrentIndex(catalogue, Item::Type::BALL);
  index.selectPlate = store::GetCurrentIndex(catalogue, Item::Type::PLATE);
  index.selectSong = index.song = store::GetCurrentIndex(catalogue, Item::Type::SONG);

  // selectBall is rewritten too: a stored 2000 becomes 2001 with a random ball, while 2002 is kept
  // and used as the ball itself.
  if (index.selectBall <= 2000) {
    index.selectBall = kRandomEntry;
    index.ball = store::GetRandomIndex(catalogue, Item::Type::BALL, true, false);
  } else if (index.selectBall == kRandomEntry) {
    index.ball = store::GetRandomIndex(catalogue, Item::Type::BALL, true, false);
  } else {
    index.ball = index.selectBall;
  }

  index.plate = index.selectPlate == kRandomEntry
                    ? store::GetRandomIndex(catalogue, Item::Type::PLATE, true, false)
                    : kDefaultPlate;
}

void UpdateIndexes(Environment::Index& index, const ControllerStore* store) {
  if (store) UpdateIndexes(index, store->structure);
}

}  // namespace vok::application::entities

namespace vok::application::entities {

void Environment::UpdateIndexes() {
  // The qualifier is needed because inside the class the member's name hides the free functions.
  entities::UpdateIndexes(index, controller ? controller->controllers.store : nullptr);
}

}  // namespace vok::application::entities
