// Gesture functions bound once, refused as a whole when one is missing, and
// the physics-engine record bound and released.
#include <cstring>
#include <gtest/gtest.h>
#include <platform/SystemError.h>
#include <ui/core/GestureSupport.h>

namespace
{
GestureFunctions WithoutExtraArguments()
{
    GestureFunctions f = SystemGestureFunctions();
    f.getGestureExtraArguments = nullptr;
    return f;
}

TEST(GestureSupportTest, OneMissingFunctionTurnsGesturesOffForGood)
{
    GestureBinding partial(&WithoutExtraArguments);
    GESTUREINFO info{};
    info.cbSize = 48;
    ::SetLastError(0);
    EXPECT_FALSE(partial.GetInfo(nullptr, &info));
    EXPECT_EQ(::GetLastError(), kErrorCallNotImplemented);
    EXPECT_EQ(partial.State(), 2);
    EXPECT_FALSE(partial.Probe());
    EXPECT_EQ(partial.Lookups(), 1); // never looked up again

    GestureBinding full;
    EXPECT_TRUE(full.Probe());
    EXPECT_TRUE(full.Probe());
    EXPECT_EQ(full.State(), 1);
    EXPECT_EQ(full.Lookups(), 1);
    EXPECT_TRUE(ProbeGestureApi());
}

TEST(GestureSupportTest, PhysicsEngineRecordIsTaggedWhileBound)
{
    PhysicsEngineRecord record;
    BindPhysicsEngine(&record, nullptr); // no such library here
    EXPECT_EQ(std::memcmp(record.tag, "RWHP", 4), 0);
    EXPECT_EQ(record.createPhysicsEngine, nullptr);
    EXPECT_FALSE(ReleasePhysicsEngine(&record)); // nothing to free
    EXPECT_EQ(std::memcmp(record.tag, "EERF", 4), 0);
    EXPECT_EQ(record.module, nullptr);
    EXPECT_EQ(std::memcmp(ProgramPhysicsEngine().tag, "RWHP", 4), 0);
}
} // namespace
