#pragma once

// KeywordRecordReader: reads records of "keyword: value" lines from a text
// stream into a table of targets, as the YUMA almanac format lays them out.
//
// Each line is cut at the first separator; a line where the comment character
// or the end of the line comes first is skipped. Keyword and value are
// trimmed, the keyword is compared exactly with every entry of the table, and
// the value is parsed by the entry's kind into its target. A record ends when
// every keyword of the table has been found, or at the line that brings a
// keyword of the table a second time: that line is left to begin the next
// record, so a record with a missing line never runs into the next one. No
// line after a complete record is consumed.

#include <basekit/SatelliteVisibility.h>
#include <cstdio>
#include <string>
#include <vector>

class KeywordRecordReader
{
public:
    static constexpr int kLineSize = 1024;

    KeywordRecordReader(char separator, char comment);
    ~KeywordRecordReader();
    KeywordRecordReader(const KeywordRecordReader&) = delete;
    KeywordRecordReader& operator=(const KeywordRecordReader&) = delete;

    // Adds an entry: kind AlmanacField::Integer or Integer2 (decimal, 32-bit),
    // Float (stored as float), Double, or Character (the value's first
    // character). The target must outlive the reader.
    void AddKeyword(const char* keyword, int kind, void* target);

    // Reads the next record from the stream and returns the number of distinct
    // keywords found in it (the table's size for a complete record). A value
    // that cannot be parsed stores 0 and does not count as found.
    int ReadRecord(FILE* stream);

    // Clears the found flags of every entry.
    void ClearFoundFlags();

    // True once the stream has ended and no line is held back.
    bool AtEnd() const { return m_atEnd && !m_heldLine; }
    // Number of lines consumed so far, and the line on which the last record's
    // first keyword stood (0 when it found none).
    int LineNumber() const { return m_lineNumber; }
    int RecordLine() const { return m_recordLine; }
    int KeywordCount() const { return static_cast<int>(m_entries.size()); }
    // The first keyword of the table not found in the last record, or null.
    const char* FirstMissingKeyword() const;

private:
    bool nextLine(FILE* stream, std::string& line);
    bool parseValue(AlmanacField& entry, const std::string& value) const;

    char m_separator;
    char m_comment;
    std::vector<AlmanacField> m_entries;
    std::string m_held; // a line that begins the next record
    bool m_heldLine = false;
    bool m_atEnd = false;
    int m_lineNumber = 0;
    int m_recordLine = 0;
};
