#pragma once

// Point-id (and code) aliases: pairs of an alias and its replacement, both upper case, kept in
// insertion order, and the small text file that stores them ("ALIAS|REPLACEMENT" lines, plus
// the "is_store_pt|<n>" option and the "f2f_filer|<text>" line). Used for "pidaliases.ini",
// a job's ".peq" file and "sdms.ini".

#include <basekit/Errors.h>
#include <string>
#include <vector>

struct PointIdAlias
{
    std::string m_Alias;
    std::string m_Replacement;
};

class PointIdAliasList
{
public:
    // Appends an upper-case pair; false (nothing added) when either text is empty.
    bool Add(const std::string& alias, const std::string& replacement);
    // Position of the first pair whose alias (and replacement, when given) matches without
    // regard to case; -1 when none or for an empty text.
    int Find(const std::string& alias) const;
    int FindPair(const std::string& alias, const std::string& replacement) const;
    void Replace(int index, const std::string& alias, const std::string& replacement);
    void Remove(int index);
    const std::vector<PointIdAlias>& Pairs() const { return m_Pairs; }
    void Clear() { m_Pairs.clear(); }

    // mode 0: an alias already in the list is not added again; mode 1: neither a pair nor its
    // reverse is added twice. A missing file gives an empty list.
    void Load(const std::string& path, int* isStorePt, std::string* f2fFiler, int mode);
    // Writes through a temporary file and a rename; an error when the file cannot be written.
    ErrorID Save(const std::string& path, const int* isStorePt, const std::string* f2fFiler) const;

private:
    std::vector<PointIdAlias> m_Pairs;
};
