#pragma once

// The archived records of the photo and image library: CIMLib (one image), CSIMLib (three texts with
// their values) and ImageFileEntry (two texts of a matched library line). Both archived records are
// created by class name and written in the framework's archive encoding, field by field in a fixed
// order (schema 1).

#include <cstdint>
#include <platform/framework/File.h>
#include <platform/framework/RuntimeClass.h>
#include <platform/framework/String.h>

class CIMLib : public CObject
{
    DECLARE_SERIAL(CIMLib)

public:
    CIMLib() = default;
    ~CIMLib() override = default;
    void Serialize(CArchive& ar) override;

    CString name;
    double first = 0.0;
    double second = 0.0;
    double third = 0.0;
    double fourth = 0.0; // not archived
    int64_t stamp = 0;
    int32_t number = 0;
};

class CSIMLib : public CObject
{
    DECLARE_SERIAL(CSIMLib)

public:
    CSIMLib() = default;
    ~CSIMLib() override = default;
    void Serialize(CArchive& ar) override;

    CString text1;
    CString text2;
    CString text3;
    int64_t stamp = 0;
    double first = 0.0;
    double second = 0.0;
    double third = 0.0;
    int32_t number1 = 0;
    int32_t number2 = 0;
};

class ImageFileEntry
{
public:
    ImageFileEntry() = default;
    virtual ~ImageFileEntry() = default;

    CString first;
    CString second;
};
