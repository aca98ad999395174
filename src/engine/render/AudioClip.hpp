#pragma once
// A sound as the game refers to it: a name and a length in seconds. The samples belong to the
// audio backend; clips are shared, read-only data found by name in the AudioClipLibrary.
#include <memory>
#include <string>

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds at pitch 1
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
