#pragma once
#include <string>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A label: text laid out in its rect with an installed font, found by family and style (or a
// font set directly). Lays out again only when the text, the settings, the rect or the screen
// scale changed.
class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    void Reflect(FieldVisitor& v) override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    const std::string& FontFamily() const { return _fontFamily; }
    void SetFontFamily(std::string family);
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);
    // A font to use instead of looking one up by family.
    void SetFont(Font* font);
    // The font drawn with: the one set, or the family's; nullptr when it cannot be found.
    Font* ResolvedFont();

    // Layout settings; the colour is the graphic's.
    const TextSettings& Settings() const { return _settings; }
    // Fails, changing nothing, for values ValidateTextSettings rejects.
    Result<void> SetSettings(const TextSettings& settings);
    float FontSize() const { return _settings.fontSize; }
    Result<void> SetFontSize(float size);
    void SetAlignment(Alignment alignment);

    // At the font size: the width without wrapping, the height wrapped at the rect's width.
    float PreferredWidth();
    float PreferredHeight();

    void Populate(UiMeshSink& sink, float pixelsPerUnit) override;

private:
    std::string _text;
    std::string _fontFamily = "DejaVu Sans";
    FontStyle _fontStyle = FontStyle::Regular;
    TextSettings _settings;
    Ref<Font> _font;
    Ref<Font> _systemFont;  // found by family and style; cleared when either changes

    TextLayout _layout;
    UiMesh _mesh;
    bool _dirty = true;
    Rect _laidRect;
    float _laidScale = 0;
    const Font* _laidFont = nullptr;
    uint64_t _laidAtlasVersion = 0;
    bool _reportedFont = false, _reportedSettings = false;
};

}  // namespace engine
