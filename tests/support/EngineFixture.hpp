#pragma once
// A fresh headless engine for each test: fixed clock, seeded random source, captured log.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Engine& E() { return *m_Engine; }
    engine::CapturedLog& LogLines() { return *m_Log; }
    // Run n frames.
    void Frames(long n) { m_Engine->RunFrames(n); }
    // Run frames until `seconds` of game time (at time scale 1) have passed.
    void Seconds(float seconds);
    // How many captured log lines contain `fragment`.
    std::size_t CountLines(std::string_view fragment) const;

    std::unique_ptr<engine::Engine> m_Engine;
    std::shared_ptr<engine::CapturedLog> m_Log;
};

}  // namespace testing_support
