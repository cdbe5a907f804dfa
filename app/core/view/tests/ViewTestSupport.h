#pragma once
// The program started headless in a folder of its own, with its main view,
// and a hand that answers the program's message boxes by key.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <platform/MessageBox.h>
#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <shell/MainFrame.h>
#include <shell/ZyvantApp.h>
#include <shell/ZyvantMessageBox.h>
#include <string>
#include <vector>
#include <view/ZyvantView.h>

// Each box that opens gets the next key (Enter answers the default button,
// Escape the way out); a box with no key left gets Escape and is counted.
class BoxAnswers
{
public:
    static BoxAnswers& Instance()
    {
        static BoxAnswers answers;
        return answers;
    }
    void Start(std::vector<WPARAM> keys)
    {
        keys_ = std::move(keys);
        texts_.clear();
        unexpected_ = 0;
        if (timer_ == 0)
            timer_ = SetTimer(nullptr, 0, 10, &BoxAnswers::Tick);
    }
    void Stop()
    {
        if (timer_ != 0)
            KillTimer(nullptr, timer_);
        timer_ = 0;
    }
    const std::vector<std::wstring>& Texts() const { return texts_; }
    int Unexpected() const { return unexpected_; }

private:
    static void Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        BoxAnswers& self = Instance();
        HWND focus = GetFocus();
        if (focus == nullptr)
            return;
        HWND box = GetParent(focus);
        HWND text = nullptr;
        for (int id : {kMessageBoxWrappedText, kMessageBoxOneLineText})
        {
            HWND candidate = box != nullptr ? GetDlgItem(box, id) : nullptr;
            if (candidate != nullptr && IsWindowVisible(candidate))
                text = candidate;
        }
        if (text == nullptr || box == self.lastBox_)
            return;
        self.lastBox_ = box;
        wchar_t shown[1024] = L"";
        GetWindowTextW(text, shown, 1024);
        self.texts_.push_back(shown);
        WPARAM key = VK_ESCAPE;
        if (!self.keys_.empty())
        {
            key = self.keys_.front();
            self.keys_.erase(self.keys_.begin());
        }
        else
            ++self.unexpected_;
        PostMessageW(focus, WM_KEYDOWN, key, 0);
    }
    std::vector<WPARAM> keys_;
    std::vector<std::wstring> texts_;
    int unexpected_ = 0;
    UINT_PTR timer_ = 0;
    HWND lastBox_ = nullptr;
};

class ViewHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-view-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        std::string runtime = home_ + "/runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override
    {
        BoxAnswers::Instance().Stop();
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
        unsetenv("ZYVANT_HOME");
    }
    std::string home_;
};

// The whole program, started as a user starts it; the test ends it.
class RunningProgram : public ViewHome
{
protected:
    void SetUp() override
    {
        ViewHome::SetUp();
        SetUserInterfaceThread(CurrentThreadId());
        ASSERT_TRUE(app_.InitInstance());
        frame_ = dynamic_cast<CMainFrame*>(app_.m_pMainWnd);
        ASSERT_NE(nullptr, frame_);
        view_ = dynamic_cast<CZyvantView*>(frame_->GetActiveView());
        ASSERT_NE(nullptr, view_);
        BoxAnswers::Instance().Start({});
    }
    void TearDown() override
    {
        if (frame_ != nullptr && IsWindow(frame_->m_hWnd))
        {
            PostMessageW(frame_->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);
            app_.Run();
        }
        else
            app_.ExitInstance();
        ViewHome::TearDown();
    }
    // Runs what a user action would, with the boxes it opens answered.
    template <class F> auto Answering(std::vector<WPARAM> keys, F action)
    {
        BoxAnswers::Instance().Start(std::move(keys));
        return action();
    }
    CZyvantApp app_;
    CMainFrame* frame_ = nullptr;
    CZyvantView* view_ = nullptr;
};
