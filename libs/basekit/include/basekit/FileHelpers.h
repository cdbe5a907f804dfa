// Helpers on path texts held in caller buffers, file copy, and the open and close
// hooks of files that are being saved.
//
// A separator is either the backslash or "/"; no function here looks at a volume or a
// drive. Paths reach the file system with each backslash taken as "/".
//
// The functions without a buffer size write a result no longer than the input plus
// what they append, into a buffer the caller sized for that. Where the text comes from
// outside (files, settings, the user), use the forms that take the size of the output
// buffer (in characters, terminator included): a result that does not fit is not
// written, and the output is left empty (the path unchanged for SetExtension).
#pragma once

#include <cstddef>
#include <cstdio>

extern "C"
{
    // Hook that opens a file being saved; called with (path, mode).
    typedef FILE* (*RepositoryOpenFunction)(char const* path, char const* mode);
    // Hook that closes a file being saved; called with (file, path).
    typedef int (*RepositoryCloseFunction)(FILE* file, char const* path);

    // out = the text after the last "." anywhere in path, and 1; 0 with out empty when
    // path has no "." or that text is longer than maxlen (maxlen -1: no limit).
    int get_fileext(char const* path, char* out, int maxlen);
    // out = the text after the last separator (all of path without one); returns out.
    char* get_filenm(char const* path, char* out);
    wchar_t* get_filenm_w(wchar_t const* path, wchar_t* out);
    // get_filenm, cut at its last "." when it has one; returns out.
    char* get_file_no_ext(char const* path, char* out);
    // out = path up to and including its last separator, and 1; 0 with out empty when
    // there is no separator or that part is longer than maxlen characters.
    int get_directory(char const* path, char* out, unsigned int maxlen);
    // out = path up to and including its last separator, or empty; returns out.
    wchar_t* get_directory_w(wchar_t const* path, wchar_t* out);
    // 1 when the file-name part of path is a valid 8.3 name (an empty one counts).
    int CheckDOSFileName(char const* path);
    // Replaces the extension of the file-name part of path by ext, or appends "." and
    // ext when it has none.
    void SetExtension(char* path, char const* ext);
    // out = path with its extension (and dot) replaced by newext, which carries its own
    // dot. 0 with out empty for an empty path, else 1.
    int make_filenm_with_new_ext(char* out, char const* path, char const* newext);
    // Cleans a file name in place: trailing white space removed; the characters
    // " * / : < > ? \ | become "_", and so does every "." but the last. With nameonly
    // not 0 only the part after the last separator is cleaned. 0 when nothing is left.
    int make_valid_filenm(char* name, int nameonly);
    // Copies source to destination through a temporary file beside it, which replaces
    // the destination only when the whole copy was written; on failure the destination
    // is untouched. 0 when both name one file, or on any failure; else 1.
    int copy_file(char const* source, char const* destination);
    // Opens path with mode through open, or with the standard library when open is null.
    FILE* repository_fopen(char const* path, char const* mode, RepositoryOpenFunction open);
    // Closes file through close, or with the standard library when close is null.
    int repository_fclose(FILE* file, char const* path, RepositoryCloseFunction close);
    int repository_begin_save(void);
    int repository_end_save(int value);
}

// Bounded forms; outSize is the size of out (or path) in characters.
char* get_filenm(char const* path, char* out, size_t outSize);
wchar_t* get_filenm_w(wchar_t const* path, wchar_t* out, size_t outSize);
char* get_file_no_ext(char const* path, char* out, size_t outSize);
wchar_t* get_directory_w(wchar_t const* path, wchar_t* out, size_t outSize);
// 0 and path unchanged when the result does not fit in pathSize; else 1.
int SetExtension(char* path, size_t pathSize, char const* ext);
// 0 with out empty for an empty path or a result that does not fit; else 1.
int make_filenm_with_new_ext(char* out, size_t outSize, char const* path, char const* newext);
