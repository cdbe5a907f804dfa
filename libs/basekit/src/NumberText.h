// Recognition of plain decimal number texts, shared by the string classes.
#pragma once

// True when text is, after optional leading white space, a plain decimal
// number: sign, digits and, when allowFraction is set, an optional "." with
// digits and an optional exponent.
bool IsDecimalText(const wchar_t* text, bool allowFraction);
