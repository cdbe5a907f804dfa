// Optional libraries loaded by name: found on the system's search path, or
// missing with one message per caller's flag.
#include "UiTestSupport.h"

#include <platform/DynamicLoader.h>
#include <platform/MessageBox.h>
#include <platform/framework/String.h>
#include <ui/utility/OptionalLibrary.h>

namespace
{
class OptionalLibraryTest : public UiResourcesTest
{
};

TEST_F(OptionalLibraryTest, SystemLibraryLoadsWithoutMessage)
{
    MessageBoxScript boxes;
    void* module = reinterpret_cast<void*>(1);
    int shown = 0;
    EXPECT_TRUE(LoadOptionalLibrary(&module, "libm.so.6", &shown, nullptr, 0, 382));
    EXPECT_NE(module, nullptr);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(boxes.Calls().empty());
    FreeSharedLibrary(module);
}

TEST_F(OptionalLibraryTest, MissingLibraryIsToldOncePerFlag)
{
    MessageBoxScript boxes;
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK);
    void* module = reinterpret_cast<void*>(1);
    int gridShown = 0;
    int setupShown = 0;
    EXPECT_FALSE(LoadOptionalLibrary(&module, "Nosuchgrid.dll", &gridShown, nullptr, 0, 382));
    EXPECT_EQ(module, nullptr);
    EXPECT_FALSE(LoadOptionalLibrary(&module, "Nosuchgrid.dll", &gridShown, nullptr, 1, 382));
    EXPECT_FALSE(LoadOptionalLibrary(&module, "Nosuchsetup.dll", &setupShown, nullptr, 0, 382));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(gridShown, 1);
    EXPECT_EQ(setupShown, 1);
    // The resource text followed directly by the full name.
    CString expected;
    expected.LoadString(382);
    const std::wstring& text = boxes.Calls()[0].text;
    EXPECT_EQ(text.rfind(expected.GetString(), 0), 0u);
    EXPECT_TRUE(text.ends_with(L"/Nosuchgrid.dll"));
    EXPECT_EQ(boxes.Calls()[0].type & MB_ICONEXCLAMATION, static_cast<UINT>(MB_ICONEXCLAMATION));
}
} // namespace
