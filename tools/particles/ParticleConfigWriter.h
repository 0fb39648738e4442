#pragma once
#include <filesystem>
#include <string>

#include "rt/gpu/ParticleConfig.h"

namespace particles {

// Writes an emitter description in the particle XML format that rt::gpu::ParticleConfig reads:
// a <particleEmitterConfig> root with one element per value.
class ParticleConfigWriter {
public:
    static std::string toXml(const rt::gpu::ParticleConfig& config);
    // Throws std::runtime_error when the file cannot be written.
    static void save(const rt::gpu::ParticleConfig& config, const std::filesystem::path& path);
};

}
