#include "rt/xml/Document.h"
#include "rt/xml/Element.h"
#include "rt/xml/TextNumber.h"
#include "support/NoPlatformTypes.h"

#include <gtest/gtest.h>

// The check is the compilation of this file.
TEST(XmlPublicFace, HeadersNameNoPlatformType) { SUCCEED(); }
