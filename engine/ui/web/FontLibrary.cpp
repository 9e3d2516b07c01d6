// The browser has no fontconfig: the web build packs the game's fonts under /fonts, named
// after their family without spaces and their style ("/fonts/DejaVuSans-Bold.ttf").
#include "engine/ui/FontLibrary.h"

#include <sys/stat.h>

#include "engine/ui/internal/FontFace.h"

namespace engine {

struct FontLibrary::Handles {
    // Each Font::Face holds a reference to the same FreeTypeLibrary, so FreeType shuts down when
    // the last holder lets go, not necessarily when this library object is destroyed.
    std::shared_ptr<FreeTypeLibrary> freeType;
};

FontLibrary::FontLibrary(std::unique_ptr<Handles> handles) : _handles(std::move(handles)) {}
FontLibrary::~FontLibrary() = default;

Result<std::unique_ptr<FontLibrary>> FontLibrary::Create() {
    auto handles = std::make_unique<Handles>();
    handles->freeType = std::make_shared<FreeTypeLibrary>();
    if (FT_Error error = FT_Init_FreeType(&handles->freeType->library)) {
        // Reset to null because `handles` is dropped on this return: the FreeTypeLibrary
        // destructor would otherwise hand FT_Done_FreeType a library that never started.
        handles->freeType->library = nullptr;
        return Error{"fonts: cannot start FreeType: " + FreeTypeErrorText(error)};
    }
    return std::unique_ptr<FontLibrary>(new FontLibrary(std::move(handles)));
}

Result<std::string> FontLibrary::FindSystemFontFile(std::string_view family,
                                                    FontStyle style) const {
    if (family.empty()) return Error{"fonts: no family name given"};
    const std::string file = "/fonts/" + PackagedFileName(family, style);
    struct stat info {};
    // The lookup ends with a presence check only. The file is not opened here, so a packed but
    // unreadable font still yields its path.
    if (stat(file.c_str(), &info) != 0)
        return Error{"fonts: font '" + std::string(family) + "' is not packed with the game (" +
                     file + ")"};
    return file;
}

bool FontLibrary::UsedFontconfig() const {
    return false;
}

std::shared_ptr<FreeTypeLibrary> FontLibrary::FreeType() const {
    return _handles->freeType;
}

}  // namespace engine
