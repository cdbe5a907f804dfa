#include <cmath>
#include <geoshift/lib3d/utilities/ObservableValue.h>
#include <gtest/gtest.h>

using namespace Korvane::Lib3D;
using Korvane::Lib3D::Utilities::WideText;

namespace
{

struct Probe : ValueObserver
{
    explicit Probe(int* deaths = nullptr) : deaths(deaths) {}
    ~Probe() override
    {
        if (deaths != nullptr)
            ++*deaths;
    }
    void Update() override { ++updates; }
    int updates = 0;
    int* deaths;
};

// Changes the value it watches from inside its own Update.
struct Echo : ValueObserver
{
    explicit Echo(ObservableInt& value) : value(value) {}
    void Update() override
    {
        ++updates;
        value.Set(value.Get() + 1, false);
    }
    ObservableInt& value;
    int updates = 0;
};

} // namespace

TEST(Lib3DObservableTest, SetNotifiesOnlyOnChangeWhenAsked)
{
    ObservableVec3 scale(Vec3{1, 1, 1});
    auto* probe = new Probe;
    scale.AttachQuietly(probe, true);
    EXPECT_EQ(probe->updates, 0);
    scale.Set({1, 1, 1}, true);
    EXPECT_EQ(probe->updates, 0);
    scale.Set({1, 1, 1}, false);
    EXPECT_EQ(probe->updates, 1);
    scale.Set({2, 1, 1}, true);
    EXPECT_EQ(probe->updates, 2);
    EXPECT_EQ(scale.Get().x, 2.0);
    // A stored NaN never equals, so it always notifies; -0.0 equals 0.0.
    scale.Set({NoData, 0, 0}, true);
    scale.Set({NoData, 0, 0}, true);
    EXPECT_EQ(probe->updates, 4);
    scale.Set({NoData, -0.0, 0}, true);
    EXPECT_EQ(probe->updates, 5);
    ObservableVec2 pair(Vec2{0.0, 1.0});
    auto* pairProbe = new Probe;
    pair.AttachQuietly(pairProbe, true);
    pair.Set({-0.0, 1.0}, true);
    EXPECT_EQ(pairProbe->updates, 0);

    ObservableText name(WideText(L"geoid"));
    auto* textProbe = new Probe;
    name.Attach(textProbe); // immediate notification
    EXPECT_EQ(textProbe->updates, 1);
    name.Set(WideText(L"GEOID"), true); // case counts
    EXPECT_EQ(textProbe->updates, 2);
    EXPECT_TRUE(name.Get() == WideText(L"GEOID"));
}

TEST(Lib3DObservableTest, ObserverIsNotCalledAgainInsideItsOwnUpdate)
{
    ObservableInt value(0);
    auto* echo = new Echo(value);
    auto* other = new Probe;
    value.AttachQuietly(echo, true);
    value.AttachQuietly(other, true);
    value.Set(10, false);
    EXPECT_EQ(echo->updates, 1);
    EXPECT_EQ(value.Get(), 11);
    EXPECT_EQ(other->updates, 2); // hears both the set and the echo's change
}

TEST(Lib3DObservableTest, OwnershipFollowsTheWatchedValues)
{
    int deaths = 0;
    auto first = std::make_unique<ObservableFlag>(uint8_t(0));
    auto second = std::make_unique<ObservableFlag>(uint8_t(1));
    auto* shared = new Probe(&deaths);
    first->Attach(shared);
    second->Attach(shared);
    EXPECT_EQ(shared->Watched().Count(), 2);
    first.reset();
    EXPECT_EQ(deaths, 0); // still watches the second value
    EXPECT_EQ(shared->Watched().Count(), 1);
    second.reset();
    EXPECT_EQ(deaths, 1);

    // Detach alone never destroys.
    ObservableColour colour(Colour{253, 255, 254, 255});
    auto* detached = new Probe(&deaths);
    colour.Attach(detached);
    colour.Detach(detached);
    EXPECT_EQ(colour.Observers().Count(), 0);
    EXPECT_EQ(detached->Watched().Count(), 0);
    colour.Detach(detached); // not attached: nothing
    delete detached;
    EXPECT_EQ(deaths, 2);

    // Destroying an observer leaves each watched value one observer fewer,
    // including a value it was attached to twice.
    ObservableShort3 orientation;
    ObservableMat4 transform;
    auto* keep = new Probe;
    auto* gone = new Probe;
    orientation.Attach(keep);
    orientation.Attach(gone);
    orientation.Attach(gone);
    transform.AttachQuietly(gone, false);
    EXPECT_EQ(gone->updates, 3);
    delete gone;
    EXPECT_EQ(orientation.Observers().Count(), 1);
    EXPECT_EQ(orientation.Observers()[0], keep);
    EXPECT_EQ(transform.Observers().Count(), 0);
}

TEST(Lib3DObservableTest, CopyKeepsTheValueWithoutObservers)
{
    ObservableText original(WideText(L"code"));
    original.Attach(new Probe);
    ObservableText copy(original);
    EXPECT_TRUE(copy.Get() == WideText(L"code"));
    EXPECT_EQ(copy.Observers().Count(), 0);
    EXPECT_NE(copy.Get().Data(), original.Get().Data());
}
