#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/ui/Font.h"

namespace engine {

struct FreeTypeLibrary;

enum class FontStyle { Regular, Bold, Italic, BoldItalic };

// Finds fonts installed on the system and opens font files (through FreeType). A family is
// first looked for by file name in the packaged fonts' folder (PackagedFileName); only a family
// not found there starts fontconfig, whose set-up is a large part of a cold start. One per
// world; fonts it makes may outlive it.
class FontLibrary {
public:
    static Result<std::unique_ptr<FontLibrary>> Create();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The file name of a packaged font: the family without spaces and the style's suffix
    // ("DejaVuSans-Bold.ttf").
    static std::string PackagedFileName(std::string_view family, FontStyle style);
    // Whether fontconfig has been set up (a family was not among the packaged fonts).
    bool UsedFontconfig() const;

    // The file of an installed font of exactly that family (case aside) and style. A family
    // that is not installed is an error, not a silent stand-in.
    Result<std::string> FindSystemFontFile(std::string_view family, FontStyle style) const;
    Result<std::unique_ptr<Font>> LoadSystemFont(std::string_view family,
                                                 FontStyle style = FontStyle::Regular) const;
    Result<std::unique_ptr<Font>> LoadFontFile(const std::string& path) const;
    // A font file's bytes (from an asset storage); `where` names them in messages and as the
    // font's path.
    Result<std::unique_ptr<Font>> LoadFontBytes(std::string bytes, const std::string& where) const;

private:
    // The platform file's FreeType library; fonts share it and may outlive this.
    std::shared_ptr<FreeTypeLibrary> FreeType() const;
    struct Handles;
    explicit FontLibrary(std::unique_ptr<Handles> handles);
    // A font of an opened face that has what texts need.
    Result<std::unique_ptr<Font>> Checked(std::shared_ptr<Font::Face> face,
                                          const std::string& path) const;
    std::unique_ptr<Handles> _handles;
};

}  // namespace engine
