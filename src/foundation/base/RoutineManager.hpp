#pragma once
// RoutineManager: runs timed routines, at once or after a delay in real time, on a scene object
// of its own ("[RoutineManager]") that no scene owns, so they outlive the managers and screens
// that start them. Instance() creates that object on first use; once it is destroyed the next
// Instance() makes a new one. Every operation does nothing, or answers an empty handle, while
// the manager's object is gone.
//
// Routines started by name are the ones registered with RegisterRoutine by the game's code; a
// name that was never registered starts nothing (logged). Stopping by name stops every routine
// started under that name.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

class RoutineManager : public engine::Component {
public:
    using NamedRoutine = std::function<engine::Routine(const std::any& value)>;

    RoutineManager() = default;
    RoutineManager(const RoutineManager&) = delete;

    static RoutineManager* Instance();
    // The manager if there is one, without creating it.
    static RoutineManager* instance();

    void RegisterRoutine(std::string name, NamedRoutine routine);

    engine::RoutineHandle StartExternalRoutine(std::string_view methodName);
    engine::RoutineHandle StartExternalRoutine(engine::Routine routine);
    engine::RoutineHandle StartExternalRoutine(std::string_view methodName, std::any value);
    // Waits `delay` real seconds, then starts the routine; the handle is the waiting routine's.
    engine::RoutineHandle StartExternalRoutineDelayed(std::string_view methodName, float delay);
    engine::RoutineHandle StartExternalRoutineDelayed(engine::Routine routine, float delay);
    engine::RoutineHandle StartExternalRoutineDelayed(std::string_view methodName, std::any value,
                                                      float delay);

    void StopExternalRoutine(std::string_view methodName);
    void StopExternalRoutine(engine::RoutineHandle handle);
    // Waits `delay` real seconds, then stops it.
    void StopExternalRoutineDelayed(engine::RoutineHandle handle, float delay);

private:
    bool Gone() const;
    engine::RoutineHandle StartNamed(std::string_view methodName, const std::any& value);
    engine::Routine Delayed(float delay, std::function<void()> then);

    std::map<std::string, NamedRoutine, std::less<>> m_Routines;
    std::map<std::string, std::vector<engine::RoutineHandle>, std::less<>> m_Started;
};
