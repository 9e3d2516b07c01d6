// Opening font files with FreeType, the same on every platform; only how a family is found
// (FontLibrary.cpp) differs.
#include "engine/ui/internal/FontFace.h"
#include "engine/ui/FontLibrary.h"

namespace engine {

// Drops spaces alone and keeps case and other characters, so "DejaVu Sans" in BoldItalic becomes
// "DejaVuSans-BoldOblique.ttf". Italic styles are spelled "Oblique", and a packaged file named
// otherwise is not found by FindSystemFontFile.
std::string FontLibrary::PackagedFileName(std::string_view family, FontStyle style) {
    std::string file;
    for (char c : family)
        if (c != ' ') file += c;
    switch (style) {
        case FontStyle::Regular:
            break;
        case FontStyle::Bold:
            file += "-Bold";
            break;
        case FontStyle::Italic:
            file += "-Oblique";
            break;
        case FontStyle::BoldItalic:
            file += "-BoldOblique";
            break;
    }
    return file + ".ttf";
}

// The lookup's error is passed on unchanged, since it already names the family and style.
Result<std::unique_ptr<Font>> FontLibrary::LoadSystemFont(std::string_view family,
                                                          FontStyle style) const {
    Result<std::string> path = FindSystemFontFile(family, style);
    if (!path) return path.GetError();
    return LoadFontFile(path.Value());
}

Result<std::unique_ptr<Font>> FontLibrary::LoadFontFile(const std::string& path) const {
    auto face = std::make_shared<Font::Face>();
    // The face shares ownership of the FreeType library, which must still be alive whenever the
    // face is used, even after this FontLibrary is gone.
    face->library = FreeType();
    if (FT_Error error = FT_New_Face(face->library->library, path.c_str(), 0, &face->face)) {
        // A failed open leaves no face to release, so the handle is null before the shared Face is
        // destroyed on return.
        face->face = nullptr;
        return Error{"fonts: cannot open font file '" + path + "': " + FreeTypeErrorText(error)};
    }
    return Checked(std::move(face), path);
}

Result<std::unique_ptr<Font>> FontLibrary::LoadFontBytes(std::string bytes,
                                                         const std::string& where) const {
    auto face = std::make_shared<Font::Face>();
    face->library = FreeType();
    // Moved in before its address is taken: data() must point into the string the Face owns, and
    // that string must not change afterwards.
    face->bytes = std::move(bytes);  // FreeType reads from it as long as the face lives
    if (FT_Error error = FT_New_Memory_Face(
            face->library->library, reinterpret_cast<const FT_Byte*>(face->bytes.data()),
            static_cast<FT_Long>(face->bytes.size()), 0, &face->face)) {
        face->face = nullptr;
        return Error{"fonts: cannot open font file '" + where + "': " + FreeTypeErrorText(error)};
    }
    return Checked(std::move(face), where);
}

Result<std::unique_ptr<Font>> FontLibrary::Checked(std::shared_ptr<Font::Face> face,
                                                   const std::string& path) const {
    // Metrics are kept in ems, so a face without outlines or with zero units per em cannot serve.
    if (!FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0) {
        return Error{"fonts: font file '" + path + "' holds no scalable outlines"};
    }
    // Glyphs are looked up by char32_t code point, which needs the Unicode map selected; FreeType
    // reports an error when the face has none.
    if (FT_Select_Charmap(face->face, FT_ENCODING_UNICODE) != 0) {
        return Error{"fonts: font file '" + path + "' has no Unicode character map"};
    }
    return std::unique_ptr<Font>(new Font(std::move(face), path));
}

}  // namespace engine
