#include "rt/codec/ShiftJis.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace rt::codec {
namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

class Converter {
public:
    Converter(const char* to, const char* from) : _cd(iconv_open(to, from))
    {
        if (_cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("Shift-JIS conversion is not available");
    }
    ~Converter() { iconv_close(_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in`; at a byte it cannot convert, `onBad` appends what stands for it (or
    // throws) and conversion goes on after that byte.
    template <class Out, class OnBad>
    Out convert(ByteView bytes, OnBad onBad)
    {
        Out out;
        char buffer[4096];
        char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
        std::size_t inLeft = bytes.size();
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(_cd, &in, &inLeft, &outPtr, &outLeft);
            out.insert(out.end(), buffer, outPtr);
            if (result != std::size_t(-1) || errno == E2BIG) continue;
            // EILSEQ (not convertible) or EINVAL (cut off at the end).
            onBad(out);
            ++in;
            --inLeft;
            iconv(_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t _cd;
};

}

std::string ShiftJis::toUtf8(ByteView bytes)
{
    return Converter("UTF-8", "CP932").convert<std::string>(bytes, [](std::string& out) { out += REPLACEMENT; });
}

Bytes ShiftJis::fromUtf8(std::string_view text)
{
    return Converter("CP932", "UTF-8").convert<Bytes>(bytesOf(text), [](Bytes&) -> void {
        throw std::runtime_error("text has no Shift-JIS form");
    });
}

}
