#include "rt/web/Browser.h"
#include "rt/web/FakeWebView.h"
#include "rt/web/WebView.h"
#include "rt/web/WebViewHost.h"
#include "support/NoPlatformTypes.h"

#include <gtest/gtest.h>

// The check is the compilation of this file.
TEST(WebPublicFace, HeadersNameNoPlatformType) { SUCCEED(); }
