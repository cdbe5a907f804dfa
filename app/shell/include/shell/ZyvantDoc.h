#pragma once
// CZyvantDoc: the program's one document. It switches between the map,
// text and stakeout views and enters the field routines; until those
// screens are built it is the plain document the template needs.
#include <platform/framework/Document.h>

class CZyvantDoc : public CDocument
{
    DECLARE_DYNCREATE(CZyvantDoc)

public:
    CZyvantDoc() = default;
    ~CZyvantDoc() override = default;
    BOOL OnNewDocument() override;
};
