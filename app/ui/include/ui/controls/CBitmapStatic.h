#pragma once
// A static that shows a picture from a ".bmp" file beside the file it is
// named after.
#include <platform/framework/Controls.h>
#include <platform/framework/String.h>

class CBitmapStatic : public CStatic
{
public:
    // The picture file for name: its folder and base name with ".bmp".
    // missing tells that no such file exists, same that it is the file the
    // static shows now. 1 when the file exists.
    int ResolveBitmapPath(const CString& name, CString* path, int* missing, int* same) const;

    // The picture file the static shows; empty for none.
    CString m_strBitmapPath;
};
