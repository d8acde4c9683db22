/*
 * Grant does all the paying and returns what was really won, which can differ from the segment the
 * wheel stopped on. Present changes no balance: it reads that returned record to choose a popup,
 * so it has to be called on the value Grant gave back. An item that cannot be won drops through to
 * the gem path.
 */
#include "rewards/wheel_prize.h"

#include <spdlog/spdlog.h>

#include "core/controller.h"
#include "core/storage.h"
#include "gameplay/counter.h"
#include "platform/tracker.h"
#include "rewards/wheel_time.h"
#include "screens/currency_promotion.h"
#include "store/unlock_random.h"

namespace vok::application::rewards {

namespace {

bool WinItem(Controller& controller, WheelPrize::Type type) {
  popups::UnlockRandom* unlock = controller.popups.unlock.random;
  if (!unlock) {
    spdlog::error("Lucky wheel: no unlock popup in the scene; the item prize is paid in gems");
    return false;
  }
  return unlock->Win(type == WheelPrize::Type::BALL ? Item::Type::BALL : Item::Type::PLATE, false, false);
}

}  // namespace

WheelPrize WheelPrize::Grant(Controller& controller, Type type, int parameter) {
  // Held until the function returns, so the restart, the prize and the saves below all fall inside
  // it.
  const Storage::Transaction spin;
  WheelTime::Restart();
  if (type == Type::BALL || type == Type::PLATE) {
    if (WinItem(controller, type)) {
      Storage::Save();
      return {type, 0};
    }
    spdlog::info("Lucky wheel: no {} is left to win; the spin pays {} gems instead",
                 type == Type::BALL ? "ball" : "plate", kNoItemGems);
    // An item segment's own parameter counts for nothing; from here on the spin is an ordinary gem
    // prize.
    parameter = kNoItemGems;
  } else if (parameter < 1) {
    spdlog::warn("Lucky wheel: a segment of type {} pays {} gems; it pays {} instead", static_cast<int>(type),
                 parameter, kNoItemGems);
    parameter = kNoItemGems;
  }
  if (entities::Counter* counter = controller.counter) {
    counter->OnCurrency(parameter);
    counter->Save();
  } else {
    spdlog::error("Lucky wheel: no gem counter; {} gems not paid", parameter);
  }
  Storage::Save();
  platform::Tracker::CurrencyIncome::Send(platform::Tracker::CurrencyIncomeType::wheel, parameter);
  return {Type::CURRENCY, parameter};
}

void WheelPrize::Present(Controller& controller, std::function<void()> done) const {
  if (type == Type::BALL || type == Type::PLATE) {
    if (popups::UnlockRandom* unlock = controller.popups.unlock.random)
      return unlock->PresentWon(std::move(done));
  } else if (type == Type::CURRENCY) {
    if (popups::CurrencyPromotion* reward = controller.popups.currency.promotion)
      return reward->Present(gems, std::move(done));
  }
  // Reached for NONE or when the popup is absent: the caller still gets its callback and does not
  // wait forever.
  if (done) done();
}

}  // namespace vok::application::rewards
