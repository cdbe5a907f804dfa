#include <cerrno>
#include <gtest/gtest.h>
#include <platform/BluetoothStack.h>

// On a machine without an adapter the system stack says so and every call
// fails cleanly; the port layer then reports "no device" as it should.
TEST(SystemBluetoothStack, WithoutAnAdapterEveryCallFailsCleanly)
{
    SystemBluetoothStack stack;
    int status = -1;
    ASSERT_TRUE(stack.GetHardwareStatus(status));
    if (status != 1)
        GTEST_SKIP() << "this machine has a Bluetooth adapter";
    EXPECT_EQ(stack.Startup(), 0);
    std::vector<BluetoothInquiryResult> devices{{1, "stale"}};
    EXPECT_EQ(stack.Inquiry(devices), ENODEV);
    EXPECT_TRUE(devices.empty());
    std::vector<uint8_t> answer{1, 2, 3};
    EXPECT_EQ(stack.ServiceSearch(0x0011223344556677ull, 0x1101, 4, 4, answer), ENODEV);
    EXPECT_TRUE(answer.empty());
    EXPECT_FALSE(stack.SetPIN(0x001122334455ull, "1234"));

    int error = 0;
    const unsigned socket = stack.CreateRfcommSocket(error);
    if (socket == BluetoothStack::kInvalidSocket)
    {
        // No Bluetooth in this kernel at all.
        EXPECT_NE(error, 0);
    }
    else
    {
        EXPECT_EQ(stack.SetSocketPIN(socket, ""), 0);
        EXPECT_EQ(stack.Connect(socket, 0x001122334455ull, 1), ENODEV);
        EXPECT_EQ(stack.CloseSocket(socket), 0);
    }
    stack.Cleanup();
}

TEST(SystemBluetoothStack, IsTheStackInUseUntilATestInstallsAnother)
{
    ScriptedBluetoothStack scripted;
    EXPECT_NE(dynamic_cast<SystemBluetoothStack*>(&GetBluetoothStack()), nullptr);
    SetBluetoothStack(&scripted);
    EXPECT_EQ(&GetBluetoothStack(), &scripted);
    SetBluetoothStack(nullptr);
    EXPECT_NE(dynamic_cast<SystemBluetoothStack*>(&GetBluetoothStack()), nullptr);
}
