#include "DevcoreTestSupport.h"

#include <devcore/ports/Com232Port.h>
#include <devcore/ports/VirtualPortPairs.h>
#include <platform/PseudoTerminalPairs.h>

namespace
{
const VirtualPortControl* NoDriver(const String&)
{
    return nullptr;
}

int Refuse(const char*, const char*)
{
    return 0;
}

const VirtualPortControl* DriverWithoutDeleteAll(const String&)
{
    static VirtualPortControl control;
    control.CreatePair = &Refuse;
    return &control;
}

String Folder()
{
    return String(L"/opt/vspd/");
}
} // namespace

TEST(VirtualPortPairsTest, NMEAPairJoinsTwoPortsBackToBack)
{
    ErrorTextCapture errors;
    ASSERT_EQ(CreateVirtualPortPairForNMEALogging(String(L"COM98"), Folder()), 0);
    // Made again: the old pair is deleted first, so one pair remains.
    ASSERT_EQ(CreateVirtualPortPairForNMEALogging(String(L"COM98"), Folder()), 0);
    EXPECT_EQ(ListPseudoTerminalPairPorts().size(), 2u);
    EXPECT_TRUE(IsPortInUse(97));
    EXPECT_TRUE(IsPortInUse(98));

    Com232Port out;
    Com232Port in;
    ASSERT_EQ(out.SetSettings(String(L"97,115200,None,8,1")), 0);
    ASSERT_EQ(in.SetSettings(String(L"98,115200,None,8,1")), 0);
    ASSERT_EQ(out.Open(nullptr), 0);
    ASSERT_EQ(in.Open(nullptr), 0);
    const std::string sentence = "$GPGGA,1*00\r\n";
    ASSERT_EQ(out.Send(sentence.data(), static_cast<unsigned>(sentence.size()), 1000, nullptr), 0);
    char buffer[64] = {};
    ASSERT_EQ(in.ReceiveUntilTimeout(buffer, static_cast<unsigned>(sentence.size()), 2000, 200, nullptr), 0);
    EXPECT_EQ(std::string(buffer, in.GetReadCount()), sentence);
    out.Close();
    in.Close();

    EXPECT_EQ(DeleteAllPairs(Folder()), 0);
    EXPECT_FALSE(IsPortInUse(97));
    EXPECT_EQ(DeleteVirtualPortPairForNMEALogging(Folder()), 30);
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E30 DeletePairFn Failed"));
}

TEST(VirtualPortPairsTest, MissingOrRefusingDrivers)
{
    ErrorTextCapture errors;
    const VirtualPortControlLoader before = SetVirtualPortControlLoader(&NoDriver);
    EXPECT_EQ(DeleteVirtualPortPair(String(L"COM97"), Folder()), 370);
    EXPECT_EQ(CreateVirtualPortPair(String(L"COM97"), String(L"COM98"), Folder()), 370);
    EXPECT_EQ(DeleteAllPairs(Folder()), 370);

    SetVirtualPortControlLoader(&DriverWithoutDeleteAll);
    EXPECT_EQ(DeleteAllPairs(Folder()), 371);
    EXPECT_EQ(DeleteVirtualPortPair(String(L"COM97"), Folder()), 371);
    EXPECT_EQ(CreateVirtualPortPair(String(L"COM97"), String(L"COM98"), Folder()), 30);
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E30 CreatePairFn Failed"));
    SetVirtualPortControlLoader(before);
}
