#pragma once
// The program's access to the process-wide debug log, and the small record
// and forwarder the report screens share. The log manager is made on first
// use, once, even when several threads ask at the same moment.
#include <basekit/DebugLog.h>
#include <platform/framework/String.h>

DebugLogManager* GetDebugLogManager(autocreate_ptr<DebugLogManager>& holder);
DebugLogManager* GetDebugLogManager();

// Two texts kept together.
struct TextPair
{
    CString first;
    CString second;
};

// The text operation of the report views: a wide text, its length and two
// further arguments.
class TextHandler
{
public:
    virtual ~TextHandler() = default;
    virtual int HandleText(const wchar_t* text, int length, int first, int second) = 0;
};

// Hands the text to the object's text operation; 0 for no object.
int CallTextHandler(TextHandler* object, const CString& text, int first, int second);
