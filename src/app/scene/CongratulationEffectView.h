#pragma once

namespace engine {
class Transform;
}

namespace app {

class BgEffectController;

// The effect controller "BgEffectController" with its congratulation burst
// "EfcCongratulate" over the whole screen, switched off until it plays.
BgEffectController& BuildCongratulationEffect(engine::Transform& parent);

}  // namespace app
