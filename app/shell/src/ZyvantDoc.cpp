#include <shell/ZyvantDoc.h>

IMPLEMENT_DYNCREATE(CZyvantDoc, CDocument)

BOOL CZyvantDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}
