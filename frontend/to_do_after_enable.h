// ToDoAfterEnable: each enabling schedules "Action" by name `time` seconds of game time later,
// which fires ActionToDo (bound in scene data). Scheduled calls are never cancelled, so two
// enablings within `time` fire it twice.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/scene_event.h"

class ToDoAfterEnable : public engine::Behaviour {
public:
    float time = 0.0f;
    engine::SceneEvent ActionToDo;

    void Action();

    static void Methods(engine::MethodTable& m);

protected:
    void OnEnable() override;
};
