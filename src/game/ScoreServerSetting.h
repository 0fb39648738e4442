#pragma once
#include <cstddef>
#include <string>

// The score server's client values of this deployment. The code suffix is a secret the server
// shares: it comes from the environment (SPIDER_SCORE_CODE_SUFFIX) when set there, else the
// built-in default, and is never written to any trace.
class ScoreServerSetting {
public:
    // How long a score request may take before it counts as a network fault.
    static inline int timeoutMs = 10000;
    // The server's replies are a few lines; a longer one is a failed request, read no further.
    static constexpr size_t MAX_REPLY_BYTES = 64 * 1024;

    static const std::string& codeSuffix();
    static void setCodeSuffix(std::string suffix);   // "" goes back to the environment or the default

private:
    static constexpr const char* DEFAULT_CODE_SUFFIX = "sQ7vN2xR9mLw";
};
