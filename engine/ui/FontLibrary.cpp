/*
 * Finds the file for a family and style on systems with fontconfig, and owns the FreeType library
 * that opened fonts share. Create starts FreeType at once, while the fontconfig configuration is
 * loaded by the first lookup that the packaged folder cannot answer and is then kept in Handles
 * for later ones. A lookup builds a pattern, takes fontconfig's closest match and accepts it after
 * checking family, weight and slant itself, because a match alone does not mean the requested font
 * exists.
 */
#include "engine/ui/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <unistd.h>

#include "engine/core/Reflection.h"
#include "engine/ui/internal/FontFace.h"
#include "engine/ui/UiEnumNames.h"

namespace engine {

struct FontLibrary::Handles {
    std::shared_ptr<FreeTypeLibrary> freeType;
    FcConfig* config = nullptr;
    // The configuration is null if no lookup needed fontconfig. The FreeType library is merely
    // released here, so fonts still holding it keep it alive.
    ~Handles() {
        if (config) FcConfigDestroy(config);
    }
};

namespace {

bool WantsBold(FontStyle s) {
    return s == FontStyle::Bold || s == FontStyle::BoldItalic;
}
bool WantsItalic(FontStyle s) {
    return s == FontStyle::Italic || s == FontStyle::BoldItalic;
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// A font can list several family names, so each is tried until the index runs out. Sizes are
// compared first because strncasecmp looks at a prefix: without that, "DejaVu Sans" would accept
// "DejaVu Sans Mono".
bool HasFamily(FcPattern* match, std::string_view family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        const std::string_view candidate(reinterpret_cast<const char*>(name));
        if (candidate.size() == family.size() &&
            strncasecmp(candidate.data(), family.data(), family.size()) == 0) {
            return true;
        }
    }
    return false;
}

std::string FirstFamily(FcPattern* match) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) != FcResultMatch) return "none";
    return reinterpret_cast<const char*>(name);
}

}  // namespace

FontLibrary::FontLibrary(std::unique_ptr<Handles> handles) : _handles(std::move(handles)) {}
// Defined here, where Handles is complete, because unique_ptr needs the full type to delete it.
FontLibrary::~FontLibrary() = default;

Result<std::unique_ptr<FontLibrary>> FontLibrary::Create() {
    auto handles = std::make_unique<Handles>();
    handles->freeType = std::make_shared<FreeTypeLibrary>();
    if (FT_Error error = FT_Init_FreeType(&handles->freeType->library)) {
        handles->freeType->library = nullptr;
        return Error{"fonts: cannot start FreeType: " + FreeTypeErrorText(error)};
    }
    return std::unique_ptr<FontLibrary>(new FontLibrary(std::move(handles)));
}

bool FontLibrary::UsedFontconfig() const {
    return _handles->config != nullptr;
}

Result<std::string> FontLibrary::FindSystemFontFile(std::string_view family,
                                                    FontStyle style) const {
    const std::string wanted = "font '" + std::string(family) + "' (" + EnumToWords(style) + ")";
    // Rejected before the packaged lookup, which would otherwise test a bare ".ttf" or
    // "-Bold.ttf".
    if (family.empty()) return Error{"fonts: no family name given"};
#ifdef CRANEHOUSE_FONT_DIR
    std::string packaged = std::string(CRANEHOUSE_FONT_DIR) + "/" + PackagedFileName(family, style);
    // A packaged family lacking this particular style's file falls through to fontconfig.
    if (access(packaged.c_str(), R_OK) == 0) return packaged;
#endif
    // A failed load leaves the pointer null, so the next lookup tries again.
    if (!_handles->config) {
        _handles->config = FcInitLoadConfigAndFonts();
        if (!_handles->config)
            return Error{"fonts: cannot load the fontconfig configuration (is fontconfig set up?)"};
    }
    Pattern pattern(FcPatternCreate());
    const std::string familyText(family);
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(familyText.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        WantsBold(style) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT,
                        WantsItalic(style) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied. The configuration's rules may
    // add other families to the pattern, so the result is compared with the caller's name and not
    // with the pattern.
    FcConfigSubstitute(_handles->config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(_handles->config, pattern.get(), &result));
    if (!match) return Error{"fonts: no installed font at all matches " + wanted};
    // fontconfig always offers its closest font; a different family is not what was asked.
    if (!HasFamily(match.get(), family)) {
        return Error{"fonts: " + wanted + " is not installed (closest is '" +
                     FirstFamily(match.get()) + "')"};
    }
    // These defaults stand when the match states no weight or slant, which makes it count as
    // Regular.
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
    // Demibold and heavier count as bold, and any slant but roman as italic, so an oblique face
    // satisfies Italic. The test works both ways: a bold face is refused for Regular.
    if (WantsBold(style) != (weight >= FC_WEIGHT_DEMIBOLD) ||
        WantsItalic(style) != (slant != FC_SLANT_ROMAN)) {
        return Error{"fonts: " + wanted + " is not installed in that style"};
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return Error{"fonts: fontconfig gave no file for " + wanted};
    }
    // The text belongs to the match pattern, so it is copied before the pattern is destroyed.
    return std::string(reinterpret_cast<const char*>(file));
}

std::shared_ptr<FreeTypeLibrary> FontLibrary::FreeType() const {
    return _handles->freeType;
}

}  // namespace engine
