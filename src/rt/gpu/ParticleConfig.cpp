/*
 * Turns particle XML into a ParticleConfig. fromFile reads the bytes and hands them to fromXml,
 * which parses them, checks the root element and indexes the root's children by lower-cased name.
 * Each field is then looked up and overwritten only when its element and attribute are present, so
 * the struct's defaults stand in for the rest. Unparsable input, a wrong root, an unknown emitter
 * type or a bad number ends in an exception, so no half-filled config is returned.
 */
#include "rt/gpu/ParticleConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

namespace rt::gpu {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    // Taking the character as unsigned matters: tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Accepts text only if the whole of it, apart from surrounding white space, is one number. The
// element name serves just the error message.
float parseNumber(std::string_view text, std::string_view element) {
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars reads a leading minus but not a plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it can't use: "12px" yields 12 with end at
    // the "p". Comparing end with the end of the text is what rejects it.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("particle config: <" + std::string(element) + "> is not a number");
    return value;
}

// The config's elements by lower-cased name; a later duplicate wins, as it would in a reader
// that simply assigns fields in document order.
class Elements {
public:
    // The map stores node handles that point into the parsed document and don't own it, so the
    // document must outlive this object.
    explicit Elements(const pugi::xml_node& root) {
        for (auto child : root.children())
            if (child.type() == pugi::node_element) _byName[lowered(child.name())] = child;
    }

    void value(const char* name, float& out) const { attribute(name, "value", out); }

    // Goes through the float reader, so a fraction is cut off towards zero ("1.9" gives 1) and
    // whole numbers are exact up to 16777216.
    void value(const char* name, int& out) const {
        float v = static_cast<float>(out);
        value(name, v);
        out = static_cast<int>(v);
    }

    void point(const char* name, float& x, float& y) const {
        attribute(name, "x", x);
        attribute(name, "y", y);
    }

    void color(const char* name, ParticleColor& c) const {
        attribute(name, "red", c.red);
        attribute(name, "green", c.green);
        attribute(name, "blue", c.blue);
        attribute(name, "alpha", c.alpha);
    }

    void text(const char* name, const char* attr, std::string& out) const {
        if (auto node = find(name)) {
            if (auto a = node.attribute(attr)) out = a.value();
        }
    }

private:
    // Returns a null node for an unknown name; it tests false, which the callers rely on to skip
    // the element.
    pugi::xml_node find(const char* name) const {
        auto it = _byName.find(lowered(name));
        return it == _byName.end() ? pugi::xml_node() : it->second;
    }

    // A missing element or attribute leaves out untouched, which is how defaults survive. An
    // attribute that is present but empty is not skipped: parseNumber throws on it.
    void attribute(const char* name, const char* attr, float& out) const {
        if (auto node = find(name)) {
            if (auto a = node.attribute(attr)) out = parseNumber(a.value(), name);
        }
    }

    std::map<std::string, pugi::xml_node> _byName;
};

}

ParticleConfig ParticleConfig::fromXml(std::string_view xml) {
    pugi::xml_document doc;
    auto result = doc.load_buffer(xml.data(), xml.size());
    if (!result)
        throw std::runtime_error(std::string("particle config: ") + result.description());
    auto root = doc.document_element();
    if (lowered(root.name()) != "particleemitterconfig")
        throw std::runtime_error("particle config: root element is not <particleEmitterConfig>");

    Elements e(root);
    ParticleConfig c;
    // Seeded with the default, so a file without the element gets the gravity emitter.
    int type = static_cast<int>(c.emitterType);
    e.value("emitterType", type);
    // Checked while still an int, so that the enum below can hold only its two named values.
    if (type != 0 && type != 1) throw std::runtime_error("particle config: unknown <emitterType>");
    c.emitterType = static_cast<EmitterType>(type);

    e.point("sourcePosition", c.sourcePositionX, c.sourcePositionY);
    e.point("sourcePositionVariance", c.sourcePositionVarianceX, c.sourcePositionVarianceY);
    e.value("particleLifeSpan", c.particleLifespan);
    e.value("particleLifespanVariance", c.particleLifespanVariance);
    e.value("angle", c.angle);
    e.value("angleVariance", c.angleVariance);
    e.value("startParticleSize", c.startParticleSize);
    e.value("startParticleSizeVariance", c.startParticleSizeVariance);
    e.value("finishParticleSize", c.finishParticleSize);
    e.value("finishParticleSizeVariance", c.finishParticleSizeVariance);
    e.value("rotationStart", c.rotationStart);
    e.value("rotationStartVariance", c.rotationStartVariance);
    e.value("rotationEnd", c.rotationEnd);
    e.value("rotationEndVariance", c.rotationEndVariance);
    e.value("maxParticles", c.maxParticles);
    e.value("duration", c.duration);

    e.value("speed", c.speed);
    e.value("speedVariance", c.speedVariance);
    e.point("gravity", c.gravityX, c.gravityY);
    e.value("radialAcceleration", c.radialAcceleration);
    e.value("radialAccelVariance", c.radialAccelVariance);
    e.value("tangentialAcceleration", c.tangentialAcceleration);
    e.value("tangentialAccelVariance", c.tangentialAccelVariance);

    e.value("maxRadius", c.maxRadius);
    e.value("maxRadiusVariance", c.maxRadiusVariance);
    e.value("minRadius", c.minRadius);
    e.value("minRadiusVariance", c.minRadiusVariance);
    e.value("rotatePerSecond", c.rotatePerSecond);
    e.value("rotatePerSecondVariance", c.rotatePerSecondVariance);

    e.color("startColor", c.startColor);
    e.color("startColorVariance", c.startColorVariance);
    e.color("finishColor", c.finishColor);
    e.color("finishColorVariance", c.finishColorVariance);

    e.value("blendFuncSource", c.blendFuncSource);
    e.value("blendFuncDestination", c.blendFuncDestination);
    e.text("texture", "name", c.textureName);
    // A negative limit counts as zero, for which the emitter's rate is 0 and nothing is emitted.
    if (c.maxParticles < 0) c.maxParticles = 0;
    return c;
}

ParticleConfig ParticleConfig::fromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("particle config: cannot open " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lives until fromXml returns, and the config keeps its own copy of the
    // texture name, so no view into the text is left behind.
    return fromXml(text.str());
}

}
