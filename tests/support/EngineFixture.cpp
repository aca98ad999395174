/*
 * Starts and stops the engine around each test and holds its log for CountLines to search.
 */
#include "support/EngineFixture.hpp"

#include <cmath>

namespace testing_support {

void EngineTest::SetUp() {
    m_Log = std::make_shared<engine::CapturedLog>();
    // Capture comes first, so lines logged while the engine is built are caught.
    engine::Log::SetCapture(m_Log);
    engine::Log::SetConsoleEnabled(false);
    engine::EngineOptions options;
    options.seed = 12345;
    m_Engine = std::make_unique<engine::Engine>(options);
}

void EngineTest::TearDown() {
    // The engine goes before the capture, so its closing lines stay off the console.
    m_Engine.reset();
    engine::Log::SetCapture(nullptr);
    engine::Log::SetConsoleEnabled(true);
}

void EngineTest::Seconds(float seconds) {
    const float dt = m_Engine->GetTime().FixedFrameDelta();
    // Rounds up: 0.05 s at 0.02 s a frame runs 3 frames.
    Frames(static_cast<long>(std::ceil(seconds / dt)));
}

std::size_t EngineTest::CountLines(std::string_view fragment) const {
    std::size_t n = 0;
    for (const auto& l : m_Log->Lines()) n += l.text.find(fragment) != std::string::npos;
    return n;
}

}  // namespace testing_support
