// Downloads through the status window against a loopback server.
#include "../../../platform/tests/LoopbackHttpServer.h"
#include "ShellTestSupport.h"

#include <platform/MessageBox.h>
#include <platform/ResourcesModule.h>
#include <platform/Sync.h>
#include <platform/controls/CommonControls.h>
#include <platform/framework/WinApp.h>
#include <shell/UrlDownloader.h>
#include <ui/status/DialogStatusReport.h>

using Download = ShellHome;

TEST_F(Download, ArrivesWholeOrReportsWhy)
{
    HINSTANCE module = LoadResourceModule("zyvres.dll");
    ASSERT_NE(nullptr, module);
    AfxSetResourceHandle(module);
    InstallResourceDialogFinder();
    RegisterControlClasses();
    SetUserInterfaceThread(CurrentThreadId());
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 480, 800, nullptr, nullptr));
    LoopbackHttpServer server;
    {
        UrlDownloader downloader(&owner);
        std::string target = home_ + "/file.bin";
        std::wstring url = L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/file";
        EXPECT_EQ(S_OK, downloader.Download(url.c_str(), std::wstring(target.begin(), target.end()).c_str()));
        std::ifstream in(target, std::ios::binary);
        EXPECT_EQ(LoopbackHttpServer::FileBody(), std::string(std::istreambuf_iterator<char>(in), {}));

        std::string missing = home_ + "/missing.bin";
        url = L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/missing";
        EXPECT_NE(S_OK,
                  downloader.Download(url.c_str(), std::wstring(missing.begin(), missing.end()).c_str()));
        EXPECT_FALSE(std::filesystem::exists(missing));
    }
    owner.DestroyWindow();
    AfxSetResourceHandle(nullptr);
    UnregisterResourceModule(module);
}

TEST(InternetProbe, SaysWhenTheCheckIsNotAvailable)
{
    EXPECT_EQ(0, QXPingInternet(nullptr, false, 0, nullptr));
    EXPECT_NE(0, g_errors->GetLastErrorCode());
    g_errors->FlushErrors();
}
