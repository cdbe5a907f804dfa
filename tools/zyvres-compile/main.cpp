// zyvres-compile: turns a resource text into a resource module file.
//
//   zyvres-compile <source.txt> <output>
//
// Exits 0 on success; on failure prints "<file>:<line>: <reason>" to
// standard error and exits 1, leaving any earlier output file untouched.
#include <cstdio>
#include <platform/ResourcesCompiler.h>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: zyvres-compile <source.txt> <output>\n");
        return 2;
    }
    std::string error;
    if (!CompileResourceFile(argv[1], argv[2], error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
