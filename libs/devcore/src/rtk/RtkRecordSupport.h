#pragma once

// Pieces shared by the base-station and caster records and their lists: the
// 8-bit form of a wide field, the stored password field, writing a record's
// line into a caller's buffer, the lines of a whole list and merging a record
// into a list that may hold it already.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <devcore/rtk/RtkBase.h>
#include <string>
#include <vector>

struct RtkRecordSupport
{
    // The 8-bit text of a wide field, empty when it has none.
    static std::string Narrow(const String& text)
    {
        const char* s = text.c_char_str();
        return s != nullptr ? std::string(s) : std::string();
    }

    // The password stored in field i, opened when it was sealed. Read whole, as a
    // sealed password is far longer than the password itself.
    static std::string PasswordField(const std::vector<std::string>& fields, size_t i)
    {
        return RtkRecordText::OpenPassword(RtkRecordText::Field(fields, i, std::string::npos))
            .substr(0, RTK_TEXT_FIELD_MAX);
    }

    // Formats record's line (selected or not) into buffer; on failure the buffer
    // is left empty and the failure returned.
    template <class Record> static ErrorID WriteLine(Record& record, char* buffer, int size, bool selected)
    {
        if (buffer == nullptr || size <= 0)
            return ErrorString(20);
        std::string line;
        const ErrorID r = record.FormatLine(selected, line);
        if (r != 0)
        {
            buffer[0] = '\0';
            return r;
        }
        RtkRecordText::CopyOut(line, buffer, size);
        return 0;
    }

    // Adds record to list, made the selected one when selected; a record the
    // list cannot take is deleted and nullptr returned.
    template <class Record, class List> static Record* AddRecord(List& list, Record* record, bool selected)
    {
        if (!list.Add(record))
        {
            delete record;
            return nullptr;
        }
        if (selected)
            list.Select(record);
        return record;
    }

    // Appends the line of every record of list to content, the selected one
    // marked; after each record, then(record) may append lines of its own.
    // False when a line cannot be formatted or then fails.
    template <class Record, class List, class Then>
    static bool AppendLines(List& list, std::string& content, Then then)
    {
        const int selected = list.SelectedIndex();
        const int count = list.Count();
        for (int i = 0; i < count; ++i)
        {
            Record* record = static_cast<Record*>(list.Get(i));
            if (record == nullptr)
                continue;
            std::string line;
            if (record->FormatLine(i == selected, line) != 0)
                return false;
            content += line;
            if (!then(*record))
                return false;
        }
        return true;
    }

    template <class Record, class List> static bool AppendLines(List& list, std::string& content)
    {
        return AppendLines<Record>(list, content, [](Record&) { return true; });
    }

    // Adds record to list, or, when same(*existing) holds for a record already in
    // it, gives that one record's content while keeping the label, user name and
    // password it had: keep(existing, label, user, password) puts them back. The
    // merged or added record is returned; record itself is deleted when it is not
    // kept, and nullptr returned when it cannot be added.
    template <class Record, class List, class Same, class Keep>
    static Record* MergeRecord(List& list, Record* record, Same same, Keep keep)
    {
        const int count = list.Count();
        for (int i = 0; i < count; ++i)
        {
            Record* existing = static_cast<Record*>(list.Get(i));
            if (existing != nullptr && same(*existing))
                return MergeInto(existing, record, keep);
        }
        return AddRecord(list, record, false);
    }

    // Gives existing the content of record, keeping the label, user name and
    // password it had (keep puts them back); record is deleted.
    template <class Record, class Keep> static Record* MergeInto(Record* existing, Record* record, Keep keep)
    {
        char label[RTK_TEXT_FIELD_MAX + 1];
        char user[RTK_TEXT_FIELD_MAX + 1];
        char password[RTK_TEXT_FIELD_MAX + 1];
        existing->GetLabel(label, sizeof label);
        existing->GetUserName(user, sizeof user);
        existing->GetPassword(password, sizeof password);
        existing->Copy(*record);
        keep(*existing, label, user, password);
        delete record;
        return existing;
    }
};
