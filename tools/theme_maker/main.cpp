// theme_maker <theme list> <package folder>: writes the explore themes, their catalogue and their
// UI-text sheet into the package; a list that breaks a rule fails with the line and writes nothing.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/theme_maker/theme_list.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: theme_maker <theme list> <package folder>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "theme_maker: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto themes = el::tools::ParseThemeList(text.str(), &error);
    if (!themes) {
        std::cerr << "theme_maker: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    if (!el::tools::WriteThemes(*themes, argv[2], &error)) {
        std::cerr << "theme_maker: " << error << "\n";
        return 1;
    }
    std::cout << "theme_maker: " << themes->size() << " themes written\n";
    return 0;
}
