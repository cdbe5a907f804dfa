#pragma once
// Resource texts by id.
//
// A resource module is a table of user-interface texts keyed by a numeric id,
// registered at run time (the main program registers its language module at
// start-up; tests register their own). A module is named by an opaque handle;
// LoadStringW reads one text with the contract of the hand-held's call of that
// name. Registration and look-up may run on any thread.

#include <cstddef>

typedef void* HINSTANCE;

struct ResourceText
{
    unsigned id;
    const wchar_t* text;
};

// A new module holding copies of the count texts (a later text with the same id
// replaces an earlier one). Never null.
HINSTANCE RegisterResourceModule(const ResourceText* texts, std::size_t count);

// Adds or replaces one text of a registered module; false for an unknown module
// or a null text.
bool SetResourceText(HINSTANCE module, unsigned id, const wchar_t* text);

// Removes a module; its handle is unknown afterwards. False when it was not
// registered.
bool UnregisterResourceModule(HINSTANCE module);

// Copies text id of module into buffer (at most buffer_size - 1 characters and a
// terminating zero) and returns the number of characters copied. Returns 0 and
// writes nothing but the zero when the module or the id is unknown, and 0 when
// buffer is null or buffer_size is below 1.
int LoadStringW(HINSTANCE module, unsigned id, wchar_t* buffer, int buffer_size);
