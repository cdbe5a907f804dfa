// DynamicLoader: shared libraries loaded by name while the program runs.
//
// Callers name a library as the hand-held did ("Gridcalc.dll"); the one place
// that turns such a name into the name of a shared library here is
// SharedLibraryFileName. A library is looked for first by its plain name (the
// dynamic linker's search rules, or the path as given) and then in the folder of
// the running program.
#pragma once

#include <string>

// "Name.dll" (any letter case) becomes "libname.so", "libName.dll" becomes
// "libname.so"; a folder in front is kept. Names without ".dll" are returned
// unchanged.
std::string SharedLibraryFileName(const std::string& name);

// The folder of the running program, without a trailing separator; empty when
// it cannot be found.
std::string LoaderProgramFolder();

// Loads the library (name in UTF-8, mapped through SharedLibraryFileName).
// Null when it is found in neither place or cannot be loaded.
void* LoadSharedLibrary(const std::string& name);

// The address of an exported symbol; null when the handle is null or the
// symbol is absent.
void* FindSharedLibrarySymbol(void* handle, const std::string& symbol);

// Unloads a library loaded by LoadSharedLibrary; false for a null handle or
// when the system refuses.
bool FreeSharedLibrary(void* handle);
