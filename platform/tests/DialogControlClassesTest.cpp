// A dialog made from a template finds the standard control classes without
// the caller registering them first (each test runs in its own process, so
// nothing else has registered them here).
#include <gtest/gtest.h>
#include <platform/Window.h>
#include <platform/framework/DialogManager.h>
#include <platform/framework/DialogTemplate.h>

namespace
{
INT_PTR PlainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}
} // namespace

TEST(DialogControlClasses, TemplateControlsAreCreatedWithoutPriorRegistration)
{
    DialogTemplate t;
    t.style = WS_POPUP;
    t.cx = 120;
    t.cy = 60;
    const struct
    {
        const wchar_t* cls;
        unsigned id;
    } controls[] = {{WC_BUTTON, 10}, {WC_EDIT, 11}, {WC_STATIC, 12}, {WC_COMBOBOX, 13}, {WC_LISTBOX, 14}};
    for (const auto& c : controls)
    {
        DialogItemTemplate item;
        item.className = c.cls;
        item.id = c.id;
        item.style = WS_CHILD | WS_VISIBLE;
        item.cx = 40;
        item.cy = 12;
        t.items.push_back(item);
    }
    HWND dialog = CreateDialogIndirectParamW(nullptr, &t, nullptr, &PlainDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    for (const auto& c : controls)
        EXPECT_NE(GetDlgItem(dialog, static_cast<int>(c.id)), nullptr) << c.id;
    DestroyWindow(dialog);
}
