# Precompiled headers: the standard library, glm, nlohmann/json and spdlog make up most of what
# every file of the game parses (about 120,000 lines before a line of its own), so they are
# compiled once per build and reused by every library, program, test and benchmark. Only headers
# from outside the project go in: a change to one of the game's own headers rebuilds what
# includes it, as without them. With a compiler cache (CMAKE_CXX_COMPILER_LAUNCHER) they are off by
# default: the cache already saves the parse on a rebuild, and a precompiled header defeats most
# of its hits. FLOATRACE_PCH=OFF also checks that each file includes what it uses.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(pch_default OFF)
else()
  set(pch_default ON)
endif()
option(FLOATRACE_PCH "Reuse precompiled standard and library headers" ${pch_default})

set(FLOATRACE_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <limits> <map> <memory> <optional> <set> <span> <sstream>
  <string> <string_view> <typeindex> <unordered_map> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/matrix_transform.hpp> <glm/gtc/quaternion.hpp>
  <nlohmann/json.hpp> <spdlog/spdlog.h>)

# floatrace_use_pch(<dir>...): every C++ library and program defined in the given folders reuses
# the shared header set (tests the one with GoogleTest). A header set is only valid for files
# compiled with the same macros it saw; spdlog's own macros come with engine_core, so the engine's
# maths (below it) is left out.
function(floatrace_use_pch)
  if(NOT FLOATRACE_PCH)
    return()
  endif()
  add_library(floatrace_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(floatrace_pch PRIVATE glm::glm spdlog::spdlog nlohmann_json::nlohmann_json)
  target_precompile_headers(floatrace_pch PRIVATE ${FLOATRACE_PCH_HEADERS})
  if(TARGET GTest::gtest)
    add_library(floatrace_test_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(floatrace_test_pch PRIVATE glm::glm spdlog::spdlog nlohmann_json::nlohmann_json GTest::gtest)
    target_precompile_headers(floatrace_test_pch PRIVATE ${FLOATRACE_PCH_HEADERS} <gtest/gtest.h>)
  endif()
  # With the headers precompiled, GCC 12 inlines std::string's copies differently and warns of
  # memcpy bounds, reads and offsets no string can reach (it says nothing of the same files without them).
  # Builds without precompiled headers (every build with a compiler cache) keep both warnings.
  set(pch_options)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(pch_options -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
  endif()
  target_compile_options(floatrace_pch PRIVATE ${pch_options})
  if(TARGET floatrace_test_pch)
    target_compile_options(floatrace_test_pch PRIVATE ${pch_options})
  endif()
  foreach(dir IN LISTS ARGN)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(kind ${t} TYPE)
      if(NOT (kind STREQUAL "STATIC_LIBRARY" OR kind STREQUAL "EXECUTABLE") OR t STREQUAL "engine_math"
         OR t MATCHES "^floatrace_(test_)?pch$")
        continue()
      endif()
      # A program that links nothing of the game (a build tool such as the layer check) has no
      # spdlog to resolve what the header set's logging pulls in: it compiles on its own.
      get_target_property(links ${t} LINK_LIBRARIES)
      if(NOT links)
        continue()
      endif()
      target_compile_options(${t} PRIVATE ${pch_options})
      if(TARGET floatrace_test_pch AND links MATCHES "GTest::")
        target_precompile_headers(${t} REUSE_FROM floatrace_test_pch)
      else()
        target_precompile_headers(${t} REUSE_FROM floatrace_pch)
      endif()
    endforeach()
  endforeach()
endfunction()
