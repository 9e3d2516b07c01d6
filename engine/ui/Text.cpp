/*
 * Turns a label's string, font and settings into glyph quads and passes them to the mesh sink.
 * Setters store a value, raise _dirty and call SetDirty; the layout work waits for Populate, which
 * resolves the font, checks the settings and lays out again only when an input differs from the
 * last run. The preferred-size queries share the same TextLayout, but measuring replaces only its
 * decoded text and lines, so the quads kept for Populate survive. A missing font or rejected
 * settings draw nothing and are logged once, not on each draw.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextEffect.h"
#include "engine/ui/UiEnumNames.h"
#include "engine/ui/UiNames.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Text::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    Field(v, "text", _text);
    Field(v, "fontFamily", _fontFamily);
    Field(v, "fontStyle", _fontStyle);
    Field(v, "fontSize", _settings.fontSize);
    Field(v, "alignment", _settings.alignment);
    Field(v, "horizontalOverflow", _settings.horizontalOverflow);
    Field(v, "verticalOverflow", _settings.verticalOverflow);
    Field(v, "lineSpacing", _settings.lineSpacing);
    Field(v, "bestFit", _settings.bestFit);
    Field(v, "minSize", _settings.minSize);
    Field(v, "maxSize", _settings.maxSize);
    // Fields are written here without passing through the setters, so the layout is marked stale
    // by hand and the settings are not validated until Populate.
    _dirty = true;
    SetDirty();
}

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _dirty = true;
    SetDirty();
}

void Text::SetFontFamily(std::string family) {
    _fontFamily = std::move(family);
    // Forgetting the cached font forces a new lookup, and clearing the flag lets a failure for the
    // new family be logged again.
    _systemFont = nullptr;
    _reportedFont = false;
    _dirty = true;
    SetDirty();
}

void Text::SetFontStyle(FontStyle style) {
    _fontStyle = style;
    _systemFont = nullptr;
    _reportedFont = false;
    _dirty = true;
    SetDirty();
}

void Text::SetFont(Font* font) {
    _font = font;
    _dirty = true;
    SetDirty();
}

Result<void> Text::SetSettings(const TextSettings& settings) {
    if (Result<void> valid = ValidateTextSettings(settings); !valid) return valid;
    _settings = settings;
    _reportedSettings = false;
    _dirty = true;
    SetDirty();
    return {};
}

Result<void> Text::SetFontSize(float size) {
    // Working on a copy lets the whole set be validated together; a rejected size leaves _settings
    // as it was.
    TextSettings s = _settings;
    s.fontSize = size;
    return SetSettings(s);
}

void Text::SetAlignment(Alignment alignment) {
    _settings.alignment = alignment;
    _dirty = true;
    SetDirty();
}

// A font set directly wins, then the cached lookup, then a new lookup by family and style.
// Failures are not cached, so a font that turns up later is found on a later call.
Font* Text::ResolvedFont() {
    if (Font* font = _font.Get()) return font;
    // Kept between frames: the lookup builds a key string, and texts draw every frame.
    if (Font* font = _systemFont.Get()) return font;
    Result<Font*> found = GetWorld().Module<UiSystem>().GetFont(_fontFamily, _fontStyle);
    if (found) {
        _systemFont = found.Value();
        return found.Value();
    }
    if (!_reportedFont) {
        _reportedFont = true;
        GetWorld().Log().Error("UI: text '" + ObjectPath(Owner()) +
                               "' draws nothing: " + found.ErrorMessage());
    }
    return nullptr;
}

float Text::PreferredWidth() {
    Font* font = ResolvedFont();
    return font ? _layout.PreferredWidth(*font, _text, _settings) : 0;
}

float Text::PreferredHeight() {
    Font* font = ResolvedFont();
    const RectTransform* rect = GetRectTransform();
    return font && rect ? _layout.PreferredHeight(*font, _text, _settings, rect->GetRect().width)
                        : 0;
}

void Text::Populate(UiMeshSink& sink, float pixelsPerUnit) {
    const RectTransform* rect = GetRectTransform();
    Font* font = ResolvedFont();
    if (!rect || !font) return;
    TextSettings settings = _settings;
    settings.color = Color::White();  // the canvas applies the graphic's colour
    settings.pixelsPerUnit = pixelsPerUnit;
    if (Result<void> valid = ValidateTextSettings(settings); !valid) {
        if (!_reportedSettings) {
            _reportedSettings = true;
            GetWorld().Log().Error("UI: text '" + ObjectPath(Owner()) +
                                   "' draws nothing: " + valid.ErrorMessage());
        }
        return;
    }
    const Rect area = rect->GetRect();
    // The atlas version is part of the test because the quads hold uvs into the atlas, which may
    // no longer match once it changes.
    if (_dirty || area != _laidRect || pixelsPerUnit != _laidScale || font != _laidFont ||
        font->Atlas().Version() != _laidAtlasVersion) {
        _layout.Layout(*font, _text, area, settings);
        _dirty = false;
        _laidRect = area;
        _laidScale = pixelsPerUnit;
        _laidFont = font;
        // Read after Layout, so that a change made to the atlas by the layout itself does not
        // cause another layout next time.
        _laidAtlasVersion = font->Atlas().Version();
    }
    // One mesh per atlas page the glyphs landed on; an effect's copies go first, behind.
    const auto& quads = _layout.Quads();
    const TextEffect* effect = Owner().GetComponent<TextEffect>();
    if (effect && !effect->Enabled()) effect = nullptr;
    // Without quads this stays -1 and the page loop does not run. With glyphs on pages 0 and 2,
    // page 1 gives an empty mesh and is passed over.
    int lastPage = -1;
    for (const UiQuad& q : quads) lastPage = std::max(lastPage, q.page);
    for (int page = 0; page <= lastPage; ++page) {
        _mesh.Clear();
        if (effect) effect->AddBehind(quads, page, _mesh);
        for (const UiQuad& q : quads) {
            if (q.page == page) _mesh.AddQuad(q);
        }
        if (!_mesh.Empty()) sink.Add(_mesh, {nullptr, font, page});
    }
}

}  // namespace engine
