// drape_embed_icon NAME ICON.png OUT.cpp: the program's name and icon as a
// C++ source (shell/program_identity.h), made at build time from the menu
// icon, so that the program carries its icon without reading any file when
// it runs. Any PNG libpng reads will do; it is stored as 8-bit RGBA.

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s NAME ICON.png OUT.cpp\n", argv[0]);
        return 2;
    }
    const char* name = argv[1];
    const char* iconPath = argv[2];
    const char* outPath = argv[3];

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, iconPath) == 0) {
        std::fprintf(stderr, "drape_embed_icon: %s: %s\n", iconPath, image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "drape_embed_icon: %s: %s\n", iconPath, image.message);
        png_image_free(&image);
        return 1;
    }

    std::string source = "// Made by drape_embed_icon from " + std::string(iconPath) + "; not to be edited.\n"
                         "#include \"shell/program_identity.h\"\n\n"
                         "const char programName[] = \"" + name + "\";\n\n"
                         "namespace {\n"
                         "const unsigned char iconPixels[] = {";
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        char value[32];
        std::snprintf(value, sizeof value, "%s%u,", i % 16 == 0 ? "\n    " : " ", rgba[i]);
        source += value;
    }
    source += "\n};\n}  // namespace\n\n"
              "const PlatformIcon programIcon = {" + std::to_string(image.width) + ", " +
              std::to_string(image.height) + ", iconPixels};\n";

    std::FILE* out = std::fopen(outPath, "w");
    if (out == nullptr || std::fputs(source.c_str(), out) == EOF || std::fclose(out) != 0) {
        std::fprintf(stderr, "drape_embed_icon: cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}
