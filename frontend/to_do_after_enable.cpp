/*
 * Fires ActionToDo through a delayed named call, so Invoke's string must match Methods.
 */
#include "frontend/to_do_after_enable.h"

void ToDoAfterEnable::Methods(engine::MethodTable& m) { m.add("Action", &ToDoAfterEnable::Action); }

void ToDoAfterEnable::OnEnable() { Invoke("Action", time); }

void ToDoAfterEnable::Action() { ActionToDo.Invoke(); }
