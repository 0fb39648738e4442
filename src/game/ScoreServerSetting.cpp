#include "game/ScoreServerSetting.h"

#include <cstdlib>

namespace {

std::string& configuredSuffix() {
    static std::string suffix;
    return suffix;
}

const std::string& environmentSuffix() {
    static const std::string suffix = [] {
        const char* env = std::getenv("SPIDER_SCORE_CODE_SUFFIX");
        return std::string(env ? env : "");
    }();
    return suffix;
}

}

const std::string& ScoreServerSetting::codeSuffix() {
    static const std::string builtIn = DEFAULT_CODE_SUFFIX;
    if (!configuredSuffix().empty()) return configuredSuffix();
    return environmentSuffix().empty() ? builtIn : environmentSuffix();
}

void ScoreServerSetting::setCodeSuffix(std::string suffix) { configuredSuffix() = std::move(suffix); }
