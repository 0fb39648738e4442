/*
 * Turns a particle configuration into an XML document and writes it to a file. Saving goes through
 * toXml, which hands the root element to a Builder; describe then adds one child element per
 * setting, in a fixed order. Every number passes through one formatter, so the output does not
 * depend on the locale.
 */
#include "ParticleConfigWriter.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

namespace particles {

namespace {

using rt::gpu::ParticleColor;
using rt::gpu::ParticleConfig;

// The shortest text that reads back as the same float, without the locale's decimal mark.
std::string number(float v) {
    // Ample for the shortest form of any float, so the error code is not checked. to_chars adds no
    // terminating zero, hence the string is built from the end pointer.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

// Appends elements to the root in the order of the calls. It holds only a pugixml node handle, so
// the document must outlive it.
class Builder {
public:
    explicit Builder(pugi::xml_node root) : _root(root) {}

    void value(const char* name, float v) { set(_root.append_child(name), "value", v); }
    // Whole numbers share the float path, which is exact up to 16777216. The shortest form may be
    // an exponent: 100000 comes out as 1e+05.
    void value(const char* name, int v) { value(name, static_cast<float>(v)); }

    void point(const char* name, float x, float y) {
        auto node = _root.append_child(name);
        set(node, "x", x);
        set(node, "y", y);
    }

    void color(const char* name, const ParticleColor& c) {
        auto node = _root.append_child(name);
        set(node, "red", c.red);
        set(node, "green", c.green);
        set(node, "blue", c.blue);
        set(node, "alpha", c.alpha);
    }

    void text(const char* name, const char* attribute, const std::string& v) {
        _root.append_child(name).append_attribute(attribute) = v.c_str();
    }

private:
    static void set(pugi::xml_node node, const char* attribute, float v) {
        // pugixml copies the assigned text, so the temporary string may die at the end of the
        // statement.
        node.append_attribute(attribute) = number(v).c_str();
    }

    pugi::xml_node _root;
};

// The element names are part of the output and do not always match the fields: particleLifespan is
// written as particleLifeSpan. Renaming a field must leave its string alone.
void describe(Builder& b, const ParticleConfig& c) {
    b.text("texture", "name", c.textureName);
    b.point("sourcePosition", c.sourcePositionX, c.sourcePositionY);
    b.point("sourcePositionVariance", c.sourcePositionVarianceX, c.sourcePositionVarianceY);
    b.value("speed", c.speed);
    b.value("speedVariance", c.speedVariance);
    b.value("particleLifeSpan", c.particleLifespan);
    b.value("particleLifespanVariance", c.particleLifespanVariance);
    b.value("angle", c.angle);
    b.value("angleVariance", c.angleVariance);
    b.point("gravity", c.gravityX, c.gravityY);
    b.value("radialAcceleration", c.radialAcceleration);
    b.value("radialAccelVariance", c.radialAccelVariance);
    b.value("tangentialAcceleration", c.tangentialAcceleration);
    b.value("tangentialAccelVariance", c.tangentialAccelVariance);
    b.color("startColor", c.startColor);
    b.color("startColorVariance", c.startColorVariance);
    b.color("finishColor", c.finishColor);
    b.color("finishColorVariance", c.finishColorVariance);
    b.value("maxParticles", c.maxParticles);
    b.value("startParticleSize", c.startParticleSize);
    b.value("startParticleSizeVariance", c.startParticleSizeVariance);
    b.value("finishParticleSize", c.finishParticleSize);
    b.value("finishParticleSizeVariance", c.finishParticleSizeVariance);
    b.value("duration", c.duration);
    // Written as the enumerator's number, so renumbering the enum would change the meaning of
    // saved files.
    b.value("emitterType", static_cast<int>(c.emitterType));
    b.value("maxRadius", c.maxRadius);
    b.value("maxRadiusVariance", c.maxRadiusVariance);
    b.value("minRadius", c.minRadius);
    b.value("minRadiusVariance", c.minRadiusVariance);
    b.value("rotatePerSecond", c.rotatePerSecond);
    b.value("rotatePerSecondVariance", c.rotatePerSecondVariance);
    b.value("blendFuncSource", c.blendFuncSource);
    b.value("blendFuncDestination", c.blendFuncDestination);
    b.value("rotationStart", c.rotationStart);
    b.value("rotationStartVariance", c.rotationStartVariance);
    b.value("rotationEnd", c.rotationEnd);
    b.value("rotationEndVariance", c.rotationEndVariance);
}

}

std::string ParticleConfigWriter::toXml(const ParticleConfig& config) {
    pugi::xml_document doc;
    // The declaration has to be the document's first node, ahead of the root element.
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    Builder builder(doc.append_child("particleEmitterConfig"));
    describe(builder, config);
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

void ParticleConfigWriter::save(const ParticleConfig& config, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << toXml(config);
    // A failed open or write leaves the stream in a failed state, so this one check after flushing
    // covers both.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}
