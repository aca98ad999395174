/*
 * Checks that the version name and code handed to the game come from the application service
 * installed at the time of the call.
 */
#include <gtest/gtest.h>

#include "FakeServices.hpp"
#include "foundation/services/AppInfo.hpp"
#include "platform/Application.hpp"
#include "platform/BuildInfo.hpp"
#include "support/EngineFixture.hpp"

namespace {

class StoreBuild : public platform::NullApplication {
public:
    std::string Version() override { return "2.3.1"; }
    int VersionCode() override { return 20301; }
};

using AppInfoTest = testing_support::EngineTest;

TEST_F(AppInfoTest, VersionComesFromTheApplicationService) {
    EXPECT_EQ(AppInfo::GetVersionCode(), platform::kVersionCode);  // the desktop build's own
    // The same getter must answer differently after the swap, so a code remembered from the first
    // call would fail here.
    foundation_test::Install<StoreBuild>(E(), &platform::Platform::application);
    EXPECT_EQ(AppInfo::GetVersionCode(), 20301);
    EXPECT_EQ(AppInfo::GetVersion(), "2.3.1");
}

}  // namespace
