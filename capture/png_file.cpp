/*
 * Moves 8-bit RGB pictures between memory and PNG files through libpng's simplified png_image
 * interface. Each function zeroes a png_image and sets its version, then has libpng encode or
 * decode. On failure it puts the name or path and libpng's message, or for a failed stream write
 * the system's reason, into error, and returns false. writePng takes rows bottom first; readPng
 * and writePngFile use rows top first.
 */
#include "capture/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstring>

bool writePng(std::FILE* stream, const std::string& name, const unsigned char* rgbBottomUp,
              int width, int height, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A negative row stride tells libpng the rows run bottom first.
    const png_int_32 rowStride = -static_cast<png_int_32>(width * 3);
    // Encoded in memory and written here, so that a failed write is told
    // with the system's reason; libpng's own writer only says "Write Error".
    std::vector<unsigned char> encoded(PNG_IMAGE_PNG_SIZE_MAX(image));
    // size goes in as the buffer's capacity and comes back as the encoded length, which is the
    // count fwrite must match.
    png_alloc_size_t size = encoded.size();
    if (png_image_write_to_memory(&image, encoded.data(), &size, 0, rgbBottomUp, rowStride,
                                  nullptr) == 0) {
        error = "cannot write " + name + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    if (std::fwrite(encoded.data(), 1, size, stream) != size) {
        error = "cannot write " + name + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool readPng(const std::string& path, RgbPicture& picture, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        error = path + ": " + image.message;
        return false;
    }
    // Set after begin_read and before PNG_IMAGE_SIZE: libpng converts whatever the file holds to
    // this format, and the buffer size (width * height * 3) is derived from it.
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    // Background that partly transparent pixels are blended onto when the alpha channel is
    // dropped.
    const png_color black{0, 0, 0};
    // A row stride of 0 means rows of width * 3 bytes, top first, matching RgbPicture.
    if (png_image_finish_read(&image, &black, picture.rgb.data(), 0, nullptr) == 0) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool writePngFile(const std::string& path, const RgbPicture& picture, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    // Stride 0: picture.rgb is read as height rows of width * 3 bytes, top first, so it must hold
    // at least that many bytes.
    if (png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) == 0) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}
