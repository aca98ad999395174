#pragma once
// The heap allocations of the game's own frames, counted on request: a measure of the rule that
// a race's frames allocate nothing after its first second (bench/race.sh checks it through the
// scripted races' reports). The program's plain `new` counts while counting is on, which the
// headless loop turns on for each frame it steps; everything else (the runner's own notes, the
// options, the report) is left out.
namespace app {

void CountHeapAllocations(bool on);
long HeapAllocations();  // counted so far; -1 where the program cannot count them

}  // namespace app
