/*
 * Keeps the code suffix in one function-local setting, built on the first call and shared by the
 * getter and the setter.
 */
#include "game/ScoreServerSetting.h"

#include "general/SecretSetting.h"

namespace {

SecretSetting& suffixSetting(const char* builtIn) {
    static SecretSetting setting("SPIDER_SCORE_CODE_SUFFIX", builtIn);
    return setting;
}

}

const std::string& ScoreServerSetting::codeSuffix() { return suffixSetting(DEFAULT_CODE_SUFFIX).value(); }

void ScoreServerSetting::setCodeSuffix(std::string suffix) { suffixSetting(DEFAULT_CODE_SUFFIX).set(std::move(suffix)); }
