#pragma once

// Small routines of the main program: point descriptions rewritten while points
// are imported from text, upper-casing, the atmospheric correction of electronic
// distance measurement, and the entry points of a hand-held's built-in sensor,
// which is not supported here.
//
// Texts are narrow, terminated and changed in place unless said otherwise; a null
// text changes nothing.

extern "C"
{
    // Upper-cases every character of text (ASCII letters only, as in the C locale).
    void make_upper(char* text);

    // Recognises a description that begins with code, separator and, when given,
    // suffix (compared without regard to letter case), and rebuilds it into out with
    // outSeparator: out = code [outSeparator suffix] [outSeparator rest], where rest
    // is what follows the key in the description (at most length minus the key's
    // length characters, at most 255, without a leading separator character). On a
    // match *matched becomes 1; otherwise out and *matched are left alone, and so
    // they are when code, separator and suffix together exceed 255 characters. out
    // must hold 511 characters plus twice outSeparator and a terminator.
    void prepare_description_imp_pts(const char* code, const char* separator, const char* suffix,
                                     const char* description, char* out, const char* outSeparator, int length,
                                     int* matched);

    // Puts prefix before text when the joined text is shorter than size (the size
    // of the text's buffer, terminator included); otherwise leaves text alone.
    void addon_description_imp_pts(char* text, int size, const char* prefix);

    // With mode 1, removes the first character of text; other modes change nothing.
    void reduce_description_imp_pts_first_chars(char* text, int mode);

    // With normalize set, commas and tabs become spaces and leading and trailing
    // white space (space, tab, carriage return, line feed) is removed. Then each run
    // of spaces becomes one space. Returns text.
    char* reduce_description_imp_pts(char* text, int normalize);

    // The atmospheric (first velocity) correction of an electronic distance
    // measurement, in parts per million, for the temperature in degrees Celsius, the
    // pressure in hectopascals and the relative humidity in percent; the water
    // vapour pressure comes from the Magnus formula.
    double CalculatePPM_Lib(double temperature, double pressure, double humidity);

    // The built-in sensor of one hand-held: not present here. Init answers 0 (no
    // sensor), Deinit does nothing, and the declination calls answer 0.
    int Do_JSSensor_Init(void* callback, int a, int b, int c);
    void Do_JSSensor_Deinit(void);
    int Do_JSSensor_GetDeclinationAngle(double* angle);
    int Do_JSSensor_SetDeclinationAngle(double angle);
}
