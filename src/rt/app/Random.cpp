#include "rt/app/Random.h"

#include <random>
#include <stdexcept>

namespace rt::app {

namespace {

std::function<double()>& replacedSource() {
    static std::function<double()> source;
    return source;
}

// The top 53 bits of a 64-bit draw, scaled: exactly uniform on the doubles' grid and never 1,
// which std::generate_canonical can round up to.
double systemNext() {
    static std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

}

double Random::next() {
    if (!replacedSource()) return systemNext();
    const double value = replacedSource()();
    if (!(value >= 0.0 && value < 1.0)) throw std::runtime_error("random source gave a value outside [0, 1)");
    return value;
}

void Random::setSource(std::function<double()> source) {
    replacedSource() = std::move(source);
}

}
