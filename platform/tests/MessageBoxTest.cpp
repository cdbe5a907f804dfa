// The system message box: buttons, default and Escape answers per type,
// the owner disabled while it is up, scripted answers, refusal off the
// user-interface thread and of unknown codes, and its picture.
#include "GdiTestSupport.h"

#include <memory>
#include <platform/MessageBox.h>
#include <platform/Resources.h>
#include <platform/Sync.h>
#include <platform/controls/CommonControls.h>
#include <platform/framework/WinApp.h>
#include <platform/harness/ScreenHarness.h>
#include <thread>

namespace
{
struct TypeCase
{
    UINT type;
    std::vector<int> buttons;
    int focused;      // the default button, which has the focus
    int escapeResult; // 0: Escape leaves the box open
};

const std::vector<TypeCase> kTypes = {
    {MB_OK, {IDOK}, IDOK, IDOK},
    {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, IDABORT, 0},
    {MB_YESNOCANCEL | MB_DEFBUTTON2, {IDYES, IDNO, IDCANCEL}, IDNO, IDCANCEL},
    {MB_YESNO | MB_ICONEXCLAMATION, {IDYES, IDNO}, IDYES, 0},
    {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, {IDYES, IDNO}, IDNO, 0},
    {MB_RETRYCANCEL | MB_ICONHAND, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
    {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, IDCONTINUE, IDCANCEL},
    // A default beyond the last button falls back to the first.
    {MB_OKCANCEL | MB_DEFBUTTON4, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
};

TEST(MessageBoxTest, ButtonsDefaultAndEscapePerType)
{
    for (const auto& c : kTypes)
    {
        SCOPED_TRACE(c.type);
        ScreenHarness harness;
        bool escapeKeptOpen = false;
        harness
            .Then(
                [&](ScreenHarness& h)
                {
                    for (int id :
                         {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDTRYAGAIN, IDCONTINUE})
                    {
                        bool expected = std::find(c.buttons.begin(), c.buttons.end(), id) != c.buttons.end();
                        EXPECT_EQ(h.Control(id) != nullptr && h.IsVisible(id), expected) << id;
                    }
                    EXPECT_TRUE(h.HasFocus(c.focused));
                    EXPECT_EQ(h.Text(IDC_MESSAGEBOX_TEXT), L"Store the point?");
                    h.PressKey(VK_ESCAPE);
                })
            .Then(
                [&](ScreenHarness& h)
                {
                    // Only reached while the box is still open.
                    escapeKeptOpen = true;
                    h.Click(c.buttons.back());
                });
        UINT type = c.type;
        INT_PTR result = harness.RunModal(
            [type] { return static_cast<INT_PTR>(MessageBoxW(nullptr, L"Store the point?", L"Job", type)); });
        EXPECT_FALSE(harness.Unfinished());
        if (c.escapeResult)
        {
            EXPECT_EQ(result, c.escapeResult);
            EXPECT_FALSE(escapeKeptOpen);
        }
        else
        {
            EXPECT_TRUE(escapeKeptOpen);
            EXPECT_EQ(result, c.buttons.back());
        }
        ASSERT_EQ(harness.MessageBoxes().Calls().size(), 1u);
        const MessageBoxCall& call = harness.MessageBoxes().Calls()[0];
        EXPECT_TRUE(call.shown);
        EXPECT_EQ(call.caption, L"Job");
        EXPECT_EQ(call.result, result);
        EXPECT_EQ(GetActiveWindow(), nullptr);
    }
}

TEST(MessageBoxTest, OwnerIsDisabledWhileShownAndEnterPressesTheDefault)
{
    ScreenHarness harness;
    HWND owner = CreateWindowExW(0, WC_STATIC, L"Main", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    HWND child = CreateWindowExW(0, WC_STATIC, L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, owner, nullptr,
                                 nullptr, nullptr);
    bool ownerWasEnabled = true;
    std::wstring caption;
    harness.Then(
        [&](ScreenHarness& h)
        {
            ownerWasEnabled = IsWindowEnabled(owner) != FALSE;
            EXPECT_EQ(GetWindow(h.Screen(), GW_OWNER), owner);
            caption = std::wstring(64, L'\0');
            caption.resize(static_cast<std::size_t>(GetWindowTextW(h.Screen(), caption.data(), 64)));
            h.PressKey(VK_RETURN);
        });
    // A control given as owner stands for its screen; no caption shows "Error".
    INT_PTR result = harness.RunModal(
        [&] {
            return static_cast<INT_PTR>(MessageBoxW(child, L"Overwrite?", nullptr, MB_YESNO | MB_DEFBUTTON2));
        });
    EXPECT_EQ(result, IDNO);
    EXPECT_FALSE(ownerWasEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(caption, L"Error");
    DestroyWindow(owner);
}

TEST(MessageBoxTest, ScriptAnswersInOrderAndRecordsWithoutShowing)
{
    RegisterControlClasses();
    MessageBoxScript script;
    script.Answer(IDNO).Answer(IDRETRY);
    EXPECT_EQ(MessageBoxW(nullptr, L"First", L"A", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, L"Second", L"B", MB_RETRYCANCEL), IDRETRY);
    // Out of answers: the default button, counted as unanswered.
    EXPECT_EQ(MessageBoxW(nullptr, L"Third", L"C", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    {
        // A nested script answers while it exists; the outer one is back after.
        MessageBoxScript inner;
        inner.Answer(IDOK);
        EXPECT_EQ(MessageBoxW(nullptr, L"Inner", nullptr, MB_OK), IDOK);
        EXPECT_EQ(inner.Calls().size(), 1u);
    }
    EXPECT_EQ(MessageBoxW(nullptr, L"Fourth", L"D", MB_OK), IDOK);
    {
        // Scripts that end out of order leave the right one answering.
        auto older = std::make_unique<MessageBoxScript>();
        MessageBoxScript newer;
        older.reset();
        newer.Answer(IDNO);
        EXPECT_EQ(MessageBoxW(nullptr, L"q", nullptr, MB_YESNO), IDNO);
    }
    script.Answer(IDYES);
    EXPECT_EQ(MessageBoxW(nullptr, L"Fifth", L"E", MB_YESNO), IDYES);
    ASSERT_EQ(script.Calls().size(), 5u);
    EXPECT_EQ(script.Calls()[0].text, L"First");
    EXPECT_EQ(script.Calls()[1].type, MB_RETRYCANCEL);
    EXPECT_EQ(script.Calls()[2].caption, L"C");
    EXPECT_FALSE(script.Calls()[2].shown);
    EXPECT_EQ(script.Unanswered(), 2u);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST(MessageBoxTest, RefusesUnknownCodesAndCallsOffTheUserInterfaceThread)
{
    MessageBoxScript script;
    script.Answer(IDOK);
    EXPECT_EQ(MessageBoxW(nullptr, L"x", L"y", 0x7), 0);
    EXPECT_EQ(MessageBoxW(nullptr, L"x", L"y", MB_OK | 0x50), 0);
    int fromWorker = -1;
    std::thread worker([&] { fromWorker = MessageBoxW(nullptr, L"From a worker", L"Worker", MB_OK); });
    worker.join();
    EXPECT_EQ(fromWorker, 0);
    // None of them reached the script or showed a window.
    EXPECT_TRUE(script.Calls().empty());
    EXPECT_EQ(script.PendingAnswers(), 1u);

    // A thread that declared itself the user-interface thread may show boxes;
    // the main thread then may not.
    uint32_t before = 0;
    int declared = -1;
    std::thread ui(
        [&]
        {
            before = SetUserInterfaceThread(CurrentThreadId());
            MessageBoxScript own;
            own.Answer(IDYES);
            declared = MessageBoxW(nullptr, L"q", L"t", MB_YESNO);
        });
    ui.join();
    EXPECT_EQ(declared, IDYES);
    EXPECT_EQ(MessageBoxW(nullptr, L"x", L"y", MB_OK), 0);
    SetUserInterfaceThread(before);
    EXPECT_EQ(MessageBoxW(nullptr, L"x", L"y", MB_OK), IDOK);
}

TEST(MessageBoxTest, FrameworkBoxUsesTheApplicationNameAndResourceText)
{
    CWinApp app(L"Zyvant");
    ResourceText texts[] = {{4001, L"Cannot open the job."}};
    HINSTANCE module = RegisterResourceModule(texts, 1);
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    MessageBoxScript script;
    script.Answer(IDOK).Answer(IDOK);
    EXPECT_EQ(AfxMessageBox(4001, MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(AfxMessageBox(4002), IDOK);
    ASSERT_EQ(script.Calls().size(), 2u);
    EXPECT_EQ(script.Calls()[0].text, L"Cannot open the job.");
    EXPECT_EQ(script.Calls()[0].caption, L"Zyvant");
    EXPECT_EQ(script.Calls()[0].type, MB_ICONEXCLAMATION);
    // A missing text is said so rather than shown as an empty box.
    EXPECT_NE(script.Calls()[1].text.find(L"4002"), std::wstring::npos);
    AfxSetResourceHandle(previous);
    UnregisterResourceModule(module);
}

TEST(UiGolden, MessageBoxWithIconAndWrappedText)
{
    ScreenHarness harness;
    harness.Then(
        [&](ScreenHarness& h)
        {
            HBITMAP picture = h.Render();
            ASSERT_NE(picture, nullptr);
            ExpectMatchesGolden(picture, "message_box_exclamation");
            DeleteObject(picture);
            h.Click(IDNO);
        });
    INT_PTR result = harness.RunModal(
        []
        {
            return static_cast<INT_PTR>(
                MessageBoxW(nullptr,
                            L"Cannot load zyvres.dll!\nPlease reinstall the software. "
                            L"The program stops now unless you go on without it.",
                            L"Zyvant", MB_YESNO | MB_ICONEXCLAMATION));
        });
    EXPECT_EQ(result, IDNO);
}
} // namespace
