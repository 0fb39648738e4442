/*
 * Picks the value on each call: a non-empty one from set, else the environment's, read once at
 * construction, else the built-in default.
 */
#include "general/SecretSetting.h"

#include <cstdlib>

SecretSetting::SecretSetting(const char* environmentName, std::string builtIn) : _builtIn(std::move(builtIn)) {
    if (const char* env = std::getenv(environmentName)) _environment = env;
}

const std::string& SecretSetting::value() const {
    if (!_configured.empty()) return _configured;
    return _environment.empty() ? _builtIn : _environment;
}

void SecretSetting::set(std::string value) { _configured = std::move(value); }
