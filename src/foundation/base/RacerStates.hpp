#pragma once
// A racer's movement and interaction states. They travel with the hub's status-change events, so
// they sit below every subsystem that raises or hears them.
enum class CharacterStatus : int {
    OnTube = 0,
    TrampolineJump = 1,
    BumpedJump = 2,
    ControlJumped = 3,
    CutTubeJumped = 4
};

enum class CharIteractionStatus : int {
    Normal = 0,
    BumpedToLeft = 1,
    BumpedToRight = 2,
    BumpedForward = 3,
    BumpedBackward = 4,
    Boosting = 5
};
