#pragma once
// Closeness of vectors axis by axis, each axis reported on its own when it is off.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/math/Math.hpp"

namespace testing_support {

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance, std::string_view what = {}) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace testing_support
