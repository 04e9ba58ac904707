// What a tween is keyed by: the life token of an Object or Component. A tween whose target is
// destroyed dies silently; engine::tween::Kill(target) finds every tween of that target.
#pragma once

#include "engine/core/ref.h"

#include <memory>

namespace engine {

struct TweenTarget {
    std::shared_ptr<LifeToken> token;

    TweenTarget() = default;
    TweenTarget(const Lifetime& l) : token(l.lifeToken()) {}
    TweenTarget(const Lifetime* l) : token(l ? l->lifeToken() : nullptr) {}
    template <class T>
    TweenTarget(const Ref<T>& r) : token(r ? r.token() : nullptr) {}

    bool alive() const { return token && token->alive; }
};

}  // namespace engine
