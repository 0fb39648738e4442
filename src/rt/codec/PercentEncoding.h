#pragma once
#include <string>
#include <string_view>

namespace rt::codec {

// Percent-encoding of RFC 3986 for the portal's addresses; the text is taken as UTF-8 bytes and
// every encoded byte is written "%" and two upper-case hexadecimal digits.
class PercentEncoding {
public:
    // A query value: only the unreserved characters A-Z a-z 0-9 - . _ ~ stay as they are.
    static std::string component(std::string_view text);

    // A whole address: the reserved characters (: / ? # [ ] @ ! $ & ' ( ) * + , ; =) stay as well;
    // spaces, "%", other ASCII outside the URI set and every non-ASCII byte are encoded.
    static std::string uri(std::string_view text);
};

}
