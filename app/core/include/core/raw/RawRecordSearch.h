#pragma once

// Finding a text in the raw editor's rows, field by field: the note line, the first and second
// point id and the description of each record, as the search scope asks, case-insensitively and,
// when asked, as a whole word only.

#include <string>
#include <vector>

class RawRecord;

// Scopes: 0 descriptions, 1 note lines, 2 point ids, 3 everything. Steps: 0 note line, 1 first
// point id, 2 second point id, 3 description. False when the scope does not search that field or
// the record has none.
bool GetSearchField(const RawRecord* record, int step, int scope, std::string& field);

// The position of the text in the field at or after offset + 1, blind to case; with wholeWord a
// match counts only between characters that are not letters or digits. -1 when none.
int FindInField(const std::string& field, const std::string& text, int offset, bool wholeWord);

// What a search remembers between one Find next and the next.
struct RawSearchState
{
    int m_Row = 0;
    int m_Step = 0;
    int m_MatchStep = -1;
    int m_Offset = -1;
    bool m_Found = false;
};

// Searches the rows (a header row holds the same record as the row after it) from the state's
// row towards the end (direction 1) or the start (0). True with the state at the match; false at
// the end of the list, the state then set to start again from the first (or last) row.
bool FindNextInRows(const std::vector<const RawRecord*>& rows, RawSearchState& state, const std::string& text,
                    int scope, int direction, bool wholeWord);
