#pragma once
// The application's version as the build gives it. The build may define FLOATRACE_VERSION (text)
// and FLOATRACE_VERSION_CODE (integer) for this library; without them the project's version is
// used as written here, and the code is major * 10000 + minor * 100 + patch.
namespace platform {

#ifdef FLOATRACE_VERSION
inline constexpr const char* kVersion = FLOATRACE_VERSION;
#else
inline constexpr const char* kVersion = "0.1.0";
#endif

#ifdef FLOATRACE_VERSION_CODE
inline constexpr int kVersionCode = FLOATRACE_VERSION_CODE;
#else
inline constexpr int kVersionCode = 100;
#endif

}  // namespace platform
