// Images from outside (map tiles, photos): PNG, JPEG and BMP decoding.
#include "FuzzSupport.h"

#include <platform/GdiImage.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RasterImage image;
    DecodeImage(data, size, image);
    DecodeBmp(data, size, image);
    DecodePngLibpng(data, size, image);
    DecodeJpegLibjpeg(data, size, image);
    return 0;
}
