#pragma once
// FreeType handles shared by FontLibrary and Font.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <memory>
#include <string>

#include "engine/ui/Font.h"

namespace engine {

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    ~FreeTypeLibrary() {
        if (library) FT_Done_FreeType(library);
    }
};

// A face keeps its library alive: fonts may outlive the FontLibrary that opened them.
struct Font::Face {
    std::shared_ptr<FreeTypeLibrary> library;
    FT_Face face = nullptr;
    std::string bytes;  // the file, when the face was opened from memory
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

inline std::string FreeTypeErrorText(FT_Error error) {
    const char* text = FT_Error_String(error);
    return text ? std::string(text) : "FreeType error " + std::to_string(error);
}

}  // namespace engine
