// In-place label editing of the list view: how an edit begins, ends,
// is refused or cancelled, and what the parent is told.
#include "ControlTestSupport.h"

#include <optional>
#include <platform/controls/Edit.h>
#include <platform/controls/ListView.h>
#include <platform/framework/Controls.h>

namespace
{
constexpr int kList = 60;

struct LabelLog
{
    bool refuseBegin = false;
    LRESULT endAnswer = TRUE;
    std::vector<std::optional<std::wstring>> ended; // null: cancelled
    int begun = 0;
    HWND editorAtBegin = nullptr;
};

class ListViewLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterControlClasses();
        list = spy.Create(WC_LISTVIEW, L"", LVS_REPORT | LVS_EDITLABELS, kList, 0, 0, 200, 120);
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.cx = 120;
        col.pszText = const_cast<LPWSTR>(L"Folder");
        SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
        for (const wchar_t* name : {L"Data", L"Roads"})
        {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = 99;
            item.pszText = const_cast<LPWSTR>(name);
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        spy.hook = [this](UINT message, WPARAM, LPARAM lParam, bool* handled) -> LRESULT
        {
            if (message != WM_NOTIFY)
                return 0;
            const auto* nm = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
            if (nm->hdr.code == LVN_BEGINLABELEDITW)
            {
                ++log.begun;
                log.editorAtBegin = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0));
                *handled = true;
                return log.refuseBegin ? TRUE : FALSE;
            }
            if (nm->hdr.code == LVN_ENDLABELEDITW)
            {
                if (nm->item.pszText)
                    log.ended.emplace_back(nm->item.pszText);
                else
                    log.ended.emplace_back(std::nullopt);
                *handled = true;
                return log.endAnswer;
            }
            return 0;
        };
    }
    std::wstring ItemText(int i)
    {
        wchar_t buffer[64] = {};
        LVITEMW item{};
        item.pszText = buffer;
        item.cchTextMax = 64;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    HWND Edit(int i)
    {
        return reinterpret_cast<HWND>(SendMessageW(list, LVM_EDITLABELW, static_cast<WPARAM>(i), 0));
    }

    SpyParent spy;
    LabelLog log;
    HWND list = nullptr;
};

TEST_F(ListViewLabelTest, EndingAppliesOnlyWhatTheParentAccepts)
{
    struct Case
    {
        const char* what;
        int endKey; // 0: the editor loses the focus
        LRESULT answer;
        std::optional<std::wstring> told;
        std::wstring after;
    } cases[] = {
        {"Enter, accepted", VK_RETURN, TRUE, L"Data2", L"Data2"},
        {"Enter, refused", VK_RETURN, FALSE, L"Data2", L"Data"},
        {"Escape", VK_ESCAPE, TRUE, std::nullopt, L"Data"},
        {"focus moves away", 0, TRUE, L"Data2", L"Data2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        LVITEMW reset{};
        reset.pszText = const_cast<LPWSTR>(L"Data");
        SendMessageW(list, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&reset));
        log.ended.clear();
        log.endAnswer = c.answer;
        HWND editor = Edit(0);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(log.editorAtBegin, editor);
        EXPECT_EQ(GetFocus(), editor);
        EXPECT_EQ(TextOf(editor), L"Data");
        TypeText(editor, L"2"); // the whole text was selected: typing replaces it
        SendMessageW(editor, EM_SETSEL, 0, -1);
        SendMessageW(editor, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(L"Data2"));
        if (c.endKey)
            PressKey(editor, c.endKey);
        else
            SetFocus(spy.hwnd());
        EXPECT_FALSE(IsWindow(editor));
        EXPECT_EQ(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0), 0);
        ASSERT_EQ(log.ended.size(), 1u);
        EXPECT_EQ(log.ended[0], c.told);
        EXPECT_EQ(ItemText(0), c.after);
    }
}

TEST_F(ListViewLabelTest, RefusedBeginsMissingItemsAndDeletionCancel)
{
    log.refuseBegin = true;
    EXPECT_EQ(Edit(1), nullptr);
    EXPECT_EQ(log.begun, 1);
    EXPECT_EQ(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0), 0);
    log.refuseBegin = false;
    EXPECT_EQ(Edit(7), nullptr);
    EXPECT_EQ(log.begun, 1);

    HWND editor = Edit(1);
    ASSERT_NE(editor, nullptr);
    SendMessageW(list, LVM_DELETEITEM, 1, 0);
    EXPECT_FALSE(IsWindow(editor));
    ASSERT_EQ(log.ended.size(), 1u);
    EXPECT_EQ(log.ended[0], std::nullopt);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 1);

    // The framework object names the editor while it is open.
    CListCtrl wrapper;
    ASSERT_TRUE(wrapper.Attach(list));
    CEdit* edit = wrapper.EditLabel(0);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(wrapper.GetEditControl(), edit);
    edit->SendMessage(EM_LIMITTEXT, 50);
    EXPECT_EQ(edit->GetLimitText(), 50u);
    PressKey(edit->GetSafeHwnd(), VK_ESCAPE);
    EXPECT_EQ(wrapper.GetEditControl(), nullptr);
    wrapper.Detach();
}
} // namespace
