#include "WideCharClass.h"

#include <clocale>
#include <locale.h>

namespace
{
locale_t UnicodeLocale()
{
    // C.UTF-8 classifies the whole of Unicode; without it the current locale
    // is the best that is left.
    static locale_t locale = []
    {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (!l)
            l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(0));
        return l;
    }();
    return locale;
}
} // namespace

namespace WideCharClass
{
bool IsSpace(wchar_t c)
{
    locale_t l = UnicodeLocale();
    return l ? iswspace_l(static_cast<wint_t>(c), l) != 0 : iswspace(static_cast<wint_t>(c)) != 0;
}

bool IsAlpha(wchar_t c)
{
    locale_t l = UnicodeLocale();
    return l ? iswalpha_l(static_cast<wint_t>(c), l) != 0 : iswalpha(static_cast<wint_t>(c)) != 0;
}

wchar_t ToUpper(wchar_t c)
{
    locale_t l = UnicodeLocale();
    return static_cast<wchar_t>(l ? towupper_l(static_cast<wint_t>(c), l) : towupper(static_cast<wint_t>(c)));
}

wchar_t ToLower(wchar_t c)
{
    locale_t l = UnicodeLocale();
    return static_cast<wchar_t>(l ? towlower_l(static_cast<wint_t>(c), l) : towlower(static_cast<wint_t>(c)));
}
} // namespace WideCharClass
