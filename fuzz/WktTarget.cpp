// Well-known text and PRJ files: the generic parser and the coordinate
// system reader.
#include "FuzzSupport.h"

#include <basekit/WKTParser.h>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/engine/WKT.h>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    WKTParser parser;
    parser.ParseTree(text.c_str());
    ProjectionParameters parameters;
    std::string name;
    Geoshift::ParseWKT(text.c_str(), parameters, &name);
    return 0;
}
