// ridgeline-icon SIZE FILE: draws the game's icon SIZE pixels a side into the PNG FILE
// (its folder is made when missing). The build runs it for the installed icons.
#include <filesystem>
#include <iostream>
#include <string>

#include "app/AppIcon.h"
#include "engine/render/PngFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: ridgeline-icon SIZE FILE\n";
        return 2;
    }
    const std::string sizeText = argv[1];
    if (sizeText.empty() || sizeText.size() > 4 ||
        sizeText.find_first_not_of("0123456789") != std::string::npos) {
        std::cerr << "ridgeline-icon: SIZE wants a whole number of pixels, got '" << sizeText
                  << "'\n";
        return 2;
    }
    const int size = std::stoi(sizeText);
    if (size < 16 || size > 1024) {
        std::cerr << "ridgeline-icon: SIZE wants 16..1024 pixels, got " << size << "\n";
        return 2;
    }
    const std::filesystem::path file = argv[2];
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    std::string error;
    if (!rl::writePng(rl::app::drawAppIcon(size), file.string(), error)) {
        std::cerr << "ridgeline-icon: " << file.string() << ": " << error << "\n";
        return 1;
    }
    return 0;
}
