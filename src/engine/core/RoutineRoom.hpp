#pragma once
// Room for a routine that starts late in a scene, taken when the scene is built. A routine's
// frame, its scheduler entry and its lookup nodes come from kept lists that grow only when more
// routines run at once than ever before; a race's flights (one per racer, after a jump) first
// all run at once long after its start. Each racer keeps the room for its flight as it is made
// ready, so the race reaches that peak at its build and its steps ask the heap for nothing.
#include "engine/core/Routine.hpp"

namespace engine {

class Component;

// Holds `sample` (a routine made and never started) on `host` until the next fixed step,
// beside every other routine held so, then drops it: its frame goes back to the free list of
// its size and the holding routine's entry to the scheduler's spares. Nothing is held for a
// host that is not active (the sample is dropped at once).
void KeepRoutineRoom(Component& host, Routine sample);

}  // namespace engine
