#pragma once
#include <string>

// A secret that this build carries a default for, such as the suffix of a check code: the
// environment variable of its name replaces the built-in value, and a test may set its own. It
// is handed only to the code that mixes it in, and never written to any trace.
class SecretSetting {
public:
    SecretSetting(const char* environmentName, std::string builtIn);

    const std::string& value() const;
    void set(std::string value);   // "" goes back to the environment's value or the built-in one

private:
    std::string _builtIn;
    std::string _environment;
    std::string _configured;
};
