#pragma once
#include <string>

typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;

namespace rt::draw::detail {

// The fonts the game's texts ask for, registered by file in a private fontconfig configuration
// so that what is drawn never depends on the user's own font setup. Built at first use.
class FontRegistry {
public:
    static FontRegistry& instance();

    // The registered family that stands for a face name; an unknown face gives DejaVu Sans.
    std::string family(const std::string& face) const;
    // A pango context on the private font map, shared by every layout.
    PangoContext* context() const { return _context; }

    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

private:
    FontRegistry();
    ~FontRegistry();

    PangoFontMap* _fontMap = nullptr;
    PangoContext* _context = nullptr;
};

}
