// zyvres-compile: turns a resource text into a resource module file.
//
//   zyvres-compile <source.txt> <output> [--program <program module>]
//
// With --program the source is a translation of the program module: a text
// whose printf conversions differ from the program module's text of the same
// id is refused.
//
// Exits 0 on success; on failure prints "<file>:<line>: <reason>" to
// standard error and exits 1, leaving any earlier output file untouched.
#include <cstdio>
#include <platform/ResourcesCompiler.h>
#include <string>

int main(int argc, char** argv)
{
    std::string program;
    if (argc == 5 && std::string(argv[3]) == "--program")
        program = argv[4];
    else if (argc != 3)
    {
        std::fprintf(stderr, "usage: zyvres-compile <source.txt> <output> [--program <program module>]\n");
        return 2;
    }
    std::string error;
    if (!CompileResourceFile(argv[1], argv[2], error, program))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
