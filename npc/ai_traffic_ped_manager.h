// AITrafficPedManager: the single city-block manager. Owns the scene-set list of blocks, each an id
// with the objects that live in it; UpdateBlocks shows the objects of the listed blocks and hides
// the others'. `instance` is set on creation (a later manager replaces an earlier one) and never
// cleared; a destroyed manager tests as absent. No events, no routines.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/static_state.h"

#include <vector>

class AITrafficPedManager : public engine::Behaviour {
public:
    struct Block {
        int blockID = 0;
        std::vector<engine::Ref<engine::Object>> objectsInBlock;  // may be shared with other blocks
    };

    static inline engine::Ref<AITrafficPedManager> instance;
    std::vector<Block> blocks;

    // Walks `blocks` in order: every present object of a listed block is shown, of any other
    // block hidden; an object in several blocks ends in the state of the last block listing it.
    // Takes its own copy of the ids and walks by index: the enable and disable callbacks of the
    // objects it switches may change the caller's list or this one.
    void UpdateBlocks(std::vector<int> activeBlockIDs);

protected:
    void Awake() override;

private:
    static inline engine::StaticReset staticReset_{[] { instance = {}; }};
};
