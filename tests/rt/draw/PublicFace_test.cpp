#include "rt/draw/BitmapData.h"
#include "rt/draw/DisplayObject.h"
#include "rt/draw/GlowFilter.h"
#include "rt/draw/Graphics.h"
#include "rt/draw/HtmlParser.h"
#include "rt/draw/ImageCodec.h"
#include "rt/draw/Matrix.h"
#include "rt/draw/Rasterizer.h"
#include "rt/draw/Rectangle.h"
#include "rt/draw/Shape.h"
#include "rt/draw/Sprite.h"
#include "rt/draw/TextField.h"
#include "rt/draw/TextFormat.h"
#include "rt/draw/TextRun.h"
#include "support/NoPlatformTypes.h"

#include <gtest/gtest.h>

// The check is the compilation of this file.
TEST(DrawPublicFace, HeadersNameNoPlatformType) { SUCCEED(); }
