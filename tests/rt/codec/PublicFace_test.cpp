#include "rt/codec/Base64.h"
#include "rt/codec/Bytes.h"
#include "rt/codec/Crc32.h"
#include "rt/codec/Md5.h"
#include "rt/codec/PercentEncoding.h"
#include "rt/codec/ShiftJis.h"
#include "rt/codec/Zlib.h"
#include "support/NoPlatformTypes.h"

#include <gtest/gtest.h>

// The check is the compilation of this file.
TEST(CodecPublicFace, HeadersNameNoPlatformType) { SUCCEED(); }
