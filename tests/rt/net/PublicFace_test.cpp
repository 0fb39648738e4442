#include "rt/net/HttpCallbacks.h"
#include "rt/net/HttpClient.h"
#include "rt/net/HttpClientOptions.h"
#include "rt/net/HttpFault.h"
#include "rt/net/HttpRequest.h"
#include "rt/net/HttpResponse.h"
#include "rt/net/RequestHandle.h"
#include "support/NoPlatformTypes.h"

#include <gtest/gtest.h>

// The check is the compilation of this file.
TEST(NetPublicFace, HeadersNameNoPlatformType) { SUCCEED(); }
