/*
 * Serves character widths and vertical extents for a single font face, as fractions of the em, so
 * a caller multiplies by its font size. The first query builds a process-wide table, which opens
 * the face and measures the low code points in advance. Later queries read that array directly,
 * while rarer characters are measured once under a lock and remembered. When no face opens, the
 * file name stays empty and fixed fallback values are returned. Decoding UTF-8 is independent of
 * the table.
 */
#include "engine/canvas/TextMetrics.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <string_view>
#include <unordered_map>

namespace engine {

namespace {

constexpr const char* kFamily = "DejaVu Sans";

// Where the font package puts the regular face. Opening it straight away spares every start
// fontconfig's parse of its whole configuration, which costs more than the rest of the text
// set-up; fontconfig is asked only when the face is not there (or is not that face).
constexpr const char* kPackagedFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Either name can be null in FreeType, so both are tested before they are compared. A face with
// neither the bold nor the italic flag can still be another cut of the family, which is why the
// style name has to match as well.
bool IsTheRegularFace(FT_Face face) {
    return face->family_name && face->style_name && std::string_view(face->family_name) == kFamily &&
           (face->style_flags & (FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC)) == 0 &&
           std::string_view(face->style_name) == "Book";
}

// Asks fontconfig for the family and accepts the answer only when it really is that family:
// fontconfig substitutes any font it has, and another font would change every width.
std::string AskFontconfig() {
    // A configuration of our own, destroyed here, so the lookup leaves nothing behind.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string path;
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily))) {
        FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        // Both substitution calls must come before FcFontMatch, which expects a pattern already
        // completed by the configuration rules and the defaults.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* family = nullptr;
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                std::string_view(reinterpret_cast<const char*>(family)) == kFamily)
                path = reinterpret_cast<const char*>(file);
            // The family and file strings belong to the match, so the path is copied out before
            // this releases them.
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

class FontTable {
public:
    // The local static is built by the first caller, and C++ makes concurrent first callers wait
    // for it, so the constructor needs no lock.
    static FontTable& Get() {
        static FontTable table;
        return table;
    }

    const std::string& File() const { return m_File; }
    float Ascender() const { return m_Ascender; }
    float Descender() const { return m_Descender; }

    float Advance(char32_t cp) {
        // Must stay ahead of the array lookup: without a face the array was never filled and would
        // answer 0 instead of half an em.
        if (!m_Face) return 0.5f;
        if (cp < kDirect) return m_Direct[cp];
        // Loading a glyph overwrites the one glyph slot of the shared face, so the lock covers the
        // measurement as well as the map. The array above needs none, being written only in the
        // constructor.
        std::lock_guard lock(m_Mutex);
        auto it = m_Others.find(cp);
        if (it != m_Others.end()) return it->second;
        const float a = Measure(cp);
        m_Others.emplace(cp, a);
        return a;
    }

private:
    static constexpr char32_t kDirect = 0x250;  // Latin and its extensions, measured up front

    FontTable() {
        if (FT_Init_FreeType(&m_Library) != 0) {
            m_Library = nullptr;
            return;
        }
        if (FT_New_Face(m_Library, kPackagedFile, 0, &m_Face) == 0) {
            if (IsTheRegularFace(m_Face) && m_Face->units_per_EM != 0) {
                m_File = kPackagedFile;
            } else {
                // The file opened but holds the wrong face; it is closed here because the
                // fontconfig branch below reuses the pointer.
                FT_Done_Face(m_Face);
                m_Face = nullptr;
            }
        } else {
            m_Face = nullptr;
        }
        if (!m_Face) {
            m_File = AskFontconfig();
            if (m_File.empty()) return;
            if (FT_New_Face(m_Library, m_File.c_str(), 0, &m_Face) != 0 || m_Face->units_per_EM == 0) {
                if (m_Face && m_Face->units_per_EM == 0) FT_Done_Face(m_Face);
                m_Face = nullptr;
                // An empty name is what FontAvailable() takes as no font, so the name must not
                // outlive a face that failed to open.
                m_File.clear();
                return;
            }
        }
        const float em = static_cast<float>(m_Face->units_per_EM);
        m_Ascender = static_cast<float>(m_Face->ascender) / em;
        // FreeType gives the descender as a negative number for a face reaching below the
        // baseline; the sign is turned so that both distances are positive.
        m_Descender = -static_cast<float>(m_Face->descender) / em;
        for (char32_t cp = 0; cp < kDirect; ++cp) m_Direct[cp] = Measure(cp);
    }
    ~FontTable() {
        // The face goes first, since closing the library also destroys the faces opened from it.
        if (m_Face) FT_Done_Face(m_Face);
        if (m_Library) FT_Done_FreeType(m_Library);
    }

    // Advance in font units over the em size: 1024 units in a 2048-unit em give 0.5. A character
    // the font lacks maps to glyph index 0, so it gets the width of the font's missing-glyph
    // shape.
    float Measure(char32_t cp) const {
        const FT_UInt index = FT_Get_Char_Index(m_Face, cp);
        if (FT_Load_Glyph(m_Face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return 0.5f;
        return static_cast<float>(m_Face->glyph->advance.x) / static_cast<float>(m_Face->units_per_EM);
    }

    std::string m_File;
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
    float m_Ascender = 0.8f;
    float m_Descender = 0.2f;
    float m_Direct[kDirect] = {};
    std::mutex m_Mutex;
    std::unordered_map<char32_t, float> m_Others;
};

}  // namespace

const std::string& TextMetrics::FontFile() {
    return FontTable::Get().File();
}

float TextMetrics::AdvancePerEm(char32_t codePoint) {
    return FontTable::Get().Advance(codePoint);
}

float TextMetrics::AscenderPerEm() {
    return FontTable::Get().Ascender();
}

float TextMetrics::DescenderPerEm() {
    return FontTable::Get().Descender();
}

// The lead byte gives the length and the top bits, and each continuation byte adds six more. For
// E2 82 AC the value goes 0x2, 0x82, 0x20AC. Bytes after the first sequence are ignored; a cut-off
// sequence or a wrong continuation byte gives U+FFFD.
char32_t TextMetrics::DecodeUtf8(std::string_view s) {
    if (s.empty()) return 0xFFFD;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) return lead;
    std::size_t len = 0;
    char32_t cp = 0;
    if ((lead >> 5) == 0x6) {
        len = 2;
        cp = lead & 0x1F;
    } else if ((lead >> 4) == 0xE) {
        len = 3;
        cp = lead & 0x0F;
    } else if ((lead >> 3) == 0x1E) {
        len = 4;
        cp = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    if (s.size() < len) return 0xFFFD;
    for (std::size_t i = 1; i < len; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    return cp;
}

}  // namespace engine
